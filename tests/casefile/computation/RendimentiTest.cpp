// Interest at the net monthly yields (Rendistato, Rendimento_BOT). With a
// capital of 36,500 and a 365-day year a yield of y% earns exactly y euro a
// day, which keeps the hand computations short.

#include "FixtureCalcolo.h"

#include "casefile/computation/Indici.h"

namespace
{

class FixtureRendimenti : public FixtureCalcolo
{
  protected:
    void rendimento(const QString &tabella, const char *data, double netto)
    {
        db->Execute(QStringLiteral("INSERT INTO %1 (Data, Lordo, Imposta, Netto) VALUES (?, 0, 12.5, ?);")
                        .arg(tabella),
                    {dao::Variant(d(data)), dao::Variant::currency(netto)});
    }
    void marzoAprileMaggio(const QString &tabella, bool maggio = true)
    {
        rendimento(tabella, "01-03-2020", 1.0);
        rendimento(tabella, "01-04-2020", 2.0);
        if (maggio)
            rendimento(tabella, "01-05-2020", 3.0);
    }
    double rendistato(const char *da, const char *a, bool primoGiorno = false)
    {
        return InteressiRendistato(QString::fromLatin1(da), QString::fromLatin1(a), 36500, primoGiorno, 365);
    }
};

} // namespace

TEST_F(FixtureRendimenti, EachMonthsYieldRunsToTheFirstOfTheNext)
{
    marzoAprileMaggio(QStringLiteral("Rendistato"));
    // 15-03 → 01-04: 17 days at 1 = 17; 01-04 → 20-04: 19 days at 2 = 38.
    EXPECT_NEAR(rendistato("15-03-2020", "20-04-2020"), 55.0, 1e-9);
    // The first day productive adds one day to the first month: 18 + 38.
    EXPECT_NEAR(rendistato("15-03-2020", "20-04-2020", true), 56.0, 1e-9);
    // One month: 05-04 → 20-04, 15 days at 2 (16 with the first day).
    EXPECT_NEAR(rendistato("05-04-2020", "20-04-2020"), 30.0, 1e-9);
    EXPECT_NEAR(rendistato("05-04-2020", "20-04-2020", true), 32.0, 1e-9);
    // An end on the first of a month: March's 17 days, April's row closes.
    EXPECT_NEAR(rendistato("15-03-2020", "01-04-2020"), 17.0, 1e-9);
    // A span after the latest month: May's yield, the latest published,
    // runs on: 15-06-2021 → 20-07-2021 = 35 days at 3.
    EXPECT_NEAR(rendistato("15-06-2021", "20-07-2021"), 105.0, 1e-9);
}

TEST_F(FixtureRendimenti, TableThatDoesNotReachTheStartMonthStops)
{
    // Nothing to borrow for February 2020 from a table starting in March:
    // the message names the table and its first month.
    marzoAprileMaggio(QStringLiteral("Rendistato"));
    try {
        rendistato("20-02-2020", "20-03-2020");
        ADD_FAILURE() << "no error";
    } catch (const ErroreCalcolo &e) {
        EXPECT_EQ(e.numero(), ErrDatiMancanti);
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("La tabella dei rendimenti dei titoli di Stato (Rendistato) comincia da marzo "
                                 "2020: manca il rendimento di febbraio 2020, e il maggior danno sui rendimenti "
                                 "del periodo dal 20-02-2020 al 20-03-2020 non si può calcolare. I rendimenti si "
                                 "inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce \"Aggiornamento "
                                 "manuale tassi legali e speciali\" → \"Tasso di rendimento dei titoli di "
                                 "Stato\"."));
    }
    // An empty table says it is empty.
    try {
        InteressiRendimentoBOT(QStringLiteral("15-03-2020"), QStringLiteral("20-04-2020"), 36500, false, 365);
        ADD_FAILURE() << "no error";
    } catch (const ErroreCalcolo &e) {
        EXPECT_EQ(e.descrizione(),
                  QStringLiteral("La tabella dei rendimenti dei BOT non contiene rendimenti: il maggior danno "
                                 "sui rendimenti del periodo dal 15-03-2020 al 20-04-2020 non si può calcolare. I "
                                 "rendimenti si inseriscono dal menu \"Aggiornamento Indici e Tassi\", voce "
                                 "\"Aggiornamento manuale tassi legali e speciali\" → \"Tasso di rendimento dei "
                                 "BOT\"."));
    }
}

TEST_F(FixtureRendimenti, LatestPublishedMonthBearsItsOwnYield)
{
    // May not yet published: April is the latest month of the table.
    marzoAprileMaggio(QStringLiteral("Rendistato"), false);
    // Inside April: 15 days at 2, not 0.
    EXPECT_NEAR(rendistato("05-04-2020", "20-04-2020"), 30.0, 1e-9);
    // Across March and April: April's yield still covers April, 17 + 38.
    EXPECT_NEAR(rendistato("15-03-2020", "20-04-2020"), 55.0, 1e-9);
    // Past the latest month: April's yield runs on to the end, 01-04 → 10-06 = 70 days at 2.
    EXPECT_NEAR(rendistato("15-03-2020", "10-06-2020"), 17.0 + 140.0, 1e-9);
}

TEST_F(FixtureRendimenti, BotTwinReadsItsOwnTableAndRounds)
{
    marzoAprileMaggio(QStringLiteral("Rendimento_BOT"));
    EXPECT_NEAR(
        InteressiRendimentoBOT(QStringLiteral("15-03-2020"), QStringLiteral("20-04-2020"), 36500, false, 365),
        55.0, 1e-9);

    // Supplied BOT net yields: March 2002 3.0581, April 3.2244, May 3.3066.
    // 1,000 × 3.0581 / 100 / 365 × 17 = 1.42432055 → 1.4243205 (7 decimals, even);
    // 1,000 × 3.2244 / 100 / 365 × 19 = 1.6784548; total 3.1027753 → 3.102775.
    SetUp();
    riferimento(QStringLiteral("Rendimento_BOT"));
    EXPECT_DOUBLE_EQ(
        InteressiRendimentoBOT(QStringLiteral("15-03-2002"), QStringLiteral("20-04-2002"), 1000, false, 365),
        3.102775);
    // October 2008 is the last supplied month: 10,000 × 3.7678 / 100 / 365 × 15
    // = 15.48410959 → 15.4841096 → 15.484110.
    EXPECT_DOUBLE_EQ(
        InteressiRendimentoBOT(QStringLiteral("05-10-2008"), QStringLiteral("20-10-2008"), 10000, false, 365),
        15.48411);
}
