// The end of the data entry and the compute on a case database built with the
// program's schema: the band check, the replay, the statement builder and the
// computation, end to end.

#include "FixtureInserimento.h"

#include "casefile/computation/Numeri.h"
#include "casefile/entry/FineInserimento.h"
#include "casefile/record/MovimentiScal.h"
#include "platform/dao/Recordset.h"

using namespace entry;

namespace
{
int righeScal(dao::Database &db, const QString &condizione = QStringLiteral("True"))
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scal WHERE ") + condizione +
                                   QStringLiteral(";"),
                               dao::RecordsetType::Snapshot);
    return rs->Fields(0).toInt();
}
} // namespace

class FineInserimentoTest : public ArchivioInserimento
{
  protected:
    void legaleDal2010Al2020()
    {
        ASSERT_GT(CaricaDatiTabella(*db, QStringLiteral("Tas_Lega")), 20);
        primiPassi(10000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
        finoA(PASSO_FINALE);
        ASSERT_EQ(passo(), PASSO_FINALE);
    }
};

TEST_F(FineInserimentoTest, TenThousandEuroAtTheLegalRateFrom2010To2020)
{
    // 10,000.00 euro from 01-01-2010 to 31-12-2020 at the legal rate, no
    // capitalisation, 365-day year. The statement closes each rate period on
    // the day before the new legal rate runs (31-12 of each year), so with the
    // first day productive every calendar year counts whole:
    //   2010 365 d x 1%    = 100.000000
    //   2011 365 d x 1.5%  = 150.000000
    //   2012-2013 731 d x 2.5% = 250 x 731/365 = 500.684932
    //   2014 365 d x 1%    = 100.000000
    //   2015 365 d x 0.5%  =  50.000000
    //   2016 366 d x 0.2%  =  20 x 366/365 = 20.054795
    //   2017 365 d x 0.1%  =  10.000000
    //   2018 365 d x 0.3%  =  30.000000
    //   2019 365 d x 0.8%  =  80.000000
    //   2020 366 d x 0.05% =   5 x 366/365 = 5.013699
    // Each period's interest is kept to the cent (500.68, 20.05, 5.01):
    //   total 1,045.74 (the exact figures would add up to 1,045.753426).
    // With the first day not productive 2010 has 364 days: 100 x 364/365 =
    // 99.726027 -> 99.73, total 1,045.47.
    // (The computation's own test, with rate rows on 01-01 and the first day
    // left out, counts 2020 as 365 days and reaches 1,045.73.)
    struct Caso {
        int primoGiorno; // option of step 5
        double interessi;
    };
    for (const Caso &c : {Caso{0, 1045.74}, Caso{1, 1045.47}}) {
        if (c.primoGiorno == 1) {
            TearDown();
            SetUp();
        }
        ASSERT_GT(CaricaDatiTabella(*db, QStringLiteral("Tas_Lega")), 20);
        primiPassi(10000, QStringLiteral("01-01-2010"), QStringLiteral("31-12-2020"));
        finoA(5);
        guida.c.opzione[5] = c.primoGiorno;
        finoA(PASSO_FINALE);
        ASSERT_EQ(passo(), PASSO_FINALE);

        QList<int> avanzamento;
        ASSERT_EQ(FineInserimento(guida, [&](int p) { avanzamento << p; }), EsitoFine::Completata);
        EXPECT_EQ(avanzamento.value(0), 0);
        EXPECT_EQ(avanzamento.last(), 34);
        EXPECT_TRUE(PraticaCorrente.DatiCompleti);
        EXPECT_TRUE(guida.bScalareCostruito);
        EXPECT_TRUE(PraticaCorrente.InteressiRichiesti);
        // The replay rebuilt the same answers.
        EXPECT_EQ(guida.g.righe[15].valore, QStringLiteral("Legale"));
        EXPECT_EQ(guida.m.bPrimoGiornoProduttivo, c.primoGiorno == 0);
        EXPECT_TRUE(guida.m.cred.bInteresseLegale);
        EXPECT_GT(righeScal(*db, QStringLiteral("TassoAuto = True")), 5);

        QList<RigaMovimento> righe;
        ContestoCalcolo ctx;
        QVector<RisultatoMovimento> movimenti(1);
        ctx.movimenti = &movimenti;
        const EsitoCalcolo e = Calcola(guida, righe, ctx);
        ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
        EXPECT_NEAR(ctx.dblTotInt, c.interessi, 1e-9);
        EXPECT_EQ(righeScal(*db, QStringLiteral("Causale = \"zdata finale del conteggio\"")), 1);

        // Computing again rebuilds the final row and gives the same total.
        const EsitoCalcolo e2 = Calcola(guida, righe, ctx);
        ASSERT_TRUE(e2.riuscito);
        EXPECT_NEAR(ctx.dblTotInt, c.interessi, 1e-9);
        EXPECT_EQ(righeScal(*db, QStringLiteral("Causale = \"zdata finale del conteggio\"")), 1);
    }
}

TEST_F(FineInserimentoTest, MovementsOfTheGridReachTheStatementSortedAndCleaned)
{
    // 1,000 euro at a fixed 10% over 2021 (365 days); a new sum of 1,000 on
    // 02-07-2021 (182 days left) and an incomplete row that is dropped. The
    // first day bears interest, for the new sum as for the first one:
    //   01-01 -> 02-07: 1,000 x 10% x 183/365 = 50.136986 -> 50.14 to the cent;
    //   02-07 -> 31-12: 2,000 x 10% x 182/365 = 99.726027, and the new sum's
    //   own 02-07, 1,000 x 10% / 365 = 0.273973: 100.00; in all 150.14.
    primiPassi(1000, QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"));
    finoA(15);
    guida.c.opzione[15] = 1;
    guida.Avanti();
    guida.ClicOpzione(16, 1);
    guida.c.txtTasso1[0] = 10;
    finoA(PASSO_FINALE);
    ASSERT_EQ(FineInserimento(guida), EsitoFine::Completata);
    EXPECT_EQ(guida.m.cred.bytTassoFisso, 1);
    EXPECT_DOUBLE_EQ(guida.m.cred.curTassoConvenzionale, 10);

    QList<RigaMovimento> righe{
        {QStringLiteral("15-09-2021"), testi_griglia::Pagamento, testi_griglia::Euro, QString(), QString(),
         QStringLiteral("10,000"), QStringLiteral("0,000"), QString()}, // no amount: incomplete
        {QStringLiteral("02-07-2021"), testi_griglia::NuovoCapitale, testi_griglia::Euro,
         QStringLiteral("1.000,00"), QString(), QStringLiteral("10,000"), QStringLiteral("0,000"),
         QStringLiteral("Fattura")},
    };
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.movimenti = &movimenti;
    const EsitoCalcolo e = Calcola(guida, righe, ctx);
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].causale, QStringLiteral("Fattura"));
    EXPECT_EQ(righeScal(*db, QStringLiteral("TassoAuto = False")), 1);
    EXPECT_NEAR(ctx.dblTotInt, 150.14, 1e-9);
    EXPECT_EQ(PraticaCorrente.Movimenti, movimenti.size() - 1);
}

