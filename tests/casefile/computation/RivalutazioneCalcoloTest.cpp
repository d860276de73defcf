// Revaluation and greater damage of a period, through the services alone and
// end to end through both passes of the computation.

#include "FixtureCalcolo.h"

#include "casefile/computation/Indici.h"

namespace
{

const QString costoVita = QStringLiteral("IndiciCostoVita");
const QString scalaMobile = QStringLiteral("IndiciScalaMobile");

class FixtureRivalutazioneCaso : public FixtureCalcolo
{
  protected:
    // A revaluation case on the cost-of-living index, capital only.
    void rivaluta(int indice = 0)
    {
        ctx.intIndiciCaso = indice;
        ctx.intIndiciDaUtilizzare = indice;
        ctx.bRivalutazioneSuCapitale = true;
        ctx.bRivalutazioneSoloSuCapitale = true;
        ctx.strSimboloEuro = QStringLiteral("€");
    }
    // The period from `da` to `a` through the services, as the final pass calls them.
    void periodo(const char *da, const char *a)
    {
        ctx.dtDataPrecedente = d(da);
        if (ctx.bMaggiorDanno)
            ctx.Servizi().TermineMaggiorDanno(ctx, d(a));
        ctx.Servizi().RivalutazionePeriodo(ctx, d(a));
    }
};

} // namespace

TEST_F(FixtureRivalutazioneCaso, RevaluationBaseWithOrWithoutAccessories)
{
    indici(costoVita, 2015, QList<double>(12, 100));
    indici(costoVita, 2016, QList<double>(12, 101.5));
    rivaluta();
    ctx.dblCapitaleResiduo = 10000;
    ctx.dblAccessoriDovuti = 500;
    ctx.dblRivalutazioneMaturata = 200;
    // 101.5 / 100 − 1 = 1.5000%: on capital + accessories + accrued
    // revaluation 10,700 → 160.50; on capital and accrued revaluation 10,200 → 153.00.
    ctx.bRivalutazioneSoloSuCapitale = false;
    periodo("15-06-2015", "15-06-2016");
    EXPECT_DOUBLE_EQ(ctx.dblPercentualeRivalutazione, 1.5);
    EXPECT_NEAR(ctx.dblRivalutazionePeriodo, 160.5, 1e-9);
    ctx.bRivalutazioneSoloSuCapitale = true;
    periodo("15-06-2015", "15-06-2016");
    EXPECT_NEAR(ctx.dblRivalutazionePeriodo, 153.0, 1e-9);
    // A falling index revalues nothing.
    periodo("15-06-2016", "15-12-2016");
    EXPECT_EQ(ctx.dblPercentualeRivalutazione, 0);
    SetUp();
    indici(costoVita, 2015, QList<double>(12, 100));
    indici(costoVita, 2016, QList<double>(12, 99));
    rivaluta();
    ctx.dblCapitaleResiduo = 10000;
    periodo("15-06-2015", "15-06-2016");
    EXPECT_EQ(ctx.dblPercentualeRivalutazione, 0);
    EXPECT_EQ(ctx.dblRivalutazionePeriodo, 0);
}

