// Interest at one rate and over the rate histories. Figures worked by hand
// with capital × rate / 100 / 365 × days.

#include "FixtureCalcolatori.h"

#include "calculators/revaluation/InteressiRapidi.h"

using namespace calcolatori;

namespace
{
QDate d(const char *t)
{
    return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd-MM-yyyy"));
}
} // namespace

TEST(InteresseSemplice, OnePeriodAtTheGivenRate)
{
    // 10,000 at 3.5% from 15-03-2001 to 31-03-2002: 381 days;
    // 10000 × 3.5 / 100 / 365 × 381 = 350 × 381 / 365 = 365.342465... → 365.34247.
    EsitoInteressi e =
        InteresseSemplice(QStringLiteral("15-03-2001"), QStringLiteral("31-03-2002"), 10000, 3.5, false);
    EXPECT_DOUBLE_EQ(e.interessi, 365.34247);
    ASSERT_EQ(e.periodi.size(), 4);
    EXPECT_EQ(e.periodi[2].giorni, 381);
    EXPECT_EQ(e.periodi[2].inizio, d("15-03-2001"));
    EXPECT_EQ(e.periodi[2].fine, d("31-03-2002"));
    EXPECT_EQ(e.periodi[0].tasso, 0.0f);
    EXPECT_EQ(e.periodi[3].tasso, 0.0f);
    // The first day too: 382 days, 350 × 382 / 365 = 366.30137; the period
    // still starts on the start date.
    e = InteresseSemplice(QStringLiteral("15-03-2001"), QStringLiteral("31-03-2002"), 10000, 3.5, true);
    EXPECT_DOUBLE_EQ(e.interessi, 366.30137);
    EXPECT_EQ(e.periodi[2].inizio, d("15-03-2001"));
    // An end before the start is not refused: negative days and interest,
    // 10000 × 10 / 100 / 365 × −10 = −27.39726.
    e = InteresseSemplice(QStringLiteral("11-01-2001"), QStringLiteral("01-01-2001"), 10000, 10, false);
    EXPECT_EQ(e.periodi[2].giorni, -10);
    EXPECT_DOUBLE_EQ(e.interessi, -27.39726);
}

TEST_F(FixtureCalcolatori, LegalInterestPeriodByPeriod)
{
    // History 01-01-2001 3.5%, 01-01-2002 3%; 10,000 from 15-03-2001 to 31-03-2002.
    tasso(QStringLiteral("Tas_Lega"), "01-01-2001", 3.5);
    tasso(QStringLiteral("Tas_Lega"), "01-01-2002", 3);
    EsitoInteressi e =
        CalcolaInteressiTassoLegale(QStringLiteral("15-03-2001"), QStringLiteral("31-03-2002"), 10000, false);
    // Period 2: 15-03-2001..31-12-2001, 291 days at 3.5: 350 × 291 / 365 = 279.041095... → 279.04110.
    // Period 3: 01-01-2002..31-03-2002, 90 days at 3: 300 × 90 / 365 = 73.972602... → 73.97260.
    ASSERT_EQ(e.periodi.size(), 5); // n = 3 rows after the cut: indexes 0..4
    EXPECT_FLOAT_EQ(e.periodi[2].tasso, 3.5f);
    EXPECT_EQ(e.periodi[2].giorni, 291);
    EXPECT_EQ(e.periodi[2].inizio, d("15-03-2001"));
    EXPECT_EQ(e.periodi[2].fine, d("31-12-2001"));
    EXPECT_FLOAT_EQ(e.periodi[3].tasso, 3.0f);
    EXPECT_EQ(e.periodi[3].giorni, 90);
    EXPECT_EQ(e.periodi[3].inizio, d("01-01-2002"));
    EXPECT_EQ(e.periodi[3].fine, d("31-03-2002"));
    EXPECT_EQ(e.periodi[4].tasso, 0.0f);
    EXPECT_NEAR(e.interessi, 353.01370, 1e-9);
    // Scal keeps the rows of the run: start, 31-12-2001 copy, end.
    EXPECT_EQ(righeScal(), 3);

    // The first day too: period 2 has 292 days, 350 × 292 / 365 = 280; total 353.97260.
    e = CalcolaInteressiTassoLegale(QStringLiteral("15-03-2001"), QStringLiteral("31-03-2002"), 10000, true);
    EXPECT_EQ(e.periodi[2].giorni, 292);
    EXPECT_EQ(e.periodi[3].giorni, 90);
    EXPECT_NEAR(e.interessi, 353.97260, 1e-9);
}

