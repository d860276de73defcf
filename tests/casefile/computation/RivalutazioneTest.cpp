// ISTAT indexes, revaluation coefficients, revaluation and greater damage in
// the computation, interest at the yields. Figures worked by hand.

#include "FixtureCalcolo.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"

namespace
{

const QString costoVita = QStringLiteral("IndiciCostoVita");
const QString scalaMobile = QStringLiteral("IndiciScalaMobile");

class Spia : public ServiziCalcolo
{
  public:
    QStringList messaggi;
    void MsgInformazione(const QString &t) override { messaggi << t; }
};

} // namespace

TEST_F(FixtureCalcolo, LatestAvailableIndex)
{
    indici(costoVita, 2019, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101});
    indici(costoVita, 2020, {102, 102.5, 105.3, 0}); // April not published yet
    indici(costoVita, 2018, {99});
    EXPECT_EQ(UltimoAnnoIndici(costoVita), 2020);

    IndiceIstat i = UltimoIndiceDisponibile(QStringLiteral("15-03-2020"), costoVita);
    EXPECT_DOUBLE_EQ(i.dblValore, 105.3); // single precision 105.30000305 read back as 105.3
    EXPECT_EQ(i.strMese, QStringLiteral("MAR"));
    EXPECT_EQ(i.intAnno, 2020);
    EXPECT_TRUE(i.bAggiornato);
    // April and May are 0: March is the latest; it is recent enough up to
    // 30-05 (31-03 plus two months = 31-05, strictly before).
    i = UltimoIndiceDisponibile(QStringLiteral("30-05-2020"), costoVita);
    EXPECT_EQ(i.strMese, QStringLiteral("MAR"));
    EXPECT_TRUE(i.bAggiornato);
    EXPECT_FALSE(UltimoIndiceDisponibile(QStringLiteral("31-05-2020"), costoVita).bAggiornato);
    EXPECT_FALSE(UltimoIndiceDisponibile(QStringLiteral("01-06-2020"), costoVita).bAggiornato);
    // A year after the last: December of the last year, i.e. March 2020 here.
    i = UltimoIndiceDisponibile(QStringLiteral("10-10-2023"), costoVita);
    EXPECT_EQ(i.strMese, QStringLiteral("MAR"));
    EXPECT_EQ(i.intAnno, 2020);
    // December 2019: recent enough up to 28-02-2020 (31-12 plus two months, clamped to 29-02).
    i = UltimoIndiceDisponibile(QStringLiteral("28-02-2020"), costoVita);
    EXPECT_EQ(i.strMese, QStringLiteral("FEB")); // February 2020 is published
    i = UltimoIndiceDisponibile(QStringLiteral("31-12-2019"), costoVita);
    EXPECT_DOUBLE_EQ(i.dblValore, 101);
    EXPECT_EQ(i.strMese, QStringLiteral("DIC"));
    // Before 1957: nothing examined, 0.
    i = UltimoIndiceDisponibile(QStringLiteral("10-05-1950"), costoVita);
    EXPECT_EQ(i.dblValore, 0);
    EXPECT_EQ(i.intAnno, 1950);
    EXPECT_EQ(i.strMese, QStringLiteral("MAG"));
}

TEST_F(FixtureCalcolo, RecentEnoughAcrossTheYearEnd)
{
    indici(costoVita, 2019, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 101});
    indici(costoVita, 2020, {});
    EXPECT_TRUE(UltimoIndiceDisponibile(QStringLiteral("28-02-2020"), costoVita).bAggiornato);
    EXPECT_FALSE(UltimoIndiceDisponibile(QStringLiteral("29-02-2020"), costoVita).bAggiornato);
    // January 2020 at 0: the previous December.
    EXPECT_EQ(UltimoIndiceDisponibile(QStringLiteral("15-01-2020"), costoVita).intAnno, 2019);
}

