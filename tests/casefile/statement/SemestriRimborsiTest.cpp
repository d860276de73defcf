// Tax-refund half-year rows: the rate of a half-year (the table holds the
// rate of a half-year) on the rows of the half-years that earn, 0 on the
// others.

#include "FixtureScalare.h"

#include "common/globals/Globals.h"

namespace {

class SemestriRimborsi : public ScalareTest
{
protected:
    void SetUp() override
    {
        ScalareTest::SetUp();
        tasso(QStringLiteral("Tas_Rimborsi"), "16-10-1973", 2.5);
        tasso(QStringLiteral("Tas_Rimborsi"), "01-07-2003", 1.375);
        ctx.creditore.bTas_Rimborsi = true;
        ctx.creditore.intTassoDaUtilizzare = RIMBORSI;
    }
};
ISTANZIA_LOCALE_E_RETE(SemestriRimborsi);

TEST_P(SemestriRimborsi, SemestriInteriEPorzioneFinale)
{
    ctx.dataInizio = g("15-03-2003");
    ctx.dataFine = g("10-10-2005");
    movimento("20-04-2003");
    movimento("15-05-2004");
    InserisciSemestriRimborsi(ctx);
    const QList<RigaScal> r = righe();
    // 31-12-2002 is gone.
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[0].data, g("20-04-2003"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.0); // the half-year of the payment is not whole
    EXPECT_EQ(r[1].data, g("30-06-2003"));
    EXPECT_EQ(r[1].causale, QStringLiteral("Prossimo: primo semestre intero senza interessi (art. 44)"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, 0.0);
    EXPECT_EQ(r[2].data, g("31-12-2003"));
    EXPECT_EQ(r[2].causale, QStringLiteral("Cambio tasso per prossimo 1° semestre 2004 (intero)"));
    EXPECT_DOUBLE_EQ(*r[2].tasso, 1.375);
    EXPECT_EQ(r[3].data, g("15-05-2004"));
    EXPECT_DOUBLE_EQ(*r[3].tasso, 1.375); // inside a half-year that earns: its rate
    EXPECT_EQ(r[4].data, g("30-06-2004"));
    EXPECT_EQ(r[4].causale, QStringLiteral("Cambio tasso per prossimo 2° semestre 2004 (intero)"));
    EXPECT_EQ(r[5].data, g("31-12-2004"));
    // The second half of 2005 ends after 10-10-2005: a partial half-year.
    EXPECT_EQ(r[6].data, g("30-06-2005"));
    EXPECT_EQ(r[6].causale, QStringLiteral("Prossimo: porzione di semestre non computabile"));
    EXPECT_DOUBLE_EQ(*r[6].tasso, 0.0);
    for (const RigaScal &x : r)
        EXPECT_FALSE(x.tassoDeb.has_value());
}

TEST_P(SemestriRimborsi, UltimoSemestreInteroSeFinisceEntroLaFine)
{
    ctx.dataInizio = g("15-03-2003");
    ctx.dataFine = g("30-06-2005"); // the first half of 2005 is whole
    InserisciSemestriRimborsi(ctx);
    QList<RigaScal> r = righe();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.last().data, g("31-12-2004"));
    EXPECT_DOUBLE_EQ(*r.last().tasso, 1.375);

    dbLavoro()->Execute(QStringLiteral("DELETE * FROM Scal;"));
    ctx.dataFine = g("29-06-2005"); // one day short
    InserisciSemestriRimborsi(ctx);
    r = righe();
    EXPECT_EQ(r.last().data, g("31-12-2004"));
    EXPECT_EQ(r.last().causale, QStringLiteral("Prossimo: porzione di semestre non computabile"));
    EXPECT_DOUBLE_EQ(*r.last().tasso, 0.0);
}

TEST_P(SemestriRimborsi, InizioNelSecondoSemestre)
{
    ctx.dataInizio = g("15-09-2003");
    ctx.dataFine = g("15-09-2004");
    InserisciSemestriRimborsi(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 3);
    // The half-year of the start (left later with the rows before it).
    EXPECT_EQ(r[0].data, g("30-06-2003"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.0);
    // The first whole half-year is the first of 2004, not the half-year of
    // the start.
    EXPECT_EQ(r[1].data, g("31-12-2003"));
    EXPECT_EQ(r[1].causale, QStringLiteral("Prossimo: primo semestre intero senza interessi (art. 44)"));
    EXPECT_DOUBLE_EQ(*r[1].tasso, 0.0);
    // The second half of 2004 ends after 15-09-2004.
    EXPECT_EQ(r[2].causale, QStringLiteral("Prossimo: porzione di semestre non computabile"));
    EXPECT_DOUBLE_EQ(*r[2].tasso, 0.0);
}

TEST_P(SemestriRimborsi, InizioEFineNelloStessoPrimoSemestre)
{
    ctx.dataInizio = g("10-01-2005");
    ctx.dataFine = g("20-05-2005");
    movimento("01-03-2005");
    ASSERT_NO_THROW(InserisciSemestriRimborsi(ctx));
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_FALSE(r[0].automatica);
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.0); // no half-year of the case earns
}

TEST_P(SemestriRimborsi, UnSoloSemestreRimastoEPrimoEUltimo)
{
    // 30-06-2003 is both the first whole half-year and, 173 days before the
    // end, a partial one: the partial text is the last word.
    ctx.dataInizio = g("15-03-2003");
    ctx.dataFine = g("20-12-2003");
    InserisciSemestriRimborsi(ctx);
    const QList<RigaScal> r = righe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].data, g("30-06-2003"));
    EXPECT_EQ(r[0].causale, QStringLiteral("Prossimo: porzione di semestre non computabile"));
    EXPECT_DOUBLE_EQ(*r[0].tasso, 0.0);
}