TEST_F(FixtureCalcolatori, SuppliedLegalRatesOverFiveYears)
{
    carica({"Tas_Lega"});
    // 10,000,000 lire from 15-01-1995 to 15-01-2000 on the supplied history
    // (10% from 16-12-1990, 5% from 01-01-1997, 2.5% from 01-01-1999):
    //  15-01-1995..31-12-1996  716 days at 10%: 1,000,000 × 716 / 365 = 1,961,643.835616 → 1,961,643.83562
    //  01-01-1997..31-12-1998  730 days at 5%:    500,000 × 730 / 365 = 1,000,000.00000
    //  01-01-1999..15-01-2000  380 days at 2.5%:  250,000 × 380 / 365 =   260,273.972603 →   260,273.97260
    //  total 3,221,917.80822
    EsitoInteressi e = CalcolaInteressiTassoLegale(QStringLiteral("15-01-1995"), QStringLiteral("15-01-2000"),
                                                   10000000, false);
    ASSERT_EQ(e.periodi.size(), 6);
    EXPECT_EQ(e.periodi[2].giorni, 716);
    EXPECT_EQ(e.periodi[3].giorni, 730);
    EXPECT_EQ(e.periodi[3].inizio, d("01-01-1997"));
    EXPECT_EQ(e.periodi[4].giorni, 380);
    EXPECT_FLOAT_EQ(e.periodi[4].tasso, 2.5f);
    EXPECT_NEAR(e.interessi, 3221917.80822, 1e-6);
}

TEST_F(FixtureCalcolatori, LatePaymentRatePlusPoints)
{
    carica({"Tas_Mora"});
    // 100,000 from 01-01-2013 to 31-12-2013 at the reference rate + 8:
    // the copy of 01-01-2013 (0.75) is dated 31-12-2012, before the start:
    // the start row takes 8.75; the copy of 01-07-2013 (0.50) is dated 30-06-2013.
    //  01-01-2013..30-06-2013  180 days at 8.75: 100000 × 8.75 / 100 / 365 × 180 = 4,315.068493 → 4,315.06849
    //  01-07-2013..31-12-2013  184 days at 8.5:  100000 × 8.5 / 100 / 365 × 184  = 4,284.931507 → 4,284.93151
    //  total 8,600.00000
    EsitoInteressi e = CalcolaInteressiTassoMora(QStringLiteral("01-01-2013"), QStringLiteral("31-12-2013"),
                                                 100000, 8, false);
    ASSERT_GE(e.periodi.size(), 4);
    EXPECT_FLOAT_EQ(e.periodi[2].tasso, 8.75f);
    EXPECT_EQ(e.periodi[2].giorni, 180);
    EXPECT_FLOAT_EQ(e.periodi[3].tasso, 8.5f);
    EXPECT_EQ(e.periodi[3].giorni, 184);
    EXPECT_NEAR(e.interessi, 8600.0, 1e-6);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Causale FROM Scal WHERE Data = ?;"),
                                dao::RecordsetType::Snapshot, {dao::Variant(d("30-06-2013"))});
    ASSERT_FALSE(rs->eof());
    EXPECT_TRUE(rs->Fields(0).toString().endsWith(QStringLiteral(" + 8 punti dal 01-07-2013")))
        << rs->Fields(0).toString().toStdString();
}

