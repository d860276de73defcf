// The calculators the main window opens inside itself (the quick
// revaluation, the devaluation, the loan plan, the converter), opened from
// its menu as the program opens them, a figure typed unfinished ("12 3")
// over the one a box holds, and the window closed or a command pressed.
//
// Each close of the window's own (the close box of its title bar, or of the
// main window's menu bar once it is maximized, "Chiudi" of its window menu,
// Ctrl+F4, Ctrl+W) reads the box first, as the close box of a window of its own
// does: the words of the unfinished figure, the box back to its figure and
// the window open. Esc closes the window unchecked, and then nothing is said
// at all: no message about a box whose window is gone. A whole figure
// closes the window at once.
//
// Whatever road said the figure unfinished, the user who closes the message
// with OK and types on starts the figure again where the cursor stayed in
// the box: the figure put back is selected, so that "5" typed after "12 3"
// over 999.999.999,00 is 5, never "999.5999.999,00" refused a second time.
// Tab goes on to the next control, which Tab selects as ever.
// The messages are real ones, closed by Enter once they are on screen.

#include "app/FinestraPrincipaleCollegata.h"

#include "mainwindow/ui/MDIMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

// Texts in failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// "Il numero "12 3" è incompleto …", the box back to `tenuto` (empty: the
// box back to nothing).
QString incompleto(const QString &tenuto)
{
    return QStringLiteral(
               "Il numero \"12 3\" è incompleto: il punto e lo spazio separano le migliaia solo fra "
               "gruppi di tre cifre, come in 1.234.567,89. ") +
           (tenuto.isEmpty() ? QStringLiteral("La casella torna vuota.")
                             : QStringLiteral("La casella torna a %1.").arg(tenuto));
}

// A calculator: the menu item that opens it, the box typed into, the figure
// typed there first (and the form the box shows it in), the letter of its
// command.
struct Calcolatore {
    const char *voce;
    const char *casella;
    const char *cifra;
    const char *mostrata;
    char comando;
};
const Calcolatore calcolatori[] = {
    {"itmInteressi", "txtSommaE", "999999999", "999.999.999,00", 'C'},
    {"itmDevalutazione", "txtSommaE", "1000", "1.000,00", 'C'},
    {"itmAmmortamento", "txtSommaE", "1000", "1.000,00", 'C'},
    {"itmConversione", "txtEuro", "1000", "1.000,00", 'A'},
};

// Closes a message box shown for real once it is the active window: Enter on
// its button, as the user presses it.
void chiudiQuandoAttiva(QMessageBox &m, int tentativi = 500)
{
    QTimer::singleShot(0, &m, [&m, tentativi] {
        if (!m.isActiveWindow() && tentativi > 0) {
            chiudiQuandoAttiva(m, tentativi - 1);
            return;
        }
        QWidget *fuoco = QApplication::focusWidget();
        QTest::keyClick(fuoco && fuoco->window() == &m ? fuoco : static_cast<QWidget *>(&m), Qt::Key_Return);
    });
}

// Every click an access key started (a button pressed by its letter is
// clicked a moment later, as it shows itself pressed).
void attendiPulsanti()
{
    for (int i = 0; i < 50; ++i) {
        bool premuto = false;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isDown())
                premuto = true;
        if (!premuto)
            break;
        QTest::qWait(10);
    }
    QCoreApplication::processEvents();
}

// The centre of the close box in the title bar of `s`, in its coordinates:
// where the style draws it, as the sub-window finds it under the mouse.
QPoint caselladiChiusura(QMdiSubWindow *s)
{
    QStyleOptionTitleBar o;
    o.initFrom(s);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = s->windowFlags();
    o.titleBarState = s->windowState() | Qt::WindowActive;
    o.state |= QStyle::State_Active;
    const int bordo = s->style()->styleHint(QStyle::SH_TitleBar_NoBorder, &o, s) ? 0 : 4;
    o.rect = QRect(bordo, bordo, s->width() - 2 * bordo,
                   s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, s));
    return s->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, s).center();
}

