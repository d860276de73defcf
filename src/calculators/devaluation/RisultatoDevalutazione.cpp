#include "calculators/devaluation/RisultatoDevalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/devaluation/Devalutazione.h"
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

namespace
{

QLineEdit *casella(QWidget *padre, const QString &nome)
{
    auto *t = new QLineEdit(padre);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    t->setFont(f);
    return t;
}

QLabel *etichetta(QWidget *padre, const QString &nome, const QString &testo = QString())
{
    auto *l = new QLabel(testo, padre);
    l->setObjectName(nome);
    return l;
}

void sfondo(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace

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
    auto *frame = new QGroupBox(QStringLiteral(" Dati per il calcolo "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *gf = new QGridLayout(frame);
    lblDataInizio = etichetta(frame, QStringLiteral("lblDataInizio"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblDataFine = etichetta(frame, QStringLiteral("lblDataFine"), QStringLiteral("?\?-?\?-?\?\?\?"));
    lblSomma = etichetta(frame, QStringLiteral("lblSomma"), QStringLiteral("???.???.???"));
    lblIndice = etichetta(frame, QStringLiteral("lblIndice"), QStringLiteral("??????????"));
    const QList<QPair<QString, QLabel *>> righe = {
        {QStringLiteral("Data (precedente) alla quale \"devalutare\" il credito:"), lblDataInizio},
        {QStringLiteral("Data (odierna) del credito a \"valori attuali\" (rivalutato):"), lblDataFine},
        {QStringLiteral("Somma da devalutare:"), lblSomma},
        {QStringLiteral("Indici da utilizzare per la devalutazione:"), lblIndice},
    };
    int r = 0;
    for (const auto &[c, l] : righe) {
        gf->addWidget(new QLabel(c, frame), r, 0);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        gf->addWidget(l, r++, 1);
    }
    gf->setColumnStretch(1, 1);
    layout->addWidget(frame);

    auto *indici = new QGridLayout;
    txtIndiceInizio = casella(this, QStringLiteral("txtIndiceInizio"));
    txtIndiceFine = casella(this, QStringLiteral("txtIndiceFine"));
    txtCoeffCorrezione = casella(this, QStringLiteral("txtCoeffCorrezione"));
    indici->addWidget(etichetta(this, QStringLiteral("Label1"), QStringLiteral("Indice \"a quo\"")), 0, 0);
    indici->addWidget(etichetta(this, QStringLiteral("Label2"), QStringLiteral("Indice \"ad quem\"")), 0, 1);
    indici->addWidget(etichetta(this, QStringLiteral("Label3"), QStringLiteral("Coefficiente di correzione")),
                      0, 2);
    indici->addWidget(txtIndiceInizio, 1, 0);
    indici->addWidget(txtIndiceFine, 1, 1);
    indici->addWidget(txtCoeffCorrezione, 1, 2);
    lblPeriodoInizio = etichetta(this, QStringLiteral("lblPeriodoInizio"));
    lblPeriodoFine = etichetta(this, QStringLiteral("lblPeriodoFine"));
    indici->addWidget(lblPeriodoInizio, 2, 0);
    indici->addWidget(lblPeriodoFine, 2, 1);
    lblIndiceNonCorretto = etichetta(this, QStringLiteral("lblIndiceNonCorretto"));
    lblIndiceNonCorretto->setAutoFillBackground(true);
    lblIndiceNonCorretto->setAlignment(Qt::AlignCenter);
    QPalette pw = lblIndiceNonCorretto->palette();
    pw.setColor(QPalette::Window, QColor(192, 0, 0));
    pw.setColor(QPalette::WindowText, Qt::white);
    lblIndiceNonCorretto->setPalette(pw);
    lblIndiceNonCorretto->setVisible(false);
    indici->addWidget(lblIndiceNonCorretto, 0, 3, 3, 1);
    indici->setColumnStretch(3, 1);
    layout->addLayout(indici);

    auto *tabella = new QGridLayout;
    tabella->addWidget(etichetta(this, QStringLiteral("Label8"), QStringLiteral("EURO")), 0, 1,
                       Qt::AlignCenter);
    tabella->addWidget(etichetta(this, QStringLiteral("Label7"), QStringLiteral("LIRE")), 0, 2,
                       Qt::AlignCenter);
    lblCapitaleAttuale = etichetta(this, QStringLiteral("lblCapitaleAttuale"));
    lblValoreDevalutato = etichetta(this, QStringLiteral("lblValoreDevalutato"));
    lblPercDevalutazione = etichetta(this, QStringLiteral("lblPercDevalutazione"));
    txtValoreAttualeE = casella(this, QStringLiteral("txtValoreAttualeE"));
    txtValoreAttuale = casella(this, QStringLiteral("txtValoreAttuale"));
    txtValoreDevalutatoE = casella(this, QStringLiteral("txtValoreDevalutatoE"));
    txtValoreDevalutato = casella(this, QStringLiteral("txtValoreDevalutato"));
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
    connect(txtValoreAttuale, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreAttualeE->setText(EuroDaTestoLire(t)); });
    connect(txtValoreDevalutato, &QLineEdit::textChanged, this,
            [this](const QString &t) { txtValoreDevalutatoE->setText(EuroDaTestoLire(t)); });

    Label9 = etichetta(this, QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    QPalette pb = Label9->palette();
    pb.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label9->setPalette(pb);
    layout->addWidget(Label9);
    layout->addStretch();

    auto *pulsanti = new QHBoxLayout;
    const QStringList didascalie = {
        QStringLiteral("&Visualizza/Stampa"), QStringLiteral("C&hiudi"),
        QStringLiteral("Crea testo-motivazione in memoria per incollarla (Ctrl-V) in un "
                       "qualsiasi testo")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(didascalie[i], this);
        b->setObjectName(QStringLiteral("cmdMenu_Nuovo"));
        b->setProperty("Index", i);
        b->setAutoDefault(false);
        cmdMenu_Nuovo << b;
    }
    pulsanti->addWidget(cmdMenu_Nuovo[0]);
    pulsanti->addWidget(cmdMenu_Nuovo[2], 1);
    pulsanti->addWidget(cmdMenu_Nuovo[1]);
    layout->addLayout(pulsanti);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoDevalutazione::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMenu_Nuovo[2], &QPushButton::clicked, this, &RisultatoDevalutazione::CreaTestoMotivazione);

    cmdMenu_Nuovo[0]->setFocus();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &RisultatoDevalutazione::Lampeggia);
    Label9->setText(NotaRisultatoDevalutazione());
}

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
    // A reused window starts from a clean mark: only this computation's index decides.
    sfondo(txtCoeffCorrezione, Qt::white);
    if (c.lblIndiceNonCorretto.isEmpty()) {
        lblIndiceNonCorretto->setVisible(false);
        Timer1->stop();
    } else {
        sfondo(txtCoeffCorrezione, lngColoreEvidenziato);
        lblIndiceNonCorretto->setText(
            QString(c.lblIndiceNonCorretto).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        lblIndiceNonCorretto->setVisible(true);
        Timer1->start();
    }
    txtIndiceInizio->setText(c.txtIndiceInizio);
    lblPeriodoInizio->setText(c.lblPeriodoInizio);
    txtIndiceFine->setText(c.txtIndiceFine);
    lblPeriodoFine->setText(c.lblPeriodoFine);
    txtCoeffCorrezione->setText(c.txtCoeffCorrezione);
    lblCapitaleAttuale->setText(c.lblCapitaleAttuale);
    txtValoreAttuale->setText(c.txtValoreAttuale);
    lblValoreDevalutato->setText(c.lblValoreDevalutato);
    txtValoreDevalutato->setText(c.txtValoreDevalutato);
    lblPercDevalutazione->setText(c.lblPercDevalutazione);
}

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

void RisultatoDevalutazione::CreaTestoMotivazione()
{
    MostraTestoMotivazione(
        TestoMotivazioneDevalutazione(m_dati, Figure(), SimboloEuroPreferito(), bytArrotondamentoISTAT));
}

void RisultatoDevalutazione::Stampa()
{
    StampaRisultato(m_modale ? StampaCalcolatore::DevalutazioneModale : StampaCalcolatore::Devalutazione,
                    this, m_ingresso);
}

void RisultatoDevalutazione::Lampeggia()
{
    m_lampeggio = !m_lampeggio;
    QPalette p = lblIndiceNonCorretto->palette();
    p.setColor(QPalette::WindowText, m_lampeggio ? QColor(Qt::white) : QColor(192, 0, 0));
    lblIndiceNonCorretto->setPalette(p);
}
