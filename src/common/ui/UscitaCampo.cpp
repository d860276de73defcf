#include "common/ui/UscitaCampo.h"

#include "common/core/Date.h"
#include "common/ui/Messaggi.h"
#include "platform/grid/DateBox.h"
#include "platform/grid/NumberValidator.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <utility>

namespace
{

// True while a check runs or the focus is being put back: the moves they
// cause are none of the user's.
bool inCorso = false;

// The window a user sees a control in: a sub-window of the main window is a
// window of its own.
const QWidget *finestraDi(const QWidget *w)
{
    while (w && !w->isWindow() && !qobject_cast<const QMdiSubWindow *>(w))
        w = w->parentWidget();
    return w;
}

bool mossaDellUtente(Qt::FocusReason r)
{
    switch (r) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false; // another window, a menu or a popup took the focus
    }
}

// Drops the mouse press that moved the focus to a refused button: it is
// delivered once the check has returned, within the same event.
class PressioneScartata : public QObject
{
  public:
    explicit PressioneScartata(QWidget *pulsante) : QObject(pulsante)
    {
        pulsante->installEventFilter(this);
        QTimer::singleShot(0, this, [this, pulsante] {
            pulsante->removeEventFilter(this);
            deleteLater();
        });
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
    }
};

struct InCorso {
    InCorso() : prima(inCorso) { inCorso = true; }
    ~InCorso() { inCorso = prima; }
    InCorso(const InCorso &) = delete;
    InCorso &operator=(const InCorso &) = delete;
    bool prima;
};

void riportaFuoco(QWidget *campo)
{
    InCorso guardia;
    campo->setFocus(Qt::OtherFocusReason);
}

// A box whose figure was refused: its whole text selected, so that the next
// key types over it; selected again once a move under way is over (a box
// the focus leaves drops its selection as it goes, though the focus comes
// back to it).
void selezionaRifiutata(QWidget *casella)
{
    auto *e = qobject_cast<QLineEdit *>(casella);
    if (!e)
        return;
    e->selectAll();
    QPointer<QLineEdit> rifiutata = e;
    QTimer::singleShot(0, e, [rifiutata] {
        if (rifiutata && rifiutata->hasFocus())
            rifiutata->selectAll();
    });
}

// The box a command last read, with the text it took: its leaving by the
// move that follows the command is not checked a second time.
struct Lettura {
    QPointer<QLineEdit> casella;
    QString testo;
};
Lettura &ultimaLettura()
{
    static Lettura l;
    return l;
}
bool giaLetta(const QLineEdit *campo)
{
    const Lettura &l = ultimaLettura();
    return l.casella && l.casella == campo && l.testo == campo->text();
}

class FiltroUscita : public QObject
{
  public:
    FiltroUscita(QLineEdit *campo, std::function<bool()> valida,
                 std::function<bool(QWidget *, Qt::FocusReason)> esente, ClicRifiutato clic)
        : QObject(campo), m_campo(campo), m_valida(std::move(valida)), m_esente(std::move(esente)), m_clic(clic)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::FocusOut || inCorso)
            return false;
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(e)->reason();
        QWidget *nuovo = QApplication::focusWidget();
        if (!mossaDellUtente(motivo) || !nuovo || nuovo == m_campo || !m_campo->isVisible() ||
            finestraDi(nuovo) != finestraDi(m_campo) || (m_esente && m_esente(nuovo, motivo)) || giaLetta(m_campo))
            return false;
        QPointer<QWidget> verso = nuovo;
        bool ok;
        {
            InCorso guardia;
            ok = m_valida();
        }
        if (!ok) {
            if (auto *b = qobject_cast<QAbstractButton *>(verso.data());
                b && m_clic == ClicRifiutato::Annullato && motivo == Qt::MouseFocusReason && !b->isCheckable())
                new PressioneScartata(b);
            riportaFuoco(m_campo);
            // The move under way may still hand the focus on once this returns.
            QPointer<QLineEdit> campo = m_campo;
            QTimer::singleShot(0, m_campo, [campo] {
                if (campo)
                    riportaFuoco(campo);
            });
            selezionaRifiutata(m_campo);
        }
        return false;
    }

    // The check as a command reads the box: `comando` exempt goes unchecked.
    bool esente(QWidget *comando) const
    {
        return comando && m_esente && m_esente(comando, Qt::ShortcutFocusReason);
    }
    bool valida() const { return m_valida(); }
    // A refusal lets the click of the window's other buttons go on.
    bool clicProsegue() const { return m_clic == ClicRifiutato::Prosegue; }

  private:
    QLineEdit *m_campo;
    std::function<bool()> m_valida;
    std::function<bool(QWidget *, Qt::FocusReason)> m_esente;
    ClicRifiutato m_clic;
};

