// The tiered band rate and the Euribor lookups.

#include "FixtureCalcolo.h"

#include "casefile/computation/TassiTabelle.h"
#include "casefile/record/RecordPratica.h"

namespace
{

// Key shared by the band helpers: scaglione() stores under it by default and tasso() looks it up,
// so a row meant to belong to another case has to pass its own key.
const QString chiave = QStringLiteral("000000120210001");

// Returns the text of an ErroreCalcolo or a DaoError thrown by f, and an empty string when f ends
// normally, so a non-empty result proves that the call stopped. An exception of another type
// passes through and fails the test.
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

// Writes rows straight into the rate tables and calls the lookups directly, without running a
// computation. Rows add up within a test, so the order of inserts and expectations matters.
class FixtureTabelle : public FixtureCalcolo
{
  protected:
    // Both limits and the rate are bound as currency, a decimal type, so a limit such as 10000.01
    // is stored exactly and comparisons at the edge of a band do not suffer from binary rounding.
    void scaglione(int id, const char *dal, const char *al, double minimo, double massimo, double tasso,
                   bool debitore = false, const QString &k = chiave)
    {
        db->Execute(QStringLiteral(
                        "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimoE, "
                        "ImportoMassimoE, Tasso, TassoDebitore) VALUES (?, ?, ?, ?, ?, ?, ?, ?);"),
                    {dao::Variant(id), dao::Variant(k), dao::Variant(d(dal)), dao::Variant(d(al)),
                     dao::Variant::currency(minimo), dao::Variant::currency(massimo),
                     dao::Variant::currency(tasso), dao::Variant(debitore)});
    }
    // The sign of importo and debitorePratica together choose the creditor or debtor side. The
    // third argument is fixed at true for each band test here.
    double tasso(const char *data, double importo, bool debitorePratica = false)
    {
        return TassoScaglione(chiave, d(data), true, importo, debitorePratica);
    }

    // One Euribor row with the 6- and 12-month rates.
    void euribor(const QString &tabella, const char *data, double sei, double dodici, bool ricavato = false)
    {
        // The table name is put in with arg() because an SQL parameter cannot stand for a table.
        // The column names start with a digit, hence the brackets. A NaN for sei becomes an empty
        // Variant, a day without a 6-month figure; dodici has no such case. Rates are stored in
        // single precision, which is why the expectations compare floats.
        db->Execute(
            QStringLiteral("INSERT INTO %1 (Data, [6mesi], [12mesi], TassoRicavato) VALUES (?, ?, ?, ?);")
                .arg(tabella),
            {dao::Variant(d(data)), std::isnan(sei) ? dao::Variant() : dao::Variant::single(float(sei)),
             dao::Variant::single(float(dodici)), dao::Variant(ricavato)});
    }
    // Static, so that the lambdas handed to messaggioDi can call it without capturing the fixture.
    static RecordOpzioniEuribor opzioni(const QString &frequenza, const char *colonna = "6 mesi",
                                        const char *giorni = "360")
    {
        RecordOpzioniEuribor o;
        o.Colonna = QString::fromUtf8(colonna);
        o.Frequenza = frequenza;
        o.Giorni = QString::fromLatin1(giorni);
        return o;
    }
};

} // namespace

// --- Tiered bands ------------------------------------------------------------------

