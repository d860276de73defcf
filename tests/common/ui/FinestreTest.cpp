#include "common/core/PosizioneFinestre.h"
#include "common/globals/Globals.h"
#include "common/ui/Cal.h"
#include "common/ui/Controlli.h"
#include "common/ui/Finestre.h"
#include "common/ui/FinestreFiglie.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Finestre, SaveAndRestoreThroughTheIniFile)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    {
        QWidget w;
        w.setObjectName("AggTassi");
        EXPECT_FALSE(RipristinaPosizioneFinestra(&w)); // never saved
        w.resize(300, 200);
        w.move(40, 30);
        SalvaPosizioneFinestra(&w);
        EXPECT_EQ(LeggiPosizioneFinestra(&w, "Width"), 4500.0f);
        EXPECT_EQ(LeggiPosizioneFinestra(&w, "Top"), 450.0f);
        EXPECT_EQ(LeggiPosizioneFinestra(&w, "WindowState"), 0.0f);
    }
    {
        QWidget w;
        w.setObjectName("AggTassi");
        ASSERT_TRUE(RipristinaPosizioneFinestra(&w));
        EXPECT_EQ(w.size(), QSize(300, 200));
        EXPECT_EQ(w.pos(), QPoint(40, 30));
        bMemorizzaFinestre = false;
        EXPECT_FALSE(RipristinaPosizioneFinestra(&w));
        bMemorizzaFinestre = true;
    }
    SalvaPosizioneFinestra("AggTassi", 4500, 3000, 450, 600, 1); // closed minimised
    QWidget w;
    w.setObjectName("AggTassi");
    EXPECT_FALSE(RipristinaPosizioneFinestra(&w));
    strCartellaProgramma = prima;
}

TEST(Finestre, CentraFormSits815TwipsAboveTheCentre)
{
    QWidget w;
    const QRect s = QGuiApplication::primaryScreen()->geometry();
    w.resize(600, 400); // 9000 x 6000 twips
    CentraForm(&w);
    const double left = (s.width() * 15.0 - 9000) / 2 / 15;
    const double top = ((s.height() * 15.0 - 6000) / 2 - 815) / 15;
    EXPECT_EQ(w.pos(), QPoint(qRound(left), qRound(top)));
}

TEST(Finestre, FormCaricata)
{
    auto *w = new QWidget;
    EXPECT_FALSE(FormCaricata(w)); // created, never shown
    w->show();
    EXPECT_TRUE(FormCaricata(w));
    QWidget *vecchio = w;
    delete w;
    EXPECT_FALSE(FormCaricata(vecchio));
    EXPECT_FALSE(FormCaricata(nullptr));
}

TEST(Finestre, AutomaticPlacementRestoresAndSaves)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    bool predefinita = false;
    QRect chiusa;
    {
        QWidget w;
        w.setObjectName("Conversione");
        GestisciPosizioneFinestra(&w, [&](QWidget *x) {
            predefinita = true;
            x->resize(320, 240);
        });
        w.show();
        EXPECT_TRUE(predefinita);
        w.move(55, 66);
        chiusa = w.geometry();
        w.close();
        // The client area is stored, not the frame's corner.
        EXPECT_EQ(LeggiPosizioneFinestra("Conversione", "Width"), 320.0f * 15);
        EXPECT_EQ(LeggiPosizioneFinestra("Conversione", "Left"), float(chiusa.x() * 15));
        EXPECT_EQ(LeggiPosizioneFinestra("Conversione", "Top"), float(chiusa.y() * 15));
    }
    predefinita = false;
    QWidget w;
    w.setObjectName("Conversione");
    GestisciPosizioneFinestra(&w, [&](QWidget *) { predefinita = true; });
    w.show();
    EXPECT_FALSE(predefinita);
    EXPECT_EQ(w.geometry(), chiusa);
    strCartellaProgramma = prima;
}

