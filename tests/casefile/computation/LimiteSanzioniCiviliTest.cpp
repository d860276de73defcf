// The 200% cap of the civil sanctions. The end-to-end cases run both passes
// of the computation over a capital of 1,000 at 73% a year on a 365-day year:
// exactly 2 euro of interest a day, so the threshold of 2,000 is reached after
// 1,000 days, on 27-09-2022 from 01-01-2020 (365 + 365 + 270 days).

#include "FixtureCalcolo.h"

#include "casefile/computation/SanzioniCivili.h"

TEST(LimiteSanzioniCivili, DaysBackRoundToTheNearestEvenHalf)
{
    // Daily interest 2 (20 over 10 days): excesses of 2.5, 3.5 and 2.6 days.
    EXPECT_EQ(GiorniIndietroSanzioni(5.0, 20, 10), 2);
    EXPECT_EQ(GiorniIndietroSanzioni(7.0, 20, 10), 4);
    EXPECT_EQ(GiorniIndietroSanzioni(5.2, 20, 10), 3);
    EXPECT_EQ(GiorniIndietroSanzioni(0.0, 20, 10), 0);    // threshold met exactly: the row's own date
    EXPECT_EQ(GiorniIndietroSanzioni(50.0, 0, 10), 0);    // no interest in the period
    EXPECT_EQ(GiorniIndietroSanzioni(50.0, 20, 0), 0);    // no days
    EXPECT_EQ(GiorniIndietroSanzioni(500.0, 20, 10), 10); // never before the period's start
}

TEST(LimiteSanzioniCivili, CapBaseInLireAndLegalRateCounters)
{
    // 3,872,540 lire / 1936.27 = 2,000 euro: threshold 4,000.
    EXPECT_DOUBLE_EQ(2 * BaseSanzioniCivili(3872540, true, 0), 4000.0);
    EXPECT_DOUBLE_EQ(BaseSanzioniCivili(1000, false, 250.5), 1250.5);

    const QDate d(2011, 1, 1);
    const QString c = QStringLiteral("D.M. 07/12/2010");
    EXPECT_EQ(CausaleTassoLegale(0, c, d, false), QStringLiteral("#00D.M. 07/12/2010 dal 01-01-2011"));
    EXPECT_EQ(CausaleTassoLegale(9, c, d, false), QStringLiteral("#09D.M. 07/12/2010 dal 01-01-2011"));
    EXPECT_EQ(CausaleTassoLegale(10, c, d, false), QStringLiteral("#10D.M. 07/12/2010 dal 01-01-2011"));
    EXPECT_EQ(CausaleTassoLegale(100, c, d, false), QStringLiteral("#10D.M. 07/12/2010 dal 01-01-2011"));
    EXPECT_EQ(CausaleTassoLegale(3, c, d, true), QStringLiteral("D.M. 07/12/2010 dal 01-01-2011"));
    // A description too long for the column keeps its date.
    const QString lunga = CausaleTassoLegale(1, QString(300, QLatin1Char('a')), d, false);
    EXPECT_EQ(lunga.size(), 255);
    EXPECT_TRUE(lunga.endsWith(QStringLiteral("a dal 01-01-2011")));
}

namespace
{

class FixtureSanzioni : public FixtureCalcolo
{
  protected:
    void SetUp() override
    {
        FixtureCalcolo::SetUp();
        riferimento(QStringLiteral("Tas_Lega"));
        caso("01-01-2020", "31-12-2023", 1000, 73);
        ctx.bTas_INPS = true;
    }
    long conta(const QString &condizione)
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Scal WHERE ") + condizione + ";",
                              dao::RecordsetType::Snapshot);
        return long(rs->Fields(0).toLong());
    }
};

} // namespace

