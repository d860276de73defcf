// The latest available ISTAT index, the revaluation and correction
// coefficients with both rounding methods, and the commercial day count.
// Figures are worked by hand in the comments or read from the ISTAT FOI
// table supplied in data/reference/IndiciCostoVita.csv.

#include "FixtureCalcolo.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Periodo.h"
#include "common/globals/StatoProgramma.h"

namespace
{

const QString costoVita = QStringLiteral("IndiciCostoVita");
const QString scalaMobile = QStringLiteral("IndiciScalaMobile");

QString messaggioDi(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroreCalcolo &e) {
        return e.descrizione();
    } catch (const dao::DaoError &e) {
        return e.description();
    }
    return QString();
}

} // namespace

// --- Latest available index ----------------------------------------------------

TEST_F(FixtureCalcolo, LatestIndexSearchesBackAcrossMonthsAndYears)
{
    indici(costoVita, 2018, {99});
    indici(costoVita, 2019, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101.5});
    indici(costoVita, 2020, {0, 0, 105.3}); // January and February not yet published, March is

    struct Caso {
        const char *data;
        double valore;
        int anno;
        const char *mese;
    } casi[] = {
        {"15-03-2020", 105.3, 2020, "MAR"}, // own month published; 105.3 single precision reads 105.3
        {"31-05-2020", 105.3, 2020, "MAR"}, // April and May still 0
        {"20-02-2020", 101.5, 2019, "DIC"}, // February and January 0: back into the previous year
        {"10-01-2020", 101.5, 2019, "DIC"},
        {"15-07-2023", 105.3, 2020, "MAR"}, // after the last year: from December of 2020 backwards
        {"31-12-2019", 101.5, 2019, "DIC"},
    };
    for (const Caso &c : casi) {
        const IndiceIstat i = UltimoIndiceDisponibile(QString::fromLatin1(c.data), costoVita);
        EXPECT_EQ(i.dblValore, c.valore) << c.data;
        EXPECT_EQ(i.intAnno, c.anno) << c.data;
        EXPECT_EQ(i.strMese, QString::fromLatin1(c.mese)) << c.data;
    }
}

TEST_F(FixtureCalcolo, LatestIndexIsRecentEnoughUpToTwoMonthsAfterItsMonth)
{
    indici(costoVita, 2019, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101});
    indici(costoVita, 2020, {102, 102, 103, 0});
    indici(costoVita, 2021, {104, 104.5});
    // March 2020: 31-03 + two months = 31-05-2020, the first date that is no
    // longer recent enough. December 2019: 31-12 + two months = 29-02-2020
    // (31 February clamped). February 2021: 28-02 + two months = 28-04-2021.
    struct Caso {
        const char *data;
        const char *mese;
        bool aggiornato;
    } casi[] = {
        {"30-05-2020", "MAR", true}, {"31-05-2020", "MAR", false}, {"01-06-2020", "MAR", false},
        {"28-02-2020", "FEB", true}, {"27-04-2021", "FEB", true},  {"28-04-2021", "FEB", false},
    };
    for (const Caso &c : casi) {
        const IndiceIstat i = UltimoIndiceDisponibile(QString::fromLatin1(c.data), costoVita);
        EXPECT_EQ(i.strMese, QString::fromLatin1(c.mese)) << c.data;
        EXPECT_EQ(i.bAggiornato, c.aggiornato) << c.data;
    }

    // Only December 2019 published for the dates of early 2020.
    SetUp();
    indici(costoVita, 2019, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101});
    indici(costoVita, 2020, {});
    EXPECT_TRUE(UltimoIndiceDisponibile(QStringLiteral("28-02-2020"), costoVita).bAggiornato);
    const IndiceIstat i = UltimoIndiceDisponibile(QStringLiteral("29-02-2020"), costoVita);
    EXPECT_EQ(i.strMese, QStringLiteral("DIC"));
    EXPECT_EQ(i.intAnno, 2019);
    EXPECT_FALSE(i.bAggiornato);
}