TEST_F(FixtureRivalutazioneCaso, ScalaMobileGivesWayToCostOfLivingAfter1997)
{
    riferimento(costoVita); // FOI September 1997 105.9, December 1997 106.5, March 1998 107.1
    indici(scalaMobile, 1997, {200, 200, 200, 200, 200, 200, 200, 200, 204, 204, 204, 206});
    rivaluta(1);
    caso("30-09-1997", "30-06-1998", 10000, 0); // a case across the end of the scala mobile
    ctx.dblCapitaleResiduo = 10000;

    periodo("30-09-1997", "31-12-1997"); // still the scala mobile: 206 / 204 − 1 = 0.9804%
    EXPECT_EQ(ctx.intIndiciDaUtilizzare, 1);
    EXPECT_FALSE(ctx.bCambioIndiceScalaMobile);
    EXPECT_EQ(ctx.recIndiceInizio.dblValore, 204);
    EXPECT_EQ(ctx.recIndiceFine.dblValore, 206);
    EXPECT_DOUBLE_EQ(ctx.dblPercentualeRivalutazione, 0.9804);

    periodo("31-12-1997", "31-03-1998"); // both indexes on the FOI: 107.1 / 106.5 − 1 = 0.5634%
    EXPECT_EQ(ctx.intIndiciDaUtilizzare, 0);
    EXPECT_TRUE(ctx.bCambioIndiceScalaMobile);
    EXPECT_EQ(ctx.recIndiceInizio.dblValore, 106.5);
    EXPECT_EQ(ctx.recIndiceFine.dblValore, 107.1);
    EXPECT_DOUBLE_EQ(ctx.dblPercentualeRivalutazione, 0.5634);
    EXPECT_NEAR(ctx.dblRivalutazionePeriodo, 56.34, 1e-9);

    periodo("31-03-1998", "30-06-1998");
    EXPECT_FALSE(ctx.bCambioIndiceScalaMobile); // reported once

    // With greater damage too, the change found by the comparison term stays reported.
    SetUp();
    riferimento(costoVita);
    indici(scalaMobile, 1997, QList<double>(12, 200));
    rivaluta(1);
    caso("30-09-1997", "31-03-1998", 10000, 0);
    ctx.bMaggiorDanno = true;
    ctx.intRispostaMaggiorDanno = 1;
    ctx.dblCapitaleResiduo = 10000;
    periodo("31-12-1997", "31-03-1998");
    EXPECT_TRUE(ctx.bCambioIndiceScalaMobile);
    EXPECT_NEAR(ctx.dblRivalutazionePeriodo, 56.34, 1e-9);
}

TEST_F(FixtureRivalutazioneCaso, StartIndexOfZeroStopsTheComputationWithAMessage)
{
    riferimento(costoVita);
    rivaluta();
    caso("15-06-1950", "15-06-1960", 1000, 0);
    const EsitoCalcolo e = calcola();
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.Messaggio().startsWith(
        QStringLiteral("Il calcolo non è stato eseguito a causa del seguente errore:\nErrore #513 - "
                       "Manca l'indice ISTAT \"Costo della vita (famiglie operai ed impiegati: FOI)\" al "
                       "15-06-1950: la rivalutazione del periodo dal 15-06-1950 al 15-06-1960 non si può "
                       "calcolare. Gli indici si inseriscono dal menu")))
        << qPrintable(e.Messaggio());
}

TEST_F(FixtureRivalutazioneCaso, ThousandEuroOnTheFoiFromJanuary2000ToJanuary2020)
{
    riferimento(costoVita);
    riferimento(QStringLiteral("CoefficientiDiCorrezione"));
    rivaluta();
    caso("15-01-2000", "15-01-2020", 1000, 0);
    // Published FOI: January 2000 110.5 (base 1995), January 2020 102.7 (base
    // 2015); base links 1.373 × 1.071 = 1.470483.
    // 102.7 / 110.5 × 1.470483 = 1.3666842: +36.6684%, 366.684 on 1,000,
    // kept to the cent: 366.68.
    bytArrotondamentoISTAT = 1;
    EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 1);
    EXPECT_EQ(m(1).IndiceInizio, 110.5);
    EXPECT_EQ(m(1).IndiceFine, 102.7);
    EXPECT_EQ(m(1).MeseIndiceInizio, QStringLiteral("GEN"));
    EXPECT_EQ(m(1).AnnoIndiceFine, QStringLiteral("2020"));
    EXPECT_TRUE(m(1).IndiceFineAggiornato);
    EXPECT_DOUBLE_EQ(m(1).CoefficienteCorrezione, 1.470483);
    EXPECT_DOUBLE_EQ(m(1).RivalutazionePeriodo, 366.68);
    EXPECT_DOUBLE_EQ(m(1).ResiduoComplessivo, 1366.68);
    EXPECT_DOUBLE_EQ(ctx.dblTotRiv, 366.68);
    // ISTAT's coefficient for the pair, 1.367, agrees within its third decimal.
    EXPECT_NEAR(m(1).ResiduoComplessivo,
                1000 * ctx.Servizi().CoefficienteRivalutazione(QStringLiteral("15-01-2000"),
                                                               QStringLiteral("15-01-2020"), 0),
                0.5);

    // Former method: link 1.4705, 102.7 / 110.5 × 1.4705 = 1.3667 → 366.70.
    bytArrotondamentoISTAT = 0;
    movimenti = QVector<RisultatoMovimento>(1);
    e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_DOUBLE_EQ(m(1).CoefficienteCorrezione, 1.4705);
    EXPECT_DOUBLE_EQ(m(1).RivalutazionePeriodo, 366.7);
}

