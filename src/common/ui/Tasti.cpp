/*
 * Turns Qt key events into numeric codes and shift masks, and gives date fields and Enter their
 * special behaviour. On a key release FiltroCampoData passes both numbers to TastiCampoData, which
 * rewrites the field; FiltroInvio handles Enter by itself. Each filter is a child of its widget
 * and goes with it.
 */
#include "common/ui/Tasti.h"

#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"
#include "common/ui/Cal.h"
#include "common/ui/Messaggi.h"
#include "common/ui/TastoInvio.h"
#include "platform/grid/DateBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// The ranges rely on Qt numbering these keys in sequence: F2 gives 112 + 1 = 113, and 5 gives 101
// on the keypad but 53 on the top row. A key without a code gives 0.
int CodiceTasto(const QKeyEvent *e)
{
    const int k = e->key();
    const bool tastierino = e->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 65 + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return tastierino ? 96 + (k - Qt::Key_0) : 48 + (k - Qt::Key_0);
    switch (k) {
    case Qt::Key_Plus: return tastierino ? 107 : 187;
    case Qt::Key_Minus: return tastierino ? 109 : 189;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Slash: return tastierino ? 111 : 191;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: return 0;
    }
}

// The values add up, so Ctrl and Alt together give 6 and equal neither 2 nor 4.
int StatoMaiuscole(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

QString TestoCampoData(const QLineEdit *campo)
{
    // With a mask, text() drops the blanks and would leave "--" of an empty date.
    return campo->inputMask().isEmpty() ? campo->text() : campo->displayText();
}

void TastiCampoData(QLineEdit *campo, int codiceTasto, int statoMaiuscole)
{
    if (!campo)
        return;
    // Today and the calendar come before the field is read, so they work in an empty one too. The
    // range is checked before the code goes to TastoMaiuscolo.
    if (statoMaiuscole == 2 && codiceTasto >= 0 && codiceTasto <= 255 && TastoMaiuscolo(codiceTasto) == 'D') {
        campo->setText(Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy")));
        return;
    }
    if (statoMaiuscole == 2 && codiceTasto == 113) {
        Cal cal(campo->window());
        cal.txt = campo;
        EseguiDialogo(cal);
        return;
    }
    const QString testo = TestoCampoData(campo);
    if (testo.isEmpty())
        return;
    QDate d;
    if (!LeggiData(testo, &d))
        return; // no date (the empty mask too): the keys do nothing
    // Combinations with Ctrl or Alt must be tested before the bare codes, which accept any shift
    // state: Shift and keypad + still adds a day. The top row's + is 187 and changes nothing.
    QDate nuova;
    if (codiceTasto == 107 && statoMaiuscole == 2)
        nuova = AggiungiMesi(d, 1);
    else if (codiceTasto == 109 && statoMaiuscole == 2)
        nuova = AggiungiMesi(d, -1);
    else if (codiceTasto == 107 && statoMaiuscole == 4)
        nuova = d.addDays(7);
    else if (codiceTasto == 109 && statoMaiuscole == 4)
        nuova = d.addDays(-7);
    else if (codiceTasto == 107)
        nuova = d.addDays(1);
    else if (codiceTasto == 109)
        nuova = d.addDays(-1);
    else if (codiceTasto == 36 && statoMaiuscole == 4)
        nuova = QDate(d.year(), d.month(), 1);
    else if (codiceTasto == 35 && statoMaiuscole == 4)
        nuova = QDate(d.year(), d.month(), d.daysInMonth());
    else
        return;
    // A result outside the years 100 to 9999 leaves the field alone: a day after 31-12-9999 is
    // refused.
    if (!nuova.isValid() || nuova.year() < 100 || nuova.year() > 9999)
        return;
    campo->setText(Format(nuova, QStringLiteral("dd-mm-yyyy")));
}

namespace {
class FiltroCampoData : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(e);
            // A key held down sends repeated releases; skipping them makes it act once, when it is
            // let go.
            if (!k->isAutoRepeat())
                TastiCampoData(qobject_cast<QLineEdit *>(o), CodiceTasto(k), StatoMaiuscole(k));
        }
        return false;
    }
};
} // namespace

// Call it once per field: a second filter would handle the same release again, and keypad + would
// move two days.
QObject *InstallaTastiCampoData(QLineEdit *campo)
{
    auto *f = new FiltroCampoData(campo);
    campo->installEventFilter(f);
    datebox::takeDigitsAfterAClickInOrder(campo);
    datebox::rememberEarlierDate(campo);
    return f;
}

namespace
{

class FiltroInvio : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!InvioPremuto(e, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return false;
        // The focus chain is a ring, so the walk stops on returning to `w`. If no control
        // qualifies the focus stays put, yet Enter is still consumed. Controls with a focus proxy
        // are passed over, and the bit test leaves out those that take focus by click only.
        for (QWidget *c = w->nextInFocusChain(); c && c != w; c = c->nextInFocusChain())
            if (c->window() == w->window() && !c->focusProxy() && c->isVisibleTo(w->window()) &&
                c->isEnabled() && (c->focusPolicy() & Qt::TabFocus)) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        return true;
    }
};

} // namespace

void InvioComeTab(const QList<QWidget *> &campi)
{
    // Each widget gets its own filter, so the list must hold no null pointer.
    for (QWidget *w : campi)
        w->installEventFilter(new FiltroInvio(w));
}
