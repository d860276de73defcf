/*
 * Gives the table windows their common base: hooks filled from outside, keys, placement, legend,
 * grids and entry fields. The first FinestraTabella built installs one key filter on the
 * application; it finds the table window around the focus and passes the key to GestisciTasto
 * before the control gets it. Showing a window starts a load state that done or closeEvent ends
 * through scarica, once per showing. Grids are filled from lists of strings, and date fields are
 * checked by NormalizzaCampoData when they are left.
 */
#include "tables/ui/SupportoTabelle.h"
#include "common/core/Agganci.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/LimiteDate.h"
#include "common/core/Programma.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Cal.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/Legenda.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Tasti.h"
#include "common/ui/TastiFunzione.h"
#include "common/ui/UscitaCampo.h"
#include "platform/grid/NumberValidator.h"
#include "startup/costanti/Costanti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace tabelle
{

namespace
{

// The hooks sit in function-local statics, built at first use, so they can be reached during
// static initialisation whatever the order of the source files. The reference returned lets the
// Registra functions assign to them.
GestoreStampaTabelle &gestoreStampa()
{
    static GestoreStampaTabelle g;
    return g;
}
std::function<void(QWidget *)> &preferenzeStampa()
{
    static std::function<void(QWidget *)> f;
    return f;
}
struct Scaglioni {
    std::function<bool(QWidget *)> disponibili;
    std::function<void(QWidget *, bool)> mostra;
};
Scaglioni &scaglioni()
{
    static Scaglioni s;
    return s;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("tabelle: stampa delle tabelle"), [] { return bool(gestoreStampa()); }},
    {QStringLiteral("tabelle: preferenze di stampa"), [] { return bool(preferenzeStampa()); }},
    {QStringLiteral("tabelle: scaglioni"),
     [] { return bool(scaglioni().disponibili) && bool(scaglioni().mostra); }},
});

// Masks the modifiers down to Shift, Ctrl and Alt before comparing: Ctrl+Shift+S fails, while a
// keypad flag makes no difference.
bool soloCtrl(const QKeyEvent *e)
{
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
           Qt::ControlModifier;
}

// One filter for the whole program hands each key to the table window that
// holds the focus, before the focused control sees it: the window handles
// its keys wherever the focus is, and a key reaches one window only.
class FiltroTastiTabelle : public QObject
{
  public:
    using QObject::QObject;
    // Returning true stops the key here; false lets Qt deliver it as usual. Since the filter sits
    // on the application it also sees objects that are no widgets: for them the cast gives null,
    // no table window is found and the key passes.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        // A key the focused control leaves goes on to its parents: once taken
        // there it is not taken again. What it opened may have moved the
        // focus meanwhile, so the climb is told by the event itself.
        if (e == m_ultimo && w && m_ricevente && w != m_ricevente && w->isAncestorOf(m_ricevente))
            return false;
        FinestraTabella *f = nullptr;
        // Climbs to the nearest table window. A message box opened over one is a window itself, so
        // the climb ends there and its Esc stays its own.
        for (QWidget *p = w; p && !f; p = p->parentWidget()) {
            f = qobject_cast<FinestraTabella *>(p);
            if (!f && p->isWindow())
                return false; // a window of another kind: its keys are its own
        }
        if (!f)
            return false;
        // A key goes to the focus widget first and then to its parents: take it once.
        QWidget *fuoco = QApplication::focusWidget();
        // The focus widget when it lies in this window, otherwise the window itself. With the
        // focus in a field inside a group box, the field's delivery is handled and the group box's
        // is let through.
        QWidget *destinatario = fuoco && (fuoco == f || f->isAncestorOf(fuoco)) ? fuoco : f;
        if (w != destinatario)
            return false;
        const bool preso = f->GestisciTasto(static_cast<QKeyEvent *>(e));
        // Recorded after the handling: a window the key opened has seen keys of its own meanwhile.
        m_ultimo = e;
        m_ricevente = w;
        return preso;
    }

  private:
    // Compared by address only and not read, since the event is gone once its delivery ends.
    const QEvent *m_ultimo = nullptr;
    // Turns null if the receiving widget is destroyed while its key is handled, so the ancestor
    // test above doesn't touch a dead widget.
    QPointer<QWidget> m_ricevente;
};