// The user's complaint: a window moved up by its title bar (and left by its
// border) at every opening, and after a few the title bar was off the
// screen. Reopened windows are new objects, as the program makes them, and
// a window shown and hidden again is tried too (its frame is then known).
TEST(Finestre, AWindowOpenedAndClosedFiveTimesKeepsItsPlace)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    const QRect spazio = QGuiApplication::primaryScreen()->availableGeometry();
    QRect posto;
    for (int volta = 0; volta < 5; ++volta) {
        QWidget w;
        w.setObjectName("FinestraGuida");
        GestisciPosizioneFinestra(&w, [](QWidget *x) { x->setGeometry(120, 90, 300, 200); });
        w.show();
        if (volta == 0)
            posto = w.geometry();
        EXPECT_EQ(w.geometry(), posto) << "opening " << volta + 1;
        w.close();
    }
    QWidget w;
    w.setObjectName("FinestraGuida");
    GestisciPosizioneFinestra(&w);
    for (int volta = 0; volta < 5; ++volta) {
        w.show();
        EXPECT_EQ(w.geometry(), posto) << "showing " << volta + 1;
        w.close();
    }
    // A place stored off the screen (as the creeping left it) comes back
    // inside it, and so does one larger than the screen.
    SalvaPosizioneFinestra("FinestraGuida", 300 * 15, 200 * 15, -400 * 15, -30 * 15, 0);
    {
        QWidget fuori;
        fuori.setObjectName("FinestraGuida");
        GestisciPosizioneFinestra(&fuori);
        fuori.show();
        EXPECT_TRUE(spazio.contains(fuori.frameGeometry())) << fuori.frameGeometry().y();
        EXPECT_EQ(fuori.size(), QSize(300, 200));
    }
    SalvaPosizioneFinestra("FinestraGuida", float(spazio.width() + 200) * 15, 200 * 15, 0, 0, 0);
    {
        QWidget grande;
        grande.setObjectName("FinestraGuida");
        GestisciPosizioneFinestra(&grande);
        grande.show();
        EXPECT_LE(grande.frameGeometry().width(), spazio.width());
    }
    strCartellaProgramma = prima;
}

// A window its contents pushed past the screen's edge, closed so, would open
// that large again at every later opening, after a restart too: what is
// stored never exceeds the screen (less the frame the desktop draws around
// it), by every road a window's place is saved (its closing under the usual
// protocol, and the windows that save their own place, as the calendar
// does). A size that fits is stored as it is, one that just fits too; the
// place stays where it was.
TEST(Finestre, ASavedSizeNeverExceedsTheScreen)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    const QRect spazio = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint posto = spazio.topLeft() + QPoint(10, 20);
    struct Caso {
        const char *come;
        QSize oltre; // past the room the window has (negative: inside it)
    };
    const Caso casi[] = {
        {"wider than the screen", {39, -100}},    {"taller than the screen", {-100, 200}},
        {"larger both ways", {500, 500}},         {"one pixel too wide", {1, -100}},
        {"exactly as large as the room", {0, 0}}, {"well inside", {-160, -120}},
    };
    const std::pair<const char *, bool> strade[] = {{"closing", true}, {"saved by the window itself", false}};
    for (const auto &[strada, protocollo] : strade) {
        for (const Caso &c : casi) {
            SCOPED_TRACE(std::string(strada) + ", " + c.come);
            QWidget w;
            w.setObjectName("Prova");
            if (protocollo) {
                GestisciPosizioneFinestra(&w, [](QWidget *x) { x->resize(300, 200); });
                w.show();
                w.move(posto);
                QCoreApplication::processEvents();
            } else {
                w.move(posto);
            }
            const QSize stanza = spazio.size() - (w.frameGeometry().size() - w.size());
            // Then its contents grow it, after it was placed.
            w.resize(stanza + c.oltre);
            const QSize attesa = (stanza + c.oltre).boundedTo(stanza);
            if (protocollo)
                w.close();
            else
                SalvaPosizioneFinestra(&w);
            EXPECT_EQ(LeggiPosizioneFinestra("Prova", "Width"), float(attesa.width() * 15));
            EXPECT_EQ(LeggiPosizioneFinestra("Prova", "Height"), float(attesa.height() * 15));
            EXPECT_EQ(LeggiPosizioneFinestra("Prova", "Left"), float(w.geometry().x() * 15));
            EXPECT_EQ(LeggiPosizioneFinestra("Prova", "Top"), float(w.geometry().y() * 15));
            EXPECT_EQ(w.pos(), posto) << "the window was moved";
        }
    }
    strCartellaProgramma = prima;
}

