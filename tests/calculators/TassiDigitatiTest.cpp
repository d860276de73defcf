// The rates of the quick calculators typed as the user typed them, with the
// main keyboard's point and with the keypad's: "5.5" is 5,5 % and "3.5" is
// 3,5 %, never 55 % and 35 %, and the computations carry them so.

#include "FixtureCalcolatori.h"
#include "SpiaDialoghi.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "calculators/ui/Rivalutazione.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace
{

// Types `tasti` into `box` over what it holds and leaves it with Tab; '|'
// is the keypad's point, '.' the main keyboard's.
void scrivi(QLineEdit *box, const char *tasti)
{
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const char *t = tasti; *t; ++t) {
        if (*t == '|')
            QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClick(box, *t);
    }
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

// 1.000,00 euro over 2020 (the first day counted) at a conventional 5,5 %:
// 1.000,00 euro are 1.936.270 lire, which earn
// 1.936.270 × 5,5 / 100 / 365 × 366 = 106.786,6 lire, 106.787 whole,
// and 106.787 / 1.936,27 = 55,15 euro. At 55 % it was 551,51.
TEST_F(FixtureCalcolatori, AConventionalRateTypedWithAPointIsTheRateTyped)
{
    for (const char *tasso : {"5.5", "5|5", "5,5"}) {
        SCOPED_TRACE(tasso);
        SpiaDialoghi spia;
        QString interesse, voce;
        spia.altro = [&](QDialog &d) {
            if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
                interesse = r->txtIntLegSuCapitaleE->text();
                voce = r->lblInteresse->text();
            }
            return 0;
        };
        Rivalutazione w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scrivi(w.txtDataInizio, "01012020");
        scrivi(w.txtDataFine, "31122020");
        scrivi(w.txtSommaE, "1000");
        w.optIndice[7]->click(); // no revaluation
        // "Convenzionale", clicked on its circle.
        QTest::mouseClick(w.optInteressi[1], Qt::LeftButton, {}, QPoint(8, w.optInteressi[1]->height() / 2));
        ASSERT_TRUE(w.txtIntConv->isEnabled());
        scrivi(w.txtIntConv, tasso);
        EXPECT_EQ(w.txtIntConv->text(), QStringLiteral("5,500"));
        QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join('|').toStdString();
        EXPECT_EQ(interesse, QStringLiteral("55,15"));
        EXPECT_EQ(voce, QStringLiteral("Convenzionale al 5,5000%"));
    }
}

// A point out of its place is refused in words as it is typed, never read
// with it dropped. The quick revaluation, 1.000,00 euro over 2020, its
// conventional rate typed "5.5." key by key: the last point is refused and
// said, the box keeps 5,500 and the interest is 55,15 euro (worked above),
// never the 551,51 of 55 %; pasted, "5.5." is refused whole and the box
// keeps what it held. Typed "5,5", the same 55,15.
TEST_F(FixtureCalcolatori, AConventionalRateWithAPointTooManyIsRefusedInWords)
{
    const QString parole = QStringLiteral("Il numero inserito non è valido: qui non si separano le migliaia, e i "
                                          "decimali si separano una volta sola, con la virgola o con il punto");
    for (const bool incollato : {false, true}) {
        SCOPED_TRACE(incollato ? "pasted" : "typed");
        SpiaDialoghi spia;
        QString interesse;
        spia.altro = [&](QDialog &d) {
            if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d))
                interesse = r->txtIntLegSuCapitaleE->text();
            return 0;
        };
        Rivalutazione w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scrivi(w.txtDataInizio, "01012020");
        scrivi(w.txtDataFine, "31122020");
        scrivi(w.txtSommaE, "1000");
        w.optIndice[7]->click(); // no revaluation
        QTest::mouseClick(w.optInteressi[1], Qt::LeftButton, {}, QPoint(8, w.optInteressi[1]->height() / 2));
        ASSERT_TRUE(w.txtIntConv->isEnabled());
        if (incollato) {
            scrivi(w.txtIntConv, "5,5");
            w.txtIntConv->setFocus();
            w.txtIntConv->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("5.5."));
            QTest::keyClick(w.txtIntConv, Qt::Key_V, Qt::ControlModifier);
        } else {
            w.txtIntConv->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents(); // what entering the box does once it is in
            w.txtIntConv->selectAll();
            QTest::keyClick(w.txtIntConv, Qt::Key_Delete);
            for (const char k : {'5', '.', '5', '.'}) {
                QTest::keyClick(w.txtIntConv, k);
                QCoreApplication::processEvents();
            }
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(spia.messaggi, QStringList{parole});
        QTest::keyClick(w.txtIntConv, Qt::Key_Tab);
        EXPECT_EQ(w.txtIntConv->text(), QStringLiteral("5,500"));
        spia.messaggi.clear();
        QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join('|').toStdString();
        EXPECT_EQ(interesse, QStringLiteral("55,15"));
    }
}