TEST_F(FixtureCalcolo, LatestIndexOnTheSuppliedFoiTable)
{
    riferimento(costoVita);
    // IndiciCostoVita.csv: 2000 GEN 110.5; 2026 published up to AGO 103.7.
    IndiceIstat i = UltimoIndiceDisponibile(QStringLiteral("15-01-2000"), costoVita);
    EXPECT_EQ(i.dblValore, 110.5);
    EXPECT_EQ(i.intAnno, 2000);
    EXPECT_EQ(i.strMese, QStringLiteral("GEN"));
    EXPECT_TRUE(i.bAggiornato);

    i = UltimoIndiceDisponibile(QStringLiteral("30-10-2026"), costoVita);
    EXPECT_EQ(i.dblValore, 103.7);
    EXPECT_EQ(i.strMese, QStringLiteral("AGO"));
    EXPECT_TRUE(i.bAggiornato); // up to 30-10-2026
    EXPECT_FALSE(UltimoIndiceDisponibile(QStringLiteral("31-10-2026"), costoVita).bAggiornato);
    EXPECT_EQ(UltimoAnnoIndici(costoVita), 2026);
}

TEST_F(FixtureCalcolo, LatestYearWhateverTheOrderOfTheRows)
{
    indici(costoVita, 2021, {1});
    indici(costoVita, 1957, {1});
    indici(costoVita, 2020, {1});
    EXPECT_EQ(UltimoAnnoIndici(costoVita), 2021);
}

TEST_F(FixtureCalcolo, DatesBeforeTheFirstIndexFindNothing)
{
    indici(costoVita, 1957, {90.5});
    const IndiceIstat i = UltimoIndiceDisponibile(QStringLiteral("15-06-1950"), costoVita);
    EXPECT_EQ(i.dblValore, 0.0);
    EXPECT_EQ(i.intAnno, 1950);
    EXPECT_EQ(i.strMese, QStringLiteral("GIU"));
}

TEST_F(FixtureCalcolo, MissingIndexDataStopsWithAClearMessage)
{
    // An empty table, a year the search needs, an unknown table.
    // The index is named in words, with where its values are entered.
    EXPECT_EQ(messaggioDi([] { UltimoIndiceDisponibile(QStringLiteral("15-06-2020"), scalaMobile); }),
              QStringLiteral("Non è stato inserito alcun valore degli indici ISTAT \"Scala mobile (indici "
                             "sindacali, fino al 31-12-1997)\". Gli indici si inseriscono dal menu \"Aggiornamento "
                             "Indici e Tassi\", voce \"Aggiornamento manuale indici ISTAT\", \"Scala mobile "
                             "(indici sindacali, fino al 31-12-1997)\"."));
    EXPECT_EQ(messaggioDi([] {
                  UltimoIndiceDisponibile(QStringLiteral("15-06-2020"), QStringLiteral("IndiciPrezziConsumoBolzano"));
              }),
              QStringLiteral("Non è stato inserito alcun valore degli indici ISTAT \"Prezzi al consumo (intera "
                             "collettività nazionale: NIC) Provincia di Bolzano\". Gli indici si inseriscono dal "
                             "menu \"Aggiornamento Indici e Tassi\", voce \"Aggiornamento manuale indici ISTAT\", "
                             "\"Prezzi al consumo (intera collettività nazionale: NIC) Provincia di Bolzano\"."));
    indici(costoVita, 2018, {100});
    indici(costoVita, 2020, {}); // nothing published in 2020, and 2019 is missing
    EXPECT_EQ(messaggioDi([] { UltimoIndiceDisponibile(QStringLiteral("15-06-2020"), costoVita); }),
              QStringLiteral("Manca l'anno 2019 degli indici ISTAT \"Costo della vita (famiglie operai ed "
                             "impiegati: FOI)\". Gli indici si inseriscono dal menu \"Aggiornamento Indici e "
                             "Tassi\", voce \"Aggiornamento manuale indici ISTAT\", \"Costo della vita "
                             "(famiglie operai ed impiegati: FOI)\"."));
    EXPECT_FALSE(messaggioDi([] {
                     UltimoIndiceDisponibile(QStringLiteral("15-06-2020"), QStringLiteral("Scal; DROP"));
                 }).isEmpty());
    EXPECT_FALSE(messaggioDi([] {
                     UltimoIndiceDisponibile(QStringLiteral("31-02-2020"), QStringLiteral("x"));
                 }).isEmpty());
}