TEST_F(FixtureCalcolo, RevaluationCoefficients)
{
    // No correction row: the plain ratio 123.46 / 100 = 1.2346; 2011 method
    // to 3 decimals 1.235, the former method to 6 decimals 1.2346.
    indici(costoVita, 2020, {100});
    indici(costoVita, 2021, {123.46});
    bytArrotondamentoISTAT = 1;
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(QStringLiteral("10-01-2020"), QStringLiteral("10-01-2021"), 0),
                     1.235);
    bytArrotondamentoISTAT = 0;
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(QStringLiteral("10-01-2020"), QStringLiteral("10-01-2021"), 0),
                     1.2346);
    bytArrotondamentoISTAT = 1;
    // A correction row: 1.2346 × 1.0005 = 1.2352173 → 1.235 (2011), 1.2346 × 1.0004 = 1.23509384 → 1.235094.
    db->Execute(QStringLiteral("INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                               "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) VALUES (0, ?, ?, "
                               "?, ?, 1.0004, 1.0005);"),
                {dao::Variant(QDate(2020, 1, 1)), dao::Variant(QDate(2020, 12, 31)),
                 dao::Variant(QDate(2021, 1, 1)), dao::Variant(QDate(2050, 12, 31))});
    EXPECT_DOUBLE_EQ(CoefficienteDiCorrezione(QStringLiteral("10-01-2020"), QStringLiteral("10-01-2021"), 0),
                     1.0005);
    EXPECT_DOUBLE_EQ(CoefficienteDiCorrezione(QStringLiteral("10-01-2019"), QStringLiteral("10-01-2021"), 0),
                     1);
    bytArrotondamentoISTAT = 0;
    EXPECT_DOUBLE_EQ(CoefficienteDiCorrezione(QStringLiteral("10-01-2020"), QStringLiteral("10-01-2021"), 0),
                     1.0004);
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(QStringLiteral("10-01-2020"), QStringLiteral("10-01-2021"), 0),
                     1.235094);
    bytArrotondamentoISTAT = 1;
}

TEST_F(FixtureCalcolo, ScalaMobileJoinedAtTheEndOf1997)
{
    // Scala mobile: July 1997 200, December 1997 220 → 1.1.
    // Cost of living: December 1997 105, January 1998 106.05 → 1.01.
    // Up to 31-12-1997 the scala mobile alone: 1.1; to 01-01-1998 joined:
    // 1.10000 × 1.01000 = 1.111.
    indici(scalaMobile, 1997, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 220});
    indici(costoVita, 1997, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 105});
    indici(costoVita, 1998, {106.05});
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(QStringLiteral("15-07-1997"), QStringLiteral("31-12-1997"), 1),
                     1.1);
    EXPECT_DOUBLE_EQ(CoefficienteRivalutazione(QStringLiteral("15-07-1997"), QStringLiteral("01-01-1998"), 1),
                     1.111);
    EXPECT_TRUE(TestoAvvisoDateRivalutazione().endsWith(QStringLiteral("monetaria: dal 01-01-1957.")));
}

TEST_F(FixtureCalcolo, RevaluationCompoundsOverThePeriods)
{
    // Indexes: December 2020 100, June 2021 101, December 2021 102.01.
    // 10,000 capital and 500 accessories, interest at 0%:
    //   "Capitale + Accessori": 10,500 × 1% = 105; then (105 + 10,500) × 1% = 106.05; total 211.05
    //   "Solo capitale":        10,000 × 1% = 100; then (100 + 10,000) × 1% = 101;    total 201
    indici(costoVita, 2020, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    indici(costoVita, 2021, {100, 100, 100, 100, 100, 101, 101, 101, 101, 101, 101, 102.01});
    for (const bool solo : {false, true}) {
        db->Execute(QStringLiteral("DELETE FROM Scal;"));
        caso("31-12-2020", "31-12-2021", 10000, 0);
        ctx.txtPrecetto = 10500;
        ctx.bRivalutazioneSuCapitale = true;
        ctx.bRivalutazioneSoloSuCapitale = solo;
        automatica("30-06-2021", QStringLiteral("Rivalutazione"));
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 2);
        EXPECT_NEAR(m(1).RivalutazionePeriodo, solo ? 100 : 105, 1e-9);
        EXPECT_NEAR(m(2).RivalutazionePeriodo, solo ? 101 : 106.05, 1e-9);
        EXPECT_NEAR(ctx.dblTotRiv, solo ? 201 : 211.05, 1e-9);
        EXPECT_NEAR(m(2).RivalutazioneResidua, solo ? 201 : 211.05, 1e-9);
        EXPECT_EQ(m(1).MeseIndiceInizio, QStringLiteral("DIC"));
        EXPECT_EQ(m(1).AnnoIndiceInizio, QStringLiteral("2020"));
        EXPECT_EQ(m(1).MeseIndiceFine, QStringLiteral("GIU"));
        EXPECT_DOUBLE_EQ(m(2).IndiceFine, 102.01);
        EXPECT_DOUBLE_EQ(m(2).CoefficienteCorrezione, 1);
        EXPECT_NEAR(m(2).ResiduoComplessivo, 10500 + (solo ? 201 : 211.05), 1e-9);
    }
}

