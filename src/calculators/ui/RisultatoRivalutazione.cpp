/*
 * Shows the outcome of a quick revaluation that the input window computes. The constructor copies
 * the inputs, builds the boxes and the rate grid and writes the summary; the figures arrive later
 * through Applica(). Applica() writes lire amounts alone: the change signal of a lire box fills
 * its euro twin, so Figure(), which reads the euro boxes, gives real values only after Applica()
 * has run. The explanatory text is made from the copied inputs and from those displayed figures,
 * not from the input fields as they stand later. The grid's columns are measured again when rows
 * are loaded and when the room changes.
 */
#include "calculators/ui/RisultatoRivalutazione.h"

#include "calculators/common/Euro.h"
#include "calculators/ui/Rivalutazione.h"
#include "casefile/computation/Indici.h"
#include "common/ui/Controlli.h"
#include "startup/costanti/Costanti.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

using namespace calcolatori;

namespace
{

const int contestoGuida = 3377; // the quick revaluation's topic of the manual

// Line breaks of the captions are carriage returns; labels show them as breaks.
QString righe(QString s)
{
    return s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// The input window must exist: it is dereferenced already in the initializer list, for its
// modality and for the copy of its data. Dati() returns a value, so later edits in the input
// fields do not reach m_dati.
RisultatoRivalutazione::RisultatoRivalutazione(Rivalutazione *ingresso)
    : FinestraRisultatoIndici(ingresso,
                              ingresso->modale() ? QStringLiteral("RisultatoRivalutazioneModale")
                                                 : QStringLiteral("RisultatoRivalutazione"),
                              contestoGuida, ingresso->modale()),
      m_ingresso(ingresso), m_dati(ingresso->Dati())
{
    setWindowTitle(QStringLiteral("Rivalutazione rapida (calcoli)"));
    setWindowFlag(Qt::Window, true);
    // Shares of the room at hand, not pixels: in an area 1000 wide and 800 high the window asks
    // for 800 by 720. The zero leaves it centred, with no lift.
    PosizionePredefinita(0.8, 0.9, 0);
    // Lets the base class answer Ctrl+S in this window by opening the print preferences.
    ctrlS = true;

    auto *layout = new QVBoxLayout(this);
    CreaEtichetteDati();
    // The question marks stay on show unless the summary at the end of this constructor brings a
    // text for the interest.
    lblInteresse = EtichettaRisultato(this, QStringLiteral("lblInteresse"), QStringLiteral("??????????"));
    AggiungiDatiEIndici(layout, {
                                    {QStringLiteral("Data da cui far decorrere il calcolo (dies a quo):"),
                                     lblDataInizio},
                                    {QStringLiteral("Data finale (dies ad quem):"), lblDataFine},
                                    {QStringLiteral("Somma da rivalutare:"), lblSomma},
                                    {QStringLiteral("Indici da utilizzare per la rivalutazione:"), lblIndice},
                                    {QStringLiteral("Interesse da applicare:"), lblInteresse},
                                });

    auto *tabella = CreaTabellaEuroLire();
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
    // One line of the euro and lire table. perc is null for the lines that have no percentage, and
    // the loop below then leaves column 3 empty.
    struct Riga {
        QLabel *didascalia;
        QLineEdit *euro, *lire;
        QLabel *perc;
    };
    // The order here is the order on screen. The two captions about interest are members because
    // their wording changes with the interest chosen; the other three are fixed and need no name
    // afterwards.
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
    // Figures start at row 1, so row 0 of the grid receives none of them.
    int r = 1;
    for (const Riga &x : righeTabella) {
        tabella->addWidget(x.didascalia, r, 0);
        tabella->addWidget(x.euro, r, 1);
        tabella->addWidget(x.lire, r, 2);
        if (x.perc)
            tabella->addWidget(x.perc, r, 3);
        // Each lire box rewrites its euro twin on every change.
        QLineEdit *euro = x.euro;
        // The link runs one way, from lire to euro, so writing the euro box cannot come back and
        // loop. The lambda copies the pointer: x refers to an element of a local array that is
        // gone when the signal fires. With the euro box as context, the connection ends when that
        // box is destroyed.
        connect(x.lire, &QLineEdit::textChanged, euro,
                [euro](const QString &t) { euro->setText(EuroDaTestoLire(t)); });
        ++r;
    }
    AggiungiTabellaEuroLire(layout, tabella);

    auto *basso = new QHBoxLayout;
    // Starts with no rows; Applica() adds one for each interest period.
    grdTassi = new QTableWidget(0, 4, this);
    grdTassi->setObjectName(QStringLiteral("grdTassi"));
    grdTassi->setHorizontalHeaderLabels(
        {QStringLiteral("Dal"), QStringLiteral("Al"), QStringLiteral("Tasso"), QStringLiteral("Giorni")});
    grdTassi->verticalHeader()->setVisible(false);
    grdTassi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTassi->setSelectionMode(QAbstractItemView::NoSelection);
    basso->addWidget(grdTassi, 1);
    // Its columns follow the room its viewport has, its scroll bar shown or not.
    AllaLarghezza(grdTassi->viewport(), [this] { larghezzeTassi(); });
    basso->addWidget(CreaNota(righe(NotaRisultatoRivalutazione())), 1);
    layout->addLayout(basso, 1);

    CreaPulsanti(layout);
    // The focus goes from button 0 to button 2 and then to button 1, so the tab order differs from
    // the order of the indexes. The buttons must exist before this point.
    setTabOrder(cmdMenu_Nuovo[0], cmdMenu_Nuovo[2]);
    setTabOrder(cmdMenu_Nuovo[2], cmdMenu_Nuovo[1]);

    // Loading: the summary of the input.
    const RiepilogoRivalutazione s = RiepilogaRivalutazione(m_dati, SimboloEuroPreferito());
    MostraRiepilogo(s);
    // With no interest text in the summary, the three labels keep what they were built with: the
    // question marks and the two general captions.
    if (!s.lblInteresse.isEmpty()) {
        lblInteresse->setText(s.lblInteresse);
        lblIntSuCapitalePuro->setText(s.lblIntSuCapitalePuro);
        lblSommaCapitaleInteressi->setText(s.lblSommaCapitaleInteressi);
    }
}

// Keeps a copy of the computation for the printouts, then writes its texts into the controls. The
// euro boxes are not mentioned because they follow the lire boxes by signal. A box given the text
// it already holds sends no signal, and its twin is then already right.
void RisultatoRivalutazione::Applica(const CalcoloRivalutazione &c)
{
    m_calcolo = c;
    lblIntSuCapitalePuro->setText(c.lblIntSuCapitalePuro);
    lblSommaCapitaleInteressi->setText(c.lblSommaCapitaleInteressi);
    MostraIndici(c);
    txtRivalutazione->setText(c.txtRivalutazione);
    if (c.rivalutazioneGrigia)
        SfondoCasella(txtRivalutazione, lngColoreGrigioChiaro);
    lblPercRivalutazione->setText(c.lblPercRivalutazione);
    txtSommaRivalutata->setText(c.txtSommaRivalutata);
    txtRivalutazioneEquoCanone->setText(c.txtRivalutazioneEquoCanone);
    // The colour is set in both cases, so a call without the grey flag also restores the white.
    SfondoCasella(txtRivalutazioneEquoCanone, c.equoCanoneGrigio ? lngColoreGrigioChiaro : QColor(Qt::white));
    lblPercEC->setText(c.lblPercEC);
    txtIntLegSuCapitale->setText(c.txtIntLegSuCapitale);
    lblPercInt->setText(c.lblPercInt);
    txtSommaCapitaleInteressi->setText(c.txtSommaCapitaleInteressi);
    // The old rows go first, so a second call replaces the periods instead of adding to them.
    grdTassi->setRowCount(0);
    for (const QString &riga : c.righeTassi) {
        // A line holds its cells separated by tabs, in the order of the headings: from, to, rate,
        // days. A shorter line leaves its last cells without an item, and pieces beyond the fourth
        // are dropped.
        const QStringList celle = riga.split(QLatin1Char('\t'));
        const int n = grdTassi->rowCount();
        grdTassi->insertRow(n);
        for (int k = 0; k < celle.size() && k < 4; ++k) {
            auto *item = new QTableWidgetItem(celle[k]);
            // The two dates are centred; the rate and the days, columns 2 and 3, stand to the
            // right as figures do.
            item->setTextAlignment(k >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
            grdTassi->setItem(n, k, item);
        }
    }
    // The widths depend on the cell texts, so they are measured once the rows are in.
    larghezzeTassi();
}

// Takes the texts as displayed, so what is printed or explained has the same rounding and format
// as the screen. Before Applica() the euro boxes have received nothing from their lire twins.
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
    f.lblPeriodoInizio = lblPeriodoInizio->text();
    f.lblPeriodoFine = lblPeriodoFine->text();
    f.lblPercRivalutazione = lblPercRivalutazione->text();
    f.lblPercEC = lblPercEC->text();
    return f;
}

void RisultatoRivalutazione::CreaTestoMotivazione()
{
    // The rounding setting is the same global that the input window passes to the computation, but
    // it is read afresh here, when the text is made.
    MostraTestoMotivazione(
        TestoMotivazioneRivalutazione(m_dati, Figure(), SimboloEuroPreferito(), bytArrotondamentoISTAT));
}

void RisultatoRivalutazione::Stampa()
{
    StampaRisultato(modale() ? StampaCalcolatore::RivalutazioneModale : StampaCalcolatore::Rivalutazione, this,
                    m_ingresso);
}

void RisultatoRivalutazione::resizeEvent(QResizeEvent *e)
{
    FinestraCalcolatore::resizeEvent(e);
    larghezzeTassi();
}

// Gives each column what it needs and shares out the rest. With a viewport of 500 and needs of
// 100, 100, 80 and 70, the total is 350 and 150 pixels are left: the first three columns become
// 133, 133 and 118, and the days take 500 - 384 = 116. With a viewport of 300 nothing is left,
// each column keeps its need, and the grid is wider than its viewport.
void RisultatoRivalutazione::larghezzeTassi()
{
    const int w = grdTassi->viewport()->width();
    // The shares add up to 1. The last column is set by subtraction, so the pixels that int() cuts
    // from the other three end up there instead of leaving a gap.
    static const double quote[4] = {0.22251305, 0.22251305, 0.25349446, 0.30147944};
    // A cell draws its text inside the grid's line and a margin each side;
    // a digit's room to spare, as a text that just fits is cut.
    const int margini =
        2 * (grdTassi->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdTassi) + 1) + 1 +
        grdTassi->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const QFontMetrics celle = grdTassi->fontMetrics();
    QHeaderView *titoli = grdTassi->horizontalHeader();
    // What each column needs: its heading, its texts, a date whole.
    int bisogno[4] = {};
    int totale = 0;
    for (int k = 0; k < 4; ++k) {
        // Room for a date is kept in columns 0 and 1 even while the grid has no rows, so these
        // columns do not start out too narrow for one.
        bisogno[k] = std::max(titoli->sectionSizeHint(k),
                              k < 2 ? celle.horizontalAdvance(QStringLiteral("00-00-0000")) + margini : 0);
        // A cell that got no text has no item and asks for no room.
        for (int r = 0; r < grdTassi->rowCount(); ++r)
            if (const QTableWidgetItem *it = grdTassi->item(r, k))
                bisogno[k] = std::max(bisogno[k], celle.horizontalAdvance(it->text()) + margini);
        totale += bisogno[k];
    }
    // The room beyond what they need goes by their shares; the days take the rest.
    const int resto = std::max(0, w - totale);
    // Adds up the widths the grid reports after setting them, so the last column is computed from
    // what is really taken.
    int usata = 0;
    for (int k = 0; k < 3; ++k) {
        grdTassi->setColumnWidth(k, bisogno[k] + int(resto * quote[k]));
        usata += grdTassi->columnWidth(k);
    }
    grdTassi->setColumnWidth(3, std::max(bisogno[3], w - usata));
}