// --- Coefficients ----------------------------------------------------------------

TEST_F(FixtureCalcolo, RevaluationCoefficientRoundedByEitherMethod)
{
    // No correction row. 100 / 81 = 1.2345679012… → 6 decimals 1.234568
    // (halves away) → 2011 method 3 decimals: 1.235; former method: 1.234568.
    // 123.45 / 100 = 1.2345 exactly → 2011 method, half to even: 1.234.
    indiciCostanti(costoVita, 2009, 2010, 81);
    indici(costoVita, 2011, QList<double>(12, 100));
    indici(costoVita, 2012, QList<double>(12, 123.45));
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-2010"), QStringLiteral("15-06-2011"), 0, 1), 1.235);
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-2010"), QStringLiteral("15-06-2011"), 0, 0),
        1.234568);
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-2011"), QStringLiteral("15-06-2012"), 0, 1), 1.234);
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-2011"), QStringLiteral("15-06-2012"), 0, 0), 1.2345);
    EXPECT_DOUBLE_EQ(
        CoefficienteDiCorrezione(QStringLiteral("15-06-2011"), QStringLiteral("15-06-2012"), 0, 1), 1.0);
}

TEST_F(FixtureCalcolo, CorrectionColumnFollowsThePreferenceAtEachCall)
{
    indiciCostanti(costoVita, 2009, 2012, 100);
    correzione(0, "01-01-2009", "31-12-2010", "01-01-2011", "31-12-2050", 1.1, 1.1234564);
    correzione(0, "01-01-2009", "31-12-2010", "01-01-2011", "31-12-2050", 9.9,
               9.9); // applies too: not the first
    // 2011 column to 6 decimals: 1.1234564 → 1.123456; the coefficient 1.123456
    // to 3 decimals: 1.123. Former column 1.1 (single) to 4 decimals: 1.1.
    TabelleIstat t;
    const QString da = QStringLiteral("15-06-2010"), a = QStringLiteral("15-06-2012");
    EXPECT_DOUBLE_EQ(t.CoefficienteDiCorrezione(da, a, 0, 1), 1.123456);
    EXPECT_DOUBLE_EQ(t.CoefficienteDiCorrezione(da, a, 0, 0), 1.1);
    EXPECT_DOUBLE_EQ(t.CoefficienteRivalutazione(da, a, 0, 1), 1.123);
    EXPECT_DOUBLE_EQ(t.CoefficienteRivalutazione(da, a, 0, 0), 1.1);
    // Outside the row's dates, or on another index: no correction.
    EXPECT_DOUBLE_EQ(t.CoefficienteDiCorrezione(QStringLiteral("01-01-2011"), a, 0, 1), 1.0);
    EXPECT_DOUBLE_EQ(t.CoefficienteDiCorrezione(da, a, 2, 1), 1.0);
    // Bounds included.
    EXPECT_DOUBLE_EQ(
        t.CoefficienteDiCorrezione(QStringLiteral("31-12-2010"), QStringLiteral("01-01-2011"), 0, 1),
        1.123456);
}

TEST_F(FixtureCalcolo, FoiCoefficientFromJanuary2000ToJanuary2020)
{
    riferimento(costoVita);
    riferimento(QStringLiteral("CoefficientiDiCorrezione"));
    // Published FOI: January 2000 110.5 (base 1995), January 2020 102.7 (base
    // 2015); base links 1.373 (1995→2010) × 1.071 (2010→2015) = 1.470483.
    // 102.7 / 110.5 × 1.470483 = 1.3666842 → 6 decimals 1.366684 → 1.367,
    // the coefficient ISTAT publishes for the pair. Former column 1.4705:
    // 102.7 / 110.5 × 1.4705 = 1.3667.
    const QString da = QStringLiteral("15-01-2000"), a = QStringLiteral("15-01-2020");
    EXPECT_DOUBLE_EQ(CoefficienteDiCorrezione(da, a, 0, 1), 1.470483);
    EXPECT_DOUBLE_EQ(CoefficienteDiCorrezione(da, a, 0, 0), 1.4705);
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(da, a, 0, 1), 1.367);
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(da, a, 0, 0), 1.3667);
}