TEST_F(FixtureCalcolo, IndexChangeFromScalaMobileToCostOfLiving)
{
    // Scala mobile July 1997 200, December 1997 204: 2% on 10,000 = 200.
    // From the row of 31-03-1998 the cost of living for both indexes:
    // December 1997 100, March 1998 101.5: 1.5% on 10,200 = 153.
    indici(scalaMobile, 1997, {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 204});
    indici(costoVita, 1997, {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100});
    indici(costoVita, 1998, {100.5, 101, 101.5});
    Spia spia;
    ctx.servizi = &spia;
    ctx.intIndiciCaso = 1;
    caso("01-07-1997", "31-03-1998", 10000, 0);
    ctx.bRivalutazioneSuCapitale = true;
    automatica("31-12-1997", QStringLiteral("Indici: Scala mobile -> Costo vita (L. 449/97)"));
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 200, 1e-9);
    EXPECT_FALSE(m(1).CambioIndiceScalaMobile);
    EXPECT_NEAR(m(2).RivalutazionePeriodo, 153, 1e-9);
    EXPECT_TRUE(m(2).CambioIndiceScalaMobile);
    EXPECT_DOUBLE_EQ(m(2).IndiceInizio, 100);
    EXPECT_EQ(ctx.intIndiciDaUtilizzare, 0);
    ASSERT_EQ(spia.messaggi.size(), 1);
    EXPECT_EQ(spia.messaggi.at(0),
              QStringLiteral("Attenzione: dal 01-01-1998 si utilizzano gli indici del c.d. \"Costo Vita\""));
    // A second computation starts again from the case's scala mobile indexes.
    ASSERT_TRUE(EseguiCalcolo(ctx).riuscito);
    EXPECT_NEAR(ctx.dblTotRiv, 353, 1e-9);
}

TEST_F(FixtureCalcolo, GreaterDamageByRevaluation)
{
    // 10,000 at 2.5% for 365 days: interest 250. Index January 2021 100,
    // January 2022 103: revaluation of the bare capital 300 > 250, so the
    // greater damage is 50.
    indici(costoVita, 2021, {100});
    indici(costoVita, 2022, {103});
    caso("01-01-2021", "01-01-2022", 10000, 2.5);
    ctx.bMaggiorDanno = true;
    ctx.bRivalutazioneSuCapitale = true;
    ctx.intRispostaMaggiorDanno = 1;
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_NEAR(m(1).InteressiPeriodo, 250, 1e-9);
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 50, 1e-9);
    EXPECT_TRUE(m(1).NotaMovimento.endsWith(QStringLiteral("è pari al differenziale di €. 50,00")))
        << m(1).NotaMovimento.toStdString();
    EXPECT_NEAR(ctx.dblTotRiv, 50, 1e-9);
    EXPECT_NEAR(m(1).ResiduoComplessivo, 10300, 1e-9);
}

TEST_F(FixtureCalcolo, InterestAtTheMonthlyYields)
{
    // Net yields: March 1.2, April 0.9, May 1.0; 10,000 from 15-03-2020 to
    // 20-04-2020 on a 365-day year:
    //   March 17 days: 1.2 × 100 / 365 × 17 = 5.5890411
    //   April 19 days: 0.9 × 100 / 365 × 19 = 4.6849315   total 10.273973
    // With the first day: March 18 days 5.9178082, total 10.602740.
    const QString ins =
        QStringLiteral("INSERT INTO Rendistato (Data, Lordo, Imposta, Netto) VALUES (?, 0, 0, ?);");
    db->Execute(ins, {dao::Variant(QDate(2020, 3, 1)), dao::Variant::currency(1.2)});
    db->Execute(ins, {dao::Variant(QDate(2020, 4, 1)), dao::Variant::currency(0.9)});
    db->Execute(ins, {dao::Variant(QDate(2020, 5, 1)), dao::Variant::currency(1.0)});
    EXPECT_DOUBLE_EQ(
        InteressiRendistato(QStringLiteral("15-03-2020"), QStringLiteral("20-04-2020"), 10000, false, 365),
        10.273973);
    EXPECT_DOUBLE_EQ(
        InteressiRendistato(QStringLiteral("15-03-2020"), QStringLiteral("20-04-2020"), 10000, true, 365),
        10.60274);
    // Same month: 15-03 to 25-03, 10 days at March's 1.2: 3.2876712.
    EXPECT_DOUBLE_EQ(
        InteressiRendistato(QStringLiteral("15-03-2020"), QStringLiteral("25-03-2020"), 10000, false, 365),
        3.287671);
    // An empty table gives no figure: it stops with a message.
    EXPECT_THROW(
        InteressiRendimentoBOT(QStringLiteral("15-03-2020"), QStringLiteral("20-04-2020"), 10000, false, 365),
        ErroreCalcolo);
    // A single row, May the latest published month: May's own yield, not 0:
    // 15-05 to 20-05, 5 days at 1.0: 1.0 × 100 / 365 × 5 = 1.3698630 → 1.369863.
    EXPECT_DOUBLE_EQ(
        InteressiRendistato(QStringLiteral("15-05-2020"), QStringLiteral("20-05-2020"), 10000, false, 365),
        1.369863);
}
