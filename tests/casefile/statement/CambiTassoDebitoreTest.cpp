// Rate-change rows of the debtor rate and the debtor walk.

#include "FixtureScalare.h"

#include "common/globals/Globals.h"

namespace {

// Each test loads a few rates, sets ctx.debitore, runs the debtor insertion and reads the
// statement rows back through righe(), checking their date, caption, rate and floor flag. The
// debtor rate lands in tassoDeb and leaves tasso, the creditor's, empty. Rows built from a rate
// table stand the day before the rate starts, while band rows keep the band's own date. The last
// test goes through CostruisciScalare instead, to see both sides built together and rebuilt. Cases
// and expected figures depend on the points and floor set on ctx.debitore before the call.
class CambiTassoDebitore : public ScalareTest {};
ISTANZIA_LOCALE_E_RETE(CambiTassoDebitore);

// A rate that merely equals the floor already counts as the floor: the first row gets the minimum
// caption and minimoDeb, although 4.0 would be the figure either way.
TEST_P(CambiTassoDebitore, TurPuntiEMinimo)
{
    // Points 1.5, floor 4: 2.5 + 1.5 = 4 reaches the floor; 3 + 1.5 = 4.5.
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", 2.5);
    tasso(QStringLiteral("Tas_Uffi"), "01-07-2005", 3.0);
    movimento("01-03-2005", 1.0, 1.0); // a user row: never touched by the debtor walk
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Uffi = true;
    ctx.debitore.intTassoDaUtilizzare = UFFI;
    ctx.debitore.sngVariazioneTasso = 1.5f;
    ctx.debitore.sngTassoMinimo = 4.0f;
    ctx.DecorrenzaGiornoSuccessivoCambio = true; // the debtor rows stand the day before all the same
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].data, g("31-12-2004"));
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre tasso debitore minimo (e non 2,5000% aumentato di 1,5000 punti)"));
    EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 4.0);
    EXPECT_TRUE(r[0].minimoDeb);
    // The creditor has a floor flag of its own, which a debtor row must leave alone.
    EXPECT_FALSE(r[0].minimo);
    EXPECT_TRUE(r[0].debitore);
    EXPECT_FALSE(r[0].tasso.has_value());
    // Rows come back in date order, so the user's movement of 1 March sits between the two rate
    // rows and keeps its typed 1.0.
    EXPECT_FALSE(r[1].automatica);
    EXPECT_DOUBLE_EQ(*r[1].tassoDeb, 1.0);
    EXPECT_EQ(r[2].data, g("30-06-2005"));
    // The caption quotes the table's 3.0 without the points; only tassoDeb holds the 4.5 that is
    // applied.
    EXPECT_EQ(r[2].causale, QStringLiteral("decorre nuovo T.U.R. debitore: 3,0000%"));
    EXPECT_DOUBLE_EQ(*r[2].tassoDeb, 4.5);
    EXPECT_FALSE(r[2].minimoDeb);
}

// With no floor set the rate stops at zero: 2.5 - 3.0 = -0.5 becomes 0. The row is still flagged
// as floored, but its caption says zero where a real floor would say minimum.
TEST_P(CambiTassoDebitore, PuntiDiminuitiSenzaMinimo)
{
    tasso(QStringLiteral("Tas_INPS"), "01-01-2005", 2.5);
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_INPS = true;
    ctx.debitore.sngVariazioneTasso = -3.0f;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre tasso debitore zero (e non 2,5000% diminuito di 3,0000 punti)"));
    EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 0.0);
    EXPECT_TRUE(r[0].minimoDeb);
}

TEST_P(CambiTassoDebitore, RigaSenzaTassoTrasportata)
{
    tasso(QStringLiteral("Tas_Uffi"), "01-01-2005", 2.0);
    tassoNullo(QStringLiteral("Tas_Uffi"), "01-07-2005");
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Uffi = true;
    // A decoy: the row with a null rate must carry the preceding 2.0, not fall back on this 8.0.
    ctx.debitore.curTassoConvenzionale = 8.0;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(*r[1].tassoDeb, 2.0);
    EXPECT_EQ(r[1].data, g("30-06-2005"));
    EXPECT_EQ(r[1].causale, QStringLiteral("vuoto debitore dal 01-07-2005"));
}

// The legal rate takes the points but ignores the floor: 2.5 + 1.0 = 3.5 stands, although the
// floor is 9.
TEST_P(CambiTassoDebitore, LegaleSoloPunti)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5, QStringLiteral("D.M. 01/12/2003"));
    ctx.bTassoDebitore = true;
    ctx.debitore.bInteresseLegale = true;
    ctx.debitore.sngVariazioneTasso = 1.0f;
    ctx.debitore.sngTassoMinimo = 9.0f;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].causale, QStringLiteral("D.M. 01/12/2003 debitore dal 01-01-2004"));
    EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 3.5);
    EXPECT_FALSE(r[0].minimoDeb);
}

// MORA8 brings its own fixed increase, 2.5 + 8 = 10.5. The 3 points and the floor of 15 set here
// must both have no effect, and the caption shows the increased rate.
TEST_P(CambiTassoDebitore, MoraMaggiorazioneFissa)
{
    tasso(QStringLiteral("Tas_Mora"), "01-01-2005", 2.5);
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Mora = true;
    ctx.debitore.intTassoDaUtilizzare = MORA8;
    ctx.debitore.sngVariazioneTasso = 3.0f;
    ctx.debitore.sngTassoMinimo = 15.0f;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo tasso mora (D.Lgs. 231/02) debitore aumentato di 8 punti: 10,5000%"));
    EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 10.5);
}