TEST_F(FixtureTabelle, BandThatHoldsTheAmountElseTheTopBandInForce)
{
    // Bands 1 and 2 are the creditor side, 3 and 4 the debtor side. Their amounts overlap, so just
    // the TassoDebitore flag tells them apart: 4,000 lies in both band 1 (5%) and band 3 (9%).
    scaglione(1, "01-01-2000", "31-12-2030", 0, 10000, 5);
    scaglione(2, "01-01-2000", "31-12-2030", 10000.01, 100000, 7);
    scaglione(3, "01-01-2000", "31-12-2030", 0, 5000, 9, true);
    scaglione(4, "01-01-2000", "31-12-2030", 5000.01, 50000, 11, true);
    scaglione(5, "01-01-2000", "31-12-2030", 0, 1000000, 1, false,
              QStringLiteral("000000220210001")); // another case
    // A negative amount is matched by its absolute value: -6,000 with a debtor rate falls in
    // 5,000.01 to 50,000 and gives 11. Zero counts as creditor even when the case has a debtor
    // rate, hence 5 and not 9.
    struct Caso {
        double importo;
        bool debitorePratica;
        double tasso;
    } casi[] = {
        {4000, false, 5},      {50000, false, 7}, {150000, false, 7}, // above every band: the top band
        {-4000, false, 5},     {-4000, true, 9},  {-6000, true, 11},  // debtor side only with a debtor rate
        {10000.005, false, 7},                                        // in the gap: the top band
        {0, true, 5},          {10000, false, 5}, {10000.01, false, 7}, {100000, false, 7}, // limits included
    };
    for (const Caso &c : casi)
        EXPECT_EQ(tasso("15-06-2020", c.importo, c.debitorePratica), c.tasso) << c.importo;
}

TEST_F(FixtureTabelle, OutsideEveryPeriodTheLatestPeriodsBands)
{
    scaglione(1, "01-01-2019", "31-12-2019", 0, 10000, 4);
    scaglione(2, "01-01-2019", "31-12-2019", 10000.01, 100000, 6);
    scaglione(3, "01-01-2020", "31-12-2020", 0, 10000, 5);
    scaglione(4, "01-01-2020", "31-12-2020", 10000.01, 100000, 7);
    // The period that holds the date comes first: 2019's band gives 4, although 2020 is the latest
    // period.
    EXPECT_EQ(tasso("15-06-2019", 4000), 4);
    EXPECT_EQ(tasso("15-06-2021", 4000), 5);   // after every band: 2020, the band that holds it
    EXPECT_EQ(tasso("15-06-2021", 150000), 7); // 2020's top band
    // 50,000 fits a band in both years; 7 rather than 2019's 6 shows that the nearest period is
    // not the one chosen.
    EXPECT_EQ(tasso("15-06-2018", 50000), 7);  // before the first: the latest period too
}

TEST_F(FixtureTabelle, BandsThatDoNotFitStopWithAClearMessage)
{
    // Must run before the first insert, since this message depends on the case having no bands.
    EXPECT_EQ(
        messaggioDi([&] { tasso("15-06-2021", 4000); }),
        QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni ma non è stato indicato "
                       "alcuno scaglione"));
    // The latest start (01-01-2020) and the latest end (31-12-2020) belong to different bands.
    scaglione(1, "01-01-2020", "30-06-2020", 0, 10000, 5);
    scaglione(2, "01-07-2019", "31-12-2020", 10000.01, 100000, 7);
    // With a date inside the bands, the lack of a common period does not matter: both are in force
    // on 15-03-2020 and 4,000 falls in the first.
    EXPECT_EQ(tasso("15-03-2020", 4000), 5);
    EXPECT_EQ(
        messaggioDi([&] { tasso("15-06-2021", 4000); }),
        QStringLiteral("Gli scaglioni del tasso creditore non hanno un periodo comune: nessuno scaglione va "
                       "dal 01-01-2020 al 31-12-2020, l'ultima data di inizio e l'ultima data di fine degli "
                       "scaglioni"));
}

// --- Euribor ------------------------------------------------------------------------

