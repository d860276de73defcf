#include "platform/grid/FocusThroughMessage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace
{

// Watches every focus event of the program: a box must have been entered
// (its FocusIn delivered) before a message can pause it, and only the
// program-wide filter sees the events before a box's own filters do.
class Custode : public QObject
{
  public:
    using QObject::QObject;

    static QPointer<Custode> &istanza()
    {
        static QPointer<Custode> c;
        return c;
    }

    void apri()
    {
        if (m_aperti == 0)
            m_finestra = QApplication::activeWindow();
        if (m_aperti++ > 0 || inAttesa())
            return;
        // A box whose entry is still under way (a message shown as the
        // focus moves to it) is being entered, not typed in: it is left to
        // the moves of the message.
        QWidget *f = QApplication::focusWidget();
        m_casella = qobject_cast<QLineEdit *>(f) && f == m_dentro ? f : nullptr;
        m_fuori = false;
    }
    void chiudi()
    {
        if (--m_aperti > 0)
            return;
        // A message of no window of its own (the program's messages are
        // such) leaves the desktop nothing to give the focus back to: its
        // window manager activates none, and the program's keys, which
        // still reach the box, read as typed in no window (no access key,
        // no command reading the box, no leaving by Tab). The window the
        // message paused asks for it back once the program is idle (another
        // message shown at once keeps the pause until it is over too); its
        // return into the box is the pause's end, as below.
        QTimer::singleShot(0, this, [this, finestra = QPointer<QWidget>(std::exchange(m_finestra, nullptr))] {
            if (m_aperti == 0 && finestra && finestra->isVisible() && !QApplication::activeWindow())
                finestra->activateWindow();
        });
        if (!inAttesa())
            m_casella = nullptr;
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)
            return false;
        auto *w = qobject_cast<QWidget *>(o); // the style gets the event too
        if (!w)
            return false;
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        if (e->type() == QEvent::FocusOut) {
            if (w == m_dentro)
                m_dentro = nullptr;
            if (w != m_casella)
                return false;
            if (m_aperti > 0 && !m_fuori && r == Qt::ActiveWindowFocusReason) {
                // The message takes the focus: the box keeps it as it is.
                m_fuori = true;
                m_dentro = w;
                return true;
            }
            termina(); // the box really left
            return false;
        }
        if (inAttesa()) {
            if (w == m_casella) {
                termina();
                m_dentro = w;
                // The window given back: no entry into the box. Any other
                // way in is the user's or the program's own.
                return r == Qt::ActiveWindowFocusReason;
            }
            if (m_aperti == 0 || w->window() == m_casella->window()) {
                // The focus goes elsewhere once the message is over: the box
                // is left now. Moved within its window (the program putting
                // the cursor in another box) the box is really left, and reads
                // what it holds as any leaving does; only another window
                // taking the focus leaves its text for the return.
                const QPointer<QWidget> lasciata = m_casella.data();
                const Qt::FocusReason motivo =
                    w->window() == lasciata->window() ? Qt::OtherFocusReason : Qt::ActiveWindowFocusReason;
                termina();
                if (m_dentro == lasciata)
                    m_dentro = nullptr;
                QFocusEvent uscita(QEvent::FocusOut, motivo);
                if (lasciata)
                    QCoreApplication::sendEvent(lasciata, &uscita);
            }
        }
        m_dentro = w;
        return false;
    }

  private:
    // The box's leaving kept from it, its window not given back yet.
    bool inAttesa() const { return m_fuori && m_casella; }
    void termina()
    {
        m_fuori = false;
        m_casella = nullptr;
    }

    int m_aperti = 0;            // messages on screen
    QPointer<QWidget> m_finestra; // the window active as the first of them opened
    QPointer<QWidget> m_dentro;  // the widget whose FocusIn came last and no FocusOut since
    QPointer<QWidget> m_casella; // the box the message paused
    bool m_fuori = false;        // its FocusOut kept from it
};

void installa()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        auto *c = new Custode(app);
        app->installEventFilter(c);
        Custode::istanza() = c;
    }
}
// From the program's start: the boxes entered before the first message count.
Q_COREAPP_STARTUP_FUNCTION(installa)

} // namespace

FocusThroughMessage::FocusThroughMessage()
{
    if (Custode *c = Custode::istanza())
        c->apri();
}

FocusThroughMessage::~FocusThroughMessage()
{
    if (Custode *c = Custode::istanza())
        c->chiudi();
}
