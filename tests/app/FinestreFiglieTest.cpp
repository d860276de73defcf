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
// Whatever road said the figure unfinished, a move to another control
// included (Tab, a click, a caption's letter), the cursor stays in the box
// and the user who closes the message with OK and types on starts the
// figure again: the figure put back is selected, so that "5" typed after
// "12 3" over 999.999.999,00 is 5, never "999.5999.999,00" refused a second
// time. What the refusal gives back is whole: the lire twin of a euro box
// shows again the figure it showed before the typing, never the twin of
// the figure put back (1.000.006 for 1.000.000).
// The messages are real ones, closed by Enter once they are on screen.

#include "app/FinestraPrincipaleCollegata.h"

#include "common/core/PosizioneFinestre.h"
#include "mainwindow/ui/MDIMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>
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
// command; the lire twin of the box, another box of the window, an option
// or a check box of it, and the letter of a caption that takes the cursor to
// another box (0: none that the main window's menus do not share).
struct Calcolatore {
    const char *voce;
    const char *casella;
    const char *cifra;
    const char *mostrata;
    char comando;
    const char *lire;
    const char *altra;
    const char *opzione;
    char didascalia;
};
const Calcolatore calcolatori[] = {
    {"itmInteressi", "txtSommaE", "999999999", "999.999.999,00", 'C', "txtSomma", "txtDataInizio", "optIndice", 0},
    {"itmDevalutazione", "txtSommaE", "1000", "1.000,00", 'C', "txtSomma", "txtDataInizio", "optIndice", 'V'},
    {"itmAmmortamento", "txtSommaE", "1000", "1.000,00", 'C', "txtSomma", "txtTasso", "optModalità", 'T'},
    {"itmConversione", "txtEuro", "1000", "1.000,00", 'A', "txtLire", "txtLire", "chkLettere", 'L'},
};

// The first control named `nome` of the window that the user can press and
// that is not chosen yet (an option already chosen changes nothing).
QWidget *controllo(QWidget *finestra, const char *nome)
{
    const auto tutti = finestra->findChildren<QWidget *>(QString::fromUtf8(nome));
    for (QWidget *w : tutti) {
        auto *b = qobject_cast<QAbstractButton *>(w);
        if (w->isVisible() && w->isEnabled() && !(b && qobject_cast<QRadioButton *>(w) && b->isChecked()))
            return w;
    }
    return nullptr;
}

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

// The centre of the part `parte` of the title bar of `s`, in its
// coordinates: where the style draws it, as the sub-window finds it under
// the mouse.
QPoint partedellaBarra(QMdiSubWindow *s, QStyle::SubControl parte)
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
    return s->style()->subControlRect(QStyle::CC_TitleBar, &o, parte, s).center();
}

// The centre of the close box in the title bar of `s`.
QPoint caselladiChiusura(QMdiSubWindow *s)
{
    return partedellaBarra(s, QStyle::SC_TitleBarCloseButton);
}

// The centre of the icon that opens the window menu of `s`, in its title bar.
QPoint iconaDelMenu(QMdiSubWindow *s)
{
    return partedellaBarra(s, QStyle::SC_TitleBarSysMenu);
}