TEST_F(FixtureTabelle, RateAtADateByFrequency)
{
    const QString t360 = QStringLiteral("Tas_Euribor360");
    // Empty table: 0 for every frequency but the monthly mean.
    EXPECT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaPrimoGiorno)), 0.0f);
    EXPECT_EQ(TassoEuriborDebitore(QStringLiteral("15-01-2005"), opzioni(FrequenzaUltimoGiorno)), 0.0f);

    // Each row and column has its own figure, so the rate returned tells which cell was read: 2.1
    // is 6 months on 31-12-2004, 3.2 is 12 months on 01-01-2005.
    euribor(t360, "01-04-2004", 1.1, 1.2);
    euribor(t360, "31-12-2004", 2.1, 2.2);
    // A derived row still counts when a rate is read at a date; it is left out of the monthly
    // mean.
    euribor(t360, "01-01-2005", 3.1, 3.2, true);
    euribor(t360, "03-01-2005", 4.1, 4.2);
    euribor(QStringLiteral("Tas_Euribor365"), "01-01-2005", 5.1, 5.2, true);
    // The last-day frequency takes the month before the date: 15-01-2005 reads 31-12-2004.
    // Sampling at the end of January would have found 03-01-2005 and given 4.1.
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaUltimoGiorno)),
                    2.1f);
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaPrimoGiorno)), 3.1f);
    EXPECT_FLOAT_EQ(
        TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaPrimoGiorno, "12 mesi")), 3.2f);
    EXPECT_FLOAT_EQ(
        TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaPrimoGiorno, "6 mesi", "365")),
        5.1f);
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-05-2004"), opzioni(FrequenzaTrimestrale)), 1.1f);
    EXPECT_FLOAT_EQ(
        TassoEuriborDebitore(QStringLiteral("30-06-2004"), opzioni(FrequenzaTrimestrale, "12 mesi")), 1.2f);
    EXPECT_EQ(UltimaDataEuribor360(), d("03-01-2005"));
    // A sampling date before the first row.
    EXPECT_FALSE(messaggioDi([] {
                     // Once the table has rows, a sampling date earlier than the first one, here
                     // 01-02-2004 against 01-04-2004, raises an error instead of giving the 0 of
                     // an empty table.
                     TassoEuriborCreditore(QStringLiteral("15-02-2004"), opzioni(FrequenzaPrimoGiorno));
                 }).isEmpty());
    EXPECT_FALSE(messaggioDi([] {
                     TassoEuriborCreditore(QStringLiteral("15-02-2004"),
                                           opzioni(FrequenzaPrimoGiorno, "13 mesi"));
                 }).isEmpty());
}

TEST_F(FixtureTabelle, PublishedFixingsAndDaysWithoutARow)
{
    // The rows of Tas_Euribor360.csv and Tas_Euribor365.csv around the dates
    // asked (6 and 12 months; the 2-week cell of 31-12-2004 is empty there).
    const QString t360 = QStringLiteral("Tas_Euribor360"), t365 = QStringLiteral("Tas_Euribor365");
    euribor(t360, "01-04-2004", 1.936, 1.978);
    euribor(t360, "30-12-2004", 2.218, 2.361);
    euribor(t360, "31-12-2004", 2.215, 2.356);
    euribor(t360, "03-01-2005", 2.210, 2.351);
    euribor(t360, "31-01-2005", 2.183, 2.287);
    euribor(t360, "01-02-2005", 2.183, 2.288);
    // Later than the sampling date 01-02-2005, so its 2.181 must not be picked for the February
    // lookup.
    euribor(t360, "02-02-2005", 2.181, 2.285);
    euribor(t365, "31-12-2004", 2.246, 2.389);
    euribor(t365, "03-01-2005", 2.241, 2.384);
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-02-2005"), opzioni(FrequenzaPrimoGiorno)),
                    2.183f);
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaUltimoGiorno)),
                    2.215f);
    EXPECT_FLOAT_EQ(
        TassoEuriborCreditore(QStringLiteral("15-05-2004"), opzioni(FrequenzaTrimestrale, "12 mesi")),
        1.978f);
    // 01-01-2005 is a holiday without a row: the fixing in force, 31-12-2004.
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaPrimoGiorno)),
                    2.215f);
    // Tas_Euribor365.csv: 31-12-2004 2.246.
    EXPECT_FLOAT_EQ(
        TassoEuriborCreditore(QStringLiteral("15-01-2005"), opzioni(FrequenzaUltimoGiorno, "6 mesi", "365")),
        2.246f);
    // No 2-week figure on 31-12-2004.
    EXPECT_EQ(messaggioDi([] {
                  // euribor() fills just the 6- and 12-month columns, so the 2-week cell stays
                  // Null. The row exists but its figure is missing: the lookup stops and names the
                  // date rather than going back to an earlier row.
                  TassoEuriborCreditore(QStringLiteral("15-01-2005"),
                                        opzioni(FrequenzaUltimoGiorno, "2 settimane"));
              }),
              QStringLiteral("Manca il tasso Euribor a 2 settimane (base 360 giorni) del 31-12-2004"));
    EXPECT_EQ(UltimaDataEuribor360(), d("02-02-2005"));
}

