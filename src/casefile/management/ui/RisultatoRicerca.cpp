/*
 * Shows the archive's cases in a grid and turns buttons, keys and activated rows into seven
 * numbered commands, run through Comando, which reports what the archive throws.
 * CaricaElencoPratiche reads m_righe and fills the grid from it in the same order, so a grid row
 * number is also an index into m_righe; the handlers that pick a case depend on that. The header
 * window and the search dialog get this window as their caller, and the handlers then read
 * strAzione, strNumero and strAnno to decide how to go on. strCriterio has to be set before
 * Carica, which does the first load.
 */
#include "casefile/management/ui/RisultatoRicerca.h"

#include "casefile/management/elenco/CancellazionePratiche.h"
#include "casefile/management/ui/DatiTestataPratica.h"
#include "casefile/management/ui/OpzioniDuplicazione.h"
#include "casefile/management/ui/SelezionaPratica.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Finestre.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "platform/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace gestione
{

namespace
{

// The order is that of the values riempiGriglia puts in each row, and columns 1 to 3 are hidden
// there by these names. ClickIntestazione hands the heading's text on to choose the sort order, so
// a changed heading affects more than the screen.
const QStringList Colonne = {
    QStringLiteral("Numero pratica"),
    QStringLiteral("NumeroPratica"),
    QStringLiteral("AnnoPratica"),
    QStringLiteral("ProgressivoPratica"),
    QStringLiteral("Ultimo aggiornamento"),
    QStringLiteral("Mov."),
    QStringLiteral("Creditore"),
    QStringLiteral("Debitore"),
    QStringLiteral("Causale del credito"),
};

// The divisions by it are whole-number ones: 1305 / 15 gives 87 pixels and 585 / 15 gives 39.
constexpr int twip = 15; // twips in a pixel

} // namespace

// Builds the widgets and their connections only; the list stays empty until Carica is called.
RisultatoRicerca::RisultatoRicerca(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RisultatoRicerca"));
    // Closing also destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Selezione tra le pratiche esistenti"));
    ImpostaIcona(this);

    grdRisultato = new DataGrid(this);
    grdRisultato->setObjectName(QStringLiteral("grdRisultato"));
    // The grid must not reorder its own rows: they would no longer match m_righe, and a command
    // would act on another case. Sorting is done by reading the list again.
    grdRisultato->setSortingEnabled(false);
    grdRisultato->installEventFilter(this);
    // Mouse moves over the cells arrive at the viewport, keys at the grid itself, so the filter
    // sits on both.
    grdRisultato->viewport()->installEventFilter(this);
    grdRisultato->setMouseTracking(true);
    grdRisultato->horizontalHeader()->setSectionsClickable(true);
    grdRisultato->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(grdRisultato->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &RisultatoRicerca::ClickIntestazione);
    connect(grdRisultato, &DataGrid::rowActivated, this, [this](int) { Comando(0); });

    // The position in this array is the command number that Comando switches on; the order on
    // screen is set apart from it, further down.
    const char *didascalie[7] = {"&Modifica", "C&erca", "&Cancella", "&Visualizza/Stampa",
                                 "C&hiudi",   "&Nuova", "&Duplica"};
    for (int i = 0; i < 7; ++i) {
        cmdMenu_Nuovo[i] = new QPushButton(QString::fromUtf8(didascalie[i]), this);
        cmdMenu_Nuovo[i]->setObjectName(QStringLiteral("cmdMenu_Nuovo%1").arg(i));
        // At least 87 by 50 pixels: 900 / 15 / 2 is 30, plus 20.
        cmdMenu_Nuovo[i]->setMinimumSize(1305 / twip, 900 / twip / 2 + 20);
        cmdMenu_Nuovo[i]->installEventFilter(this);
        // `i` is captured by value, so each button keeps its own number after the loop has ended.
        connect(cmdMenu_Nuovo[i], &QPushButton::clicked, this, [this, i] { Comando(i); });
    }
    imgHelp = new QLabel(QStringLiteral("?"), this);
    imgHelp->setObjectName(QStringLiteral("imgHelp0"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->installEventFilter(this);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(imgHelp);
    pulsanti->addStretch();
    // On screen: Nuova, Modifica, Cerca, Duplica, Cancella, Visualizza/Stampa, Chiudi.
    for (int i : {5, 0, 1, 6, 2, 3, 4})
        pulsanti->addWidget(cmdMenu_Nuovo[i]);
    pulsanti->addStretch();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 6, 2, 0);
    v->addWidget(grdRisultato, 1);
    v->addLayout(pulsanti);
    v->addWidget(StatusBar);
    setTabOrder(grdRisultato, cmdMenu_Nuovo[5]);
    // Six links chain the seven buttons. The order repeats that of the layout above, and the two
    // have to change together or Tab jumps about.
    for (int a = 0; a < 6; ++a) {
        const int ordine[7] = {5, 0, 1, 6, 2, 3, 4};
        setTabOrder(cmdMenu_Nuovo[ordine[a]], cmdMenu_Nuovo[ordine[a + 1]]);
    }
    setMouseTracking(true);

    GestisciPosizioneFinestra(this, [](QWidget *w) {
        // In the main window the frame around this widget is what has to be sized and moved; on
        // its own the widget is its own frame.
        QWidget *f =
            w->parentWidget() && qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
        const QRect s = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1024, 768);
        // Inside the main window the list must fit the free area under the toolbar, not the
        // screen: sized on the screen it ran off the right edge and hid its own buttons.
        QSize area = s.size();
        if (f != w && f->parentWidget())
            area = f->parentWidget()->size();
        // On a 1920 x 1080 screen with a free area of 1600 x 900, the width is min(1728, 1600) =
        // 1600 and the height min(756, 900) = 756.
        const int larghezza = qMin(int(s.width() * 0.9), area.width());
        const int altezza = qMin(int(s.height() * 0.7), area.height());
        f->resize(larghezza, altezza);
        // Inside the main window the position counts from the corner of the free area: in the
        // example above, x is 0 and y is (900 - 756) / 2 = 72. A window on its own sits 80 pixels
        // (1200 / 15) higher than the centre, with y held at 0 or more.
        if (f != w)
            f->move((area.width() - larghezza) / 2, qMax(0, (area.height() - altezza) / 2));
        else
            f->move((s.width() - f->width()) / 2, qMax(0, (s.height() - f->height()) / 2 - 1200 / twip));
    });
}

RisultatoRicerca::~RisultatoRicerca() = default;

void RisultatoRicerca::Carica()
{
    ScriviLegenda(LegendaFinestra, this);
    m_ordinamento = OrdinamentoIniziale;
    CaricaElencoPratiche(m_ordinamento);
    cmdMenu_Nuovo[0]->setEnabled(false);
    cmdMenu_Nuovo[2]->setEnabled(false);
    cmdMenu_Nuovo[3]->setText(QStringLiteral("&Visualizza\nStampa"));
    // The first row is made current before aggiornaPulsanti runs, because that method reads the
    // selection to decide which commands are enabled.
    if (grdRisultato->rows() > 0)
        grdRisultato->setCurrentRowIndex(0);
    aggiornaPulsanti();
    imgHelp->setVisible(MostraPulsantiAiuto());
}

// Replaces m_righe as a whole, so a row number taken before the call may name another case after
// it. dbArchivio is dereferenced here and must be set.
void RisultatoRicerca::CaricaElencoPratiche(const QString &ordinamento)
{
    m_righe = LeggiElencoPratiche(*dbArchivio, strCriterio, ordinamento);
    riempiGriglia();
    aggiornaDidascalia();
    aggiornaPulsanti();
}

void RisultatoRicerca::aggiornaDidascalia()
{
    // Two figures go into the caption: the rows listed and the count for the whole of `Dati`,
    // which can be larger when strCriterio leaves cases out.
    setWindowTitle(DidascaliaElenco(int(m_righe.size()), ContaRecord(*dbArchivio, QStringLiteral("Dati"))));
}

void RisultatoRicerca::riempiGriglia()
{
    // Painting is held back until the columns are hidden and sized, so the half-built grid is not
    // drawn.
    grdRisultato->setUpdatesEnabled(false);
    QList<QVariantList> righe;
    // The values follow the order of Colonne. A case without a valid last change gets an empty
    // cell there.
    for (const RigaElenco &r : m_righe)
        righe << QVariantList{NumeroPraticaVisualizzato(r.Numero, r.Anno, r.ProgressivoPratica),
                              QString::number(r.Numero),
                              QString::number(r.Anno),
                              QString::number(r.ProgressivoPratica),
                              r.UltimaModifica.isValid()
                                  ? r.UltimaModifica.toString(QStringLiteral("dd-MM-yyyy HH:mm"))
                                  : QString(),
                              QString::number(r.MovimentiCreditore),
                              r.Creditore,
                              r.Debitore,
                              r.Causale};
    grdRisultato->setRows(Colonne, righe);
    // Number, year and progressive are already shown together in column 0; their separate columns
    // stay in the model, out of sight.
    for (int c = 1; c <= 3; ++c)
        grdRisultato->setColumnHidden(Colonne[c], true);
    // This runs at each refill, and the selection model may be the same one as before. The unique
    // connection keeps aggiornaPulsanti from being called several times per change; it needs a
    // member function, since Qt cannot recognise a repeated lambda.
    if (grdRisultato->selectionModel())
        connect(grdRisultato->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &RisultatoRicerca::aggiornaPulsanti, Qt::UniqueConnection);
    larghezzeColonne();
    grdRisultato->setUpdatesEnabled(true);
}

// Shares out the viewport's width, the last column taking the rest less 39 pixels. With 1000
// pixels the columns get 117, 156, 67, 202 and 202, and the cause gets 1000 - 744 - 39 = 217.
// Below about 390 pixels the minimum of 60 takes over and the columns together may exceed the
// view.
void RisultatoRicerca::larghezzeColonne()
{
    const int w = grdRisultato->viewport()->width();
    const int c0 = int(w * 0.117585), c4 = int(w * 0.156309), c5 = int(w * 0.067192), c6 = int(w * 0.202844);
    grdRisultato->setColumnWidth(0, c0);
    grdRisultato->setColumnWidth(4, c4);
    grdRisultato->setColumnWidth(5, c5);
    grdRisultato->setColumnWidth(6, c6);
    grdRisultato->setColumnWidth(7, c6);
    // A narrow grid keeps a usable cause column.
    grdRisultato->setColumnWidth(8, qMax(60, w - (c0 + c4 + c5 + 2 * c6) - 585 / twip));
}

// The widths are fixed numbers once set, so they are worked out again for each new size.
void RisultatoRicerca::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    larghezzeColonne();
}

