// The rate a movement row is offered, walked through the real case window
// on an archive made as a new installation makes it: a rate the user typed
// on a side left open runs on, as the computation applies it, until the
// case's next rate row; a new row, typed, copied or periodic, is offered the
// rate in force at its date, the typed rows included; a deleted typed rate
// gives way to the rate in force at once; the rate of a case whose answers
// did not change is never said to have changed.
//
// Every case: 10.000,00, the first day counted, a year of 365 days (as the
// answer of step 29 proposes), payments of 1.000,00 "ad Interessi" (as the
// grid proposes them; "al Capitale" for a tax refund). Each period's
// interest is kept to the cent; a payment pays the interest accrued first.
// The rates of the families, as a new installation ships them
// (data/reference): "Tasso per ritardata iscrizione a ruolo" 2,75 % from
// 01-07-2003, "Tasso per dilazione di pagamento" 4 % from 01-07-2003, "Tasso
// di mora su cartelle esattoriali" 3,01 % from 15-05-2018 and 2,68 % from
// 01-07-2019, the tax refunds 1 % a half-year from 01-01-2010, the legal
// rate 1,25 % in 2022 and 5 % in 2023.

#include "CasoTassoInVigore.h"

using namespace tasso_in_vigore;

namespace
{

// A family with open rate cells and the rows made on it, each by one road.
struct Caso {
    const char *nome;
    Risposte risposte;
    const char *inizio, *fine;
    const char *periodo; // of the facilitated entry
    std::vector<Riga> righe;
    double interessi; // by hand below
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

// 2020: a payment on 15-02 before the typed rate, 7 % typed on 31-03, one on
// 30-06 after it, then the monthly copies of 31-07 and 31-08. The rate R of
// the family runs to 31-03, the typed 7 % after it:
//   01-01..15-02  46 d 10.000,00 at R, paid
//   15-02..31-03  45 d at R, paid
//   31-03..30-06  91 d at 7 %, 30-06..31-07 31 d, 31-07..31-08 31 d,
//   31-08..31-12 122 d, each at 7 %, each paid but the last
// free 6 %:    75,62 (9.075,62 left)  67,13 (8.142,75)  142,11 (7.284,86)
//              43,31 (6.328,17)  37,62 (5.365,79)  125,54       = 491,33
// late entry:  34,66 (9.034,66)  30,63 (8.065,29)  140,76 (7.206,05)
//              42,84 (6.248,89)  37,15 (5.286,04)  123,68       = 409,72
// deferrals:   50,41 (9.050,41)  44,63 (8.095,04)  141,28 (7.236,32)
//              43,02 (6.279,34)  37,33 (5.316,67)  124,40       = 441,07
// late payment of taxes (2,68 %):
//              33,78 (9.033,78)  29,85 (8.063,63)  140,73 (7.204,36)
//              42,83 (6.247,19)  37,14 (5.284,33)  123,64       = 407,97
// With the offered rate R after the typed row in place of 7 % (as before)
// the free rate would give 75,62 + 67,13 + 142,11 + 37,13 + 32,26 + 107,64.
//
// Late payment of taxes over 2019, its change from 3,01 % to 2,68 % on
// 01-07-2019 (the row of 30-06-2019) between the typed rate and a later row:
// a payment on 15-01, 7 % typed on 31-01, one on 31-03 (7 % runs on), one on
// 30-09 (the family's 2,68 % since 01-07), the monthly copies of 31-10 and
// 30-11:
//   01-01..15-01  15 d 10.000,00 at 3,01 %  12,37  9.012,37 left
//   15-01..31-01  16 d  9.012,37 at 3,01 %  11,89  8.024,26 left
//   31-01..31-03  59 d  8.024,26 at 7 %     90,80  7.115,06 left
//   31-03..30-06  91 d  7.115,06 at 7 %    124,17
//   30-06..30-09  92 d  7.115,06 at 2,68 %  48,06  6.287,29 left
//   30-09..31-10  31 d  6.287,29 at 2,68 %  14,31  5.301,60 left
//   31-10..30-11  30 d  5.301,60 at 2,68 %  11,68  4.313,28 left
//   30-11..31-12  31 d  4.313,28 at 2,68 %   9,82  interest 323,10
//
// Tax refunds (the cell is the case's: the half-year's rate, never typed),
// 01-01-2020 to 31-12-2021, refunds "al Capitale" on 31-03-2020 and its
// quarterly copies of 30-06 and 30-09, each offered the law's 1 % a
// half-year: the first whole half-year (the first of 2020) earns nothing;
// each half-year after earns 1 % of what stayed due all through it,
// 7.000,00 (10.000,00 less the refunds up to the half-year's first day and
// the one inside it):
//   H2 2020 70,00, H1 2021 70,00, H2 2021 70,00 = 210,00
const Caso casi[] = {
    {"Free",
     Libero(QStringLiteral("6")),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Tab, "15022020", "6,000"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Tab, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     491.33},
    {"LateEntry",
     Famiglia(FamigliaRitardo),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Clic, "15022020", "2,750"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Clic, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     409.72},
    {"Deferrals",
     Famiglia(FamigliaDilazioni),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::MaiuscTab, "15022020", "4,000"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::MaiuscTab, "30062020", "7,000"},
      {Come::CopiaGiu, "31-07-2020", "7,000"},
      {Come::CopiaInvio, "31-08-2020", "7,000"}},
     441.07},
    {"LatePaymentOfTaxes",
     Famiglia(FamigliaMoraCartelle),
     "01012020",
     "31122020",
     "Un mese",
     {{Come::Tab, "15022020", "2,680"},
      {Come::Digitato, "31032020", "7,000"},
      {Come::Tab, "30062020", "7,000"},
      {Come::CopiaInvio, "31-07-2020", "7,000"},
      {Come::CopiaGiu, "31-08-2020", "7,000"}},
     407.97},
    {"LatePaymentOfTaxesChangedInBetween",
     Famiglia(FamigliaMoraCartelle),
     "01012019",
     "31122019",
     "Un mese",
     {{Come::Tab, "15012019", "3,010"},
      {Come::Digitato, "31012019", "7,000"},
      {Come::Tab, "31032019", "7,000"},
      {Come::Clic, "30092019", "2,680"},
      {Come::CopiaInvio, "31-10-2019", "2,680"},
      {Come::CopiaGiu, "30-11-2019", "2,680"}},
     323.10},
    {"TaxRefunds",
     Famiglia(FamigliaRimborsi),
     "01012020",
     "31122021",
     "Tre mesi",
     {{Come::Tab, "31032020", "1,000"},
      {Come::CopiaInvio, "30-06-2020", "1,000"},
      {Come::CopiaGiu, "30-09-2020", "1,000"}},
     210.00},
};