TEST_F(FixtureCalcolatori, EdgeDaysOfTheHistory)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2001", 3.5);
    tasso(QStringLiteral("Tas_Lega"), "16-03-2001", 5);
    // A rate starting the day after the start: the start day, which bears
    // interest, runs at the rate in force on it (3.5), the days after at 5.
    EsitoInteressi e =
        CalcolaInteressiTassoLegale(QStringLiteral("15-03-2001"), QStringLiteral("25-03-2001"), 36500, true);
    // 36500 × r / 100 / 365 = r a day: 1 day at 3.5 + 10 days (16..25) at 5 = 53.5.
    EXPECT_FLOAT_EQ(e.periodi[2].tasso, 3.5f);
    EXPECT_EQ(e.periodi[2].giorni, 1);
    EXPECT_EQ(e.periodi[2].inizio, d("15-03-2001"));
    EXPECT_FLOAT_EQ(e.periodi[3].tasso, 5.0f);
    EXPECT_EQ(e.periodi[3].giorni, 10);
    EXPECT_EQ(e.periodi[3].inizio, d("16-03-2001"));
    EXPECT_NEAR(e.interessi, 53.5, 1e-9);

    // Same day with the first day: the start row is read first (inserted
    // first), one day on the capital: 5.
    e = CalcolaInteressiTassoLegale(QStringLiteral("20-03-2001"), QStringLiteral("20-03-2001"), 36500, true);
    EXPECT_NEAR(e.interessi, 5.0, 1e-9);
    // End before start: nothing survives the cut.
    e = CalcolaInteressiTassoLegale(QStringLiteral("20-03-2001"), QStringLiteral("10-03-2001"), 36500, true);
    EXPECT_EQ(e.interessi, 0);
    EXPECT_EQ(e.periodi.size(), 2);
    // The history must cover the first day that bears interest: from
    // 01-01-2001 on (the start 31-12-2000 itself with the first-day flag,
    // the day after without). Before that the computation stops, naming the
    // first date, and Scal is left as it was.
    const long righe = righeScal();
    for (const auto &[inizio, primoGiorno] : {std::pair{"30-12-2000", false}, std::pair{"31-12-2000", true},
                                             std::pair{"01-12-2000", false}}) {
        try {
            CalcolaInteressiTassoLegale(QString::fromLatin1(inizio), QStringLiteral("31-01-2001"), 36500,
                                        primoGiorno);
            ADD_FAILURE() << inizio << " computed";
        } catch (const ErroreCalcolo &err) {
            EXPECT_EQ(err.descrizione(), QStringLiteral("La tabella dei tassi legali inizia il 01-01-2001: gli "
                                                        "interessi non si possono calcolare da una data anteriore"));
        }
        EXPECT_EQ(righeScal(), righe);
    }
    // 31-12-2000 without the first-day flag: interest from 01-01-2001, 31 days at 3.5:
    // 36500 × 3.5 / 100 / 365 × 31 = 3.5 × 31 = 108.5.
    e = CalcolaInteressiTassoLegale(QStringLiteral("31-12-2000"), QStringLiteral("31-01-2001"), 36500, false);
    EXPECT_NEAR(e.interessi, 108.5, 1e-9);
    // The capital is used whole: 1,000.50 → 1,001;
    // 1001 × 5 / 100 / 365 × 5 days (20..25) = 0.685616 → 0.68562.
    e = CalcolaInteressiTassoLegale(QStringLiteral("20-03-2001"), QStringLiteral("25-03-2001"), 1000.50,
                                    false);
    EXPECT_NEAR(e.interessi, 0.68562, 1e-9);
}