// The commands that work on a case are available exactly while a row is
// selected: with none, "&Duplica" and "&Visualizza/Stampa" would copy or
// print a case the user never chose.
void RisultatoRicerca::aggiornaPulsanti()
{
    const bool selezione = grdRisultato->rows() > 0 && !grdRisultato->selectedRowIndexes().isEmpty();
    // Search, close and new (1, 4, 5) need no selected case and are left alone.
    for (int i : {0, 2, 3, 6})
        cmdMenu_Nuovo[i]->setEnabled(selezione);
}

// The direction turns at each click, also when the click is on a different column from the last
// one. The new order is kept in m_ordinamento, so later reloads by the other commands use it too.
void RisultatoRicerca::ClickIntestazione(int colonna)
{
    m_verso = InvertiVerso(m_verso);
    const QString intestazione = grdRisultato->model()->headerData(colonna, Qt::Horizontal).toString();
    m_ordinamento = OrdinamentoPerIntestazione(intestazione, m_verso, m_ordinamento);
    CaricaElencoPratiche(m_ordinamento);
}

// The entry's case by its number: two cases under one key (an archive of an
// earlier release) are two entries, each opening its own case.
QString RisultatoRicerca::chiaveRiga(int riga) const
{
    // `riga` must be a valid index into m_righe: at() does not recover from one out of range.
    const RigaElenco &r = m_righe.at(riga);
    return ChiavePratica(r.Numero, r.Anno, r.ProgressivoPratica);
}