TEST_F(FixtureSanzioni, CapRowAndLegalRatesFromTheCapDate)
{
    const QString vestro = QStringLiteral("VESTRO");
    automatica("31-12-2020", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("31-12-2022", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("30-06-2023", QStringLiteral("Decorre tasso"), 73, false, NESSUNO,
               vestro); // after the cap: goes
    automatica("30-06-2023", QStringLiteral("Riga dell'utente"), 50, false, NESSUNO,
               QStringLiteral("UTENTE")); // stays
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();

    // 31-12-2022: residue 3 × 730 = 2,190, excess 190 = 95 days of 2 euro:
    // the cap is reached on 31-12-2022 − 95 days = 27-09-2022.
    ASSERT_EQ(numeroMovimenti(), 7);
    EXPECT_NEAR(m(1).InteressiPeriodo, 730, 1e-6);
    EXPECT_NEAR(m(2).InteressiPeriodo, 730, 1e-6);
    EXPECT_EQ(m(3).DataMovimento, QDate(2022, 9, 27));
    EXPECT_EQ(m(3).CausaleMovimento, CausaleLimiteSanzioni);
    EXPECT_NEAR(m(3).InteressiPeriodo, 540, 1e-6); // 31-12-2021 → 27-09-2022, 270 days
    EXPECT_NEAR(m(3).ResiduoComplessivo, 3000, 1e-6);
    EXPECT_NEAR(m(3).CapitaleResiduoDopo, 3000, 1e-6);
    EXPECT_EQ(m(3).InteressiResidui, 0);
    EXPECT_EQ(m(3).AccessoriResidui, 0);
    // Then the legal rate in force before the cap date (1.25% from 2022) on
    // 3,000: 95 days to 31-12-2022 = 3,000 × 1.25% × 95 / 365 = 9.7602739726 → 9.76 to the cent.
    EXPECT_EQ(m(4).DataMovimento, QDate(2022, 12, 31));
    EXPECT_EQ(m(4).CausaleMovimento,
              QStringLiteral("D.M. 13/12/2022 (G.U. n. 292 del 15/12/2022) dal 01-01-2023"));
    EXPECT_NEAR(m(4).InteressiPeriodo, 9.76, 1e-9);
    // 5% in 2023 up to the user's row of 30-06-2023 (181 days), which keeps
    // its key and takes the legal rate before it: 3,000 × 5% × 181 / 365 = 74.3835616438 → 74.38.
    EXPECT_EQ(m(5).DataMovimento, QDate(2023, 6, 30));
    EXPECT_NEAR(m(5).InteressiPeriodo, 74.38, 1e-9);
    // 30-06-2023 → 31-12-2023, 184 days at the user row's rate, now 5%: 75.6164383562 → 75.62.
    EXPECT_NEAR(m(6).InteressiPeriodo, 75.62, 1e-9);
    EXPECT_EQ(m(6).CausaleMovimento,
              QStringLiteral("D.M. 29/11/2023 (G.U. n. 288 del 11/12/2023) dal 01-01-2024"));
    EXPECT_EQ(m(7).CausaleMovimento, QStringLiteral("data finale del conteggio"));
    EXPECT_EQ(m(7).InteressiPeriodo, 0);
    EXPECT_NEAR(m(7).ResiduoComplessivo, 3000 + 9.76 + 74.38 + 75.62, 1e-9);

    EXPECT_EQ(
        conta(QStringLiteral("Chiave = \"VESTRO\" And TassoAuto = True And Causale = \"Decorre tasso\"")), 2);
    EXPECT_EQ(conta(QStringLiteral("Chiave = \"UTENTE\"")), 1);
    EXPECT_EQ(conta(QStringLiteral("Chiave = \"xxxxxxxxxxxxxxx\"")), 1);
    EXPECT_EQ(conta(QStringLiteral("Left(Causale, 1) = \"#\"")), 0);
}

TEST_F(FixtureSanzioni, PaymentPastTheCapKeepsItsDateAndTheCapHasARowOfItsOwn)
{
    const QString vestro = QStringLiteral("VESTRO");
    automatica("31-12-2020", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    movimento("31-12-2022", -100, QStringLiteral("Acconto"), 73);
    // Computed twice without ending the data entry: the cap row of the first
    // computation goes, the payment is counted once and the figures agree.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();

        // Sanctions accrued up to 31-12-2022, before the payment of that day:
        // 1,460 + 730 = 2,190, excess 190 = 95 days: the cap is reached on
        // 27-09-2022, on a row of its own (31-12-2021 -> 27-09-2022, 270 days = 540).
        ASSERT_EQ(numeroMovimenti(), 7);
        EXPECT_EQ(m(3).DataMovimento, QDate(2022, 9, 27));
        EXPECT_EQ(m(3).CausaleMovimento, CausaleLimiteSanzioni);
        EXPECT_EQ(m(3).ImportoMovimento, 0);
        EXPECT_NEAR(m(3).InteressiPeriodo, 540, 1e-6);
        EXPECT_NEAR(m(3).ResiduoComplessivo, 3000, 1e-6);
        // 27-09 -> 31-12-2022, 95 days at 1.25% on 3,000 = 9.7602739726 -> 9.76.
        EXPECT_NEAR(m(4).InteressiPeriodo, 9.76, 1e-9);
        // The payment on its own date and with its own description: 9.76 to
        // interest, 90.24 to capital, 3,000 - 90.24 = 2,909.76, and the parts add up.
        EXPECT_EQ(m(5).DataMovimento, QDate(2022, 12, 31));
        EXPECT_EQ(m(5).CausaleMovimento, QStringLiteral("Acconto"));
        EXPECT_EQ(m(5).ImportoMovimento, -100);
        EXPECT_NEAR(m(5).ResiduoComplessivo, 2909.76, 1e-9);
        EXPECT_NEAR(m(5).CapitaleResiduoDopo, 2909.76, 1e-9);
        EXPECT_NEAR(m(5).CapitaleResiduoDopo + m(5).AccessoriResidui + m(5).InteressiResidui +
                        m(5).RivalutazioneResidua,
                    m(5).ResiduoComplessivo, 1e-9);
        // 2023 at 5% on 2,909.76: 145.488 -> 145.49.
        EXPECT_NEAR(m(6).InteressiPeriodo, 145.49, 1e-9);
        EXPECT_NEAR(m(7).ResiduoComplessivo, 2909.76 + 145.49, 1e-9);
        EXPECT_NEAR(ctx.dblTotaleVersamentiEuro, -100, 1e-9); // the payment counted once
    }
}

TEST_F(FixtureSanzioni, GridPaymentAfterTheCapBearsTheLegalRate)
{
    // The grid's rows reach Scal without a key: a payment after the cap date
    // still bears the legal rate, never the sanctions rate on the capital
    // and sanctions made one. Cap on 27-09-2022 as above (3,000 from then).
    // 27-09 → 31-12-2022, 95 days at 1.25%: 9.76; 31-12-2022 → 30-06-2023,
    // 181 days at 5% on 3,000: 74.383562 → 74.38; the payment of 100 to
    // capital leaves 2,900; 30-06 → 31-12-2023, 184 days at 5% on 2,900:
    // 73.095890 → 73.10 (at the sanctions rate it would be 1,066.93).
    const QString vestro = QStringLiteral("VESTRO");
    automatica("31-12-2020", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    automatica("31-12-2022", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, vestro);
    movimento("30-06-2023", -100, QStringLiteral("Acconto"), 73, true);
    // A second computation without ending the data entry gives the same
    // figures and counts the payment once.
    for (int volta = 0; volta < 2; ++volta) {
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 7) << volta;
        EXPECT_EQ(m(3).DataMovimento, QDate(2022, 9, 27));
        EXPECT_NEAR(m(4).InteressiPeriodo, 9.76, 1e-9);
        EXPECT_EQ(m(5).DataMovimento, QDate(2023, 6, 30));
        EXPECT_EQ(m(5).CausaleMovimento, QStringLiteral("Acconto"));
        EXPECT_DOUBLE_EQ(m(5).TassoApplicato, 5);
        EXPECT_NEAR(m(5).InteressiPeriodo, 74.38, 1e-9);
        EXPECT_DOUBLE_EQ(m(6).TassoApplicato, 5);
        EXPECT_NEAR(m(6).InteressiPeriodo, 73.10, 1e-9);
        EXPECT_EQ(m(7).CausaleMovimento, QStringLiteral("data finale del conteggio"));
        EXPECT_NEAR(ctx.dblTotaleVersamentiEuro, -100, 1e-9) << volta;
    }
}

TEST_F(FixtureSanzioni, FinalRowThatBecomesTheCapRowComesBack)
{
    caso("01-01-2020", "31-12-2022", 1000, 73);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    // One period of 1,095 days: 2,190, excess 190 = 95 days: 27-09-2022.
    ASSERT_EQ(numeroMovimenti(), 3);
    EXPECT_EQ(m(1).DataMovimento, QDate(2022, 9, 27));
    EXPECT_NEAR(m(1).InteressiPeriodo, 2000, 1e-6);
    EXPECT_NEAR(m(2).InteressiPeriodo, 9.76, 1e-9); // 9.7602739726 to the cent
    EXPECT_EQ(m(3).DataMovimento, QDate(2022, 12, 31));
    EXPECT_EQ(m(3).CausaleMovimento, QStringLiteral("data finale del conteggio"));
    EXPECT_NEAR(m(3).ResiduoComplessivo, 3000 + 9.76, 1e-9);
}

TEST_F(FixtureSanzioni, OtherFamiliesAndResiduesBelowTheThresholdAreNeverCapped)
{
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, QStringLiteral("VESTRO"));
    ctx.bTas_INPS = false;
    EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(m(2).InteressiResidui, 2920, 1e-6); // 4 years of 730: no cap
    EXPECT_EQ(conta(QStringLiteral("Chiave = \"xxxxxxxxxxxxxxx\"")), 0);

    // The family's case with a larger capital stays below its threshold.
    SetUp();
    caso("01-01-2020", "31-12-2021", 10000, 73); // 7,300 a year: 14,600 < 20,000
    e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 1);
    EXPECT_NEAR(m(1).InteressiResidui, 14600, 1e-6);
    EXPECT_EQ(conta(QStringLiteral("Chiave = \"xxxxxxxxxxxxxxx\"")), 0);
}