// The calendar (like the notes, password and privacy windows) restores its
// place by itself and never saves one: a place saved on a larger screen, or
// off this one, still opens where its buttons can be reached.
TEST(Finestre, ARestoredPlaceIsKeptOnTheScreenByEveryWindow)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    const QScreen *s = QGuiApplication::primaryScreen();
    ASSERT_NE(s, nullptr);
    const QRect spazio = s->availableGeometry();
    struct Caso
    {
        const char *come;
        float sinistra, alto;
    };
    const Caso casi[] = {
        {"left of and above the screen", -900, -700},
        {"past the right and bottom edges", float(spazio.right() + 400), float(spazio.bottom() + 300)},
    };
    for (const Caso &c : casi) {
        SalvaPosizioneFinestra("Cal", 360 * 15, 300 * 15, c.alto * 15, c.sinistra * 15, 0);
        Cal cal;
        cal.show();
        EXPECT_TRUE(spazio.contains(cal.geometry())) << c.come << ": " << cal.geometry().x() << ","
                                                      << cal.geometry().y();
        cal.close();
    }
    // A place that fits is kept as it was saved.
    SalvaPosizioneFinestra("Cal", 360 * 15, 300 * 15, float(spazio.y() + 40) * 15, float(spazio.x() + 50) * 15, 0);
    Cal cal;
    cal.show();
    EXPECT_EQ(cal.geometry().topLeft(), QPoint(spazio.x() + 50, spazio.y() + 40));
    strCartellaProgramma = prima;
}

TEST(FinestreFiglie, ChildWindowGoesIntoTheMainWindowsAreaOnce)
{
    QMainWindow principale;
    auto *area = new QMdiArea;
    principale.setCentralWidget(area);
    EXPECT_EQ(AreaMdi(&principale), area);
    EXPECT_EQ(AreaMdi(area), area);
    EXPECT_EQ(AreaMdi(nullptr), nullptr);
    auto *figlia = new QWidget;
    figlia->setWindowTitle(QStringLiteral("Tassi"));
    MostraFiglia(&principale, figlia);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().first()->windowTitle(), QStringLiteral("Tassi"));
    MostraFiglia(&principale, figlia); // shown again: brought forward, not added twice
    EXPECT_EQ(area->subWindowList().size(), 1);
    // Without an area the window stands alone.
    QWidget sola;
    MostraFiglia(nullptr, &sola);
    EXPECT_TRUE(sola.isWindow());
    EXPECT_TRUE(sola.isVisible());
}

TEST(Controlli, HintsGoToTheWindowsOwnStatusBar)
{
    QStatusBar barra;
    QStatusTipEvent suggerimento(QStringLiteral("Chiude la finestra corrente"));
    EXPECT_TRUE(SuggerimentoNellaBarra(&suggerimento, &barra));
    EXPECT_EQ(barra.currentMessage(), QStringLiteral("Chiude la finestra corrente"));
    QEvent altro(QEvent::Show);
    EXPECT_FALSE(SuggerimentoNellaBarra(&altro, &barra));
    EXPECT_EQ(barra.currentMessage(), QStringLiteral("Chiude la finestra corrente"));
}