// Called by every table window's constructor; the flag keeps it to one filter, as a second would
// handle each key twice. It needs the QApplication to exist, which then owns the filter.
void installaFiltroTasti()
{
    static bool installato = false;
    if (!installato) {
        installato = true;
        qApp->installEventFilter(new FiltroTastiTabelle(qApp));
    }
}

// The whole text of a field is selected when the focus enters it.
class FiltroSelezione : public QObject
{
  public:
    using QObject::QObject;
    // The selection waits for the next turn of the event loop, because the mouse click that brings
    // the focus would still place the cursor and undo it. The field is the timer's context, so
    // nothing runs if it is destroyed first.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto *l = qobject_cast<QLineEdit *>(o))
                QTimer::singleShot(0, l, [l] { SelezionaTesto(l); });
        return false;
    }
};

} // namespace

const QString SuggerimentoStampaAssente =
    QStringLiteral("La stampa delle tabelle non è disponibile in questa versione");

// Replaces any earlier printer; an empty function makes printing unavailable again.
void RegistraStampaTabelle(GestoreStampaTabelle gestore)
{
    gestoreStampa() = std::move(gestore);
}

bool StampaTabelleDisponibile()
{
    return bool(gestoreStampa());
}

void StampaTabellaRichiesta(RichiestaStampa r)
{
    if (!gestoreStampa()) {
        MsgAttenzione(SuggerimentoStampaAssente);
        return;
    }
    // Overwrites whatever the caller put in conWord. With no archive open there is no preference
    // to read and it stays true.
    r.conWord = true;
    if (dbArchivio) {
        const dao::Variant v = LeggiPreferenza(QStringLiteral("UtilizzaWord"), dao::Variant(true));
        r.conWord = v.isNull() || v.isEmpty() || dao::nzBool(v, true);
    }
    gestoreStampa()(r);
}

void RegistraPreferenzeStampa(std::function<void(QWidget *)> mostra)
{
    preferenzeStampa() = std::move(mostra);
}

// Does nothing when no hook is registered, though GestisciTasto still takes Ctrl+S.
void MostraPreferenzeStampa(QWidget *finestra)
{
    if (preferenzeStampa())
        preferenzeStampa()(finestra);
}

void RegistraScaglioni(std::function<bool(QWidget *)> disponibili, std::function<void(QWidget *, bool)> mostra)
{
    scaglioni() = {std::move(disponibili), std::move(mostra)};
}

// Both functions must be set before the first is asked about this parent; calling an empty
// std::function would throw.
bool ScaglioniDisponibili(QWidget *padre)
{
    return scaglioni().disponibili && scaglioni().mostra && scaglioni().disponibili(padre);
}

void MostraScaglioni(QWidget *padre, bool debitore)
{
    if (ScaglioniDisponibili(padre))
        scaglioni().mostra(padre, debitore);
}