// Tells whether a command has a case to work on. An empty list is refused silently; a list with
// nothing selected gets a message and the focus, so that the user can choose at once.
bool RisultatoRicerca::controllaSelezione()
{
    if (grdRisultato->rows() == 0)
        return false;
    if (grdRisultato->selectedRowIndexes().isEmpty()) {
        MsgAttenzione(QStringLiteral("E' necessario selezionare una pratica"));
        grdRisultato->setFocus();
        return false;
    }
    return true;
}

// Reloads and goes back to the same row number, not to the same case: if the order has changed,
// that row may hold another one. The scroll position is restored last because making a row current
// can itself scroll the grid.
void RisultatoRicerca::aggiornaMantenendoPosizione()
{
    const int corrente = grdRisultato->currentRowIndex();
    const int primaVisibile = grdRisultato->verticalScrollBar()->value();
    CaricaElencoPratiche(m_ordinamento);
    if (corrente >= 0 && corrente < grdRisultato->rows())
        grdRisultato->setCurrentRowIndex(corrente);
    grdRisultato->verticalScrollBar()->setValue(primaVisibile);
}

// The one entry for buttons, keys and activated rows. Enter and Delete in the grid get here
// whether or not the matching button is enabled, so modifica and cancella check the selection
// themselves. Exceptions stop here and become a message instead of passing into Qt's event loop.
void RisultatoRicerca::Comando(int indice)
{
    try {
        switch (indice) {
        case 0:
            modifica();
            break;
        case 1:
            cerca();
            break;
        case 2:
            cancella();
            break;
        case 3:
            visualizzaStampa();
            break;
        case 4:
            // In the main window the frame is closed, and it closes this widget with it;
            // closeEvent runs either way.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                sub->close();
            else
                close();
            break;
        case 5:
            nuova();
            break;
        case 6:
            duplica();
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        MostraErroreArchivio(e);
    }
}

void RisultatoRicerca::modifica()
{
    if (!controllaSelezione())
        return;
    // With several rows selected the current one is opened; the first selected row serves only
    // when there is no current one.
    const int riga = grdRisultato->currentRowIndex() >= 0 ? grdRisultato->currentRowIndex()
                                                          : grdRisultato->selectedRowIndexes().first();
    const QString chiave = chiaveRiga(riga);
    {
        // The block destroys the header window before the case window opens.
        DatiTestataPratica testata(this);
        testata.frmChiamante = this;
        testata.strStato = QStringLiteral("Modifica");
        testata.strChiavePratica = chiave;
        EseguiTestata(testata);
    }
    if (strAzione == QLatin1String("Annulla"))
        return;
    MostraFinestraPratica(this, QStringLiteral("Modifica"), chiave, false);
    aggiornaMantenendoPosizione();
}

void RisultatoRicerca::cerca()
{
    {
        // This window is passed twice: as the caller that receives the answer and as the dialog's
        // parent.
        SelezionaPratica dialogo(this, this);
        EseguiDialogo(dialogo);
    }
    // Empty means cancelled, "-" means confirmed with both fields blank; neither starts a search.
    // The "-" stays in strNumero, and nuova turns it back into an empty field.
    if (strNumero.isEmpty() || strNumero == QLatin1String("-"))
        return;
    // The search goes through the loaded rows, so its result can be used directly as a grid row; a
    // negative one means not found.
    const int riga = CercaPraticaInElenco(m_righe, strNumero, strAnno);
    if (riga < 0) {
        MsgInformazione(QStringLiteral("La pratica n. ") + strNumero + QStringLiteral("/") + strAnno +
                        QStringLiteral(" non esiste"));
        if (grdRisultato->rows() > 0)
            grdRisultato->setCurrentRowIndex(0);
        // The focus goes to "&Nuova", whose handler offers the number and year just typed for a
        // new case.
        cmdMenu_Nuovo[5]->setFocus();
        return;
    }
    // Earlier selections are dropped first, so that none stays beside the case found.
    grdRisultato->clearSelection();
    grdRisultato->setCurrentRowIndex(riga);
    grdRisultato->scrollTo(grdRisultato->model()->index(riga, 0));
    cmdMenu_Nuovo[0]->setFocus();
}

void RisultatoRicerca::cancella()
{
    if (!controllaSelezione())
        return;
    QList<int> selezionate = grdRisultato->selectedRowIndexes();
    if (!DomandaSiNo(this, DomandaCancellazione(int(selezionate.size())), strTitoloMessaggi))
        return;
    // The keys are collected while the row numbers still match m_righe.
    QList<ParteChiave> pratiche;
    for (int r : selezionate)
        pratiche << ParteChiave{m_righe[r].Numero, m_righe[r].Anno, m_righe[r].ProgressivoPratica};
    // If this throws, the lines below are skipped and Comando shows the error, with the rows still
    // in the list.
    CancellaPratiche(*dbArchivio, pratiche);
    // The rows go from the list without reading it again; the caption
    // counts what is left.
    std::sort(selezionate.begin(), selezionate.end(), std::greater<int>());
    // Going from the highest index down keeps the remaining indexes valid. Removing 2 and then 5
    // would take out the row that was number 6.
    for (int r : selezionate)
        m_righe.removeAt(r);
    riempiGriglia();
    aggiornaDidascalia();
    aggiornaPulsanti();
}

void RisultatoRicerca::visualizzaStampa()
{
    if (grdRisultato->rows() == 0)
        return;
    const int riga = qMax(0, grdRisultato->currentRowIndex());
    const RigaElenco &r = m_righe.at(riga);
    // PraticaCorrente is filled from the list entry before the header window runs, so it has
    // changed even if the user then cancels.
    PraticaCorrente.Anno = r.Anno;
    PraticaCorrente.Numero = r.Numero;
    PraticaCorrente.ProgressivoPratica = r.ProgressivoPratica;
    // The entry names its case by its number; the case's rows go by the key
    // its row carries.
    const QString chiave = chiaveRiga(riga);
    // An entry without a key of its own falls back on the composed one. The windows opened below
    // get the composed key in both cases.
    PraticaCorrente.Chiave = r.Chiave.isEmpty() ? chiave : r.Chiave;
    PraticaCorrente.Creditore = r.Creditore;
    PraticaCorrente.Debitore = r.Debitore;
    PraticaCorrente.Causale = r.Causale;
    PraticaCorrente.DatiCompleti = true;
    PraticaCorrente.PraticaSalvata = true;
    {
        DatiTestataPratica testata(this);
        testata.frmChiamante = this;
        testata.bStampaDirettamente = true;
        testata.strStato = QStringLiteral("Modifica");
        testata.strChiavePratica = chiave;
        EseguiTestata(testata);
    }
    if (strAzione == QLatin1String("Annulla"))
        return;
    // The last argument asks for direct printing. The list is not read again here, unlike after
    // the other commands that open the case window.
    MostraFinestraPratica(this, QStringLiteral("Modifica"), chiave, true);
}

void RisultatoRicerca::nuova()
{
    AzzeraDatiPratica(false);
    {
        DatiTestataPratica testata(this);
        testata.frmChiamante = this;
        testata.strStato = QStringLiteral("Nuovo");
        testata.Carica();
        // These fields are set after Carica, so nothing it writes can replace them. They offer the
        // number and year of the last search, with 1 as the progressive.
        testata.txtNumero->setText(strNumero == QLatin1String("-") ? QString() : strNumero);
        testata.txtAnno->setText(strAnno);
        testata.txtProgressivo->setText(QStringLiteral("1"));
        EseguiTestata(testata);
    }
    if (strAzione == QLatin1String("Annulla"))
        return;
    // A new case has no row in m_righe yet, so its key is taken from PraticaCorrente once the
    // header window is done.
    MostraFinestraPratica(this, QStringLiteral("Nuovo"), PraticaCorrente.Chiave, false);
    CaricaElencoPratiche(m_ordinamento);
}

void RisultatoRicerca::duplica()
{
    if (!controllaSelezione())
        return;
    // -1 stands for no choice. It is set at each run because the member keeps the last value, and
    // a cancelled dialog would otherwise seem to repeat it.
    intOpzioniDuplicazione = -1;
    {
        OpzioniDuplicazione opzioni(intOpzioniDuplicazione, this);
        EseguiDialogo(opzioni);
    }
    if (intOpzioniDuplicazione == -1)
        return;
    const int riga = grdRisultato->currentRowIndex() >= 0 ? grdRisultato->currentRowIndex()
                                                          : grdRisultato->selectedRowIndexes().first();
    {
        DatiTestataPratica testata(this);
        testata.frmChiamante = this;
        testata.strStato = QStringLiteral("Duplica");
        testata.intOpzioniDuplicazione = intOpzioniDuplicazione;
        testata.strChiavePratica = chiaveRiga(riga);
        EseguiTestata(testata);
    }
    if (strAzione == QLatin1String("Annulla"))
        return;
    // chiaveRiga named the source; from here on the copy is meant, and its key is composed from
    // PraticaCorrente.
    MostraFinestraPratica(
        this, QStringLiteral("Duplica"),
        ChiavePratica(PraticaCorrente.Numero, PraticaCorrente.Anno, PraticaCorrente.ProgressivoPratica),
        false);
    aggiornaMantenendoPosizione();
}

// Serves the keys pressed while the focus is outside the grid; eventFilter handles the same ones
// inside it.
void RisultatoRicerca::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        ApriGuida(this, 3381);
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Comando(4);
        return;
    }
    QWidget::keyPressEvent(e);
}

