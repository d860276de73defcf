/*
 * Shows the result of a quick revaluation: the input summary, the indices, a table of amounts in
 * euro and lire, and the rate periods. The constructor builds the widgets and fills in the summary
 * from the input window's data; Applica later writes the computed figures. Applica sets the lire
 * boxes alone, and their change signals fill the euro boxes, so the connections must exist before
 * it runs. Figure reads the displayed values back for the text that CreaTestoMotivazione shows.
 * Timer1 drives the blinking of the index warning.
 */
#include "calculators/revaluation/RisultatoRivalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/revaluation/Rivalutazione.h"
#include "calculators/ui/PannelliRisultato.h"
#include "casefile/computation/Indici.h"
#include "startup/costanti/Costanti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace calcolatori;

namespace
{

// Line breaks of the captions are carriage returns; labels show them as breaks.
QString righe(QString s)
{
    return s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// The input window must not be null: its mode and data are read in the initializer list, before
// the body runs. The modal variant gets its own window name here, and m_modale later picks the
// matching print kind in Stampa.
RisultatoRivalutazione::RisultatoRivalutazione(Rivalutazione *ingresso)
    : FinestraCalcolatore(ingresso,
                          ingresso->modale() ? QStringLiteral("RisultatoRivalutazioneModale")
                                             : QStringLiteral("RisultatoRivalutazione"),
                          3377),
      m_ingresso(ingresso), m_dati(ingresso->Dati()), m_modale(ingresso->modale())
{
    setWindowTitle(QStringLiteral("Rivalutazione rapida (calcoli)"));
    setWindowFlag(Qt::Window, true);
    PosizionePredefinita(0.8, 0.9, 0);
    ctrlS = true;

    auto *layout = new QVBoxLayout(this);
    const EtichetteDatiCalcolo dati = CreaEtichetteDatiCalcolo(this);
    lblDataInizio = dati.lblDataInizio;
    lblDataFine = dati.lblDataFine;
    lblSomma = dati.lblSomma;
    lblIndice = dati.lblIndice;
    lblInteresse = EtichettaRisultato(this, QStringLiteral("lblInteresse"), QStringLiteral("??????????"));
    layout->addWidget(RiquadroDatiCalcolo(
        this, {
                  {QStringLiteral("Data da cui far decorrere il calcolo (dies a quo):"), lblDataInizio},
                  {QStringLiteral("Data finale (dies ad quem):"), lblDataFine},
                  {QStringLiteral("Somma da rivalutare:"), lblSomma},
                  {QStringLiteral("Indici da utilizzare per la rivalutazione:"), lblIndice},
                  {QStringLiteral("Interesse da applicare:"), lblInteresse},
              }));
    // The index panel's widgets are created into m_indici, and the members below are second
    // pointers to the same widgets. Applica writes them through m_indici and Figure reads them
    // through the members, so both must keep pointing to the same objects.
    layout->addLayout(CreaIndiciRisultato(this, m_indici));
    txtIndiceInizio = m_indici.txtIndiceInizio;
    txtIndiceFine = m_indici.txtIndiceFine;
    txtCoeffCorrezione = m_indici.txtCoeffCorrezione;
    lblPeriodoInizio = m_indici.lblPeriodoInizio;
    lblPeriodoFine = m_indici.lblPeriodoFine;
    lblIndiceNonCorretto = m_indici.lblIndiceNonCorretto;
    Timer1 = m_indici.Timer1;

    auto *tabella = CreaTabellaEuroLire(this);
    txtRivalutazione = CasellaRisultato(this, QStringLiteral("txtRivalutazione"));
    txtSommaRivalutata = CasellaRisultato(this, QStringLiteral("txtSommaRivalutata"));
    txtRivalutazioneEquoCanone = CasellaRisultato(this, QStringLiteral("txtRivalutazioneEquoCanone"));
    txtIntLegSuCapitale = CasellaRisultato(this, QStringLiteral("txtIntLegSuCapitale"));
    txtSommaCapitaleInteressi = CasellaRisultato(this, QStringLiteral("txtSommaCapitaleInteressi"));
    txtRivalutazioneE = CasellaRisultato(this, QStringLiteral("txtRivalutazioneE"));
    txtSommaRivalutataE = CasellaRisultato(this, QStringLiteral("txtSommaRivalutataE"));
    txtRivalutazioneEquoCanoneE = CasellaRisultato(this, QStringLiteral("txtRivalutazioneEquoCanoneE"));
    txtIntLegSuCapitaleE = CasellaRisultato(this, QStringLiteral("txtIntLegSuCapitaleE"));
    txtSommaCapitaleInteressiE = CasellaRisultato(this, QStringLiteral("txtSommaCapitaleInteressiE"));
    lblPercRivalutazione = EtichettaRisultato(this, QStringLiteral("lblPercRivalutazione"));
    lblPercEC = EtichettaRisultato(this, QStringLiteral("lblPercEC"));
    lblPercInt = EtichettaRisultato(this, QStringLiteral("lblPercInt"));
    lblIntSuCapitalePuro = EtichettaRisultato(this, QStringLiteral("lblIntSuCapitalePuro"),
                                              QStringLiteral("Interessi sul capitale"));
    lblSommaCapitaleInteressi = EtichettaRisultato(this, QStringLiteral("lblSommaCapitaleInteressi"),
                                                   QStringLiteral("Capitale + interessi maturati"));
    // One line of the amounts table. The euro box comes before the lire box, as in the columns;
    // swapping two boxes in an entry would compile, but the conversion would then run from euro to
    // lire. A null perc means the line has no percentage.
    struct Riga {
        QLabel *didascalia;
        QLineEdit *euro, *lire;
        QLabel *perc;
    };
    const Riga righeTabella[] = {
        {EtichettaRisultato(this, QStringLiteral("Label4"), QStringLiteral("Rivalutazione")),
         txtRivalutazioneE, txtRivalutazione, lblPercRivalutazione},
        {EtichettaRisultato(this, QStringLiteral("Label5"),
                            QStringLiteral("Somma rivalutata (capitale + rivalutazione)")),
         txtSommaRivalutataE, txtSommaRivalutata, nullptr},
        {EtichettaRisultato(this, QStringLiteral("Label6"),
                            QStringLiteral("Somma rivalutata al 75% (equo canone non abitativo)")),
         txtRivalutazioneEquoCanoneE, txtRivalutazioneEquoCanone, lblPercEC},
        {lblIntSuCapitalePuro, txtIntLegSuCapitaleE, txtIntLegSuCapitale, lblPercInt},
        {lblSommaCapitaleInteressi, txtSommaCapitaleInteressiE, txtSommaCapitaleInteressi, nullptr},
    };
    // Rows are filled from 1, so this loop puts nothing in row 0 of the grid. Columns are caption,
    // euro, lire and percentage.
    int r = 1;
    for (const Riga &x : righeTabella) {
        tabella->addWidget(x.didascalia, r, 0);
        tabella->addWidget(x.euro, r, 1);
        tabella->addWidget(x.lire, r, 2);
        if (x.perc)
            tabella->addWidget(x.perc, r, 3);
        // Each lire box rewrites its euro twin on every change.
        QLineEdit *euro = x.euro;
        // The lambda captures the local pointer by value, since the loop reference is gone by the
        // time the signal fires. The euro box is also the context object, so the connection ends
        // with it. textChanged fires on setText only when the text differs; an unchanged lire
        // figure leaves its euro twin as it was, which still matches.
        connect(x.lire, &QLineEdit::textChanged, euro,
                [euro](const QString &t) { euro->setText(EuroDaTestoLire(t)); });
        ++r;
    }
    tabella->setColumnStretch(0, 2);
    tabella->setColumnStretch(1, 1);
    tabella->setColumnStretch(2, 1);
    tabella->setColumnMinimumWidth(3, 110);
    layout->addLayout(tabella);

    auto *basso = new QHBoxLayout;
    grdTassi = new QTableWidget(0, 4, this);
    grdTassi->setObjectName(QStringLiteral("grdTassi"));
    grdTassi->setHorizontalHeaderLabels(
        {QStringLiteral("Dal"), QStringLiteral("Al"), QStringLiteral("Tasso"), QStringLiteral("Giorni")});
    grdTassi->verticalHeader()->setVisible(false);
    grdTassi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTassi->setSelectionMode(QAbstractItemView::NoSelection);
    basso->addWidget(grdTassi, 1);
    Label9 = EtichettaRisultato(this, QStringLiteral("Label9"));
    Label9->setWordWrap(true);
    QPalette pb = Label9->palette();
    pb.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label9->setPalette(pb);
    basso->addWidget(Label9, 1);
    layout->addLayout(basso, 1);

    cmdMenu_Nuovo = CreaPulsantiRisultato(this, layout);
    // The tab order differs from the index order: print (0), then the text of the grounds (2),
    // then close (1).
    setTabOrder(cmdMenu_Nuovo[0], cmdMenu_Nuovo[2]);
    setTabOrder(cmdMenu_Nuovo[2], cmdMenu_Nuovo[1]);
    connect(cmdMenu_Nuovo[0], &QPushButton::clicked, this, &RisultatoRivalutazione::Stampa);
    connect(cmdMenu_Nuovo[1], &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMenu_Nuovo[2], &QPushButton::clicked, this, &RisultatoRivalutazione::CreaTestoMotivazione);

    cmdMenu_Nuovo[0]->setFocus();
    connect(Timer1, &QTimer::timeout, this, &RisultatoRivalutazione::Lampeggia);

    // Loading: the summary of the input.
    const RiepilogoRivalutazione s = RiepilogaRivalutazione(m_dati, SimboloEuroPreferito());
    lblDataInizio->setText(s.lblDataInizio);
    lblDataFine->setText(s.lblDataFine);
    lblSomma->setText(s.lblSomma);
    lblIndice->setText(s.lblIndice);
    // Without an interest text, the three labels keep the captions they were created with. Applica
    // later overwrites the last two in either case, but never lblInteresse.
    if (!s.lblInteresse.isEmpty()) {
        lblInteresse->setText(s.lblInteresse);
        lblIntSuCapitalePuro->setText(s.lblIntSuCapitalePuro);
        lblSommaCapitaleInteressi->setText(s.lblSommaCapitaleInteressi);
    }
    Label9->setText(righe(NotaRisultatoRivalutazione()));
}

// Writes one computed result into the window. No euro box is set here: each follows its lire box
// through the connections made in the constructor. The summary of the input at the top is left
// alone.
void RisultatoRivalutazione::Applica(const CalcoloRivalutazione &c)
{
    m_calcolo = c;
    lblIntSuCapitalePuro->setText(c.lblIntSuCapitalePuro);
    lblSommaCapitaleInteressi->setText(c.lblSommaCapitaleInteressi);
    MostraIndiciRisultato(m_indici, c.lblIndiceNonCorretto, c.txtIndiceInizio, c.lblPeriodoInizio,
                          c.txtIndiceFine, c.lblPeriodoFine, c.txtCoeffCorrezione);
    txtRivalutazione->setText(c.txtRivalutazione);
    if (c.rivalutazioneGrigia)
        SfondoCasella(txtRivalutazione, lngColoreGrigioChiaro);
    lblPercRivalutazione->setText(c.lblPercRivalutazione);
    txtSommaRivalutata->setText(c.txtSommaRivalutata);
    txtRivalutazioneEquoCanone->setText(c.txtRivalutazioneEquoCanone);
    // Both colours are set explicitly, so a result that is not grey also clears the grey of an
    // earlier one.
    SfondoCasella(txtRivalutazioneEquoCanone, c.equoCanoneGrigio ? lngColoreGrigioChiaro : QColor(Qt::white));
    lblPercEC->setText(c.lblPercEC);
    txtIntLegSuCapitale->setText(c.txtIntLegSuCapitale);
    lblPercInt->setText(c.lblPercInt);
    txtSommaCapitaleInteressi->setText(c.txtSommaCapitaleInteressi);
    // The period rows are rebuilt from nothing, so those of an earlier result do not remain below
    // the new ones.
    grdTassi->setRowCount(0);
    for (const QString &riga : c.righeTassi) {
        const QStringList celle = riga.split(QLatin1Char('\t'));
        const int n = grdTassi->rowCount();
        grdTassi->insertRow(n);
        // Each row is tab-separated in the order of the headings: from, to, rate, days. Cells past
        // the fourth are dropped; the dates are centred, rate and days aligned right.
        for (int k = 0; k < celle.size() && k < 4; ++k) {
            auto *item = new QTableWidgetItem(celle[k]);
            item->setTextAlignment(k >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            grdTassi->setItem(n, k, item);
        }
    }
}

// Collects the figures from the widgets rather than from m_calcolo, so the text quotes the euro
// amounts as the window shows them, after conversion. Called before Applica, it would return the
// boxes as the constructor left them.
FigureRivalutazione RisultatoRivalutazione::Figure() const
{
    FigureRivalutazione f;
    f.txtRivalutazioneE = txtRivalutazioneE->text();
    f.txtSommaRivalutataE = txtSommaRivalutataE->text();
    f.txtRivalutazioneEquoCanoneE = txtRivalutazioneEquoCanoneE->text();
    f.txtIntLegSuCapitaleE = txtIntLegSuCapitaleE->text();
    f.txtSommaCapitaleInteressiE = txtSommaCapitaleInteressiE->text();
    f.txtIndiceInizio = txtIndiceInizio->text();
    f.txtIndiceFine = txtIndiceFine->text();
    f.txtCoeffCorrezione = txtCoeffCorrezione->text();
    f.lblPercRivalutazione = lblPercRivalutazione->text();
    f.lblPercEC = lblPercEC->text();
    return f;
}

void RisultatoRivalutazione::CreaTestoMotivazione()
{
    // Joins the input data of the run with the displayed figures. The euro symbol and the rounding
    // setting are looked up at the click, not when the window was opened.
    MostraTestoMotivazione(
        TestoMotivazioneRivalutazione(m_dati, Figure(), SimboloEuroPreferito(), bytArrotondamentoISTAT));
}

void RisultatoRivalutazione::Stampa()
{
    // The print kind follows the mode the window was opened in. The window stays open afterwards,
    // so the same result can be printed again.
    StampaRisultato(m_modale ? StampaCalcolatore::RivalutazioneModale : StampaCalcolatore::Rivalutazione, this,
                    m_ingresso);
}

void RisultatoRivalutazione::Lampeggia()
{
    // Each timer tick flips the state, so a full blink takes two ticks.
    m_lampeggio = !m_lampeggio;
    LampeggiaAvviso(lblIndiceNonCorretto, m_lampeggio);
}

void RisultatoRivalutazione::resizeEvent(QResizeEvent *e)
{
    FinestraCalcolatore::resizeEvent(e);
    // The first three columns take fixed shares of the viewport, cut to whole pixels, and the days
    // column stretches over the rest. With 400 pixels they get 89, 89 and 101, which leaves 121.
    const int w = grdTassi->viewport()->width();
    grdTassi->setColumnWidth(0, int(w * 0.22251305));
    grdTassi->setColumnWidth(1, int(w * 0.22251305));
    grdTassi->setColumnWidth(2, int(w * 0.25349446));
    grdTassi->horizontalHeader()->setStretchLastSection(true);
}