class TassoInVigorePerFamiglia : public TassoInVigore, public ::testing::WithParamInterface<Caso>
{
};

INSTANTIATE_TEST_SUITE_P(TassoInVigore, TassoInVigorePerFamiglia, ::testing::ValuesIn(casi),
                         [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

// Each row offered, by its road, the rate in force at its date as the
// computation applies it, and the case computes the figure by hand, saved
// and opened again alike; a rate that ran on is never said to be kept.
TEST_P(TassoInVigorePerFamiglia, EveryNewRowIsOfferedTheRateInForceAtItsDate)
{
    const Caso &c = GetParam();
    periodo = QString::fromUtf8(c.periodo);
    QStringList attesi;
    for (const Riga &r : c.righe)
        attesi << QString::fromLatin1(r.tasso);
    ASSERT_TRUE(apriCaso(c.inizio, c.fine, c.risposte, [&] {
        for (size_t i = 0; i < c.righe.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << i + 2);
            movimento(int(i) + 2, c.righe[i]);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), attesi);
        EXPECT_FALSE(detto(QStringLiteral("conserva"))) << errori().toStdString();
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), attesi);
    ASSERT_TRUE(riapri([&] {
        EXPECT_NEAR(calcola(), c.interessi, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), attesi);
    }));
    EXPECT_FALSE(detto(QStringLiteral("Il tasso della pratica è cambiato"))) << errori().toStdString();
}

// A free rate of 6 %, payments on 31-03 with 7 typed, then on 30-06 and
// 30-09 by Tab past the rate: both are offered 7,000, as the computation
// applies it.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 7 % 159,68  8.309,27 left
//   30-06..30-09  92 d  8.309,27 at 7 % 146,61  7.455,88 left
//   30-09..31-12  92 d  7.455,88 at 7 % 131,55  interest 587,43
// (with 6,000 offered after the typed row: 547,37)
TEST_F(TassoInVigore, AHigherRateTypedOnAFreeRateRunsOnToTheRowsAfterIt)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "31032020", "7,000"});
        movimento(3, {Come::Tab, "30062020", "7,000"});
        movimento(4, {Come::Tab, "30092020", "7,000"});
        EXPECT_NEAR(calcola(), 587.43, 1e-9) << errori().toStdString();
    }));
}

// A free rate of 6 % with 4 typed on 30-06, then a payment on 30-09:
//   01-01..30-06 182 d 10.000,00 at 6 % 299,18  9.299,18 left
//   30-06..30-09  92 d  9.299,18 at 4 %  93,76  8.392,94 left
//   30-09..31-12  92 d  8.392,94 at 4 %  84,62  interest 477,56
// (with 6,000 offered on 30-09: 519,87)
TEST_F(TassoInVigore, ALowerRateTypedOnAFreeRateRunsOnToTheRowsAfterIt)
{
    ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
        movimento(2, {Come::Digitato, "30062020", "4,000"});
        movimento(3, {Come::Tab, "30092020", "4,000"});
        EXPECT_NEAR(calcola(), 477.56, 1e-9) << errori().toStdString();
    }));
}

