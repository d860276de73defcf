// The civil-sanctions cap of the social-security late-payment family.

#include "FixtureCalcolo.h"

namespace
{

dao::Variant data(int g, int m, int a)
{
    return dao::Variant(QDate(a, m, g));
}

} // namespace

class SanzioniCivili : public FixtureCalcolo
{
  protected:
    void SetUp() override
    {
        FixtureCalcolo::SetUp();
        // Legal rates, in the table's own order: 2020 (#00), 2022 (#01), 2023 (#02).
        const QString ins = QStringLiteral(
            "INSERT INTO Tas_Lega (Data, Tasso, Anticipo, AnticipoE, Chiave, Causale, TassoAuto) "
            "VALUES (?, ?, 0, 0, \"VESTRO\", ?, True);");
        db->Execute(ins, {data(1, 1, 2020), dao::Variant::single(0.05f),
                          dao::Variant(QStringLiteral("D.M. 12/12/2019"))});
        db->Execute(ins, {data(1, 1, 2022), dao::Variant::single(1.25f),
                          dao::Variant(QStringLiteral("D.M. 13/12/2021"))});
        db->Execute(ins, {data(1, 1, 2023), dao::Variant::single(5.0f),
                          dao::Variant(QStringLiteral("D.M. 13/12/2022"))});
        // 1,000 at 73% a year on 365 days: 2.00 of sanctions a day.
        caso("01-01-2020", "31-12-2023", 1000, 73);
        ctx.bTas_INPS = true;
        ctx.bVerificaSanzioniCivili = true;
        const QString riga = QStringLiteral(
            "INSERT INTO Scal (Data, Tasso, Causale, TassoAuto, Chiave) VALUES (?, ?, ?, True, ?);");
        db->Execute(riga, {data(1, 1, 2020), dao::Variant::single(73),
                           dao::Variant(QStringLiteral("Decorre tasso INPS")),
                           dao::Variant(QStringLiteral("VESTRO"))});
        db->Execute(riga, {data(1, 1, 2023), dao::Variant::single(80),
                           dao::Variant(QStringLiteral("Decorre tasso INPS")),
                           dao::Variant(QStringLiteral("VESTRO"))});
        db->Execute(riga, {data(1, 3, 2023), dao::Variant::single(50),
                           dao::Variant(QStringLiteral("Tasso dell'utente")),
                           dao::Variant(QStringLiteral("UTENTE"))});
    }
};

TEST_F(SanzioniCivili, CapAtTwoHundredPerCentAndLegalRatesAfterIt)
{
    // 01-01-2020 → 01-01-2023 is 1,096 days: 2,192 of sanctions, 192 over
    // the 2,000 threshold = 96 days back: the cap date is 27-09-2022, after
    // 1,000 days at 2.00 = 2,000. From there capital and sanctions are one
    // capital of 3,000 and the statement holds the legal rates:
    //   27-09-2022 → 31-12-2022   95 days at 1.25% on 3,000 =   9.760274 →   9.76
    //   31-12-2022 → 01-03-2023   60 days at 5% (the 2023 decree) = 24.657534 →  24.66
    //   01-03-2023 → 31-12-2023  305 days at 5% (carried into the user-keyed row) = 125.342466 → 125.34
    // each period kept to the cent: 2,000 + 9.76 + 24.66 + 125.34 = 2,159.76.
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 5);
    EXPECT_EQ(m(2).CausaleMovimento, QStringLiteral("raggiunto 200% sanzioni civili"));
    EXPECT_EQ(m(2).DataMovimento, QDate(2022, 9, 27));
    EXPECT_NEAR(m(2).InteressiPeriodo, 2000, 1e-9);
    EXPECT_NEAR(m(2).ResiduoComplessivo, 3000, 1e-9);
    EXPECT_NEAR(m(2).CapitaleResiduoDopo, 3000, 1e-9);
    EXPECT_NEAR(m(2).InteressiResidui, 0, 1e-9);
    EXPECT_EQ(m(3).CausaleMovimento, QStringLiteral("D.M. 13/12/2022 dal 01-01-2023"));
    EXPECT_EQ(m(3).DataMovimento, QDate(2022, 12, 31));
    EXPECT_DOUBLE_EQ(m(3).TassoApplicato, 1.25);
    EXPECT_NEAR(m(3).InteressiPeriodo, 9.76, 1e-9);
    EXPECT_EQ(m(4).CausaleMovimento, QStringLiteral("Tasso dell'utente"));
    EXPECT_DOUBLE_EQ(m(4).TassoApplicato, 5);
    EXPECT_NEAR(m(4).InteressiPeriodo, 24.66, 1e-9);
    EXPECT_NEAR(m(5).InteressiPeriodo, 125.34, 1e-9);
    EXPECT_EQ(m(5).CausaleMovimento, QStringLiteral("data finale del conteggio"));
    EXPECT_NEAR(ctx.dblTotInt, 2159.76, 1e-9);
    EXPECT_NEAR(m(5).ResiduoComplessivo, 3159.76, 1e-9);

    // The statement: the supplied INPS row of 2023 is gone, the user-keyed
    // row stays with the carried legal rate, the legal-rate row lost its mark.
    EXPECT_EQ(dao::nzLong(campo(QStringLiteral("SELECT Count(*) AS N FROM Scal WHERE Tasso = 80;"),
                                QStringLiteral("N"))),
              0);
    EXPECT_DOUBLE_EQ(dao::nzDouble(campo(QStringLiteral("SELECT Tasso FROM Scal WHERE Chiave = \"UTENTE\";"),
                                         QStringLiteral("Tasso"))),
                     5);
    EXPECT_EQ(dao::nzLong(campo(QStringLiteral("SELECT Count(*) AS N FROM Scal WHERE Causale Like \"#*\";"),
                                QStringLiteral("N"))),
              0);
}

TEST_F(SanzioniCivili, OtherFamiliesAndResiduesBelowTheThresholdAreNotCapped)
{
    // Not the social-security family: 01-01-2020 → 01-01-2023 at 73% = 2,192.
    ctx.bTas_INPS = false;
    ASSERT_TRUE(calcola().riuscito);
    EXPECT_EQ(numeroMovimenti(), 4);
    EXPECT_NEAR(m(2).InteressiPeriodo, 2192, 1e-9);

    // At 10% a year the sanctions reach 40% of the capital in four years,
    // far from 200%: nothing is capped.
    SetUp();
    ctx.curTassoConvenzionale = 10;
    db->Execute(QStringLiteral("UPDATE Scal SET Tasso = 10;"));
    ASSERT_TRUE(calcola().riuscito);
    EXPECT_EQ(numeroMovimenti(), 4);
    EXPECT_NE(m(2).CausaleMovimento, QStringLiteral("raggiunto 200% sanzioni civili"));
}