// The quick interest on the largest capital a user may type, through the
// window, against exact arithmetic (bc): 999.999.999,00 euro over 2024, the
// first day counted (366 days), no revaluation. The euro box makes
// 999.999.999 x 1.936,27 = 1.936.269.998.063,73 lire, 1.936.269.998.064,
// and the interest is computed on them, to the lire, then told in euro:
//   conventional 3,3333 %: 1.936.269.998.064 x 3,3333 x 366 / 36.500
//     = 64.718.514.387,51 lire, 64.718.514.388; / 1.936,27 = 33.424.323,25
//     (999.999.999 x 3,3333 % x 366 / 365 = 33.424.323,254); with the sum
//     2.000.988.512.452 lire, 1.033.424.322,25 euro;
//   legal 2,5 % (from 01-01-2024; 2 % from 01-01-2025):
//     1.936.269.998.064 x 2,5 x 366 / 36.500 = 48.539.371.184,34 lire,
//     48.539.371.184; / 1.936,27 = 25.068.493,13; with the sum
//     1.984.809.369.248 lire, 1.025.068.492,13 euro.
// In single precision the capital was 1.936.270.032.896 lire and the rate
// 3,33330011: 33.424.325,00 and 25.068.493,58.
TEST_F(FixtureCalcolatori, TheQuickInterestOnTheLargestCapitalIsExactToTheCent)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2024", 2.5);
    tasso(QStringLiteral("Tas_Lega"), "01-01-2025", 2.0);
    const struct {
        int opzione;
        const char *tasso, *voce, *interesse, *totale, *rigaTasso;
    } casi[] = {
        {1, "3,3333", "Convenzionale al 3,3333%", "33.424.323,25", "1.033.424.322,25", "3,3333"},
        {0, "", "Legale", "25.068.493,13", "1.025.068.492,13", "2,5000"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.voce);
        SpiaDialoghi spia;
        QString interesse, totale, voce, rigaTasso, giorni;
        spia.altro = [&](QDialog &d) {
            if (auto *r = qobject_cast<RisultatoRivalutazione *>(&d)) {
                interesse = r->txtIntLegSuCapitaleE->text();
                totale = r->txtSommaCapitaleInteressiE->text();
                voce = r->lblInteresse->text();
                if (r->grdTassi->rowCount() > 0) {
                    rigaTasso = r->grdTassi->item(0, 2)->text();
                    giorni = r->grdTassi->item(0, 3)->text();
                }
            }
            return 0;
        };
        Rivalutazione w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scrivi(w.txtDataInizio, "01012024");
        scrivi(w.txtDataFine, "31122024");
        scrivi(w.txtSommaE, "999999999");
        EXPECT_EQ(w.txtSommaE->text(), QStringLiteral("999.999.999,00"));
        EXPECT_EQ(w.txtSomma->text(), QStringLiteral("1.936.269.998.064"));
        w.optIndice[7]->click(); // no revaluation
        QTest::mouseClick(w.optInteressi[c.opzione], Qt::LeftButton, {},
                          QPoint(8, w.optInteressi[c.opzione]->height() / 2));
        if (c.opzione == 1)
            scrivi(w.txtIntConv, c.tasso);
        QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
        EXPECT_TRUE(spia.messaggi.isEmpty()) << spia.messaggi.join('|').toStdString();
        EXPECT_EQ(voce, QString::fromUtf8(c.voce));
        EXPECT_EQ(interesse, QString::fromLatin1(c.interesse));
        EXPECT_EQ(totale, QString::fromLatin1(c.totale));
        EXPECT_EQ(rigaTasso, QString::fromLatin1(c.rigaTasso));
        EXPECT_EQ(giorni, QStringLiteral("366"));
    }
}