class FinestreFiglie : public FinestraPrincipaleCollegata
{
  protected:
    void SetUp() override
    {
        FinestraPrincipaleCollegata::SetUp();
        // Message boxes run for real and are closed by Enter; any other
        // dialog is cancelled.
        risposta = [this](QDialog &d) {
            auto *m = qobject_cast<QMessageBox *>(&d);
            if (!m) {
                altriDialoghi << d.objectName();
                return int(QDialog::Rejected);
            }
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
        vistaPrima = vista(s, casella);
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

    // The closes of the window's own, its commands and the moves to another
    // control, each a road from the box being typed; `chiude`: the road
    // closes the window.
    struct Strada {
        const char *nome;
        std::function<void(FinestreFiglie &, QMdiSubWindow *, const Calcolatore &)> premi;
        bool chiude = false;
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
             true, [](QMdiSubWindow *s) { s->showMaximized(); }},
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
            {"Tab", [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) { t.tasto(Qt::Key_Tab); }},
            {"Shift+Tab",
             [](FinestreFiglie &t, QMdiSubWindow *, const Calcolatore &) {
                 t.tasto(Qt::Key_Backtab, Qt::ShiftModifier);
             }},
            {"a click into another box",
             [](FinestreFiglie &t, QMdiSubWindow *s, const Calcolatore &c) {
                 QWidget *altra = controllo(s->widget(), c.altra);
                 ASSERT_NE(altra, nullptr) << c.altra;
                 t.clic(altra);
             }},
            {"a click on an option",
             [](FinestreFiglie &t, QMdiSubWindow *s, const Calcolatore &c) {
                 QWidget *opzione = controllo(s->widget(), c.opzione);
                 ASSERT_NE(opzione, nullptr) << c.opzione;
                 t.clic(opzione, QPoint(8, opzione->height() / 2));
             }},
            {"the letter of another box's caption",
             [](FinestreFiglie &t, QMdiSubWindow *s, const Calcolatore &c) {
                 if (!c.didascalia) {
                     // No caption of its own: another control's letter.
                     t.tasto('N', Qt::AltModifier);
                     return;
                 }
                 t.tasto(c.didascalia, Qt::AltModifier);
                 (void)s;
             }},
        };
    }

    // What the user sees of the window's other controls: the texts of its
    // boxes and the state of its options.
    static QStringList vista(QMdiSubWindow *s, const QLineEdit *tranne)
    {
        QStringList v;
        for (QLineEdit *e : s->widget()->findChildren<QLineEdit *>())
            if (e != tranne)
                v << e->objectName() + QLatin1Char('=') + e->text();
        for (QAbstractButton *b : s->widget()->findChildren<QAbstractButton *>())
            if (b->isCheckable())
                v << b->objectName() + QLatin1Char('=') + QString::number(b->isChecked());
        return v;
    }

    QPointer<QLineEdit> casella;
    // The window's other controls as the user left them before "12 3".
    QStringList vistaPrima;
    // The dialogs other than messages the program opened (answered with Esc).
    QStringList altriDialoghi;
};

// "12 3" over the box's figure, each close of the window's own: the words,
// the box back to its figure, the window open; "5" typed once the message
// is closed starts the figure again, and the same close then closes the
// window (so the clicks land where the user's do). The same on the
// commands' roads, and on every move to another control (Tab, Shift+Tab, a
// click into another box or on an option, a caption's letter): the cursor
// stays in the box refused, as a check's refusal keeps it, and nothing the
// move would have done is done (an option clicked is not chosen).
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
            EXPECT_EQ(vista(s, casella), vistaPrima);
            // The cursor where the user was: the box is typed over, the
            // figure put back first of all.
            auto *fuoco = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            EXPECT_EQ(fuoco, casella.data());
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