// Any result other than Yes counts as No.
bool Domanda(const QString &testo, bool siPredefinito)
{
    QMessageBox box(QMessageBox::Question, strTitoloMessaggi, testo, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setDefaultButton(siPredefinito ? QMessageBox::Yes : QMessageBox::No);
    return EseguiDialogo(box) == QMessageBox::Yes;
}

// ---------------------------------------------------------------------------

FinestraTabella::FinestraTabella(QWidget *padre, const QString &nome) : QDialog(padre)
{
    setObjectName(nome);
    installaFiltroTasti();
    setWindowIcon(QIcon(CartellaRisorse() + QStringLiteral("/iconaRiv.ico")));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    // The default placement reads the fractions when it is called, not when it is handed over, so
    // those a derived constructor sets with PosizionePredefinita before that call are used.
    GestisciPosizioneFinestra(this, [this](QWidget *w) {
        QWidget *f = w;
        // Inside an MDI area the frame around the dialog is what gets resized.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            f = sub;
        const QScreen *s = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
        const QRect g = s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
        // On a free area of 1920 by 1040, fractions 0.475 and 0.766 give 912 by 796, the decimals
        // being cut.
        int lw = int(g.width() * m_larghezza), ah = int(g.height() * m_altezza);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(f); sub && sub->mdiArea()) {
            // A child window takes its share of the main window's area, not of the screen.
            lw = std::min(lw, sub->mdiArea()->viewport()->width());
            ah = std::min(ah, sub->mdiArea()->viewport()->height());
        }
        f->resize(lw, ah);
        // Only a window of its own is centred. A rise of 815 twips is 54 pixels at 15 twips each:
        // with 1040 free and a height of 796 the top is 122 - 54 = 68. The maximum keeps the title
        // bar from going above the free area.
        if (!qobject_cast<QMdiSubWindow *>(f))
            f->move(g.x() + (g.width() - lw) / 2,
                    std::max(g.y(), g.y() + (g.height() - ah) / 2 - m_rialzo / 15));
    });
}

void FinestraTabella::PosizionePredefinita(double larghezza, double altezza, int rialzo)
{
    m_larghezza = larghezza;
    m_altezza = altezza;
    m_rialzo = rialzo;
}

bool FinestraTabella::Figlia() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) != nullptr;
}

// A window can get several show events; m_caricata limits the legend to the first one after each
// unload.
void FinestraTabella::showEvent(QShowEvent *e)
{
    if (!m_caricata) {
        m_caricata = true;
        m_scaricata = false;
        if (scriviLegenda)
            ScriviLegenda(LegendaFinestra, this);
    }
    QDialog::showEvent(e);
}

// Reached from both closeEvent and done, and closing a visible dialog passes through both: the
// first call does the work and the next returns. A window that was not shown has no legend to put
// back.
void FinestraTabella::scarica()
{
    if (m_scaricata || !m_caricata)
        return;
    m_scaricata = true;
    m_caricata = false; // shown again later, the window writes its legend again
    if (scriviLegenda)
        ScriviLegenda(LegendaPrincipale, this);
}

void FinestraTabella::done(int r)
{
    scarica();
    QDialog::done(r);
    // Ending the dialog hides it but leaves its MDI frame, which is closed on the next turn of the
    // event loop, once this call has returned. With the frame as context, the timer lapses if the
    // frame is already gone.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        QTimer::singleShot(0, sub, [sub] { sub->close(); });
}

void FinestraTabella::closeEvent(QCloseEvent *e)
{
    scarica();
    QDialog::closeEvent(e);
}

void FinestraTabella::Chiudi()
{
    reject();
}

// Presses carry Esc and Ctrl+S, releases carry the function keys. True withholds the key from the
// focused control.
bool FinestraTabella::GestisciTasto(QKeyEvent *k)
{
    if (k->type() == QEvent::KeyPress) {
        if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
            if (escChiude)
                Chiudi();
            // Taken even when escChiude is false, otherwise QDialog would close the window on Esc
            // by itself.
            return true;
        }
        if (ctrlS && k->key() == Qt::Key_S && soloCtrl(k)) {
            MostraPreferenzeStampa(this);
            return true;
        }
        return false;
    }
    // Holding a key down produces repeated releases; skipping them makes the function run once, at
    // the real release.
    if (passaTasti && !k->isAutoRepeat()) {
        int codice = CodiceTasto(k);
        GestisciTastiFunzione(codice, StatoMaiuscole(k), this);
    }
    return false; // the focused control still sees the release (the date keys act on it)
}

