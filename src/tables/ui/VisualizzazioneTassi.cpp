/*
 * Shows the interest rate tables in two viewers: one lists thirteen rates and adds the notes on
 * the selected one, the other shows the single rate its opener sets in intElemento. Both hold two
 * grids, one for the rates CodiceRendimento picks out and one for the rest, and show the one that
 * fits. In the first viewer the list selection drives everything: ScegliPosizione turns the
 * position into a rate code, and the code decides grid, rows and notes. Positions and codes are
 * different numbers and must not be mixed.
 */
#include "tables/ui/VisualizzazioneTassi.h"

#include "common/core/Cursore.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "tables/logica/AnnotazioniTassi.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/ui/ManutenzioneTassi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace tabelle
{

// Rate code for each list position, in step with kVociElenco. Position 1, the late-payment rate,
// is code 7, positions 2 to 7 are codes 1 to 6, and from position 8 on the code is the position
// plus one. Code 8 is not in the list.
const int VisualizzazioneTassi::CodiciElenco[13] = {0, 7, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};

namespace
{

// An entry added or moved here needs the same change in CodiciElenco, and a new length also in the
// bound that ScegliPosizione checks.
const char *const kVociElenco[13] = {
    "Tasso di interesse legale (art. 1284 c.c.)",
    "Tasso legale di mora (D. Lgs. n. 231/2002)",
    "Tasso ufficiale di riferimento - ex TUS - (B.Italia-B.C.Europea)",
    "Tasso di rendimento dei BOT",
    "Tasso di rendimento dei titoli di Stato",
    "Tasso Prime-Rate interbancario (A.B.I.)",
    "Tasso di differimento e mora previdenziale (INPS)",
    "Tasso di mora appalto opere pubbliche (D.P.R. 1063/62)",
    "Tasso di mora del Credito Fondiario",
    "Tasso per rimborsi degli Uffici ai contribuenti (art. 44 D.P.R. 602/1973)",
    "Tasso per ritardata iscrizione a ruolo (art. 20 D.P.R. 602/73)",
    "Tasso per dilazione di pagamento (art. 21 D.P.R. 602/73)",
    "Tasso di mora su cartelle esattoriali (art. 30 D.P.R. 602/73)",
};

// The tooltip speaks only of printing being unavailable; a button disabled for want of rows gets
// none.
void abilitaStampa(QPushButton *b, bool righe)
{
    b->setEnabled(righe && StampaTabelleDisponibile());
    b->setToolTip(StampaTabelleDisponibile() ? QString() : SuggerimentoStampaAssente);
}

} // namespace

VisualizzazioneTassi::VisualizzazioneTassi(QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("VisualizzazioneTassi"))
{
    setWindowTitle(QStringLiteral("Visualizzazione Tassi"));
    scriviLegenda = true;
    PosizionePredefinita(0.98, 0.93);
    lstTasso = new QListWidget(this);
    lstTasso->setObjectName(QStringLiteral("lstTasso"));
    for (const char *v : kVociElenco)
        lstTasso->addItem(QString::fromUtf8(v));
    lstTasso->setWordWrap(true);
    lstTasso->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstTasso->setSpacing(2);
    // The two grids are built once, with the headings of codes 0 and 2, and are then reused for
    // the other rates of the same layout.
    auto *gt = CreaGrigliaVisualizzazione(this, QStringLiteral("grdTassi"), IntestazioniTassi(0));
    gt->LarghezzeRelative({0.1591356, 0.1257367});
    grdTassi = gt;
    grdTassi->setColumnHidden(3, true);
    auto *gr = CreaGrigliaVisualizzazione(this, QStringLiteral("grdTassi_Rend"), IntestazioniTassi(2));
    gr->LarghezzeRelative({0.1575875, 0.2392996, 0.2392996});
    grdTassi_Rend = gr;
    grdTassi_Rend->setColumnHidden(4, true);
    txtAnnotazioni = new QPlainTextEdit(this);
    txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    lblTassoSemestrale = new QLabel(QStringLiteral("(*) Tasso semestrale e non annuale"), this);
    lblTassoSemestrale->setObjectName(QStringLiteral("lblTassoSemestrale"));
    lblTassoSemestrale->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    cmdMenu[0] = new QPushButton(QStringLiteral("&Visualizza/Stampa"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &VisualizzazioneTassi::Stampa);
    connect(cmdMenu[1], &QPushButton::clicked, this, &VisualizzazioneTassi::Chiudi);
    // Qt reports row -1 when nothing is selected; the table on show is then kept.
    connect(lstTasso, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0)
            ScegliPosizione(r);
    });
    abilitaStampa(cmdMenu[0], true);

    auto *destra = new QVBoxLayout;
    destra->addWidget(grdTassi, 3);
    destra->addWidget(grdTassi_Rend, 3);
    destra->addWidget(lblTassoSemestrale);
    destra->addWidget(txtAnnotazioni, 1);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(lstTasso, 1);
    auto *p = new QHBoxLayout;
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    sinistra->addLayout(p);
    auto *l = new QHBoxLayout(this);
    l->addLayout(sinistra, 2);
    l->addLayout(destra, 5);

    // A filled QListWidget still has no current row, so this fires the signal and brings the first
    // load. It has to follow the connection and the creation of the widgets ScegliPosizione
    // touches.
    lstTasso->setCurrentRow(0);
}