// The icon that opens the window menu, pressed with "12 3" in the box: in
// the window's title bar, or in the main window's menu bar, where the
// maximized window's icon stands. Either way the box is read first: the
// words of the unfinished figure, the box back to its figure, selected, and
// no menu opened over it. "5" typed then is 5, and the same press opens the
// menu over the whole figure.
TEST_F(FinestreFiglie, TheWindowMenuIconReadsTheBoxFirstMaximizedToo)
{
    struct Icona {
        const char *nome;
        bool ingrandita;
    };
    const Icona icone[] = {{"in its title bar", false}, {"in the menu bar, the window maximized", true}};
    for (const Calcolatore &c : calcolatori)
        for (const Icona &i : icone) {
            SCOPED_TRACE(std::string(c.voce) + ", " + i.nome);
            QPointer<QMdiSubWindow> s = apri(c, [&i](QMdiSubWindow *s) {
                if (i.ingrandita)
                    s->showMaximized();
            });
            ASSERT_TRUE(s);
            ASSERT_EQ(casella->text(), QStringLiteral("12 3"));
            QWidget *icona = s;
            QPoint dove = iconaDelMenu(s);
            if (i.ingrandita) {
                icona = finestra->menuBar()->cornerWidget(Qt::TopLeftCorner);
                ASSERT_TRUE(icona && icona->isVisible()) << "no window icon in the menu bar";
                dove = icona->rect().center();
            }
            QMenu *menu = s->systemMenu();
            ASSERT_NE(menu, nullptr);
            clic(icona, dove);
            QTest::qWait(20);
            const QString mostrata = QString::fromUtf8(c.mostrata);
            EXPECT_EQ(messaggi, QStringList{incompleto(mostrata)});
            EXPECT_FALSE(menu->isVisible()) << "the window menu opened over an unfinished figure";
            if (menu->isVisible()) {
                menu->close();
                QCoreApplication::processEvents();
            }
            ASSERT_TRUE(s && s->isVisible());
            EXPECT_EQ(s->isMaximized(), i.ingrandita);
            EXPECT_EQ(casella->text(), mostrata);
            auto *fuoco = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            EXPECT_EQ(fuoco, casella.data());
            if (fuoco) {
                EXPECT_EQ(fuoco->selectedText(), fuoco->text());
                digita("5");
                EXPECT_EQ(fuoco->text(), QStringLiteral("5"));
                clic(icona, dove);
                QTest::qWait(20);
                EXPECT_TRUE(menu->isVisible()) << "the press opened no menu over a whole figure";
                if (menu->isVisible()) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                }
            }
            EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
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

// What a refusal gives back is whole: 1.000.000 lire typed and left (the
// euro box follows, 516,46), then "12 3" typed in the euro box and a command
// pressed, the window closed or the box left. The message names 516,46, and
// both boxes are as they were before the typing: the lire box shows
// 1.000.000 again, never 1.000.006 (the twin of 516,46).
TEST_F(FinestreFiglie, AFigurePutBackGivesThePairBackAsItWas)
{
    for (const Calcolatore &c : calcolatori)
        for (const Strada &strada : strade()) {
            SCOPED_TRACE(std::string(c.voce) + ", " + strada.nome);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            finestra->findChild<QAction *>(QString::fromLatin1(c.voce))->trigger();
            QCoreApplication::processEvents();
            QPointer<QMdiSubWindow> s = finestra->areaMdi()->activeSubWindow();
            ASSERT_TRUE(s && s->widget());
            if (strada.prima) {
                strada.prima(s);
                QCoreApplication::processEvents();
            }
            QPointer<QLineEdit> lire = s->widget()->findChild<QLineEdit *>(QString::fromLatin1(c.lire));
            casella = s->widget()->findChild<QLineEdit *>(QString::fromLatin1(c.casella));
            ASSERT_TRUE(lire && casella);
            clic(lire);
            lire->selectAll();
            digita("1000000");
            tasto(Qt::Key_Tab);
            ASSERT_EQ(lire->text(), QStringLiteral("1.000.000"));
            ASSERT_EQ(casella->text(), QStringLiteral("516,46"));
            // Into the euro box (Tab took the converter's cursor there).
            if (QApplication::focusWidget() != casella.data())
                clic(casella);
            digita("12 3");
            ASSERT_EQ(casella->text(), QStringLiteral("12 3"));
            messaggi.clear();
            strada.premi(*this, s, c);
            QTest::qWait(20);
            EXPECT_EQ(messaggi, QStringList{incompleto(QStringLiteral("516,46"))});
            ASSERT_TRUE(s && s->isVisible());
            EXPECT_EQ(lire->text(), QStringLiteral("1.000.000"));
            EXPECT_EQ(casella->text(), QStringLiteral("516,46"));
            // Typed again, the euro figure is the user's: its twin follows it.
            digita("100");
            EXPECT_EQ(lire->text(), QStringLiteral("193.627"));
            chiudi(s);
        }
}

// Every road that ends the program reads the box being typed first, as the
// main window's close box does: File › Uscita from the menu, by the mouse
// or by its letter, with "12 3" in a calculator's box says the figure
// unfinished before anything is asked (the closing window's "Conferma
// chiusura", once it has taken the cursor from the box, would end the
// program unchecked); the program, the calculator and the figure put back
// stay, selected, and "5" typed then starts the figure again.
TEST_F(FinestreFiglie, EveryRoadOutOfTheProgramReadsTheBoxFirst)
{
    struct Uscita {
        const char *nome;
        std::function<void()> premi;
    };
    const Uscita uscite[] = {
        {"File › Uscita with the mouse",
         [this] {
             QMenuBar *barra = finestra->menuBar();
             auto *file = finestra->findChild<QMenu *>(QStringLiteral("mnuFile"));
             ASSERT_NE(file, nullptr);
             clic(barra, barra->actionGeometry(file->menuAction()).center());
             ASSERT_TRUE(file->isVisible());
             auto *uscita = finestra->findChild<QAction *>(QStringLiteral("itmUscita"));
             ASSERT_NE(uscita, nullptr);
             const QPoint p = file->actionGeometry(uscita).center();
             QTest::mouseMove(file->windowHandle(), p);
             QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {}, p);
             QCoreApplication::processEvents();
         }},
        {"File opened, then Uscita by its letter",
         [this] {
             QMenuBar *barra = finestra->menuBar();
             auto *file = finestra->findChild<QMenu *>(QStringLiteral("mnuFile"));
             ASSERT_NE(file, nullptr);
             clic(barra, barra->actionGeometry(file->menuAction()).center());
             ASSERT_TRUE(file->isVisible());
             QTest::keyClick(file, Qt::Key_U);
             QCoreApplication::processEvents();
         }},
        {"the main window's close box",
         [this] {
             QCloseEvent e;
             QSpontaneKeyEvent::setSpontaneous(&e);
             qApp->notify(finestra.data(), &e);
         }},
    };
    for (const Calcolatore &c : {calcolatori[0], calcolatori[3]})
        for (const Uscita &u : uscite) {
            SCOPED_TRACE(std::string(c.voce) + ", " + u.nome);
            QPointer<QMdiSubWindow> s = apri(c);
            ASSERT_TRUE(s);
            altriDialoghi.clear();
            u.premi();
            QTest::qWait(20);
            const QString mostrata = QString::fromUtf8(c.mostrata);
            // The figure said first, and nothing asked about ending.
            EXPECT_EQ(messaggi, QStringList{incompleto(mostrata)});
            EXPECT_EQ(altriDialoghi, QStringList());
            ASSERT_TRUE(finestra && finestra->isVisible()) << "the program ended over an unfinished figure";
            ASSERT_TRUE(s && s->isVisible());
            EXPECT_EQ(casella->text(), mostrata);
            EXPECT_EQ(QApplication::focusWidget(), casella.data());
            EXPECT_EQ(casella->selectedText(), casella->text());
            digita("5");
            EXPECT_EQ(casella->text(), QStringLiteral("5"));
            chiudi(s);
        }
}