class FinestreFiglie : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        // Message boxes run for real and are closed by Enter; any other
        // dialog is cancelled.
        risposta = [](QDialog &d) {
            auto *m = qobject_cast<QMessageBox *>(&d);
            if (!m)
                return int(QDialog::Rejected);
            QWidget *prima = QApplication::activeWindow();
            chiudiQuandoAttiva(*m);
            const int r = m->exec();
            if (prima && !QApplication::activeWindow())
                QApplication::setActiveWindow(prima); // as the desktop gives the window back
            return r;
        };
        ApriFinestraPrincipale();
        finestra->showNormal();
        finestra->activateWindow();
        QApplication::setActiveWindow(finestra);
        QCoreApplication::processEvents();
    }

    // The keys and clicks as the system sends them: to the main window,
    // which hands a key to the control it last gave the cursor.
    void tasto(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(finestra->windowHandle(), Qt::Key(k), m);
        QCoreApplication::processEvents();
        attendiPulsanti();
    }
    void digita(const char *tasti)
    {
        for (const char *t = tasti; *t; ++t) {
            QTest::keyClick(finestra->windowHandle(), *t);
            QCoreApplication::processEvents();
        }
    }
    void clic(QWidget *w, QPoint dove = QPoint(-1, -1))
    {
        if (dove == QPoint(-1, -1))
            dove = w->rect().center();
        const QPoint p = w->mapTo(finestra.data(), dove);
        // The pointer brought there, as the user's hand brings it.
        QTest::mouseMove(finestra->windowHandle(), p + QPoint(-3, 3));
        QTest::mouseMove(finestra->windowHandle(), p);
        QTest::mouseClick(finestra->windowHandle(), Qt::LeftButton, {}, p);
        QCoreApplication::processEvents();
    }

    // The calculator opened from its menu item, `cifra` typed in its box and
    // left by Tab, then the box entered again by a click (which selects its
    // figure) and "12 3" typed over it. Null when the window did not open.
    QMdiSubWindow *apri(const Calcolatore &c, const std::function<void(QMdiSubWindow *)> &prima = {})
    {
        // A window closed before is gone, as the event loop deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finestra->findChild<QAction *>(QString::fromLatin1(c.voce))->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow *s = finestra->areaMdi()->activeSubWindow();
        if (!s || !s->widget())
            return nullptr;
        casella = s->widget()->findChild<QLineEdit *>(QString::fromLatin1(c.casella));
        if (!casella)
            return nullptr;
        if (prima) {
            prima(s);
            QCoreApplication::processEvents();
        }
        clic(casella);
        casella->selectAll();
        digita(c.cifra);
        tasto(Qt::Key_Tab);
        clic(casella);
        digita("12 3");
        messaggi.clear();
        return s;
    }
    // The window closed, what its box holds let go first.
    void chiudi(QMdiSubWindow *s)
    {
        if (!s)
            return;
        QPointer<QMdiSubWindow> aperta = s;
        if (casella) {
            casella->setText(QString());
            casella->setModified(false);
        }
        if (aperta->isMaximized())
            aperta->showNormal(); // the next window opens as the first did
        aperta->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(!aperta || !aperta->isVisible());
    }

    // The closes of the window's own, and its commands, each a road from the
    // box being typed; `chiude`: the road closes the window; `lascia`: the
    // road leaves the box (Tab), the cursor going on.
    struct Strada {
        const char *nome;
        std::function<void(FinestreFiglie &, QMdiSubWindow *, const Calcolatore &)> premi;
        bool chiude = false;
        bool lascia = false;
        // What the user did to the window before typing in it.
        std::function<void(QMdiSubWindow *)> prima = {};
    };
    static std::vector<Strada> strade()
    {
        return {
            {"the close box of its title bar",
             [](FinestreFiglie &t, QMdiSubWindow *s, const Calcolatore &) {
                 t.clic(s, caselladiChiusura(s));
             },
             true},
            {"the close box in the menu bar, the window maximized",
             [](FinestreFiglie &t, QMdiSubWindow *s, const Calcolatore &) {
                 // The maximized window's buttons stand at the right end of
                 // the main window's menu bar, the close box the last.
                 QWidget *pulsanti = t.finestra->menuBar()->cornerWidget(Qt::TopRightCorner);
                 if (!pulsanti || !pulsanti->isVisible()) {
                     t.clic(s, caselladiChiusura(s)); // the style keeps its title bar
                     return;
                 }
                 t.clic(pulsanti, QPoint(pulsanti->width() - pulsanti->height() / 2, pulsanti->height() / 2));
             },
             true, false, [](QMdiSubWindow *s) { s->showMaximized(); }},
            {"Chiudi of its window menu",
             [](FinestreFiglie &, QMdiSubWindow *s, const Calcolatore &) {
                 // The menu as a click on the window's icon opens it; its
                 // last item closes.
                 QMenu *menu = s->systemMenu();
                 ASSERT_NE(menu, nullptr);
                 QAction *chiudi = nullptr;
                 for (QAction *a : menu->actions())
                     if (!a->isSeparator() && a->isVisible())
                         chiudi = a;
                 ASSERT_NE(chiudi, nullptr);
                 s->showSystemMenu();
                 QCoreApplication::processEvents();
                 ASSERT_TRUE(menu->isVisible());
                 const QPoint p = menu->actionGeometry(chiudi).center();
                 QTest::mouseMove(menu->windowHandle(), p);
                 QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, p);
                 QCoreApplication::processEvents();
             },
             true},
            {"Ctrl+F4",
             [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) {
                 t.tasto(Qt::Key_F4, Qt::ControlModifier);
             },
             true},
            {"Ctrl+W (the shortcut its window menu shows)",
             [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) {
                 t.tasto(Qt::Key_W, Qt::ControlModifier);
             },
             true},
            {"Enter",
             [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) { t.tasto(Qt::Key_Return); }},
            {"the command's letter", [](FinestreFiglie &t, QMdiSubWindow *,
                                        const Calcolatore &c) { t.tasto(c.comando, Qt::AltModifier); }},
            {"Tab", [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) { t.tasto(Qt::Key_Tab); },
             false, true},
        };
    }

    QPointer<QLineEdit> casella;
};