// "Tasso per ritardata iscrizione a ruolo", a payment on 30-06-2020 with
// 3,5 typed:
//   01-01..30-06 182 d 10.000,00 at 2,75 % 137,12  9.137,12 left
//   30-06..31-12 184 d  9.137,12 at 3,5 %  161,21  interest 298,33
// Nothing of the case's rate changed: no computation, no visit of the
// movements tab, no save and no opening again says it did, nor do the
// warnings of the results that both print routes print.
TEST_F(TassoInVigore, ATypedRateIsNeverSaidToBeKeptWhenTheCasesRateDidNotChange)
{
    const QString cambiato = QStringLiteral("Il tasso della pratica è cambiato");
    ASSERT_TRUE(apriCaso("01012020", "31122020", Famiglia(FamigliaRitardo), [&] {
        movimento(2, {Come::Digitato, "30062020", "3,500"});
        for (int volta = 0; volta < 3; ++volta) {
            SCOPED_TRACE(volta);
            EXPECT_NEAR(calcola(), 298.33, 1e-9) << errori().toStdString();
            EXPECT_FALSE(w->lblAvvisiCalcolo->isVisible()) << w->lblAvvisiCalcolo->text().toStdString();
            EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("3,500")})); // the movements tab again
            EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
        }
        registra();
        EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("3,500")}));
    ASSERT_TRUE(riapri([&] {
        EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("3,500")}));
        EXPECT_NEAR(calcola(), 298.33, 1e-9) << errori().toStdString();
        EXPECT_FALSE(w->lblAvvisiCalcolo->isVisible()) << w->lblAvvisiCalcolo->text().toStdString();
    }));
    EXPECT_FALSE(detto(cambiato)) << errori().toStdString();
}

// A typed rate deleted, by the "Canc" key the kept-rate message names or by
// emptying the cell as it is typed, takes the rate in force at once: the
// row stays complete, the computation and "Registra" take it. Free 6 %, 7
// typed on 31-03, 4 typed on 30-06 and deleted: 7 % runs on from 31-03.
//   01-01..31-03  91 d 10.000,00 at 6 % 149,59  9.149,59 left
//   31-03..30-06  91 d  9.149,59 at 7 % 159,68  8.309,27 left
//   30-06..31-12 184 d  8.309,27 at 7 % 293,21  interest 602,48
TEST_F(TassoInVigore, ADeletedTypedRateTakesTheRateInForceAtOnce)
{
    for (const bool canc : {true, false}) {
        SCOPED_TRACE(canc ? "Canc" : "the cell emptied as it is typed");
        ASSERT_TRUE(apriCaso("01012020", "31122020", Libero(QStringLiteral("6")), [&] {
            movimento(2, {Come::Digitato, "31032020", "7,000"});
            movimento(3, {Come::Digitato, "30062020", "4,000"});
            attiva();
            clicCella(3, cg::TassoCred);
            if (canc) {
                tasto(Qt::Key_Delete);
            } else {
                const QRect cella = g().visualItemRect(g().item(2, cg::TassoCred - 1));
                QTest::mouseDClick(g().viewport(), Qt::LeftButton, {}, cella.center());
                QTest::keyClick(fuoco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(fuoco(), Qt::Key_Backspace);
                tasto(Qt::Key_Return);
            }
            EXPECT_EQ(g().text(3, cg::TassoCred), QStringLiteral("7,000"));
            dialoghi.testi.clear();
            registra();
            EXPECT_FALSE(detto(QStringLiteral("manca la colonna"))) << errori().toStdString();
            EXPECT_NEAR(calcola(), 602.48, 1e-9) << errori().toStdString();
        }));
        EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("7,000"), QStringLiteral("7,000")}));
        nuovaPraticaVuota();
    }
}

// A payment on the case's end date that is the eve of a rate change: no
// period of the case follows it, so it bears the rate of the case's last
// period and no note says it runs from the day after the case. The legal
// rate of 2022, 1,25 %, on 10.000,00 to 31-12-2022: 365 d, 125,00.
TEST_F(TassoInVigore, APaymentOnTheEndDateBearsTheRateOfTheCasesLastPeriod)
{
    ASSERT_TRUE(apriCaso("01012022", "31122022", Legale(), [&] {
        movimento(2, {Come::Tab, "31122022", "1,250"});
        EXPECT_TRUE(g().cellToolTip(2, cg::TassoCred).isEmpty())
            << g().cellToolTip(2, cg::TassoCred).toStdString();
        EXPECT_TRUE(etichetta(QStringLiteral("Il tasso di un movimento")).isEmpty());
        EXPECT_NEAR(calcola(), 125.00, 1e-9) << errori().toStdString();
        EXPECT_EQ(tassiGriglia(), QStringList({QStringLiteral("1,250")}));
        registra();
    }));
    EXPECT_EQ(tassiSalvati(), QStringList({QStringLiteral("1,250")}));
}

} // namespace