// The window's places are written once as a calculator closes, whichever
// way it closes, and not at all when the file holds them already: one
// opening and closing never rewrites the file over and over.
TEST_F(FinestreFiglie, AWindowsPlaceIsWrittenOnceAsItCloses)
{
    const QString cartella = QFileInfo(PercorsoFinestreIni()).absolutePath();
    QDir().mkpath(cartella);
    const int osservatore = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(osservatore, 0);
    ASSERT_GE(inotify_add_watch(osservatore, QFile::encodeName(cartella).constData(), IN_MOVED_TO | IN_CLOSE_WRITE),
              0);
    // The writes of the file done since the last count.
    auto scritture = [osservatore] {
        int n = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t letti = read(osservatore, buffer, sizeof buffer);
            if (letti <= 0)
                break;
            for (char *p = buffer; p < buffer + letti;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(p);
                if (ev->len && QString::fromUtf8(ev->name) == QLatin1String("Finestre.ini"))
                    ++n;
                p += sizeof(inotify_event) + ev->len;
            }
        }
        return n;
    };
    struct Chiusura {
        const char *nome;
        std::function<void(QMdiSubWindow *)> chiudi;
    };
    const Chiusura chiusure[] = {
        {"Chiudi (the close box, where the window has none)",
         [this](QMdiSubWindow *s) {
             for (QPushButton *b : s->widget()->findChildren<QPushButton *>())
                 if (b->text() == QLatin1String("C&hiudi")) {
                     clic(b);
                     return;
                 }
             clic(s, caselladiChiusura(s));
         }},
        {"Esc", [this](QMdiSubWindow *) { tasto(Qt::Key_Escape); }},
        {"the close box of its title bar",
         [this](QMdiSubWindow *s) { clic(s, caselladiChiusura(s)); }},
        {"Ctrl+F4", [this](QMdiSubWindow *) { tasto(Qt::Key_F4, Qt::ControlModifier); }},
    };
    for (const Calcolatore &c : calcolatori)
        for (int volta = 0; volta < 2; ++volta)
            for (const Chiusura &ch : chiusure) {
                SCOPED_TRACE(std::string(c.voce) + ", " + ch.nome + (volta ? ", again" : ""));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                finestra->findChild<QAction *>(QString::fromLatin1(c.voce))->trigger();
                QCoreApplication::processEvents();
                QPointer<QMdiSubWindow> s = finestra->areaMdi()->activeSubWindow();
                ASSERT_TRUE(s && s->widget());
                QTest::qWait(20);
                scritture();
                const QString nome = s->widget()->objectName();
                ch.chiudi(s);
                QTest::qWait(50);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QTest::qWait(20);
                ASSERT_TRUE(!s || !s->isVisible()) << "the window stayed open";
                EXPECT_LE(scritture(), 1);
                EXPECT_GT(LeggiPosizioneFinestra(nome, QStringLiteral("Width")), 0) << nome.toStdString();
            }
    close(osservatore);
}

