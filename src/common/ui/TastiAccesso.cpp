#include "common/ui/TastiAccesso.h"

#include "common/ui/UscitaCampo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

QChar LetteraAccesso(const QString &didascalia)
{
    for (qsizetype i = 0; i + 1 < didascalia.size(); ++i) {
        if (didascalia[i] != QLatin1Char('&'))
            continue;
        if (didascalia[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return didascalia[i + 1].toUpper();
    }
    return {};
}

namespace
{

// The letter of a control as Qt gives it its key: a button's shortcut is the
// one its caption sets (or one the window gave it), a label answers only
// when it names a buddy.
QChar letteraDi(const QWidget *w)
{
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const QKeySequence s = b->shortcut();
        if (s.count() != 1 || s[0].keyboardModifiers() != Qt::AltModifier)
            return {};
        const int k = int(s[0].key());
        return k > 0 && k < 0x10000 ? QChar(char16_t(k)).toUpper() : QChar();
    }
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->buddy() ? LetteraAccesso(l->text()) : QChar();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return LetteraAccesso(g->title());
    return {};
}

// The letter of Alt and a key, with Shift or nothing else held (Shift makes
// no other letter of it, as on the menus); null for any other key (Ctrl and
// Alt together are the AltGr of a keyboard that types with it).
QChar letteraDelTasto(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m != Qt::AltModifier)
        return {};
    const int tasto = k->key();
    if (tasto <= 0 || tasto >= 0x10000)
        return {};
    const QChar c{char16_t(tasto)};
    return c.isLetterOrNumber() ? c.toUpper() : QChar();
}

// The window inside the main window that holds the focus widget.
QWidget *figliaDi(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *s = qobject_cast<QMdiSubWindow *>(w))
            return s->widget();
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void daiFuoco(QWidget *w)
{
    w->setFocus(Qt::ShortcutFocusReason);
    w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

// What the letter does to its only control, as Qt does in a window of its own.
void usa(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->animateClick();
        return;
    }
    if (auto *l = qobject_cast<QLabel *>(w)) {
        QWidget *compagno = l->buddy();
        if (auto *b = qobject_cast<QAbstractButton *>(compagno)) {
            b->animateClick();
            return;
        }
        if (compagno->focusPolicy() != Qt::NoFocus)
            daiFuoco(compagno);
        return;
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        if (g->isCheckable()) {
            g->setChecked(!g->isChecked());
            daiFuoco(g);
            return;
        }
        for (QWidget *c = g->nextInFocusChain(); c && c != g; c = c->nextInFocusChain())
            if (g->isAncestorOf(c) && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
                daiFuoco(c);
                return;
            }
    }
}

// The menu of the window's menu bar whose letter is `lettera`, with its
// bar: what Alt and the letter opens there. The bar's own shortcuts match
// Alt alone, so Alt, Shift and the letter are brought to it by hand.
QAction *menuConLettera(QWidget *finestra, QChar lettera, QMenuBar **barra)
{
    auto *principale = qobject_cast<QMainWindow *>(finestra);
    *barra = principale ? principale->menuBar() : finestra->findChild<QMenuBar *>();
    if (!*barra || !(*barra)->isVisible() || !(*barra)->isEnabled())
        return nullptr;
    for (QAction *a : (*barra)->actions())
        if (a->menu() && a->isVisible() && a->isEnabled() && LetteraAccesso(a->text()) == lettera)
            return a;
    return nullptr;
}

class TastiAccessoFiglie : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const QChar lettera = letteraDelTasto(k);
        if (lettera.isNull())
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        // The main window as it opens may hold no focus widget: the key
        // then goes to the window itself.
        if (!w || (w != QApplication::focusWidget() && !(w->isWindow() && !QApplication::focusWidget())))
            return false;
        // A key press comes only once no control and no menu took the
        // letter: a box would type it over what it holds.
        const bool nessuno = e->type() == QEvent::KeyPress && w->testAttribute(Qt::WA_InputMethodEnabled);
        QWidget *figlia = figliaDi(w);
        if (!figlia) {
            // A window of its own: Qt keeps its letters apart from the
            // menu's, and answers Alt and the letter itself; with Shift held
            // too its shortcuts match nothing, so the letter acts here, as
            // Alt and the letter does.
            if (!(k->modifiers() & Qt::ShiftModifier))
                return nessuno;
            figlia = w->window();
        }
        const QList<QWidget *> controlli = ControlliConLettera(figlia, lettera);
        if (controlli.isEmpty()) {
            // The menu's letter, if it has one: with Shift held too it is
            // opened here, as Alt and the letter opens it.
            if (!(k->modifiers() & Qt::ShiftModifier))
                return nessuno;
            QMenuBar *barra = nullptr;
            QAction *menu = menuConLettera(w->window(), lettera, &barra);
            if (!menu)
                return nessuno;
            k->accept();
            if (e->type() == QEvent::KeyPress)
                barra->setActiveAction(menu);
            return true;
        }
        // Taken here, the key does not reach the main window's shortcuts and
        // comes back as a key press to the focus widget.
        k->accept();
        if (e->type() == QEvent::ShortcutOverride)
            return true;
        if (controlli.size() == 1) {
            // A button pressed acts only once the box being typed is read.
            QWidget *c = controlli.first();
            auto *etichetta = qobject_cast<QLabel *>(c);
            QWidget *premuto = etichetta ? etichetta->buddy() : c;
            if (qobject_cast<QAbstractButton *>(premuto) && !LeggiCasellaInCorso(premuto))
                return true;
            // A caption or a frame moves the cursor: the box left is read,
            // and a figure unfinished keeps the cursor in it.
            if (!qobject_cast<QAbstractButton *>(premuto) && !LasciaCasellaVerso(premuto))
                return true;
            usa(c);
            return true;
        }
        // Shared by two controls: each press moves the focus on to the next.
        const qsizetype dove = controlli.indexOf(w);
        QWidget *prossimo = controlli[(dove + 1) % controlli.size()];
        if (auto *l = qobject_cast<QLabel *>(prossimo))
            prossimo = l->buddy();
        if (prossimo->focusPolicy() != Qt::NoFocus && LasciaCasellaVerso(prossimo))
            daiFuoco(prossimo);
        return true;
    }
};

} // namespace

QList<QWidget *> ControlliConLettera(QWidget *finestra, QChar lettera)
{
    QList<QWidget *> trovati;
    if (!finestra || lettera.isNull())
        return trovati;
    const QChar cercata = lettera.toUpper();
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != finestra->window())
            continue;
        if (letteraDi(w) == cercata)
            trovati << w;
    }
    return trovati;
}

void InstallaTastiAccesso(QCoreApplication &app)
{
    const QString nome = QStringLiteral("TastiAccessoFiglie");
    if (app.findChild<QObject *>(nome, Qt::FindDirectChildrenOnly))
        return;
    auto *filtro = new TastiAccessoFiglie(&app);
    filtro->setObjectName(nome);
    app.installEventFilter(filtro);
}