// The converter's euro box typed "1.5." or "1..5": the point out of its
// place is refused and said, the box keeps 1,50 euro, and the lire are
// 1,5 × 1936,27 = 2.904,405, 2.904, never the 29.044 of 15,00 euro.
// "12 345" is 12.345,00 euro: 12.345 × 1936,27 = 23.903.253,15, 23.903.253.
TEST(Conversione, AnEuroFigureWithAPointOutOfItsPlaceIsRefusedInWords)
{
    const QString parole = QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le "
                                          "migliaia solo fra gruppi di tre cifre, come in 1.234.567,89");
    const struct {
        const char *tasti, *euro, *lire;
        int rifiuti;
    } casi[] = {{"1.5.", "1,50", "2.904", 1}, {"1..5", "1,50", "2.904", 1}, {"12 345", "12.345,00", "23.903.253", 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tasti);
        SpiaDialoghi spia;
        Conversione w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.txtEuro->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // what entering the box does once it is in
        w.txtEuro->selectAll();
        for (const char *k = c.tasti; *k; ++k) {
            QTest::keyClick(w.txtEuro, *k);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(w.txtLire->text(), QString::fromLatin1(c.lire));
        QTest::keyClick(w.txtEuro, Qt::Key_Tab);
        EXPECT_EQ(w.txtEuro->text(), QString::fromLatin1(c.euro));
        EXPECT_EQ(w.txtLire->text(), QString::fromLatin1(c.lire));
        EXPECT_EQ(spia.messaggi, QStringList(c.rifiuti, parole));
    }
}

// A loan of 50.000,00 euro at 3,5 % a year, 24 monthly instalments from the
// month after 01-01-2020: i = 3,5 / 12 / 100 = 0,0029167, (1 + i)^24 =
// 1,0723989, so the instalment is 50.000 × i / (1 − (1 + i)^−24) =
// 2.160,136 → 2.160,14; 23 instalments of 2.160,14 and a last one of
// 2.160,07 (its capital what is left) make 51.843,29 in all, of which
// 1.843,29 interest. At 35 % it was 2.925,93 and 70.222,33.
TEST_F(FixtureCalcolatori, ALoanRateTypedWithAPointIsTheRateTyped)
{
    for (const char *tasso : {"3.5", "3|5"}) {
        SCOPED_TRACE(tasso);
        SpiaDialoghi spia;
        Ammortamento w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scrivi(w.txtSommaE, "50000");
        EXPECT_EQ(w.txtSommaE->text(), QStringLiteral("50.000,00"));
        scrivi(w.txtTasso, tasso);
        EXPECT_EQ(w.txtTasso->text(), QStringLiteral("3,500"));
        scrivi(w.txtDataInizio, "01012020");
        w.cboFrequenza->setCurrentIndex(0); // "mensile"
        emit w.cboFrequenza->activated(0);
        scrivi(w.txtRate, "24");
        QTest::mouseClick(w.cmdMenu_Nuovo[0], Qt::LeftButton);
        RisultatoAmmortamento *r = w.risultato();
        ASSERT_TRUE(r);
        ASSERT_EQ(r->grdRateE->rowCount(), 24);
        EXPECT_EQ(r->grdRateE->item(0, 3)->text(), QStringLiteral("2.160,14"));
        EXPECT_EQ(r->grdRateE->item(0, 4)->text(), QStringLiteral("145,83"));
        EXPECT_EQ(r->grdRateE->item(23, 3)->text(), QStringLiteral("2.160,07"));
        EXPECT_TRUE(r->lblTestoE->text().contains(QStringLiteral("Ciascuna rata è di Euro 2.160,14.")))
            << r->lblTestoE->text().toStdString();
        EXPECT_TRUE(r->lblTestoE->text().contains(
            QStringLiteral("somma complessiva di Euro 51.843,29, di cui Euro 1.843,29 per interessi")))
            << r->lblTestoE->text().toStdString();
        // The printouts name the rate as it was typed.
        EXPECT_EQ(w.Dati().tasso, QStringLiteral("3,5"));
        r->close();
        delete r;
    }
}