FiltroUscita *filtroDi(const QLineEdit *campo)
{
    for (QObject *c : campo->children())
        if (auto *f = dynamic_cast<FiltroUscita *>(c))
            return f;
    return nullptr;
}

// The grid whose cell `w` edits, when it is editing.
SpreadGrid *grigliaInModifica(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *g = qobject_cast<SpreadGrid *>(w))
            return g->isEditing() ? g : nullptr;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// A number box whose text holds no figure yet ("12 3", a lone comma).
bool cifraIncompleta(const QLineEdit *campo)
{
    return dynamic_cast<const NumberValidator *>(campo->validator()) && !campo->hasAcceptableInput();
}

// The box's own leaving, the focus where it is: its validator puts an
// unfinished figure back and says so, the box shows a whole one in its form
// and tells its window it was left; Qt notes it done, so that the move that
// follows does not end it a second time. Given to the box alone: its
// watchers of the focus see no move, for there is none.
void uscitaPropria(QLineEdit *campo)
{
    QFocusEvent fuori(QEvent::FocusOut, Qt::OtherFocusReason);
    static_cast<QObject *>(campo)->event(&fuori);
    QFocusEvent dentro(QEvent::FocusIn, Qt::OtherFocusReason);
    static_cast<QObject *>(campo)->event(&dentro);
}

const char *const kScriveNellaCasella = "vestroScriveNellaCasella";

// `invio`: Enter pressed in the box, whose own handling of the key ends its
// editing once it is let through.
bool leggi(QWidget *comando, bool invio)
{
    if (inCorso)
        return true; // a check under way: what it does is none of the user's
    QWidget *fuoco = QApplication::focusWidget();
    if (!fuoco || !fuoco->isVisible() || (comando && (comando == fuoco || fuoco->isAncestorOf(comando))))
        return true;
    if (SpreadGrid *g = grigliaInModifica(fuoco)) {
        if (comando && g->isAncestorOf(comando))
            return true; // a control of the grid: the grid's own rules
        auto *editor = qobject_cast<QLineEdit *>(fuoco);
        const bool incompleta = editor && cifraIncompleta(editor);
        InCorso guardia;
        return g->endEditing() && !incompleta;
    }
    // A box the user has not typed in since the program last wrote it holds
    // the program's figure: nothing of the user's to read.
    auto *campo = qobject_cast<QLineEdit *>(fuoco);
    if (!campo || campo->isReadOnly() || !campo->isEnabled() || !campo->isModified() || giaLetta(campo))
        return true;
    if (comando && comando->property(kScriveNellaCasella).value<QObject *>() == campo)
        return true;
    bool accettata = true, prosegue = false;
    if (FiltroUscita *f = filtroDi(campo); f && !f->esente(comando)) {
        InCorso guardia;
        accettata = f->valida();
        prosegue = f->clicProsegue();
    }
    // Refused by its check, which said why: the box as the user is to find
    // it, its text selected, to be typed over.
    if (!accettata) {
        selezionaRifiutata(campo);
        return prosegue;
    }
    const bool incompleta = cifraIncompleta(campo);
    if (incompleta || !invio) {
        InCorso guardia;
        uscitaPropria(campo);
    }
    if (!incompleta)
        ultimaLettura() = {campo, campo->text()};
    return !incompleta;
}

// A move of the cursor from the box `fuoco` to `verso`, another control of
// the same window, while the box holds a figure unfinished (a grid cell's
// editor included): refused, as a check refuses the leaving of its box, so
// that the user finds the cursor on the figure put back, ready to be typed
// over. A move to another window, or within the grid whose cell is edited
// (the grid's own rules), is none of these.
bool mossaDaRifiutare(QWidget *fuoco, QWidget *verso)
{
    auto *campo = qobject_cast<QLineEdit *>(fuoco);
    if (inCorso || !campo || !verso || verso == campo || verso->isAncestorOf(campo) || !campo->isVisible() ||
        !cifraIncompleta(campo) || qobject_cast<QMdiSubWindow *>(verso))
        return false;
    return finestraDi(verso) == finestraDi(campo);
}

