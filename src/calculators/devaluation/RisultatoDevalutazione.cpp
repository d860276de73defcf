/*
 * Shows the outcome of one devaluation and offers to print it or to put it into words. The
 * constructor builds the panels and connects the signals; Carica then writes the input summary and
 * Applica the computed figures, and both can be called again to reuse the window. The computation
 * supplies lire, and the euro boxes follow the lire boxes through textChanged.
 * CreaTestoMotivazione needs both calls to have been made, since it joins the stored input with
 * the texts on screen.
 */
#include "calculators/devaluation/RisultatoDevalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/Devalutazione.h"
#include "calculators/ui/PannelliRisultato.h"
#include "casefile/computation/Indici.h"
#include "startup/costanti/Costanti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace calcolatori;

// The input window must not be null: its modale() is read even before the base class is built. The
// mode is copied into m_modale and later picks the print form.
RisultatoDevalutazione::RisultatoDevalutazione(QWidget *padre, Devalutazione *ingresso)
    : FinestraCalcolatore(padre,
                          ingresso->modale() ? QStringLiteral("RisultatoDevalutazioneModale")
                                             : QStringLiteral("RisultatoDevalutazione"),
                          3378),
      m_ingresso(ingresso), m_modale(ingresso->modale())
{
    setWindowTitle(QStringLiteral("Devalutazione monetaria (calcoli)"));
    if (m_modale)
        setWindowFlag(Qt::Window, true);
    PosizionePredefinita(0.8, 0.8, 1000);
    ctrlS = true;

    auto *layout = new QVBoxLayout(this);
    // The shared helper creates the summary labels; the members only point to them, so that Carica
    // can fill them.
    const EtichetteDatiCalcolo dati = CreaEtichetteDatiCalcolo(this);
    lblDataInizio = dati.lblDataInizio;
    lblDataFine = dati.lblDataFine;
    lblSomma = dati.lblSomma;
    lblIndice = dati.lblIndice;
    layout->addWidget(RiquadroDatiCalcolo(
        this,
        {
            {QStringLiteral("Data (precedente) alla quale \"devalutare\" il credito:"), lblDataInizio},
            {QStringLiteral("Data (odierna) del credito a \"valori attuali\" (rivalutato):"), lblDataFine},
            {QStringLiteral("Somma da devalutare:"), lblSomma},
            {QStringLiteral("Indici da utilizzare per la devalutazione:"), lblIndice},
        }));
    // CreaIndiciRisultato fills m_indici with the index widgets, so the copies below must come
    // after it. They are the same widgets under a second name, not new ones.
    layout->addLayout(CreaIndiciRisultato(this, m_indici));
    txtIndiceInizio = m_indici.txtIndiceInizio;
    txtIndiceFine = m_indici.txtIndiceFine;
    txtCoeffCorrezione = m_indici.txtCoeffCorrezione;
    lblPeriodoInizio = m_indici.lblPeriodoInizio;
    lblPeriodoFine = m_indici.lblPeriodoFine;
    lblIndiceNonCorretto = m_indici.lblIndiceNonCorretto;
    Timer1 = m_indici.Timer1;

    // Column 0 holds the captions, 1 the euro amounts, 2 the lire amounts and 3 the percentage.
    // The rows added here start at 1.
    auto *tabella = CreaTabellaEuroLire(this);
    lblCapitaleAttuale = EtichettaRisultato(this, QStringLiteral("lblCapitaleAttuale"));
    lblValoreDevalutato = EtichettaRisultato(this, QStringLiteral("lblValoreDevalutato"));
    lblPercDevalutazione = EtichettaRisultato(this, QStringLiteral("lblPercDevalutazione"));
    txtValoreAttualeE = CasellaRisultato(this, QStringLiteral("txtValoreAttualeE"));
    txtValoreAttuale = CasellaRisultato(this, QStringLiteral("txtValoreAttuale"));
    txtValoreDevalutatoE = CasellaRisultato(this, QStringLiteral("txtValoreDevalutatoE"));
    txtValoreDevalutato = CasellaRisultato(this, QStringLiteral("txtValoreDevalutato"));
    tabella->addWidget(lblCapitaleAttuale, 1, 0);
    tabella->addWidget(txtValoreAttualeE, 1, 1);
    tabella->addWidget(txtValoreAttuale, 1, 2);
    tabella->addWidget(lblValoreDevalutato, 2, 0);
    tabella->addWidget(txtValoreDevalutatoE, 2, 1);
    tabella->addWidget(txtValoreDevalutato, 2, 2);
    tabella->addWidget(lblPercDevalutazione, 2, 3);
    tabella->setColumnStretch(0, 2);
    tabella->setColumnStretch(1, 1);
    tabella->setColumnStretch(2, 1);
    tabella->setColumnMinimumWidth(3, 110);
    layout->addLayout(tabella);
    // The euro box is derived from the lire text, so code that changes a value must write the lire
    // box. If the same text is set again no signal is sent, but the euro box already matches it.
    connect(txtValoreAttuale, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreAttualeE->setText(EuroDaTestoLire(t)); });
    connect(txtValoreDevalutato, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreDevalutatoE->setText(EuroDaTestoLire(t)); });

    // The note wraps because it is a long sentence, and its text is blue.
    Label9 = EtichettaRisultato(this, QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    QPalette pb = Label9->palette();
    pb.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label9->setPalette(pb);
    layout->addWidget(Label9);
    layout->addStretch();

    cmdMenu_Nuovo = CreaPulsantiRisultato(this, layout);
    // The places in cmdMenu_Nuovo are fixed: 0 prints, 1 closes, 2 creates the explanatory text.
    // The helper must return them in this order.
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoDevalutazione::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMenu_Nuovo[2], &QPushButton::clicked, this, &RisultatoDevalutazione::CreaTestoMotivazione);

    cmdMenu_Nuovo[0]->setFocus();
    // Timer1 was taken from m_indici above; each timeout switches the warning between its two
    // states.
    connect(Timer1, &QTimer::timeout, this, &RisultatoDevalutazione::Lampeggia);
    Label9->setText(NotaRisultatoDevalutazione());
}