void FinestraTabella::keyReleaseEvent(QKeyEvent *e)
{
    // Passed on once already: a child window's key goes no further up, where
    // the main window would act on it a second time.
    e->accept();
}

// ---------------------------------------------------------------------------

GrigliaDati::GrigliaDati(QWidget *padre, const QString &nome, const QStringList &intestazioni)
    : QTableWidget(padre)
{
    setObjectName(nome);
    setColumnCount(int(intestazioni.size()));
    setHorizontalHeaderLabels(intestazioni);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    setWordWrap(false);
    setAlternatingRowColors(false);
}

void GrigliaDati::NascondiColonna(int colonna)
{
    setColumnHidden(colonna, true);
}

// Fills the grid with repainting off and leaves no current or selected row, so RigaSelezionata
// gives -1 afterwards. An empty `utente` marks no row as the user's.
void GrigliaDati::CaricaRighe(const QList<QStringList> &righe,
                              const std::function<bool(const QStringList &)> &utente)
{
    setUpdatesEnabled(false);
    clearSelection();
    setRowCount(0);
    setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const bool u = utente && utente(righe[r]);
        // A row shorter than the grid leaves its last cells without an item, and texts beyond the
        // last column are dropped.
        for (int c = 0; c < columnCount() && c < righe[r].size(); ++c) {
            auto *it = new QTableWidgetItem(righe[r][c]);
            if (u)
                it->setBackground(lngColoreGialloChiaro);
            // The mark is kept in the data as well as the colour: RigaUtente reads it back from
            // column 0.
            it->setData(Qt::UserRole, u);
            setItem(r, c, it);
        }
    }
    setCurrentItem(nullptr);
    clearSelection();
    setUpdatesEnabled(true);
}

// Counts rows selected whole. In a grid from CreaGrigliaVisualizzazione, where single cells are
// selected, one cell among several columns gives -1.
int GrigliaDati::RigaSelezionata() const
{
    const auto sel = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return sel.isEmpty() ? -1 : sel.first().row();
}

QString GrigliaDati::Testo(int riga, int colonna) const
{
    // A cell that was given no text has no item, hence the null test here and in RigaUtente.
    const QTableWidgetItem *it = item(riga, colonna);
    return it ? it->text() : QString();
}

bool GrigliaDati::RigaUtente(int riga) const
{
    const QTableWidgetItem *it = item(riga, 0);
    return it && it->data(Qt::UserRole).toBool();
}

void GrigliaDati::MostraRiga(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    setCurrentCell(r, 1);
    scrollToItem(item(r, 1), QAbstractItemView::PositionAtTop);
    // Before the first layout the view has no height yet: scroll again once it has.
    QTimer::singleShot(0, this, [this, r] {
        // The grid may have been reloaded with fewer rows before the timer fires.
        if (r < rowCount())
            scrollToItem(item(r, 1), QAbstractItemView::PositionAtTop);
    });
}

void GrigliaDati::MostraUltime()
{
    if (rowCount() > 0)
        scrollToItem(item(rowCount() - 1, 0), QAbstractItemView::PositionAtBottom);
    // Before the first layout the view has no height yet: scroll again once it has.
    QTimer::singleShot(0, this, [this] { scrollToBottom(); });
}

// The fractions are kept because each resize applies them again.
void GrigliaDati::LarghezzeRelative(const QList<double> &frazioni)
{
    m_frazioni = frazioni;
    applicaLarghezze();
}

void GrigliaDati::resizeEvent(QResizeEvent *e)
{
    QTableWidget::resizeEvent(e);
    applicaLarghezze();
}