// The control a press on `premuto` gives the cursor to, as the application
// gives it: the first one from the control pressed outwards that takes the
// focus by a click; none when the press leaves the cursor where it is.
QWidget *fuocoDelClic(QWidget *premuto)
{
    for (QWidget *w = premuto; w; w = w->parentWidget()) {
        QWidget *f = w;
        while (f->focusProxy())
            f = f->focusProxy();
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus &&
            (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return f;
        if (w->isWindow() || f->hasFocus())
            return nullptr;
    }
    return nullptr;
}

const char *const kComando = "vestroComando";

// A push or tool button, or a control its window marked (ClicComando):
// pressing it is a command. Options (radio buttons, check boxes), boxes and
// lists are moves, read as the focus leaves the box.
bool comandoPremuto(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    return w && w->isEnabled() &&
           (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) || w->property(kComando).toBool());
}

// The widget a press on `finestra` (a window of the system) lands on.
QWidget *premutoIn(QWindow *finestra, const QPointF &dove)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == finestra && w->isVisible()) {
            QWidget *c = w->childAt(dove.toPoint());
            return c ? c : w;
        }
    return nullptr;
}

// The icon of a maximized sub-window's window menu, which stands at the left
// end of the menu bar of the main window around it, the sub-window's title
// bar gone: the menu bar's corner holds it while the sub-window that holds
// the focus is maximized there.
bool iconaDelMenuIngrandita(QWidget *premuto)
{
    auto *barra = premuto ? qobject_cast<QMenuBar *>(premuto->parentWidget()) : nullptr;
    if (!barra || barra->cornerWidget(Qt::TopLeftCorner) != premuto)
        return false;
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *s = qobject_cast<QMdiSubWindow *>(w))
            return s->isMaximized() && s->mdiArea() && s->window() == barra->window();
    return false;
}

// A press at `dove` (in the coordinates of its window) on the close box of a
// sub-window's title bar, or on the icon that opens its window menu (whose
// "Chiudi" closes it), where the sub-window's own hit test finds them, or on
// that icon in the menu bar once the sub-window is maximized: the press
// gives the sub-window the focus first or opens the menu over the box,
// taking the cursor from the box as no close box of the desktop does. Read
// before the press, as a command's button is.
bool chiusuraPremuta(QWidget *premuto, const QPointF &dove)
{
    if (iconaDelMenuIngrandita(premuto))
        return true;
    auto *s = qobject_cast<QMdiSubWindow *>(premuto);
    if (!s || !s->mdiArea() || !s->isAncestorOf(QApplication::focusWidget()))
        return false; // another sub-window's: a move to another window
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState();
    // The title bar as the style draws it, within the border it may have.
    const int bordo = s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s) ? 0 : 4;
    o.rect = QRect(bordo, bordo, s->width() - 2 * bordo,
                   s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    const QPoint p = s->mapFrom(s->window(), dove.toPoint());
    const QStyle::SubControl c = s->style()->hitTestComplexControl(QStyle::CC_TitleBar, &o, p, s);
    return c == QStyle::SC_TitleBarCloseButton || c == QStyle::SC_TitleBarSysMenu;
}