// Switches the viewer to one list position. The column widths are set again at each change because
// one grid serves many rates: after the wide late-payment column the next rate needs the narrow
// one back.
void VisualizzazioneTassi::ScegliPosizione(int posizione)
{
    if (posizione < 0 || posizione >= 13)
        return;
    if (lstTasso->currentRow() != posizione) {
        lstTasso->setCurrentRow(posizione); // comes back here through the signal
        return;
    }
    m_codice = CodiciElenco[posizione];
    const bool rend = CodiceRendimento(m_codice);
    grdTassi->setVisible(!rend);
    grdTassi_Rend->setVisible(rend);
    // Code 10 is list position 9, the refund rate of art. 44, whose figures are half-yearly.
    lblTassoSemestrale->setVisible(m_codice == 10);
    // The late-payment rate reads "2,15% + 8 punti = 10,15%": its column takes the room.
    if (!rend)
        static_cast<GrigliaDati *>(grdTassi)
            ->LarghezzeRelative(m_codice == CodiceTassoMora ? QList<double>{0.1591356, 0.27}
                                                            : QList<double>{0.1591356, 0.1257367});
    QTableWidget *g = rend ? grdTassi_Rend : grdTassi;
    CursoreAttesa();
    const auto righe = CaricaTassi(*dbArchivio, m_codice, FormatoRighe::Visualizzazione);
    RiempiGriglia(g, righe, rend ? QList<int>{2, 3, 4} : QList<int>{2});
    // From 11 rows on, the grid is scrolled until its last row is at the bottom.
    if (g->rowCount() > 10)
        g->scrollToItem(g->item(g->rowCount() - 1, 0), QAbstractItemView::PositionAtBottom);
    CursoreNormale();
    // The notes are indexed by rate code, not by list position. The replacement works on a
    // temporary QString, so the shared text is not altered.
    txtAnnotazioni->setPlainText(
        QString(arrAnnotazioniTassi[size_t(m_codice)]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Asks for the table together with its notes, where the modal viewer asks for the table alone.
void VisualizzazioneTassi::Stampa()
{
    StampaTabellaRichiesta({StampaTabella::TassiConAnnotazione, true, this, m_codice, {}, {}});
}

// ---------------------------------------------------------------------------

VisTassiModale::VisTassiModale(QWidget *padre) : FinestraTabella(padre, QStringLiteral("VisTassiModale"))
{
    // intElemento is not read during construction, so both grids are made and Carica later decides
    // which to show.
    PosizionePredefinita(0.675, 0.6, 815);
    CreaGriglieTasso(this, &grdTassi, &grdTassi_Rend);
    cmdMenu[0] = new QPushButton(QStringLiteral("&Visualizza/Stampa"), this);
    cmdMenu[0]->setStatusTip(QStringLiteral("Stampa"));
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    cmdMenu[1]->setStatusTip(QStringLiteral("Chiude la finestra corrente"));
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &VisTassiModale::Stampa);
    connect(cmdMenu[1], &QPushButton::clicked, this, &VisTassiModale::Chiudi);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    auto *p = new QHBoxLayout;
    p->addStretch(1);
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grdTassi, 1);
    l->addWidget(grdTassi_Rend, 1);
    l->addLayout(p);
    l->addWidget(StatusBar);
    l->setContentsMargins(6, 6, 6, 0);
}

// The opener must set intElemento before the first show; later shows keep the loaded rows.
void VisTassiModale::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

// A tip placed in the window's own bar ends here instead of travelling on to the parent.
bool VisTassiModale::event(QEvent *e)
{
    if (SuggerimentoNellaBarra(e, StatusBar))
        return true;
    return FinestraTabella::event(e);
}

void VisTassiModale::Carica()
{
    m_caricato = true;
    TabellaTasso(intElemento);
    // intElemento is a rate code and indexes the descriptions directly, so it must lie within that
    // array.
    setWindowTitle(QStringLiteral("Visualizzazione ") + arrDescrizioniTassi[size_t(intElemento)]);
    const bool rend = CodiceRendimento(intElemento);
    GrigliaDati *g = rend ? grdTassi_Rend : grdTassi;
    CursoreAttesa();
    MostraRigheTasso(g, CaricaTassi(*dbArchivio, intElemento));
    CursoreNormale();
    grdTassi_Rend->setVisible(rend);
    grdTassi->setVisible(!rend);
    // Comes after the rows are loaded, because a rate with an empty table leaves the print button
    // disabled.
    abilitaStampa(cmdMenu[0], g->rowCount() > 0);
}

void VisTassiModale::Stampa()
{
    StampaTabellaRichiesta({StampaTabella::Tassi, true, this, intElemento, {}, {}});
}

} // namespace tabelle