TEST_F(FineInserimentoTest, TieredRateWithoutBandsStopsBeforeAnythingChanges)
{
    ASSERT_GT(CaricaDatiTabella(*db, QStringLiteral("Tas_Lega")), 20);
    primiPassi(1000, QStringLiteral("01-01-2021"), QStringLiteral("31-12-2021"));
    finoA(15);
    guida.c.opzione[15] = 1;
    guida.Avanti();
    guida.ClicOpzione(16, 2);
    guida.Avanti(); // no band: recorded, stays
    ASSERT_EQ(passo(), 16);
    const auto righePrima = guida.g.righe;
    const auto storiaPrima = guida.g.arrPassiVisitati;
    EXPECT_EQ(FineInserimento(guida), EsitoFine::MancanoScaglioni);
    ASSERT_EQ(servizi.attenzione.size(), 1);
    EXPECT_EQ(servizi.attenzione[0],
              QStringLiteral("E' stato scelto di applicare il tasso creditore a scaglioni\r"
                             "ma non è stato indicato alcuno scaglione"));
    EXPECT_EQ(guida.g.arrPassiVisitati, storiaPrima);
    EXPECT_EQ(guida.g.righe[16].valore, righePrima[16].valore);
    EXPECT_FALSE(PraticaCorrente.DatiCompleti);
    EXPECT_EQ(righeScal(*db), 0);
}

TEST_F(FineInserimentoTest, ComputationErrorKeepsTheCaseOpenWithItsNumber)
{
    // A revaluation on an index table without figures stops the computation
    // with its error; the result says "Errore #" and the case stays as it was.
    legaleDal2010Al2020();
    ASSERT_EQ(FineInserimento(guida), EsitoFine::Completata);
    guida.m.bRivalutazione = true;
    QList<RigaMovimento> righe;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.movimenti = &movimenti;
    const EsitoCalcolo e = Calcola(guida, righe, ctx);
    EXPECT_FALSE(e.riuscito);
    EXPECT_TRUE(e.Messaggio().contains(QStringLiteral("Errore #"))) << e.Messaggio().toStdString();
    EXPECT_TRUE(PraticaCorrente.DatiCompleti);
}