// The commands that leave the focus in the box, each read before it acts.
class LetturaPrimaDeiComandi : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            // The focus moved: what a command read before is read again.
            if (o != ultimaLettura().casella.data() && o->isWidgetType())
                ultimaLettura() = {};
            return false;
        case QEvent::FocusOut:
            uscitaColClic(o, static_cast<QFocusEvent *>(e)->reason());
            return false;
        case QEvent::Shortcut: {
            // A label's or a frame's letter moves the focus: the leaving
            // reads the box, and a figure unfinished keeps the cursor in it.
            const auto *s = static_cast<QShortcutEvent *>(e);
            if (s->isAmbiguous())
                return false;
            if (auto *l = qobject_cast<QLabel *>(o); l || qobject_cast<QGroupBox *>(o)) {
                return rifiuta(e, LasciaCasellaVerso(l ? l->buddy() : static_cast<QWidget *>(o)));
            }
            return rifiuta(e, leggi(qobject_cast<QWidget *>(o), false));
        }
        case QEvent::KeyPress:
            return tasto(o, static_cast<QKeyEvent *>(e));
        case QEvent::KeyRelease: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (m_tastoTrattenuto == 0 || k->key() != m_tastoTrattenuto || k->isAutoRepeat())
                return false;
            m_tastoTrattenuto = 0;
            k->accept();
            return true; // the release of a function key whose press was refused
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton)
                return false;
            // A press comes to the window first: read the box before the
            // press gives the focus to what it lands on (a button, or the
            // scroll area around a caption), which would leave the box with
            // the command already under way.
            if (auto *finestra = qobject_cast<QWindow *>(o)) {
                QWidget *premuto = premutoIn(finestra, m->position());
                QWidget *fuoco = QApplication::focusWidget();
                if (!premuto || !fuoco || fuoco->window() != premuto->window())
                    return false;
                if (comandoPremuto(premuto) || chiusuraPremuta(premuto, m->position()))
                    return rifiuta(e, leggi(premuto, false));
                // A press that would take the cursor to another control (a
                // box, an option, a list) leaves the box: a figure
                // unfinished refuses it, and the press does nothing.
                if (QWidget *verso = fuocoDelClic(premuto); mossaDaRifiutare(fuoco, verso))
                    return rifiuta(e, leggi(verso, false));
                return false;
            }
            if (!comandoPremuto(o)) {
                m_clicRifiutato = nullptr;
                return false;
            }
            if (QPointer<QLineEdit> lasciata = std::exchange(m_clicRifiutato, nullptr)) {
                // The press already took the focus from a box whose figure
                // was unfinished: the command does not act, and the user is
                // back in the box, as the message says.
                riportaFuoco(lasciata);
                return rifiuta(e, false);
            }
            // A control that takes the focus by a click was given it before
            // the press came here: leaving the box read it (and its check,
            // refusing, took the focus back and dropped the press).
            if (static_cast<QWidget *>(o)->focusPolicy() & Qt::ClickFocus)
                return false;
            // A button of the box's window, or of the main window around it.
            QWidget *fuoco = QApplication::focusWidget();
            if (!fuoco || fuoco->window() != static_cast<QWidget *>(o)->window())
                return false;
            return rifiuta(e, leggi(static_cast<QWidget *>(o), false));
        }
        case QEvent::Close: {
            // The window's close box: the desktop's, for a window of its
            // own; a sub-window of the main window is closed by the program
            // itself (its close box, its menu's "Chiudi", Ctrl+F4), which the
            // desktop never sees. Another close of the program's own follows
            // a command already read (a dialog ending), and the sub-window
            // such an ending closes no longer holds the focus.
            if (!e->spontaneous() && !qobject_cast<QMdiSubWindow *>(o))
                return false;
            auto *w = qobject_cast<QWidget *>(o);
            QWidget *fuoco = QApplication::focusWidget();
            if (!w || !fuoco || !(w == fuoco || w->isAncestorOf(fuoco)) || !w->isVisible())
                return false;
            if (leggi(nullptr, false))
                return false;
            e->ignore();
            return true;
        }
        default:
            return false;
        }
    }

  private:
    static bool rifiuta(QEvent *e, bool letta)
    {
        if (letta)
            return false;
        e->accept(); // taken here: nothing else acts on it
        return true;
    }

    bool tasto(QObject *o, QKeyEvent *k)
    {
        // The key reaches the box first, then each of its parents.
        if (o != QApplication::focusWidget() || !qobject_cast<QLineEdit *>(o) || k->isAutoRepeat())
            return false;
        const bool semplice = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool invio = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && semplice;
        const bool funzione = k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12;
        // A grid's cell ends its editing by the grid's own rules on Enter and
        // Tab; a function key opens a window over it (F9, F11) as over a box,
        // and reads the cell first as it reads the box.
        if (grigliaInModifica(static_cast<QWidget *>(o)) && !funzione)
            return false;
        // Tab and Shift+Tab leave the box for the next control: a figure
        // unfinished keeps the cursor in it, as a check's refusal does.
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && semplice;
        if (tab) {
            if (inCorso || !cifraIncompleta(static_cast<QLineEdit *>(o)))
                return false;
            if (leggi(nullptr, false))
                return false;
            k->accept();
            return true;
        }
        if (!invio && !funzione)
            return false;
        if (leggi(nullptr, invio))
            return false;
        if (funzione)
            m_tastoTrattenuto = k->key();
        k->accept();
        return true;
    }

    // A press gives the focus to what it lands on before it is delivered
    // (the button, or a scroll area around a caption): the box is left
    // then, and its figure, unfinished, read as the leaving reads it, the
    // press that follows refused if it lands on a command.
    void uscitaColClic(QObject *o, Qt::FocusReason motivo)
    {
        auto *campo = qobject_cast<QLineEdit *>(o);
        if (!campo || motivo != Qt::MouseFocusReason || inCorso || !campo->isVisible() ||
            grigliaInModifica(campo) || !cifraIncompleta(campo))
            return;
        {
            InCorso guardia;
            uscitaPropria(campo);
        }
        // Said once: the box's own check does not run on the figure put back.
        ultimaLettura() = {campo, campo->text()};
        m_clicRifiutato = campo;
        QTimer::singleShot(0, this, [this] { m_clicRifiutato = nullptr; });
    }

    int m_tastoTrattenuto = 0;
    QPointer<QLineEdit> m_clicRifiutato; // the box a press left unfinished
};