// "12 3" over the box's figure, each close of the window's own: the words,
// the box back to its figure, the window open; "5" typed once the message
// is closed starts the figure again, and the same close then closes the
// window (so the clicks land where the user's do). The same on the
// commands' roads, and on Tab, which goes on to the next control.
TEST_F(FinestreFiglie, EachCloseOfTheWindowsOwnReadsTheBoxAndTheFigurePutBackIsTypedOver)
{
    for (const Calcolatore &c : calcolatori)
        for (const Strada &strada : strade()) {
            SCOPED_TRACE(std::string(c.voce) + ", " + strada.nome);
            QPointer<QMdiSubWindow> s = apri(c, strada.prima);
            ASSERT_TRUE(s);
            ASSERT_EQ(casella->text(), QStringLiteral("12 3"));
            strada.premi(*this, s, c);
            QTest::qWait(20);
            const QString mostrata = QString::fromUtf8(c.mostrata);
            EXPECT_EQ(messaggi, QStringList{incompleto(mostrata)});
            if (!s || !s->isVisible()) {
                ADD_FAILURE() << "the window closed over an unfinished figure";
                chiudi(s);
                continue;
            }
            EXPECT_TRUE(finestra->areaMdi()->subWindowList().contains(s.data()));
            EXPECT_EQ(casella->text(), mostrata);
            // The cursor where the user was (or where Tab took it): the box
            // it is in is typed over, the figure put back first of all.
            auto *fuoco = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (strada.lascia) {
                EXPECT_NE(fuoco, casella.data());
            } else {
                EXPECT_EQ(fuoco, casella.data());
            }
            if (fuoco) {
                EXPECT_EQ(fuoco->selectedText(), fuoco->text());
                digita("5");
                EXPECT_EQ(fuoco->text(), QStringLiteral("5"));
            }
            EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            if (strada.chiude && fuoco == casella.data()) {
                // The figure whole, the same close closes the window at
                // once, and nothing more is said then or afterwards.
                strada.premi(*this, s, c);
                QTest::qWait(50);
                EXPECT_TRUE(!s || !s->isVisible()) << "the window stayed open over a whole figure";
                EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            }
            chiudi(s);
        }
}

// Esc closes the window unchecked, as the developers chose: and then no
// message stands alone over the main window about the box that is gone,
// whether its figure was unfinished or whole.
TEST_F(FinestreFiglie, EscClosesTheWindowAndNothingIsSaidAboutItsBox)
{
    for (const Calcolatore &c : calcolatori)
        for (const char *digitato : {"", "500"}) {
            SCOPED_TRACE(std::string(c.voce) + ", " + (*digitato ? "a whole figure" : "12 3"));
            QPointer<QMdiSubWindow> s = apri(c);
            ASSERT_TRUE(s);
            if (*digitato) {
                casella->selectAll();
                digita(digitato);
            }
            tasto(Qt::Key_Escape);
            QTest::qWait(50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(20);
            EXPECT_EQ(messaggi, QStringList());
            EXPECT_TRUE(!s || !s->isVisible()) << "the window stayed open";
            if (s)
                chiudi(s);
        }
}

} // namespace