TEST_F(FixtureRivalutazioneCaso, GreaterDamageOnlyWhereRevaluationExceedsInterest)
{
    // FOI January 2019 102.2, January 2020 102.7, no link between them:
    // 102.7 / 102.2 − 1 = 0.4892% → 48.92 on 10,000 over 365 days.
    struct Caso {
        double tasso;
        double interessi;
        double maggiorDanno;
        QString nota;
    } casi[] = {
        // 5%: 500.00 of interest, above the revaluation: no greater damage.
        {5, 500, 0,
         QStringLiteral(
             "La rivalutazione monetaria nel periodo è pari a €. 48,92, importo che è inferiore agli "
             "interessi legali maturati (€. 500,00) e non vi è il \"maggior danno\"")},
        // 0.1%: 10.00 of interest: greater damage 48.92 − 10.00 = 38.92.
        {0.1, 10, 38.92,
         QStringLiteral(
             "La rivalutazione monetaria nel periodo è pari a €. 48,92, importo che è superiore agli "
             "interessi (€. 10,00) ed il \"maggior danno\" è pari al differenziale di €. 38,92")},
    };
    for (const Caso &c : casi) {
        SetUp();
        riferimento(costoVita);
        riferimento(QStringLiteral("CoefficientiDiCorrezione"));
        rivaluta();
        ctx.bMaggiorDanno = true;
        ctx.intRispostaMaggiorDanno = 1;
        caso("15-01-2019", "15-01-2020", 10000, c.tasso);
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 1);
        EXPECT_NEAR(m(1).InteressiPeriodo, c.interessi, 1e-9) << c.tasso;
        EXPECT_NEAR(m(1).RivalutazionePeriodo, c.maggiorDanno, 1e-9) << c.tasso;
        EXPECT_EQ(m(1).NotaMovimento, c.nota);
        EXPECT_NEAR(m(1).ResiduoComplessivo, 10000 + c.interessi + c.maggiorDanno, 1e-9);
        TearDown();
    }
}

TEST_F(FixtureRivalutazioneCaso, GreaterDamageOnTheBotYields)
{
    // BOT net yields 1% in March and 2% in April 2020: on 36,500 at 365 days
    // that is 1 and 2 euro a day. 15-03 → 20-04: 17 + 38 = 55 of yields against
    // 36,500 × 0.05% × 36 / 365 = 1.80 of interest: greater damage 53.20.
    for (const char *data : {"01-03-2020", "01-04-2020", "01-05-2020"})
        db->Execute(
            QStringLiteral("INSERT INTO Rendimento_BOT (Data, Lordo, Imposta, Netto) VALUES (?, 0, 0, ?);"),
            {dao::Variant(d(data)), dao::Variant::currency(d(data).month() - 2)});
    indiciCostanti(costoVita, 2019, 2020, 100);
    rivaluta();
    ctx.bRivalutazioneSuCapitale = false;
    ctx.bMaggiorDanno = true;
    ctx.bRendimentoBOT = true;
    ctx.intRispostaMaggiorDanno = 3;
    caso("15-03-2020", "20-04-2020", 36500, 0.05);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_NEAR(m(1).InteressiPeriodo, 1.8, 1e-9);
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 53.2, 1e-9);
    EXPECT_EQ(
        m(1).NotaMovimento,
        QStringLiteral("Il tasso di rendimento netto dei BOT (durata annuale) nel periodo è pari a €. 55,00, "
                       "importo che è superiore agli interessi (€. 1,80) ed il \"maggior danno\" è pari al "
                       "differenziale di €. 53,20"));
}