void installa()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->installEventFilter(new LetturaPrimaDeiComandi(app));
}
// From the program's start, in every program with windows.
Q_COREAPP_STARTUP_FUNCTION(installa)

} // namespace

bool LeggiCasellaInCorso(QWidget *comando)
{
    return leggi(comando, false);
}

void RifiutaCasella(QWidget *casella, const QString &messaggio)
{
    if (!messaggio.isEmpty())
        MsgAttenzione(messaggio);
    if (!casella || !casella->isVisible() || !casella->isEnabled())
        return;
    if (QApplication::focusWidget() != casella)
        riportaFuoco(casella);
    selezionaRifiutata(casella);
}

bool RimettiDataIncompleta(QLineEdit *campo)
{
    const DataLetta letta = LeggiDataCampo(campo->displayText());
    if (letta.esito != EsitoData::Incompleta)
        return false;
    const QString tenuta = datebox::earlierDate(campo);
    // Given back as the program writes a box: what the box held before.
    campo->setText(tenuta);
    RifiutaCasella(campo, MessaggioDataRimessa(letta, tenuta));
    return true;
}

bool LasciaCasellaVerso(QWidget *verso)
{
    if (!mossaDaRifiutare(QApplication::focusWidget(), verso))
        return true;
    return leggi(verso, false);
}

void ClicComando(QWidget *controllo)
{
    controllo->setProperty(kComando, true);
}

void ScriveNellaCasella(QAbstractButton *pulsante, QLineEdit *campo)
{
    pulsante->setProperty(kScriveNellaCasella, QVariant::fromValue<QObject *>(campo));
}

void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida, std::function<bool(QWidget *)> esente,
                        ClicRifiutato clic)
{
    std::function<bool(QWidget *, Qt::FocusReason)> perMossa;
    if (esente)
        perMossa = [esente = std::move(esente)](QWidget *nuovo, Qt::FocusReason) { return esente(nuovo); };
    campo->installEventFilter(new FiltroUscita(campo, std::move(valida), std::move(perMossa), clic));
}

void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida, const QList<QWidget *> &esenti,
                        ClicRifiutato clic)
{
    QList<QPointer<QWidget>> lista;
    for (QWidget *w : esenti)
        lista << w;
    ControllaAllUscita(campo, std::move(valida), [lista](QWidget *nuovo) {
        for (const QPointer<QWidget> &w : lista)
            if (w && w == nuovo)
                return true;
        return false;
    }, clic);
}

void ControllaAllUscitaTranneScelta(QLineEdit *campo, std::function<bool()> valida, QAbstractButton *opzione)
{
    QPointer<QAbstractButton> scelta = opzione;
    campo->installEventFilter(new FiltroUscita(
        campo, std::move(valida),
        [scelta](QWidget *nuovo, Qt::FocusReason motivo) {
            return scelta && nuovo == scelta &&
                   (motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason);
        },
        ClicRifiutato::Annullato));
}