// The first day of interest runs at the rate in force on it, on the rates a
// new installation ships: the legal rate was 10 % up to 31-12-1996 and 5 %
// from 01-01-1997, 1,25 % in 2022 and 5 % from 01-01-2023; the late-payment
// reference rate 2,50 % from 01-01-2023 and 4,00 % from 01-07-2023 (+ 8
// points). The year has 365 days, 1996 and 2024 too. On 36.500 a day at r %
// earns 36500 × r / 100 / 365 = r.
TEST_F(FixtureCalcolatori, TheFirstDayRunsAtTheRateInForceOnIt)
{
    carica({"Tas_Lega", "Tas_Mora"});
    struct Caso {
        const char *nome, *inizio, *fine;
        int punti; // -1: the legal rate
        bool primoGiorno;
        double interessi;
        QList<std::pair<float, int>> periodi; // rate and days of each period with days
    };
    const Caso casi[] = {
        // The eve of a change: 31-12-1996 at 10, 01-01-1997 at 5 = 15.
        {"eve of 1997", "31-12-1996", "01-01-1997", -1, true, 15, {{10.0f, 1}, {5.0f, 1}}},
        // Without the first day only 01-01-1997 counts: 5.
        {"eve of 1997, first day not counted", "31-12-1996", "01-01-1997", -1, false, 5, {{5.0f, 1}}},
        // One single day, the eve: 10.
        {"the eve alone", "31-12-1996", "31-12-1996", -1, true, 10, {{10.0f, 1}}},
        // 31-12-2022 at 1,25, January 2023 at 5: 1,25 + 31 × 5 = 156,25.
        {"eve of 2023", "31-12-2022", "31-01-2023", -1, true, 156.25, {{1.25f, 1}, {5.0f, 31}}},
        // Not the eve: 30 and 31-12-1996 at 10, 01-01-1997 at 5 = 25.
        {"two days before", "30-12-1996", "01-01-1997", -1, true, 25, {{10.0f, 2}, {5.0f, 1}}},
        // The day of the change itself: 01 and 02-01-1997 at 5 = 10.
        {"the day of the change", "01-01-1997", "02-01-1997", -1, true, 10, {{5.0f, 2}}},
        // One single day in the middle of a year: 10.
        {"one day in mid-year", "14-06-1996", "14-06-1996", -1, true, 10, {{10.0f, 1}}},
        // Late payment + 8: 30-06-2023 at 10,5, 01-07-2023 at 12 = 22,5.
        {"late payment, eve of July 2023", "30-06-2023", "01-07-2023", 8, true, 22.5, {{10.5f, 1}, {12.0f, 1}}},
        {"late payment, the eve alone", "30-06-2023", "30-06-2023", 8, true, 10.5, {{10.5f, 1}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString inizio = QString::fromLatin1(c.inizio), fine = QString::fromLatin1(c.fine);
        const EsitoInteressi e = c.punti < 0
                                     ? CalcolaInteressiTassoLegale(inizio, fine, 36500, c.primoGiorno)
                                     : CalcolaInteressiTassoMora(inizio, fine, 36500, c.punti, c.primoGiorno);
        EXPECT_NEAR(e.interessi, c.interessi, 1e-9);
        QList<std::pair<float, int>> periodi;
        for (int i = 2; i < e.periodi.size(); ++i)
            if (e.periodi[i].giorni != 0)
                periodi.append({e.periodi[i].tasso, e.periodi[i].giorni});
        EXPECT_EQ(periodi, c.periodi);
        // The first period starts on the start date, whatever its days.
        ASSERT_GE(e.periodi.size(), 3);
        EXPECT_EQ(e.periodi[2].inizio, d(c.inizio));
    }
}

TEST_F(FixtureCalcolatori, OpenCaseStatementIsLeftAsItWas)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2001", 3.5);
    db->Execute(
        QStringLiteral(
            "INSERT INTO Scal (Data, AnticipoE, Causale, TassoAuto) VALUES (?, 1234.5, \"Fattura\", False);"),
        {dao::Variant(d("10-02-2003"))});
    const EsitoInteressi e =
        CalcolaInteressiTassoLegale(QStringLiteral("01-01-2002"), QStringLiteral("31-12-2002"), 36500, false);
    EXPECT_NEAR(e.interessi, 1274.0, 1e-9); // 36500 × 3.5 / 100 / 365 × 364 days
    ASSERT_EQ(righeScal(), 1);
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal;"), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields(QStringLiteral("Causale")).toString(), QStringLiteral("Fattura"));
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("AnticipoE")).toDouble(), 1234.5);
}