TEST_F(FixtureRivalutazioneCaso, GreaterDamageOnYieldsTheTablesDoNotCoverStops)
{
    // The supplied BOT yields start in February 2002 and Rendistato is
    // supplied empty: a case from 1995, or any Rendistato case, stops with
    // every month missing named, never 2002's yield or 0, and with no error
    // number: the message says all there is to do.
    riferimento(QStringLiteral("Rendimento_BOT"));
    riferimento(QStringLiteral("Rendistato"));
    riferimento(costoVita);
    rivaluta();
    ctx.bRivalutazioneSuCapitale = false;
    ctx.bMaggiorDanno = true;
    ctx.bRendimentoBOT = true;
    ctx.intRispostaMaggiorDanno = 3;
    caso("01-03-1995", "31-12-2003", 10000, 5);
    EsitoCalcolo e = calcola();
    ASSERT_FALSE(e.riuscito);
    EXPECT_EQ(e.Messaggio(),
              QStringLiteral("Il calcolo non è stato eseguito:\nLa tabella dei rendimenti dei BOT non ha il "
                             "rendimento dei mesi da marzo 1995 a gennaio 2002: il maggior danno sui rendimenti non "
                             "si può calcolare. I rendimenti si inseriscono dal menu \"Aggiornamento Indici e "
                             "Tassi\", voce \"Aggiornamento manuale tassi legali e speciali\" → \"Tasso di "
                             "rendimento dei BOT\"."));

    ctx.bRendimentoBOT = false;
    ctx.bRendistato = true;
    ctx.intRispostaMaggiorDanno = 2;
    caso("01-03-2005", "31-12-2005", 10000, 5);
    e = calcola();
    ASSERT_FALSE(e.riuscito);
    EXPECT_FALSE(e.Messaggio().contains(QStringLiteral("Errore #"))) << e.Messaggio().toStdString();
    EXPECT_TRUE(e.Messaggio().contains(QStringLiteral(
        "La tabella dei rendimenti dei titoli di Stato (Rendistato) non ha il rendimento dei mesi da marzo 2005 a "
        "dicembre 2005: il maggior danno sui rendimenti non si può calcolare. I rendimenti si inseriscono dal menu "
        "\"Aggiornamento Indici e Tassi\", voce \"Aggiornamento manuale tassi legali e speciali\" → \"Tasso di "
        "rendimento dei titoli di Stato\".")))
        << e.Messaggio().toStdString();

    // A month missing inside the table is named with the others; an end on
    // the 1st needs nothing of its month.
    for (const char *data : {"01-01-2005", "01-02-2005", "01-04-2005", "01-06-2005", "01-07-2005"})
        db->Execute(QStringLiteral("INSERT INTO Rendistato (Data, Lordo, Imposta, Netto) VALUES (?, 0, 0, 2);"),
                    {dao::Variant(d(data))});
    caso("15-01-2005", "01-07-2005", 10000, 5);
    e = calcola();
    ASSERT_FALSE(e.riuscito);
    EXPECT_TRUE(e.Messaggio().contains(QStringLiteral("non ha il rendimento dei mesi marzo 2005, maggio 2005:")))
        << e.Messaggio().toStdString();
}

