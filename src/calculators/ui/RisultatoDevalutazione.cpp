/*
 * Lays out the result of a devaluation from the pieces of its base class and fills it in two
 * steps. Carica stores and shows the data of the computation, and Applica stores and shows the
 * figures. The window writes the lire amounts, and the euro boxes follow through signals. The
 * explanatory text combines the stored data with the figures read back from the boxes, so it needs
 * both steps done first.
 */
#include "calculators/ui/RisultatoDevalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/ui/Devalutazione.h"
#include "casefile/computation/Indici.h"
#include "startup/costanti/Costanti.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace calcolatori;

namespace
{
const int contestoGuida = 3378; // the devaluation's topic of the manual
} // namespace

// `ingresso` is dereferenced already in the initialiser list, so it must not be null. Whether it
// is modal decides the object name of this window and is handed on to the base.
RisultatoDevalutazione::RisultatoDevalutazione(QWidget *padre, Devalutazione *ingresso)
    : FinestraRisultatoIndici(padre,
                              ingresso->modale() ? QStringLiteral("RisultatoDevalutazioneModale")
                                                 : QStringLiteral("RisultatoDevalutazione"),
                              contestoGuida, ingresso->modale()),
      m_ingresso(ingresso)
{
    setWindowTitle(QStringLiteral("Devalutazione monetaria (calcoli)"));
    if (modale())
        setWindowFlag(Qt::Window, true);
    PosizionePredefinita(0.8, 0.8, 1000);
    ctrlS = true;

    auto *layout = new QVBoxLayout(this);
    // Has to precede AggiungiDatiEIndici: the list below copies the label pointers, which are null
    // until this call.
    CreaEtichetteDati();
    AggiungiDatiEIndici(
        layout,
        {
            {QStringLiteral("Data (precedente) alla quale \"devalutare\" il credito:"), lblDataInizio},
            {QStringLiteral("Data (odierna) del credito a \"valori attuali\" (rivalutato):"), lblDataFine},
            {QStringLiteral("Somma da devalutare:"), lblSomma},
            {QStringLiteral("Indici da utilizzare per la devalutazione:"), lblIndice},
        });

    auto *tabella = CreaTabellaEuroLire();
    lblCapitaleAttuale = EtichettaRisultato(this, QStringLiteral("lblCapitaleAttuale"));
    lblValoreDevalutato = EtichettaRisultato(this, QStringLiteral("lblValoreDevalutato"));
    lblPercDevalutazione = EtichettaRisultato(this, QStringLiteral("lblPercDevalutazione"));
    // Each euro box is created before its lire box, so that Tab moves along the row from left to
    // right.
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
    // Goes in column 3, the one for which AggiungiTabellaEuroLire reserves a minimum width.
    tabella->addWidget(lblPercDevalutazione, 2, 3);
    AggiungiTabellaEuroLire(layout, tabella);
    // textChanged is also emitted for texts set by the program, unlike textEdited, so filling the
    // lire box in Applica is enough to update the euro one. An unchanged text emits nothing, and
    // the euro box then already matches.
    connect(txtValoreAttuale, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreAttualeE->setText(EuroDaTestoLire(t)); });
    connect(txtValoreDevalutato, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreDevalutatoE->setText(EuroDaTestoLire(t)); });

    layout->addWidget(CreaNota(NotaRisultatoDevalutazione()));
    // The stretch takes the spare height, which keeps the buttons at the bottom of the window.
    layout->addStretch();
    CreaPulsanti(layout);
}

void RisultatoDevalutazione::Carica(const DatiDevalutazione &d)
{
    // Kept because CreaTestoMotivazione needs the data later, when the input fields may have
    // changed.
    m_dati = d;
    MostraRiepilogo(RiepilogaDevalutazione(d, SimboloEuroPreferito()));
}

void RisultatoDevalutazione::Applica(const CalcoloDevalutazione &c)
{
    m_calcolo = c;
    // Sets the index boxes and the warning from the same result; the lines below add only the
    // figures special to the devaluation.
    MostraIndici(c);
    lblCapitaleAttuale->setText(c.lblCapitaleAttuale);
    txtValoreAttuale->setText(c.txtValoreAttuale);
    lblValoreDevalutato->setText(c.lblValoreDevalutato);
    txtValoreDevalutato->setText(c.txtValoreDevalutato);
    lblPercDevalutazione->setText(c.lblPercDevalutazione);
}

// Reads what the window shows, so the explanatory text quotes the same figures as the screen. The
// euro amount is the one written by the textChanged link. Before Applica has run there are no
// figures here to quote.
FigureDevalutazione RisultatoDevalutazione::Figure() const
{
    FigureDevalutazione f;
    f.txtIndiceInizio = txtIndiceInizio->text();
    f.txtIndiceFine = txtIndiceFine->text();
    f.txtCoeffCorrezione = txtCoeffCorrezione->text();
    f.lblPeriodoInizio = lblPeriodoInizio->text();
    f.lblPeriodoFine = lblPeriodoFine->text();
    f.lblPercDevalutazione = lblPercDevalutazione->text();
    f.txtValoreDevalutatoE = txtValoreDevalutatoE->text();
    return f;
}

void RisultatoDevalutazione::CreaTestoMotivazione()
{
    MostraTestoMotivazione(
        TestoMotivazioneDevalutazione(m_dati, Figure(), SimboloEuroPreferito(), bytArrotondamentoISTAT));
}

// The kind of printout follows the modality fixed at construction. The window is not closed here,
// so the same result can be printed again.
void RisultatoDevalutazione::Stampa()
{
    StampaRisultato(modale() ? StampaCalcolatore::DevalutazioneModale : StampaCalcolatore::Devalutazione,
                    this, m_ingresso);
}