TEST_P(SemestriRimborsi, EntrambiILati)
{
    ctx.dataInizio = g("15-03-2004");
    ctx.dataFine = g("10-10-2005");
    ctx.bTassoDebitore = true;
    ctx.debitore.bTas_Rimborsi = true;
    CostruisciScalare(ctx);
    // Each side: 31-12-2003 deleted, 30-06-2004 first whole half-year,
    // 31-12-2004 a change, 30-06-2005 partial (its half-year ends after the end).
    const QList<RigaScal> cred = righe(QStringLiteral("Cambio tasso per"));
    const QList<RigaScal> deb = righe(QStringLiteral("Cambio tasso debitore per"));
    ASSERT_EQ(cred.size(), 1);
    ASSERT_EQ(deb.size(), 1);
    EXPECT_EQ(cred[0].data, g("31-12-2004"));
    EXPECT_DOUBLE_EQ(*cred[0].tasso, 1.375);
    EXPECT_DOUBLE_EQ(*cred[0].tassoDeb, 1.375);
    EXPECT_EQ(deb[0].data, g("31-12-2004"));
    EXPECT_TRUE(deb[0].debitore); // a debtor rate row like the others of its side
    EXPECT_FALSE(cred[0].debitore);
    EXPECT_DOUBLE_EQ(*deb[0].tassoDeb, 1.375);
    EXPECT_FALSE(deb[0].tasso.has_value()); // inserted after the creditor rates were given

    const QList<RigaScal> primoCred = righe(QStringLiteral("Prossimo: primo semestre"));
    const QList<RigaScal> primoDeb = righe(QStringLiteral("Prossimo debitore: primo semestre"));
    ASSERT_EQ(primoCred.size(), 1);
    ASSERT_EQ(primoDeb.size(), 1);
    EXPECT_DOUBLE_EQ(*primoCred[0].tasso, 0.0);
    EXPECT_DOUBLE_EQ(*primoCred[0].tassoDeb, 0.0); // the same half-year on the debtor side
    EXPECT_DOUBLE_EQ(*primoDeb[0].tassoDeb, 0.0);
    EXPECT_EQ(righe(QStringLiteral("Prossimo debitore: porzione")).size(), 1);
    EXPECT_EQ(righe(QStringLiteral("Prossimo: porzione")).size(), 1);
}

} // namespace