TEST_F(FixtureCalcolo, ScalaMobileJoinedWithCostOfLivingAtTheEndOf1997)
{
    riferimento(costoVita); // FOI December 1997 106.5, March 1998 107.1, January 2000 110.5
    indici(scalaMobile, 1996, QList<double>(12, 200));
    indici(scalaMobile, 1997, QList<double>(12, 210));

    // Up to 31-12-1997 the scala mobile alone: 210 / 200 = 1.05.
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-1996"), QStringLiteral("31-12-1997"), 1, 1), 1.05);
    // Past it, joined: A = 210 / 200 = 1.05000; B = 110.5 / 106.5 = 1.0375586…
    // → 1.03756; B × A = 1.089438 → 1.089 (2011 method) or 1.089438.
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-1996"), QStringLiteral("15-01-2000"), 1, 1), 1.089);
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-1996"), QStringLiteral("15-01-2000"), 1, 0),
        1.089438);
    // 01-01-1998 already takes the join: 106.8 / 106.5 = 1.0028169 → 1.00282; × 1.05 = 1.052961.
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-06-1996"), QStringLiteral("01-01-1998"), 1, 0),
        1.052961);
    // A start after 1997 revalues from the start date on the cost-of-living
    // series alone (the scala mobile has no 1998 row to read):
    // 110.5 / 107.1 = 1.0317460 → 1.031746 → 1.032.
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-03-1998"), QStringLiteral("15-01-2000"), 1, 1), 1.032);
    EXPECT_DOUBLE_EQ(
        CoefficienteRivalutazione(QStringLiteral("15-03-1998"), QStringLiteral("15-01-2000"), 1, 0),
        1.031746);
}

TEST_F(FixtureCalcolo, StartIndexOfZeroStopsTheCoefficient)
{
    riferimento(costoVita);
    const QString m = messaggioDi(
        [] { CoefficienteRivalutazione(QStringLiteral("15-06-1950"), QStringLiteral("15-01-2000"), 0, 1); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("Manca l'indice ISTAT \"Costo della vita (famiglie operai ed "
                                            "impiegati: FOI)\" al 15-06-1950: la rivalutazione dal 15-06-1950 "
                                            "non si può calcolare. Gli indici si inseriscono dal menu")))
        << qPrintable(m);
    EXPECT_FALSE(messaggioDi([] {
                     CoefficienteRivalutazione(QStringLiteral("15-06-2000"), QStringLiteral("15-01-2001"), 10,
                                               1);
                 }).isEmpty());
}

TEST(AvvisoDate, NoticeNamesTheFirstIndexDate)
{
    EXPECT_EQ(TestoAvvisoDateRivalutazione(),
              QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal 01-01-1957."));
}

// --- Commercial days ---------------------------------------------------------------

TEST(GiorniCommerciali, ThirtyDayMonthsBothEndsIncluded)
{
    struct Caso {
        const char *da, *a;
        int giorni;
    } casi[] = {
        {"15-01-2020", "15-03-2020", 61}, // 16 + 30 + 15
        {"01-01-2021", "31-12-2021", 360},
        {"01-03-2020", "28-02-2021", 360},
        {"01-02-2021", "28-02-2021", 30},
        {"01-02-2020", "29-02-2020", 30},
        {"01-02-2020", "28-02-2020", 28},
        {"31-01-2021", "28-02-2021", 30}, // the 31st adds nothing, end of February counts as day 30
        {"10-03-2021", "20-03-2021", 11},
        {"15-03-2021", "15-03-2021", 1},
        {"31-03-2021", "31-03-2021", 0},
        {"28-02-2021", "28-02-2021", 3},
        {"01-04-2021", "30-04-2021", 30},
        {"01-05-2021", "31-05-2021", 30},
        {"20-03-2021", "10-03-2021", -9},
        {"15/01/2020", "15/03/2020", 61},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(calcolo::GiorniCommerciali(QString::fromLatin1(c.da), QString::fromLatin1(c.a)), c.giorni)
            << c.da << " " << c.a;
}
