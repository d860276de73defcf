// The window side of the word-processor reports: registration with the print
// tab, the Escape watch between analytic blocks, and the outcome's message.

#include "casefile/results/ui/RegistraReportWord.h"
#include "casefile/results/ui/StampaProspetti.h"
#include "common/ui/Messaggi.h"

#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Checks global state around the word-processor reports: the registered report functions, the
// Escape key, and the dialogs an outcome raises. The tests that replace a global hook or table
// empty it again at the end, so nothing carries over to the next test. Key events and a substitute
// dialog runner take the place of a user.
TEST(RegistraReportWord, TheThreeReportsAreRegistered)
{
    RegistraStampaWord(StampaWord{});
    RegistraReportWord();
    const StampaWord &w = StampaWordRegistrata();
    EXPECT_TRUE(w.riepilogo);
    EXPECT_TRUE(w.sintetico);
    EXPECT_TRUE(w.analitico);
    RegistraStampaWord(StampaWord{});
}

TEST(RegistraReportWord, EscapeIsSeenWhileHeldAndForgottenWhenReleased)
{
    QWidget finestra;
    finestra.show();
    SorveglianzaEsc esc;
    EXPECT_FALSE(esc.premuto());
    // The key is sent to the window and never to esc, so the watch has to notice a press aimed at
    // another widget.
    QTest::keyPress(&finestra, Qt::Key_Escape);
    EXPECT_TRUE(esc.premuto());
    QTest::keyRelease(&finestra, Qt::Key_Escape);
    EXPECT_FALSE(esc.premuto());
    QTest::keyPress(&finestra, Qt::Key_A);
    EXPECT_FALSE(esc.premuto());
}

TEST(RegistraReportWord, OutcomeMessages)
{
    QStringList mostrati;
    QList<int> icone;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        mostrati << (box ? box->text() : QString());
        icone << (box ? int(box->icon()) : -1);
        return 0;
    });
    reportword::EsitoReportWord e;
    // A default outcome must open no dialog, so three calls leave two entries.
    MostraEsitoReportWord(e);
    EXPECT_TRUE(mostrati.isEmpty());
    e.stato = reportword::EsitoReportWord::Stato::Errore;
    e.messaggio = reportword::MessaggioErrore(429, QStringLiteral("x"));
    MostraEsitoReportWord(e);
    e.stato = reportword::EsitoReportWord::Stato::Interrotto;
    e.messaggio = reportword::MessaggioInterruzione;
    MostraEsitoReportWord(e);
    // The runner holds references to this test's local lists, so it is removed before any ASSERT
    // can return early.
    ImpostaEsecutoreDialoghi(nullptr);
    ASSERT_EQ(mostrati.size(), 2);
    EXPECT_TRUE(mostrati[0].contains(QStringLiteral("Errore #429 - x")));
    EXPECT_EQ(icone[0], int(QMessageBox::Critical));
    EXPECT_EQ(mostrati[1], QStringLiteral("Operazione di stampa interrotta dall'utente"));
    EXPECT_EQ(icone[1], int(QMessageBox::Warning));
}