// Writes the input summary and keeps a copy of the data, which CreaTestoMotivazione needs later,
// when the input window may already hold other values.
void RisultatoDevalutazione::Carica(const DatiDevalutazione &d)
{
    m_dati = d;
    const RiepilogoDevalutazione s = RiepilogaDevalutazione(d, SimboloEuroPreferito());
    lblDataInizio->setText(s.lblDataInizio);
    lblDataFine->setText(s.lblDataFine);
    lblSomma->setText(s.lblSomma);
    lblIndice->setText(s.lblIndice);
}

void RisultatoDevalutazione::Applica(const CalcoloDevalutazione &c)
{
    m_calcolo = c;
    // A reused window starts from a clean mark: only this computation's index decides.
    SfondoCasella(txtCoeffCorrezione, Qt::white);
    MostraIndiciRisultato(m_indici, c.lblIndiceNonCorretto, c.txtIndiceInizio, c.lblPeriodoInizio,
                          c.txtIndiceFine, c.lblPeriodoFine, c.txtCoeffCorrezione);
    lblCapitaleAttuale->setText(c.lblCapitaleAttuale);
    // Writing the lire text also updates the euro box beside it, through the connection made in
    // the constructor; the devalued amount below works the same way.
    txtValoreAttuale->setText(c.txtValoreAttuale);
    lblValoreDevalutato->setText(c.lblValoreDevalutato);
    txtValoreDevalutato->setText(c.txtValoreDevalutato);
    lblPercDevalutazione->setText(c.lblPercDevalutazione);
}

// Reads the figures back from the widgets rather than from m_calcolo, because the devalued euro
// amount exists only in the window: the computation returns it in lire.
FigureDevalutazione RisultatoDevalutazione::Figure() const
{
    FigureDevalutazione f;
    f.txtIndiceInizio = txtIndiceInizio->text();
    f.txtIndiceFine = txtIndiceFine->text();
    f.txtCoeffCorrezione = txtCoeffCorrezione->text();
    f.lblPercDevalutazione = lblPercDevalutazione->text();
    f.txtValoreDevalutatoE = txtValoreDevalutatoE->text();
    return f;
}

// The amounts and dates of the input come from m_dati, the results from Figure, so the text
// describes the computation now on display.
void RisultatoDevalutazione::CreaTestoMotivazione()
{
    MostraTestoMotivazione(
        TestoMotivazioneDevalutazione(m_dati, Figure(), SimboloEuroPreferito(), bytArrotondamentoISTAT));
}

void RisultatoDevalutazione::Stampa()
{
    // The modal and the plain form have separate print entries. The input window is passed along
    // with this one.
    StampaRisultato(m_modale ? StampaCalcolatore::DevalutazioneModale : StampaCalcolatore::Devalutazione,
                    this, m_ingresso);
}

void RisultatoDevalutazione::Lampeggia()
{
    // The flag holds the current phase of the blinking and is flipped first, so successive
    // timeouts alternate.
    m_lampeggio = !m_lampeggio;
    LampeggiaAvviso(lblIndiceNonCorretto, m_lampeggio);
}