// Fractions go to the visible columns in order, hidden ones being skipped. With a width of 400,
// fractions 0.25 and 0.5 and three visible columns, the widths are 100, 200 and 400 - 300 - 2 =
// 98.
void GrigliaDati::applicaLarghezze()
{
    if (m_frazioni.isEmpty())
        return;
    const int w = viewport()->width();
    int usata = 0, ultima = -1, k = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        ultima = c;
        if (k < m_frazioni.size()) {
            const int lw = int(w * m_frazioni[k]);
            setColumnWidth(c, lw);
            usata += lw;
        }
        ++k;
    }
    // Runs only when there are more visible columns than fractions; otherwise the last column
    // keeps its own share. The floor of 40 keeps it visible when the others use up the width.
    if (ultima >= 0 && k > m_frazioni.size())
        setColumnWidth(ultima, std::max(40, w - usata - 2));
}

GrigliaDati *CreaGrigliaVisualizzazione(QWidget *padre, const QString &nome, const QStringList &intestazioni)
{
    auto *g = new GrigliaDati(padre, nome, intestazioni);
    // Undoes the whole-row selection and hidden row header set by the GrigliaDati constructor.
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->verticalHeader()->show();
    return g;
}

void RiempiGriglia(QTableWidget *g, const QList<QStringList> &righe, const QList<int> &allineateADestra)
{
    g->setUpdatesEnabled(false);
    // Deletes the old items but keeps the headers, so cells a shorter new row doesn't reach end up
    // empty rather than showing old text.
    g->clearContents();
    g->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < g->columnCount() && c < righe[r].size(); ++c) {
            auto *it = new QTableWidgetItem(righe[r][c]);
            // The list counts columns from 1 while c counts from 0: an entry 2 right-aligns the
            // cells with c equal to 1.
            if (allineateADestra.contains(c + 1))
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, it);
        }
    g->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------

QLineEdit *CreaCampoData(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setInputMask(QStringLiteral("99-99-9999; "));
    // Room for eleven characters, one more than a date has, plus 16 pixels.
    c->setMaximumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 16);
    InstallaTastiCampoData(c);
    // The field is the filter's parent and deletes it with itself.
    c->installEventFilter(new FiltroSelezione(c));
    InvioComeTab({c});
    return c;
}

QLineEdit *CreaCampoNumero(QWidget *padre, const QString &nome, const NumberLimits &limiti)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setAlignment(Qt::AlignRight);
    NumberValidator::install(
        c, limiti, [](const QString &messaggio) { MsgAttenzione(messaggio); },
        NumberValidator::ShowFigureOnLeave | NumberValidator::WideEnough);
    c->installEventFilter(new FiltroSelezione(c));
    return c;
}

bool ValoreCampo(const QLineEdit *campo, double *valore)
{
    // An empty field returns before `valore` is written, so the caller's variable keeps its old
    // value.
    if (campo->text().trimmed().isEmpty())
        return false;
    return NumberValidator::read(campo, valore);
}

bool CampoDataVuoto(const QLineEdit *campo)
{
    return DataVuota(TestoCampoData(campo));
}

// The order of the tests matters: blank first, then a date still incomplete, then one that can't
// be read, and last the limit, which needs a real date to compare. The text is rewritten only
// after all have passed.
bool NormalizzaCampoData(QLineEdit *campo)
{
    if (CampoDataVuoto(campo))
        return true;
    // A date still being typed goes back to the date the box held, said so.
    if (RimettiDataIncompleta(campo))
        return false;
    const DataLetta letta = LeggiDataCampo(TestoCampoData(campo));
    const QString norm = letta.testo;
    if (!letta.valida()) {
        // Cleared before the refusal. Only a date that doesn't exist brings its own message along.
        campo->clear();
        RifiutaCasella(campo, letta.esito == EsitoData::Inesistente ? MessaggioData(letta) : QString());
        return false;
    }
    QDate data;
    LeggiData(norm, &data);
    // No computation reaches a rate or a threshold dated after its last day.
    if (const QString oltre = MessaggioDataOltreIlLimite(data); !oltre.isEmpty()) {
        campo->clear();
        RifiutaCasella(campo, oltre);
        return false;
    }
    campo->setText(norm);
    return true;
}

} // namespace tabelle