TEST_F(FixtureRivalutazioneCaso, GreaterDamageOnTheBotYieldsAfter2008)
{
    // 30.000,00 from 01-03-2005 to 31-12-2010 at the legal rate (2,5 % to
    // 2007, 3 % in 2008 and 2009, 1 % in 2010; the change rows stand the day
    // before), greater damage on the supplied BOT net yields. The yields of a
    // period after the first run from the day after its start row. 365-day
    // year; yields per month rounded to 7 decimals, the period to 6.
    //   01-03-2005..31-12-2007 1035 d  interest 30.000 x 2,5 % x 1035/365 = 2.126,71
    //       yields 2005 (Mar-Dec)  481,0030687
    //              2006            840,3180822
    //              2007 (to 31-12) 1.064,3818356   period 2.385,702986
    //       greater damage 2.385,702986 - 2.126,71 = 258,99
    //   31-12-2007..31-12-2009  731 d  interest 30.000 x 3 % x 731/365 = 1.802,47
    //       yields 2008 1.021,5827671, 2009 (to 31-12) 332,6524109 = 1.354,235178: none
    //   31-12-2009..31-12-2010  365 d  interest 30.000 x 1 % = 300,00
    //       yields 2010 (to 31-12) 324,731342: greater damage 24,73
    // In all 283,72 (the yield of October 2008, 3,7678 %, run on to 2010
    // gave 1.502,15).
    riferimento(QStringLiteral("Rendimento_BOT"));
    riferimento(costoVita);
    rivaluta();
    ctx.bRivalutazioneSuCapitale = false;
    ctx.bMaggiorDanno = true;
    ctx.bRendimentoBOT = true;
    ctx.intRispostaMaggiorDanno = 3;
    caso("01-03-2005", "31-12-2010", 30000, 2.5);
    automatica("31-12-2007", QStringLiteral("cambio tasso"), 3);
    automatica("31-12-2009", QStringLiteral("cambio tasso"), 1);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 3);
    const double interessi[] = {2126.71, 1802.47, 300.00};
    const double maggiorDanno[] = {258.99, 0, 24.73};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m(k + 1).InteressiPeriodo, interessi[k], 1e-9) << k;
        EXPECT_NEAR(m(k + 1).RivalutazionePeriodo, maggiorDanno[k], 1e-9) << k;
    }
    EXPECT_NEAR(ctx.dblTotRiv, 283.72, 1e-9);
    EXPECT_TRUE(ctx.avvisi.isEmpty()) << ctx.avvisi.join('|').toStdString();
}

TEST_F(FixtureRivalutazioneCaso, BotYieldsNotPublishedYetTakeTheLastWithAWarning)
{
    // The supplied yields end with October 2026 (net 2,5961 %): a case to
    // 16-12-2026 runs October's yield on through November and December and
    // says so. 36.500,00 from 01-10-2026: October 31 d, then 45 d at the
    // same yield, 76 x 36.500 x 2,5961 % / 365 = 197,3036; against 1 % of
    // interest, 76,00: greater damage 121,30.
    riferimento(QStringLiteral("Rendimento_BOT"));
    riferimento(costoVita);
    rivaluta();
    ctx.bRivalutazioneSuCapitale = false;
    ctx.bMaggiorDanno = true;
    ctx.bRendimentoBOT = true;
    ctx.intRispostaMaggiorDanno = 3;
    caso("01-10-2026", "16-12-2026", 36500, 1);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 121.30, 1e-9);
    EXPECT_EQ(ctx.avvisi,
              QStringList{QStringLiteral(
                  "Il tasso di rendimento netto dei BOT del periodo da novembre 2026 a dicembre 2026 non è "
                  "ancora pubblicato: è stato usato quello del mese di ottobre 2026 (2,5961%)")});
}

TEST_F(FixtureRivalutazioneCaso, StepByStepRevaluationCompounds)
{
    riferimento(costoVita);
    riferimento(QStringLiteral("CoefficientiDiCorrezione"));
    rivaluta();
    ctx.bRivalutazioneViaVia = true;
    caso("15-01-2021", "15-01-2022", 10000, 0);
    automatica("15-07-2021", QStringLiteral("rivalutazione al 15-07-2021"));
    // FOI January 2021 102.9, July 2021 104.2, January 2022 107.7 (one base, no link).
    // 104.2 / 102.9 − 1 = 1.2634% of 10,000 = 126.34;
    // 107.7 / 104.2 − 1 = 3.3589% of 10,126.34 (the revaluation is revalued) = 340.13363426,
    // kept to the cent: 340.13; in all 466.47.
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 126.34, 1e-9);
    EXPECT_NEAR(m(2).RivalutazionePeriodo, 340.13, 1e-9);
    EXPECT_NEAR(m(2).ResiduoComplessivo, 10466.47, 1e-9);
    EXPECT_NEAR(ctx.dblTotRiv, 466.47, 1e-9);
}

