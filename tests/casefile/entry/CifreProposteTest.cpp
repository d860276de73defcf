// A box of the guided entry that holds a figure (the fixed rate the step
// proposes, the capital typed before) is typed over whole: what the user
// types replaces the figure whether the box took the focus by a click, by
// Tab or from the program, and whether the click lands left or right of the
// figure. A second click places the cursor, so a figure can still be mended.
//
// 10.000,00 from 01-01-2024 to 31-12-2024: the fixed rate of step 17
// proposes the legal rate of 2024, 2,5 %.

#include "FinestraPratica.h"

namespace
{

enum class Ingresso {
    ClicDopoLOpzione,  // "Tasso fisso" clicked, the box takes the focus, then a click in it
    ClicDaAltrove,     // the focus on "Avanti", a click in the box
    Tab,               // Tab from the option into the box
    ClicADestra,       // a click right of the figure, from elsewhere
};

struct Caso {
    const char *nome;
    Ingresso ingresso;
    const char *scritto;
    double atteso;
};

void clicNellaCasella(QLineEdit *e, bool aDestra)
{
    const QPoint punto(aDestra ? e->width() - 4 : 4, e->height() / 2);
    QTest::mouseClick(e, Qt::LeftButton, {}, punto);
}

} // namespace

TEST_F(FinestraPratica, AProposedFixedRateIsReplacedByWhatIsTypedHoweverTheBoxTakesTheFocus)
{
    const Caso casi[] = {
        {"click after the option", Ingresso::ClicDopoLOpzione, "12", 12.0},
        {"click from elsewhere", Ingresso::ClicDaAltrove, "12", 12.0},
        {"Tab", Ingresso::Tab, "12", 12.0},
        {"click right of the figure", Ingresso::ClicADestra, "12", 12.0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        nuovaTestata();
        ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
            u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012024"), QStringLiteral("31122024"));
            u.finoA(15);
            u.clic(15, 1); // other rates
            u.avanti();
            ASSERT_EQ(u.passo(), 16);
            QLineEdit *tasso = u.casella(QStringLiteral("txtTasso1_0"));
            w.opzioni[16][1]->click(); // "Tasso fisso"
            QCoreApplication::processEvents();
            ASSERT_TRUE(tasso->isVisible());
            ASSERT_EQ(w.guida().c.txtTasso1[0], 2.5); // the legal rate proposed
            ASSERT_TRUE(tasso->text().startsWith(QStringLiteral("2,5"))) << tasso->text().toStdString();
            switch (c.ingresso) {
            case Ingresso::ClicDopoLOpzione:
                ASSERT_TRUE(tasso->hasFocus());
                clicNellaCasella(tasso, false);
                break;
            case Ingresso::ClicDaAltrove:
            case Ingresso::ClicADestra:
                w.cmdMenu_Nuovo[1]->setFocus();
                QCoreApplication::processEvents();
                ASSERT_FALSE(tasso->hasFocus());
                clicNellaCasella(tasso, c.ingresso == Ingresso::ClicADestra);
                break;
            case Ingresso::Tab:
                w.opzioni[16][1]->setFocus();
                QCoreApplication::processEvents();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                break;
            }
            ASSERT_EQ(QApplication::focusWidget(), tasso);
            QTest::keyClicks(tasso, QString::fromLatin1(c.scritto));
            QTest::keyClick(tasso, Qt::Key_Tab);
            EXPECT_EQ(w.guida().c.txtTasso1[0], c.atteso) << tasso->text().toStdString();
            u.avanti();
            EXPECT_EQ(w.guida().g.righe[16].valore, QStringLiteral("Fisso (12,000)"));
        }));
    }
}

// After the click that selected the figure, a second click places the
// cursor: typed at the left of "2,500", "1" makes it 12,5.
TEST_F(FinestraPratica, ASecondClickInAProposedFigurePlacesTheCursor)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012024"), QStringLiteral("31122024"));
        u.finoA(15);
        u.clic(15, 1);
        u.avanti();
        QLineEdit *tasso = u.casella(QStringLiteral("txtTasso1_0"));
        w.opzioni[16][1]->click();
        QCoreApplication::processEvents();
        w.cmdMenu_Nuovo[1]->setFocus();
        clicNellaCasella(tasso, false);
        EXPECT_EQ(tasso->selectedText(), tasso->text());
        QTest::qWait(QApplication::doubleClickInterval() + 50); // two clicks, not a double click
        clicNellaCasella(tasso, false);
        EXPECT_FALSE(tasso->hasSelectedText());
        QTest::keyClicks(tasso, QStringLiteral("1"));
        QTest::keyClick(tasso, Qt::Key_Tab);
        EXPECT_EQ(w.guida().c.txtTasso1[0], 12.5) << tasso->text().toStdString();
    }));
}

// The capital typed at step 1, reached again by its summary row: a click in
// its box and "20000" make the capital 20.000,00.
TEST_F(FinestraPratica, ACapitalReachedAgainIsReplacedByWhatIsTyped)
{
    ASSERT_TRUE(apriPratica([&](DatiPratica &w, Utente &u) {
        u.importiEDate(QStringLiteral("10000"), QStringLiteral("01012024"), QStringLiteral("31122024"));
        u.riga(0);
        ASSERT_EQ(u.passo(), 0);
        w.cmdMenu_Nuovo[1]->setFocus();
        QCoreApplication::processEvents();
        clicNellaCasella(w.txtCapitale, false);
        QTest::keyClicks(w.txtCapitale, QStringLiteral("20000"));
        QTest::keyClick(w.txtCapitale, Qt::Key_Tab);
        EXPECT_EQ(w.guida().c.txtCapitale, 20000.0) << w.txtCapitale->text().toStdString();
    }));
}
