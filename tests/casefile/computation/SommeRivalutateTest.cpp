// The sums of a case revalued step by step, each from its own day: sums of
// one month kept together, a fall of the index kept off each sum's floor, a
// sum added at a reading already made, and a series that never needs reading
// for sums that start after it ends.

#include "FixtureCalcolo.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/SommeRivalutate.h"
#include "startup/costanti/SerieIndici.h"

namespace
{

const QString costoVita = QStringLiteral("IndiciCostoVita");
const int foi = Valore(CodiceSerie::CostoVita);

} // namespace

// Figures of this test on the cost-of-living table, no correction
// coefficients: 2023 GEN 100, FEB 102, MAR 99, APR 103.
//   A  1.000,00 from 15-01, floor 1.000,00      B  500,00 from 20-01, floor 500,00
//   C  2.000,00 from 25-01, floor 1.800,00      D  -300,00 from 10-02 (owed back), floor -300,00
// 31-03, MAR 99: January's sums 99/100 = -1 %: A 1.000,00, B 500,00, C
//   max(1.980,00; 1.800,00) = 1.980,00; D 99/102 = -2,9412 %: -291,18 stays at
//   -300,00. In all 3.180,00.
// 30-04, APR 103: January's sums +3 %: 3.605,00; D 103/102 = +0,9804 %:
//   -302,9412. In all 3.302,0588.
// 25-04, APR 103 again, E 100,00 from 20-04 added: + 100,00 = 3.402,0588.
TEST_F(FixtureCalcolo, StepByStepSumsOfOneMonthRevalueAsEachOnItsOwn)
{
    indici(costoVita, 2023, {100, 102, 99, 103});
    CacheIndiciIstat cache;
    SommeRivalutate s;
    s.Aggiungi({1000, 1000, d("15-01-2023")});
    s.Aggiungi({500, 500, d("20-01-2023")});
    s.Aggiungi({2000, 1800, d("25-01-2023")});
    s.Aggiungi({-300, -300, d("10-02-2023")});
    EXPECT_NEAR(s.Valore(d("31-03-2023"), foi), 3180.00, 1e-9);
    EXPECT_NEAR(s.Valore(d("30-04-2023"), foi), 3302.0588, 1e-9);
    s.Aggiungi({100, 100, d("20-04-2023")});
    EXPECT_NEAR(s.Valore(d("25-04-2023"), foi), 3402.0588, 1e-9);
    // Back to March: the kept April total is not reused.
    EXPECT_NEAR(s.Valore(d("31-03-2023"), foi), 3280.00, 1e-9);

    // What stays due after a payment takes the place of every sum.
    s.Sostituisci({1500, 1400, d("15-03-2023")});
    EXPECT_NEAR(s.Valore(d("30-04-2023"), foi), 1500 * (1 + 4.0404 / 100), 1e-9); // 103/99 = +4,0404 %
}

// Sums due after the scala mobile ends start on the cost of living: carrying
// them over reads nothing of the scala mobile, which a new archive has empty.
// A sum with months before 1998 reads it, and its empty table stops with the
// series named.
TEST_F(FixtureCalcolo, CarryingSumsOverTheEndOfTheScalaMobileReadsItOnlyForTheirMonthsBefore1998)
{
    indici(costoVita, 2022, QList<double>(12, 110));
    const int scala = Valore(CodiceSerie::ScalaMobile);
    CacheIndiciIstat cache;
    SommeRivalutate s;
    s.Aggiungi({10000, 10000, d("01-03-2022")});
    s.Porta(scala, FineScalaMobile());
    EXPECT_EQ(s.Somme().at(0).dal, d("01-03-2022"));
    EXPECT_NEAR(s.Valore(d("31-12-2022"), foi), 10000, 1e-9);

    SommeRivalutate prima;
    prima.Aggiungi({10000, 10000, d("01-03-1995")});
    try {
        prima.Porta(scala, FineScalaMobile());
        ADD_FAILURE() << "no stop on an empty scala mobile";
    } catch (const ErroreCalcolo &e) {
        EXPECT_TRUE(e.descrizione().contains(NomeSerieIndice(CodiceSerie::ScalaMobile)))
            << e.descrizione().toStdString();
    }
}