// A date box left with a date still being typed ("01-01-" and blanks), by a
// close of the window's own, a command or a move: the words say the date is
// incomplete, never which dates the indexes reach, and the box gives back
// the date it held, selected: the date typed next replaces it.
TEST_F(FinestreFiglie, ADateStillBeingTypedGoesBackToTheDateItWas)
{
    struct Casella {
        const char *voce;
        const char *casella;
        const char *digitata; // typed and left first (empty: the box's own, today's)
        char comando;
    };
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const Casella caselle[] = {
        {"itmInteressi", "txtDataInizio", "01012015", 'C'},
        {"itmInteressi", "txtDataFine", "", 'C'},
        {"itmDevalutazione", "txtDataInizio", "01012015", 'C'},
        {"itmAmmortamento", "txtDataInizio", "01012015", 'C'},
    };
    const std::vector<Strada> tutte = strade();
    for (const Casella &c : caselle)
        for (const Strada &strada : tutte) {
            const std::string nome = strada.nome;
            if (nome != "the close box of its title bar" && nome != "Ctrl+F4" && nome != "the command's letter" &&
                nome != "Tab" && nome != "Enter")
                continue;
            SCOPED_TRACE(std::string(c.voce) + ", " + c.casella + ", " + nome);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            finestra->findChild<QAction *>(QString::fromLatin1(c.voce))->trigger();
            QCoreApplication::processEvents();
            QPointer<QMdiSubWindow> s = finestra->areaMdi()->activeSubWindow();
            ASSERT_TRUE(s && s->widget());
            casella = s->widget()->findChild<QLineEdit *>(QString::fromLatin1(c.casella));
            ASSERT_TRUE(casella);
            QString tenuta = oggi;
            if (*c.digitata) {
                clic(casella);
                QTest::qWait(10);
                casella->selectAll();
                digita(c.digitata);
                tasto(Qt::Key_Tab);
                tenuta = QStringLiteral("01-01-2015");
            }
            ASSERT_EQ(casella->text(), tenuta);
            clic(casella);
            QTest::qWait(10); // the box entered selects its date
            digita("0101");
            ASSERT_EQ(casella->displayText(), QStringLiteral("01-01-    "));
            messaggi.clear();
            const Calcolatore calcolatore{c.voce, c.casella, "", "", c.comando, "", "", "", 0};
            strada.premi(*this, s, calcolatore);
            QTest::qWait(20);
            EXPECT_EQ(messaggi, QStringList{QStringLiteral("La data \"01-01-\" è incompleta: vanno scritti il giorno, "
                                                           "il mese e l'anno, come in 31-12-2015. La casella torna "
                                                           "a %1.")
                                                .arg(tenuta)});
            ASSERT_TRUE(s && s->isVisible()) << "the window closed";
            EXPECT_EQ(casella->text(), tenuta);
            EXPECT_EQ(QApplication::focusWidget(), casella.data());
            EXPECT_EQ(casella->selectedText(), casella->text());
            digita("02022016");
            EXPECT_EQ(casella->text(), QStringLiteral("02-02-2016"));
            EXPECT_EQ(messaggi.size(), 1) << messaggi.join(QLatin1Char('|')).toStdString();
            chiudi(s);
        }
}

} // namespace