TEST_F(FixtureTabelle, MonthlyMeanLeavesOutDerivedRows)
{
    const QString t360 = QStringLiteral("Tas_Euribor360");
    // Counting this row would give (9.9 + 6.7) / 4 = 4.15.
    euribor(t360, "01-03-2021", 9.9, 0, true); // derived
    euribor(t360, "02-03-2021", 2.1, 0);
    euribor(t360, "03-03-2021", 2.2, 0);
    // A Null must stay out of the divisor too: 6.7 / 4 would give 1.675.
    euribor(t360, "04-03-2021", std::nan(""), 0); // no figure that day
    euribor(t360, "05-03-2021", 2.4, 0);
    // The first day of the next month marks the upper limit: including it would give 13.7 / 4 =
    // 3.425.
    euribor(t360, "01-04-2021", 7.0, 0);
    // (2.1 + 2.2 + 2.4) / 3 = 2.2333… → 2.233.
    EXPECT_FLOAT_EQ(
        TassoEuriborDelMese(QStringLiteral("20-03-2021"), QStringLiteral("6 mesi"), QStringLiteral("360")),
        2.233f);
    // The mean is that of the date's own month, even on its last day, unlike the last-day
    // frequency, which steps back a month.
    EXPECT_FLOAT_EQ(TassoEuriborCreditore(QStringLiteral("31-03-2021"), opzioni(FrequenzaMediaMensile)),
                    2.233f);
    // February has no rows, and a mean of nothing is an error, not 0 and not the figure of a
    // nearby month.
    EXPECT_EQ(messaggioDi([] {
                  TassoEuriborDelMese(QStringLiteral("20-02-2021"), QStringLiteral("6 mesi"),
                                      QStringLiteral("360"));
              }),
              QStringLiteral(
                  "Nel mese 02/2021 non ci sono rilevazioni del tasso Euribor a 6 mesi (base 360 giorni): "
                  "la media mensile non si può calcolare"));
}

// Needs no fixture, as the sampling date comes from the date text and the frequency alone.
TEST(DataRilevazioneEuribor, SamplingDateOfAMonth)
{
    // 2004 is a leap year, hence the 29th. The result stays in the date's own month, so the step
    // back to the previous month seen in the rate lookup is not made here.
    EXPECT_EQ(DataRilevazioneEuribor(QStringLiteral("10-02-2004"), FrequenzaUltimoGiorno),
              QDate(2004, 2, 29));
    EXPECT_EQ(DataRilevazioneEuribor(QStringLiteral("10-02-2004"), FrequenzaPrimoGiorno), QDate(2004, 2, 1));
    // For the quarterly frequency the date comes back unchanged, not moved to the start of the
    // quarter.
    EXPECT_EQ(DataRilevazioneEuribor(QStringLiteral("10-02-2004"), FrequenzaTrimestrale), QDate(2004, 2, 10));
    // The monthly mean has no sampling date: a type mismatch, as for any text outside the three.
    EXPECT_THROW(DataRilevazioneEuribor(QStringLiteral("10-02-2004"), FrequenzaMediaMensile), dao::DaoError);
}