// The net choice reads the second of the two yields: 1.89 + 1.0 = 2.89, where the first would give
// 3.16. The caption keeps the yield before the points.
TEST_P(CambiTassoDebitore, RendimentoNetto)
{
    resa(QStringLiteral("Tassi_Originali_BOT"), "01-01-2005", 2.16, 1.89);
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Rendimento_BOT = true;
    ctx.debitore.intTassoDaUtilizzare = RENDBOTNETTO;
    ctx.debitore.sngVariazioneTasso = 1.0f;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("31-12-2004"));
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo tasso RENDIMENTO BOT debitore (al netto imposte): 1,8900%"));
    EXPECT_NEAR(*r[0].tassoDeb, 2.89, 1e-5);
}

TEST_P(CambiTassoDebitore, RigaFinaleDelPrimeRate)
{
    tasso(QStringLiteral("Tas_Prim"), "01-07-2004", 4.0);
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Prim = true;
    // One day past the last prime-rate day is enough to add the closing row, whose rate is 0.
    ctx.dataFine = g("01-01-2005");
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].causale, QStringLiteral("decorre nuovo prime-rate debitore: 4,0000%"));
    EXPECT_EQ(r[1].data, g("31-12-2004"));
    EXPECT_EQ(r[1].causale, QStringLiteral("Ultimo giorno di rilevazione del tasso Prime-Rate"));
    EXPECT_DOUBLE_EQ(*r[1].tassoDeb, 0.0);
    EXPECT_TRUE(r[1].debitore);

    // Clears the first run's rows so that the count below measures the second run alone. A case
    // ending on 31-12-2004 itself gets no closing row.
    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.dataFine = g("31-12-2004");
    InserisciCambiTassoDebitore(ctx);
    EXPECT_EQ(contaRighe(), 1);
}

TEST_P(CambiTassoDebitore, ScaglioniDebitori)
{
    scaglione(7, "01-02-2005", 6.0, true);
    scaglione(3, "01-02-2005", 5.0, true);  // same date, lower id: its rate
    scaglione(9, "01-05-2005", 0.0, true);  // a band rate of 0 is a rate
    scaglione(1, "01-03-2005", 2.0, false); // creditor: none
    ctx.bTassoDebitore = true;
    ctx.debitore.bytTassoFisso = 2;
    InserisciCambiTassoDebitore(ctx);
    const QList<RigaScal> r = righe();
    // Four bands give two rows: the two of 1 February merge into one and the creditor's is
    // skipped.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].data, g("01-02-2005"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Decorrenza tasso debitore a scaglioni"));
    EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 5.0);
    EXPECT_TRUE(r[0].debitore);
    EXPECT_FALSE(r[0].tasso.has_value());
    EXPECT_EQ(r[1].data, g("01-05-2005"));
    EXPECT_DOUBLE_EQ(*r[1].tassoDeb, 0.0);
}

TEST_P(CambiTassoDebitore, LiberoERimborsiNonAggiungonoNulla)
{
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5);
    movimento("01-04-2005", 1.0, 2.0);
    for (bool LatoTasso::*flag : {&LatoTasso::bTas_Libero, &LatoTasso::bTas_Rimborsi}) {
        // Starting from a fresh side leaves one flag on per pass. The legal rate in the table must
        // not be picked up, so the typed movement stays the only row.
        ctx.debitore = LatoTasso();
        ctx.debitore.*flag = true;
        ctx.bTassoDebitore = true;
        InserisciCambiTassoDebitore(ctx);
        const QList<RigaScal> r = righe();
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(*r[0].tassoDeb, 2.0);
    }
}

TEST_P(CambiTassoDebitore, DueLatiInsiemeERicostruzione)
{
    // Creditor legal rate, debtor T.U.R.: the debtor rows come after the
    // creditor walk and carry no creditor rate; a second construction gives
    // the same rows.
    tasso(QStringLiteral("Tas_Lega"), "01-01-2004", 2.5);
    tasso(QStringLiteral("Tas_Uffi"), "01-02-2005", 2.0);
    ctx.creditore.bInteresseLegale = true;
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Uffi = true;
    // These points belong to the debtor alone: 2.0 + 4.0 = 6.0 on its row, while the creditor's
    // 2.5 stays as quoted.
    ctx.debitore.sngVariazioneTasso = 4.0f;
    ctx.strStato = QStringLiteral("Modifica");
    CostruisciScalare(ctx);
    const QList<RigaScal> prima = righe();
    CostruisciScalare(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 2);
    ASSERT_EQ(prima.size(), 2);
    EXPECT_EQ(r[1].causale, QStringLiteral("decorre nuovo T.U.R. debitore: 2,0000%"));
    EXPECT_DOUBLE_EQ(*r[1].tassoDeb, 6.0);
    EXPECT_FALSE(r[1].tasso.has_value());
    EXPECT_DOUBLE_EQ(*r[0].tasso, 2.5);
    EXPECT_FALSE(r[0].tassoDeb.has_value());
    EXPECT_EQ(prima[1].causale, r[1].causale);
}

} // namespace
