#include "common/core/PosizioneFinestre.h"
#include "common/globals/Globals.h"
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
        w.close();
        EXPECT_EQ(LeggiPosizioneFinestra("Conversione", "Width"), 320.0f * 15);
        EXPECT_EQ(LeggiPosizioneFinestra("Conversione", "Left"), 55.0f * 15);
    }
    predefinita = false;
    QWidget w;
    w.setObjectName("Conversione");
    GestisciPosizioneFinestra(&w, [&](QWidget *) { predefinita = true; });
    w.show();
    EXPECT_FALSE(predefinita);
    EXPECT_EQ(w.size(), QSize(320, 240));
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