TEST_F(FixtureSanzioni, FailedRewriteLeavesTheStatementAsItWas)
{
    // A legal-rate row without its rate stops the cap halfway through.
    db->Execute(
        QStringLiteral("INSERT INTO Tas_Lega (Data, Chiave, Causale, TassoAuto) VALUES (?, \"UTENTE\", "
                       "\"senza tasso\", False);"),
        {dao::Variant(d("01-01-2030"))});
    automatica("31-12-2021", QStringLiteral("Decorre tasso"), 73, false, NESSUNO, QStringLiteral("VESTRO"));
    const EsitoCalcolo e = calcola();
    EXPECT_FALSE(e.riuscito);
    EXPECT_EQ(e.descrizione,
              QStringLiteral("Una riga della tabella del tasso legale non ha la data o il tasso"));
    EXPECT_EQ(conta(QStringLiteral("True")), 2);
    EXPECT_EQ(conta(QStringLiteral("Chiave = \"xxxxxxxxxxxxxxx\"")), 0);
    EXPECT_EQ(conta(QStringLiteral("Data = #12/31/2021# And Causale = \"Decorre tasso\"")), 1);
}

TEST_F(FixtureSanzioni, NetworkInstallationRewritesTheWorkDatabase)
{
    dbScal = dao::Database::create(dir.file(QStringLiteral("Scal.mdb")));
    CreaTabelleLavoro(*dbScal);
    bRete = true;
    caso("01-01-2020", "31-12-2022", 1000, 73);
    dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                    {dao::Variant(d("31-12-2022")), dao::Variant(CausaleDataFinale)});
    const EsitoCalcolo e = calcola();
    bRete = false;
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 3);
    EXPECT_EQ(m(1).DataMovimento, QDate(2022, 9, 27));
    EXPECT_EQ(conta(QStringLiteral("True")), 0); // the archive's Scal untouched
    auto rs =
        dbScal->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Temp;"), dao::RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields(0).toLong(), 3); // cap row, legal row 31-12-2022, final row
    rs->Close();
    dbScal.reset();
}