void RisultatoRicerca::keyReleaseEvent(QKeyEvent *e)
{
    int codice = CodiceTasto(e);
    GestisciTastiFunzione(codice, StatoMaiuscole(e), this);
    e->accept(); // passed on once: the main window would act on it a second time
}

// Returning true ends the event here. Keys without a case of their own, such as the arrows, go on
// to the grid.
bool RisultatoRicerca::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdRisultato && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
            Comando(4);
            return true;
        // Enter is consumed so that the grid cannot also treat it as an activation and run the
        // command twice.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Comando(0);
            return true;
        case Qt::Key_Delete:
            Comando(2);
            return true;
        case Qt::Key_F1:
            ApriGuida(this, 3381);
            return true;
        default:
            break;
        }
    } else if (o == grdRisultato && e->type() == QEvent::KeyRelease) {
        auto *k = static_cast<QKeyEvent *>(e);
        int codice = CodiceTasto(k);
        GestisciTastiFunzione(codice, StatoMaiuscole(k), this);
        // Consumed because an unhandled release would pass from the grid to this window's
        // keyReleaseEvent and be acted on again.
        return true;
    } else if (o == imgHelp && e->type() == QEvent::MouseButtonRelease) {
        ApriGuida(this, 3381);
        return true;
    } else if (e->type() == QEvent::Enter ||
               (o == grdRisultato->viewport() && e->type() == QEvent::MouseMove)) {
        if (o == cmdMenu_Nuovo[0])
            StatusBar->showMessage(QStringLiteral("Modifica la pratica selezionata"));
        else if (o == cmdMenu_Nuovo[2])
            StatusBar->showMessage(QStringLiteral("Elimina la pratica selezionata"));
        else if (o == cmdMenu_Nuovo[3])
            StatusBar->showMessage(QStringLiteral("Stampa il risultato della ricerca"));
        else if (o == cmdMenu_Nuovo[4])
            StatusBar->showMessage(QStringLiteral("Chiude la finestra corrente"));
        else if (o == grdRisultato || o == grdRisultato->viewport())
            StatusBar->showMessage(
                QStringLiteral("Click sull'intestazione della colonna per cambiare l'ordine di "
                               "visualizzazione - Doppio click su una riga per modificare"));
    }
    // Showing a hint does not consume the event, so the widgets still get their own hover
    // handling.
    return QWidget::eventFilter(o, e);
}

// Arrives without a pressed button because the constructor turned mouse tracking on; it clears the
// hint left by a button or the grid.
void RisultatoRicerca::mouseMoveEvent(QMouseEvent *e)
{
    StatusBar->clearMessage(); // the window's background
    QWidget::mouseMoveEvent(e);
}

void RisultatoRicerca::closeEvent(QCloseEvent *e)
{
    // The main window's legend is put back before the close goes on, as closing also deletes this
    // window.
    ScriviLegenda(LegendaPrincipale, this);
    QWidget::closeEvent(e);
}

} // namespace gestione
