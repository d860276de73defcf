/*
 * Shows the monthly ISTAT index tables beside their linking coefficients and lets the user enter
 * the twelve figures of one year. The tabbed viewer reloads both grids from dbArchivio when its
 * tab changes. The modal viewer and the entry window load at first show instead, from a table name
 * or index code that must be set by then. In the entry window ScegliAnno brings the boxes, their
 * read-only state and the save button in line with the year, and Registra checks, asks and writes
 * before it closes.
 */
#include "tables/ui/VisualizzazioneIndici.h"

#include "common/core/Cursore.h"
#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Controlli.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/UscitaCampo.h"
#include "platform/dao/DaoError.h"
#include "startup/costanti/Costanti.h"
#include "tables/logica/TabelleIndici.h"

#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace tabelle
{

namespace
{

// Availability is read when a viewer is built; a change while the window is open does not reach
// the button. The tooltip gives the reason for a disabled button and is emptied otherwise.
void abilitaStampa(QPushButton *b)
{
    b->setEnabled(StampaTabelleDisponibile());
    b->setToolTip(StampaTabelleDisponibile() ? QString() : SuggerimentoStampaAssente);
}

// The caption is rich text, so the runs of &nbsp; keep a spacing that ordinary blanks would lose.
// Both viewers place it over their coefficient grid.
QLabel *titoloCoefficienti(QWidget *padre)
{
    auto *l = new QLabel(
        QStringLiteral("<b>Coefficienti correttivi di raccordo</b><br>"
                       "Data iniziale compresa tra &nbsp;&nbsp;&nbsp;&nbsp; / &nbsp;&nbsp;&nbsp;&nbsp; "
                       "Data finale compresa tra"),
        padre);
    return l;
}

// Month columns as RiempiGriglia is given them, 2 to 13. The modal viewer, under the same
// headings, reaches the months through item() as columns 1 to 12, so the two sets of numbers must
// not be swapped.
QList<int> colonneMesi()
{
    QList<int> c;
    for (int i = 2; i <= 13; ++i)
        c << i;
    return c;
}

} // namespace

VisualizzazioneIndici::VisualizzazioneIndici(QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("VisualizzazioneIndici"))
{
    setWindowTitle(QStringLiteral("Visualizzazione Indici"));
    scriviLegenda = true;
    PosizionePredefinita(0.98, 0.93);
    SftTabs1 = new QTabBar(this);
    SftTabs1->setObjectName(QStringLiteral("SftTabs1"));
    SftTabs1->setExpanding(false);
    SftTabs1->setUsesScrollButtons(true);
    for (const SchedaIndice &s : SchedeIndici())
        SftTabs1->addTab(s.didascalia);
    auto *gi = CreaGrigliaVisualizzazione(this, QStringLiteral("grdIndici"), IntestazioniIndici());
    // Shares for the first column and the eleven after it, about 0.847 in all (0.0777202 + 11 x
    // 0.0699482). The last month column has no share of its own in the list.
    QList<double> fi{0.0777202};
    for (int i = 0; i < 11; ++i)
        fi << 0.0699482;
    gi->LarghezzeRelative(fi);
    grdIndici = gi;
    auto *gc =
        CreaGrigliaVisualizzazione(this, QStringLiteral("grdCoefficienti"), IntestazioniCoefficienti());
    gc->LarghezzeRelative({0.1754386, 0.1754386, 0.1754386, 0.1754386});
    grdCoefficienti = gc;
    cmdMenu[0] = new QPushButton(QStringLiteral("&Visualizza/Stampa"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &VisualizzazioneIndici::Stampa);
    connect(cmdMenu[1], &QPushButton::clicked, this, &VisualizzazioneIndici::Chiudi);
    abilitaStampa(cmdMenu[0]);

    auto *basso = new QHBoxLayout;
    auto *coeff = new QVBoxLayout;
    coeff->addWidget(titoloCoefficienti(this));
    coeff->addWidget(grdCoefficienti, 1);
    basso->addLayout(coeff, 3);
    auto *p = new QHBoxLayout;
    p->addWidget(cmdMenu[0]);
    p->addWidget(cmdMenu[1]);
    auto *pv = new QVBoxLayout;
    pv->addStretch(1);
    pv->addLayout(p);
    basso->addLayout(pv, 2);
    auto *l = new QVBoxLayout(this);
    l->addWidget(SftTabs1);
    l->addWidget(grdIndici, 3);
    l->addLayout(basso, 2);

    // QTabBar makes the first tab current as soon as it is added, so this call finds index 0
    // already set and goes straight on to load. The signal is connected only afterwards: connected
    // before addTab, it would have started a load while the grids were still null.
    ScegliScheda(0);
    connect(SftTabs1, &QTabBar::currentChanged, this, &VisualizzazioneIndici::ScegliScheda);
}

// Serves both the tab bar's signal and direct callers, and keeps the highlighted tab and the
// loaded table the same.
void VisualizzazioneIndici::ScegliScheda(int scheda)
{
    if (scheda < 0 || scheda >= SchedeIndici().size())
        return; // an unknown tab keeps the table shown
    // A direct call for another tab only moves the tab bar; currentChanged then calls back with
    // the index already in place, and the table is loaded once. Without the return it would be
    // loaded twice.
    if (SftTabs1->currentIndex() != scheda) {
        SftTabs1->setCurrentIndex(scheda);
        return;
    }
    // m_scheda and m_tabella have to change together and before CaricaIndice: the index rows are
    // read by table name, the coefficients by the code found through the tab number.
    m_scheda = scheda;
    m_tabella = TabellaSerie(SchedeIndici()[scheda].codice);
    SftTabs1->setTabTextColor(scheda, QColor(255, 0, 0));
    CaricaIndice();
}

// Fills both grids for the tab held in m_scheda and m_tabella, so it is to be called after
// ScegliScheda has set them.
void VisualizzazioneIndici::CaricaIndice()
{
    CursoreAttesa();
    RiempiGriglia(grdIndici, CaricaIndici(*dbArchivio, m_tabella), colonneMesi());
    // Up to 15 rows the grid stays where it is; from 16 on it is scrolled until the last row sits
    // at the bottom.
    if (grdIndici->rowCount() > 15)
        grdIndici->scrollToItem(grdIndici->item(grdIndici->rowCount() - 1, 0),
                                QAbstractItemView::PositionAtBottom);
    RiempiGriglia(
        grdCoefficienti,
        CaricaCoefficienti(*dbArchivio, Valore(SchedeIndici()[m_scheda].codice), bytArrotondamentoISTAT != 0), {5});
    CursoreNormale();
}

// Prints the tab on show, not the grid's contents: the request carries the index code and two
// descriptions, one of them meant for the print.
void VisualizzazioneIndici::Stampa()
{
    const SchedaIndice &s = SchedeIndici()[m_scheda];
    StampaTabellaRichiesta(
        {StampaTabella::Indici, true, this, Valore(s.codice), s.descrizione, s.descrizioneStampa});
}

// ---------------------------------------------------------------------------

VisualizzaIndiciModale::VisualizzaIndiciModale(QWidget *padre)
    : FinestraTabella(padre, QStringLiteral("VisualizzaIndiciModale"))
{
    // strTabella is still empty during construction, so only the empty window is built here and
    // the rows wait for Carica.
    PosizionePredefinita(0.775, 0.8, 815);
    grdTassi = new GrigliaDati(this, QStringLiteral("grdTassi"), IntestazioniIndici());
    QList<double> f;
    for (int i = 0; i < 12; ++i)
        f << 0.07202496;
    grdTassi->LarghezzeRelative(f);
    grdCoeff = new GrigliaDati(this, QStringLiteral("grdCoeff"), IntestazioniCoefficienti());
    grdCoeff->LarghezzeRelative({0.18393701, 0.18393701, 0.18393701, 0.18159111});
    grdCoeff->setSelectionMode(QAbstractItemView::NoSelection);
    cmdMenu[0] = new QPushButton(QStringLiteral("&Visualizza/Stampa"), this);
    cmdMenu[1] = new QPushButton(QStringLiteral("C&hiudi"), this);
    for (QPushButton *b : cmdMenu)
        b->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &VisualizzaIndiciModale::Stampa);
    connect(cmdMenu[1], &QPushButton::clicked, this, &VisualizzaIndiciModale::Chiudi);
    abilitaStampa(cmdMenu[0]);
    auto *basso = new QHBoxLayout;
    auto *coeff = new QVBoxLayout;
    coeff->addWidget(titoloCoefficienti(this));
    coeff->addWidget(grdCoeff, 1);
    basso->addLayout(coeff, 3);
    auto *pv = new QVBoxLayout;
    pv->addStretch(1);
    pv->addWidget(cmdMenu[0]);
    pv->addWidget(cmdMenu[1]);
    basso->addLayout(pv, 1);
    auto *l = new QVBoxLayout(this);
    l->addWidget(grdTassi, 3);
    l->addLayout(basso, 2);
}

// Loads before the base class handles the event. Hiding and showing the window again keeps the
// rows, so a strTabella changed after the first show needs an explicit call to Carica.
void VisualizzaIndiciModale::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

void VisualizzaIndiciModale::Carica()
{
    // Set before the lookup, so that a name without a code is not looked up again at the next
    // show.
    m_caricato = true;
    setWindowTitle(QStringLiteral("Visualizzazione indice ISTAT - ") + DescrizioneIndice(strTabella));
    const int codice = CodiceIndice(strTabella);
    if (codice < 0)
        return; // no such table: nothing to show
    CursoreAttesa();
    grdTassi->CaricaRighe(CaricaIndici(*dbArchivio, strTabella));
    // Column 0 keeps its alignment; the months in columns 1 to 12 go to the right so that their
    // figures line up. item() returns null for a cell that was never filled, hence the test.
    for (int r = 0; r < grdTassi->rowCount(); ++r)
        for (int c = 1; c < 13; ++c)
            if (auto *it = grdTassi->item(r, c))
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdTassi->MostraUltime();
    grdCoeff->CaricaRighe(CaricaCoefficienti(*dbArchivio, codice, bytArrotondamentoISTAT != 0));
    CursoreNormale();
}

// The code is worked out again from strTabella, and the one description fills both text fields of
// the request, where the tabbed viewer has two different ones.
void VisualizzaIndiciModale::Stampa()
{
    const QString d = DescrizioneIndice(strTabella);
    StampaTabellaRichiesta({StampaTabella::Indici, true, this, CodiceIndice(strTabella), d, d});
}

// ---------------------------------------------------------------------------

AggIndiciISTAT::AggIndiciISTAT(QWidget *padre) : FinestraTabella(padre, QStringLiteral("AggIndiciISTAT"))
{
    scriviLegenda = true;
    ctrlS = false;
    PosizionePredefinita(0.45, 0.733, 815);
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    InvioComeTab({cboAnno});
    auto *g = new QGridLayout;
    auto *lAnno = new QLabel(QStringLiteral("Anno"), this);
    g->addWidget(lAnno, 0, 0);
    g->addWidget(cboAnno, 0, 1);
    lblNuovoAnno = new QLabel(QStringLiteral("Anno non ancora in archivio: \"Registra\" lo aggiunge."), this);
    lblNuovoAnno->setObjectName(QStringLiteral("lblNuovoAnno"));
    lblNuovoAnno->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblNuovoAnno->setStyleSheet(QStringLiteral("color: #a00000"));
    lblNuovoAnno->hide();
    g->addWidget(lblNuovoAnno, 1, 0, 1, 4);
    for (int m = 0; m < 12; ++m) {
        lblMese[m] = new QLabel(NomeMese(m + 1), this);
        txtMese[m] = CreaCampoNumero(this, QStringLiteral("txtMese%1").arg(m), limiti::Indice());
        // A figure shows with its two decimals once typed ("103,9" is 103,90);
        // an empty month stays empty: not yet published.
        ControllaAllUscita(txtMese[m], [c = txtMese[m]] {
            // The box is captured by value because the lambda runs long after the loop. Read-only
            // figures are left as loaded, and text that is not a number above zero stays as typed
            // for Registra to judge. Returning true lets the user leave the box in either case.
            double v = 0;
            if (!c->isReadOnly() && ValoreCampo(c, &v) && v > 0)
                c->setText(TestoMeseIndice(v));
            return true;
        });
        // Two columns of six months: twelve rows did not fit under the main
        // window's menus and buttons on an 800x600 screen.
        g->addWidget(lblMese[m], m % 6 + 2, m / 6 * 2);
        // Rows 2 to 7 hold the months, between the year and its notice above and the note in row
        // 8. August (m = 7) gets row 7 % 6 + 2 = 3, its label in column 7 / 6 * 2 = 2 and its box
        // in column 3.
        g->addWidget(txtMese[m], m % 6 + 2, m / 6 * 2 + 1);
    }
    lblNota = new QLabel(this);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    lblNota->setWordWrap(true);
    lblNota->hide();
    g->addWidget(lblNota, 8, 0, 1, 4);
    // The two pointers mark the start and the end of the array, so the twelve boxes are passed in
    // month order.
    InvioComeTab({txtMese, txtMese + 12});
    cmdMenu[0] = new QPushButton(QStringLiteral("&Registra"), this);
    cmdMenu[0]->setStatusTip(QStringLiteral("Memorizza gli indici"));
    cmdMenu[2] = new QPushButton(QStringLiteral("C&hiudi"), this);
    cmdMenu[2]->setStatusTip(QStringLiteral("Chiude la finestra corrente"));
    // Element 1 is null, so a loop over the whole array would dereference a null pointer.
    for (int i : {0, 2})
        cmdMenu[i]->setAutoDefault(false);
    connect(cmdMenu[0], &QPushButton::clicked, this, &AggIndiciISTAT::Registra);
    connect(cmdMenu[2], &QPushButton::clicked, this, &AggIndiciISTAT::Chiudi);
    connect(cboAnno, &QComboBox::currentIndexChanged, this, [this] { ScegliAnno(); });
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    auto *pv = new QVBoxLayout;
    pv->addStretch(1);
    pv->addWidget(cmdMenu[0]);
    pv->addWidget(cmdMenu[2]);
    auto *h = new QHBoxLayout;
    h->addLayout(g, 2);
    h->addLayout(pv, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(h, 1);
    l->addWidget(StatusBar);
    l->setContentsMargins(9, 9, 9, 0);
}

// intIndice and oggi have to be set before the first show, since the load reads them.
void AggIndiciISTAT::showEvent(QShowEvent *e)
{
    if (!m_caricato)
        Carica();
    FinestraTabella::showEvent(e);
}

// A status tip shown in the window's own bar is reported as handled, which keeps Qt from passing
// it on to the parent.
bool AggIndiciISTAT::event(QEvent *e)
{
    if (SuggerimentoNellaBarra(e, StatusBar))
        return true;
    return FinestraTabella::event(e);
}

// Runs at first show and again from ImpostaIndice. It settles figures for unfinished months first,
// then rebuilds the list of years, picks one and lets ScegliAnno fill the boxes.
void AggIndiciISTAT::Carica()
{
    m_caricato = true;
    setWindowTitle(DidascaliaAggiornamentoIndice(intIndice));
    // When the window sits inside another as a child, the frame around it carries the visible
    // title and must be given the same text.
    if (auto *sub = parentWidget(); sub && Figlia())
        sub->setWindowTitle(windowTitle());
    // A figure registered before its month ended (an earlier release let one
    // in) is offered for clearing, as the window refuses one typed today;
    // kept, it is the year the window opens on, in front of the user.
    int annoNonFinito = 0;
    // A failure here is reported but does not stop the load: the years are still listed below.
    try {
        const QList<MeseNonFinito> nonFiniti = MesiNonFiniti(*dbArchivio, intIndice, oggi);
        if (!nonFiniti.isEmpty()) {
            if (DomandaSiNo(this, DomandaMesiNonFiniti(nonFiniti)))
                CancellaMesiNonFiniti(*dbArchivio, intIndice, oggi);
            else
                annoNonFinito = nonFiniti.first().mese.year();
        }
    } catch (const dao::DaoError &err) {
        MsgErrore(err.description() + QStringLiteral("\nin AggIndiciISTAT.Carica"));
    } catch (const std::invalid_argument &err) {
        MsgAttenzione(QString::fromStdString(err.what()));
    }
    // Clearing, filling and selecting would each fire currentIndexChanged and run ScegliAnno on a
    // half-built list. The signals stay blocked to the end of the method, so the direct call at
    // its close does the one load.
    const QSignalBlocker blocco(cboAnno);
    cboAnno->clear();
    // Every year of the series, from its first published one to that of the
    // last month ended, so that years before and after the supplied ones can
    // be entered.
    const QList<int> anni = AnniDaOffrire(*dbArchivio, intIndice, oggi);
    const QList<int> presenti = AnniIndice(*dbArchivio, intIndice);
    for (int a : anni)
        cboAnno->addItem(QString::number(a));
    // The kept unfinished year wins over the current one. In January the current year is not
    // offered yet, as none of its months has ended, and the newest stored year is taken instead.
    int i = cboAnno->findText(QString::number(annoNonFinito ? annoNonFinito : oggi.year()));
    if (i < 0 && !presenti.isEmpty())
        i = cboAnno->findText(QString::number(presenti.first())); // the newest year the table holds
    // On an empty list Qt leaves the combo box without a selection; AnnoScelto then gives 0 and
    // ScegliAnno disables the save button.
    if (i < 0)
        i = 0;
    cboAnno->setCurrentIndex(i);
    lblNota->setText(NotaSerieIndice(intIndice));
    lblNota->setVisible(!lblNota->text().isEmpty());
    ScegliAnno();
}

// Before the first load the code is just stored. Afterwards a new code reloads the window and
// drops figures not yet registered, while the same code is ignored so that they survive.
void AggIndiciISTAT::ImpostaIndice(int codice)
{
    if (m_caricato && codice == intIndice)
        return;
    intIndice = codice;
    if (m_caricato)
        Carica();
}

// Text that is not a whole number, or a year AnnoIndiceAmmesso refuses, becomes 0, which the
// callers treat as no year.
int AggIndiciISTAT::AnnoScelto() const
{
    bool ok = false;
    const int anno = cboAnno->currentText().trimmed().toInt(&ok);
    return ok && AnnoIndiceAmmesso(anno) ? anno : 0;
}

void AggIndiciISTAT::ScegliAnno()
{
    const int anno = AnnoScelto();
    // The test for 0 comes first, so without a year the database is not queried and the boxes are
    // set from twelve zeros.
    const bool presente = anno != 0 && AnnoIndicePresente(*dbArchivio, intIndice, anno);
    const auto v = presente ? LeggiAnnoIndice(*dbArchivio, intIndice, anno) : std::array<double, 12>{};
    for (int m = 0; m < 12; ++m)
        txtMese[m]->setText(TestoMeseIndice(v[size_t(m)]));
    // The supplied years up to 2000 are shown but cannot be changed; the
    // user's own years, and a year not yet in the table, are open to entry.
    const bool modificabile = !presente || AnnoIndiceModificabile(intIndice, anno);
    for (QLineEdit *t : txtMese)
        t->setReadOnly(!modificabile);
    lblNuovoAnno->setVisible(anno != 0 && !presente);
    // Without a year the boxes remain open to typing but nothing can be saved. A new year can be
    // saved and shows its notice; a stored year can be saved only if AnnoIndiceModificabile allows
    // it.
    cmdMenu[0]->setEnabled(anno != 0 && modificabile);
}

// Every refusal returns with the window open and the typed figures intact, so that the user can
// correct them.
void AggIndiciISTAT::Registra()
{
    const int anno = AnnoScelto();
    // ScegliAnno already disables the button without a year, but this method is public and reads
    // the year afresh.
    if (anno == 0) {
        MsgAttenzione(QStringLiteral("E' necessario indicare l'anno (tra %1 e %2)")
                          .arg(PrimoAnnoIndice)
                          .arg(UltimoAnnoIndice));
        cboAnno->setFocus();
        return;
    }
    std::array<QString, 12> testi;
    for (int m = 0; m < 12; ++m)
        testi[size_t(m)] = txtMese[m]->text();
    try {
        // The stored year is read again at this point, so the check and the question compare the
        // boxes with what the archive holds now.
        const AnnoInArchivio archivio = LeggiAnnoInArchivio(*dbArchivio, intIndice, anno);
        const ControlloMesi controllo = ControllaMesiIndice(anno, testi, archivio, oggi);
        if (!controllo.errore.isEmpty()) {
            // mese is an index from 0 that points at the box to refuse; a negative one means the
            // error belongs to no single month.
            if (controllo.mese >= 0)
                RifiutaCasella(txtMese[controllo.mese], controllo.errore);
            else
                MsgAttenzione(controllo.errore);
            return;
        }
        // Asked only when saving would clear stored months or remove the year. Answering no writes
        // nothing.
        if ((!controllo.cancellati.isEmpty() || controllo.cancellaAnno) &&
            !DomandaSiNo(this, DomandaCancellazioneIndici(anno, controllo, archivio)))
            return;
        const Esito e = ScriviAnnoIndice(*dbArchivio, intIndice, anno, controllo.valori, oggi);
        if (e != Esito::Ok) {
            MsgAttenzione(QStringLiteral("Gli indici forniti fino all'anno 2000 non possono essere modificati"));
            return;
        }
    } catch (const dao::DaoError &err) {
        MsgErrore(err.description() + QStringLiteral("\nin AggIndiciISTAT.Registra"));
        return;
    } catch (const std::invalid_argument &err) {
        MsgAttenzione(QString::fromStdString(err.what()));
        return;
    }
    // Reached only after a successful write.
    Chiudi();
}

} // namespace tabelle