TEST_F(FixtureRivalutazioneCaso, IntegralRevaluationWithInterestOnTheRevaluedCapital)
{
    riferimento(costoVita);
    riferimento(QStringLiteral("CoefficientiDiCorrezione"));
    rivaluta();
    ctx.bCalcoloSuCapitaleRivalutato = true; // "Integrale", "Assoluto"
    bytArrotondamentoISTAT = 1;
    caso("15-01-2000", "15-01-2020", 1000, 1);
    // The capital revalued to the end date with ISTAT's coefficient 1.367:
    // 1,367 × 1% × 7,305 days (20 years, 5 of them leap) / 365 = 273.5872602740 → 273.59;
    // the revaluation 366.684 → 366.68.
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 1);
    EXPECT_NEAR(m(1).InteressiPeriodo, 273.59, 1e-9);
    EXPECT_NEAR(m(1).RivalutazionePeriodo, 366.68, 1e-9);
}

TEST_F(FixtureRivalutazioneCaso, AbsoluteIntegralBaseKeepsTheNewSumUntilThePayment)
{
    // Indexes constant, so every coefficient is 1 and the base is the capital
    // share itself. 10,000 at 10% from 01-01-2020, a new sum of 2,000 on
    // 01-03-2020, a payment of 11,000 to capital on 01-06-2020:
    // 01-01 → 01-03, 60 days on 10,000: 164.383562 → 164.38;
    // 01-03 → 01-06, 92 days on 12,000: 302.465753 → 302.47 (the whole new
    //   sum bears interest until the payment consumes it);
    // 01-06 → 31-12, 213 days on the 1,000 left (of the new sum): 58.356164 → 58.36.
    indiciCostanti(costoVita, 2018, 2021, 100);
    rivaluta();
    ctx.bCalcoloSuCapitaleRivalutato = true; // "Integrale", "Assoluto"
    caso("01-01-2020", "31-12-2020", 10000, 10);
    movimento("01-03-2020", 2000, QStringLiteral("Nuova somma"), 10);
    movimento("01-06-2020", -11000, QStringLiteral("Pagamento"), 10, true);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 3);
    EXPECT_NEAR(m(1).InteressiPeriodo, 164.38, 1e-9);
    EXPECT_NEAR(m(2).InteressiPeriodo, 302.47, 1e-9);
    EXPECT_NEAR(m(3).InteressiPeriodo, 58.36, 1e-9);
    EXPECT_NEAR(m(3).CapitaleResiduo, 1000, 1e-9);
}

// The archive holds a December 2026 figure, 104,5, stored before December
// ended; the supplied FOI has GEN 2026 100,4 and the user typed SET 103,9,
// OTT 104,1, NOV 104,2. A case of 10.000 from 15-01-2026 to 15-12-2026
// computed on 15-12-2026 reads NOV 2026: 104,2 / 100,4 = +3,7849 %, 378,49.
// Computed on 15-01-2027, December has ended and its figure is read:
// 104,5 / 100,4 = +4,0837 %, 408,37.
TEST_F(FixtureRivalutazioneCaso, AMonthThatHasNotEndedIsNeverRead)
{
    struct Caso {
        QDate oggi;
        const char *mese;
        double indice, rivalutazione;
    };
    const Caso casi[] = {
        {QDate(2026, 12, 15), "NOV", 104.2, 378.49},
        {QDate(2027, 1, 15), "DIC", 104.5, 408.37},
    };
    for (const Caso &c : casi) {
        SetUp();
        riferimento(costoVita);
        riferimento(QStringLiteral("CoefficientiDiCorrezione"));
        db->Execute(QStringLiteral("UPDATE IndiciCostoVita SET [SET] = 103.9, [OTT] = 104.1, [NOV] = 104.2, "
                                   "[DIC] = 104.5 WHERE Anno = 2026;"));
        rivaluta();
        caso("15-01-2026", "15-12-2026", 10000, 0);
        ctx.dtOggi = c.oggi;
        const EsitoCalcolo e = calcola();
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        ASSERT_EQ(numeroMovimenti(), 1);
        EXPECT_EQ(m(1).IndiceInizio, 100.4);
        EXPECT_EQ(m(1).MeseIndiceFine, QString::fromLatin1(c.mese));
        EXPECT_EQ(m(1).IndiceFine, c.indice);
        EXPECT_NEAR(m(1).RivalutazionePeriodo, c.rivalutazione, 1e-9);
        TearDown();
    }
}
