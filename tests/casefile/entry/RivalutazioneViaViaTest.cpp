// A credit of value revalued step by step, as a user enters it in the case
// window: each sum follows the index from its own date both ways, never below
// its nominal amount, and the cut of the statement (monthly, yearly, every
// 365 days) changes no revaluation at the same date.

#include "CasoGuidato.h"

namespace
{

class RivalutazioneViaVia : public CasoGuidato
{
  protected:
    void SetUp() override
    {
        CasoGuidato::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
        CaricaDatiTabella(*db, QStringLiteral("CoefficientiDiCorrezione"));
    }
    // A credit of value (step 5: revaluation step by step and legal interest
    // on the revalued capital), cut as step 15 offers: 0 yearly, 1 monthly,
    // 2 every 365 days.
    std::function<void(int)> creditoDiValore(int taglio)
    {
        return [this, taglio](int p) {
            if (p == 4)
                u->clic(4, 1);
            if (p == 14)
                u->clic(14, taglio);
        };
    }
    // Capital and revaluation due after the period that ends on `data`.
    static double rivalutatoAl(const char *data)
    {
        const RisultatoMovimento *m = periodoAl(data);
        return m ? m->CapitaleResiduoDopo + m->RivalutazioneResidua : -1;
    }
};

} // namespace

// 10.000,00 due from 01-02-2023. FOI 2023: FEB 118,5, MAR 118,0, APR 118,4,
// MAG 118,6. Each month-end revalues the 10.000,00 by the index of its month
// over February's, never below 10.000,00:
//   28-02  118,5/118,5 -> 10.000,00    31-03  118,0/118,5 < 1 -> 10.000,00
//   30-04  118,4/118,5 < 1 -> 10.000,00
//   31-05  118,6/118,5 - 1 = 0,0844 % -> 10.008,44
// Legal interest 5 % on the capital revalued at each period's end, 365-day
// year, the first day counted:
//   01-02..28-02 28 d 10.000,00 -> 38,36     28-02..31-03 31 d 10.000,00 -> 42,47
//   31-03..30-04 30 d 10.000,00 -> 41,10     30-04..31-05 31 d 10.008,44 -> 42,50
// in all 164,43. Cut yearly the one period 01-02..31-05 (120 d) on 10.008,44
// earns 164,52.
TEST_F(RivalutazioneViaVia, AFallOfTheIndexIsNotRevaluedAndTheNextRiseCountsFromTheDueDate)
{
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01022023"), QStringLiteral("31052023"),
                     creditoDiValore(1), [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         ASSERT_EQ(w->guida().g.righe[12].valore, QStringLiteral("Via-via"));
                         EXPECT_NEAR(calcola(), 164.43, 1e-9);
                         EXPECT_NEAR(rivalutatoAl("28-02-2023"), 10000.00, 1e-9);
                         EXPECT_NEAR(rivalutatoAl("31-03-2023"), 10000.00, 1e-9);
                         EXPECT_NEAR(rivalutatoAl("30-04-2023"), 10000.00, 1e-9);
                         EXPECT_NEAR(rivalutatoAl("31-05-2023"), 10008.44, 1e-9);
                         EXPECT_NEAR(w->dblTotRiv, 8.44, 1e-9);
                         const RisultatoMovimento *aprile = periodoAl("30-04-2023");
                         ASSERT_TRUE(aprile);
                         EXPECT_NEAR(aprile->RivalutazionePeriodo, 0.0, 1e-9);
                         EXPECT_NEAR(aprile->InteressiPeriodo, 41.10, 1e-9);
                     }));
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01022023"), QStringLiteral("31052023"),
                     creditoDiValore(0), [&] {
                         ASSERT_EQ(u->passo(), 35);
                         EXPECT_NEAR(calcola(), 164.52, 1e-9);
                         EXPECT_NEAR(rivalutatoAl("31-05-2023"), 10008.44, 1e-9);
                         EXPECT_NEAR(w->dblTotRiv, 8.44, 1e-9);
                     }));
}

// The same 10.000,00 from 01-02-2023, every cut, the revalued capital at two
// dates. 30-04-2023: APR 118,4 is below February's 118,5: 10.000,00.
// 31-01-2025: GEN 2025 120,9 / 118,5 - 1 = 2,0253 % -> 10.202,53, whether the
// statement stops at every month-end, at 31-12-2023 and 31-12-2024, or at
// 01-02-2024.
struct CasoTaglio {
    int taglio;
    const char *fine;
    double rivalutato;
};
class TagliDelProspetto : public RivalutazioneViaVia, public ::testing::WithParamInterface<CasoTaglio>
{
};
INSTANTIATE_TEST_SUITE_P(RivalutazioneViaVia, TagliDelProspetto,
                         ::testing::Values(CasoTaglio{0, "30-04-2023", 10000.00},
                                           CasoTaglio{1, "30-04-2023", 10000.00},
                                           CasoTaglio{2, "30-04-2023", 10000.00},
                                           CasoTaglio{0, "31-01-2025", 10202.53},
                                           CasoTaglio{1, "31-01-2025", 10202.53},
                                           CasoTaglio{2, "31-01-2025", 10202.53}));

TEST_P(TagliDelProspetto, EveryCutGivesTheSameRevaluationAtTheSameDate)
{
    const CasoTaglio &c = GetParam();
    const QString fine = QString::fromLatin1(c.fine).remove(QLatin1Char('-'));
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01022023"), fine, creditoDiValore(c.taglio), [&] {
        ASSERT_EQ(u->passo(), 35);
        calcola();
        EXPECT_NEAR(rivalutatoAl(c.fine), c.rivalutato, 1e-9) << c.taglio;
        EXPECT_NEAR(w->dblTotRiv, c.rivalutato - 10000, 1e-9) << c.taglio;
    }));
}

// 10.000,00 from 01-02-2023 cut monthly, 1.000,00 paid to capital on
// 15-09-2023, between the fall of March and those of October and November.
// FOI 2023: FEB 118,5, MAG 118,6, LUG 118,7, AGO 119,1, SET 119,3, OTT 119,2,
// NOV 118,7.
//   up to 30-04 below February: 0,00
//   31-05 118,6/118,5: 0,0844 % -> 10.008,44 (+8,44)    30-06 the same (0,00)
//   31-07 118,7/118,5: 0,1688 % -> 10.016,88 (+8,44)
//   31-08 119,1/118,5: 0,5063 % -> 10.050,63 (+33,75)
//   15-09 119,3/118,5: 0,6751 % -> 10.067,51 (+16,88); the payment leaves
//         9.000,00 of capital and 67,51 of revaluation, 9.067,51 revalued
//         from September on, never below the 9.000,00 of capital
//   30-09 119,3/119,3: 9.067,51 (0,00)
//   31-10 119,2/119,3 - 1 = -0,0838 %: 9.067,51 - 7,598573 = 9.059,911427 (-7,60)
//   30-11 118,7/119,3 - 1 = -0,5029 %: 9.067,51 - 45,600508 = 9.021,909492
//         against 9.059,91: -38,000508 (-38,00)
// Revaluation in all 67,51 - 7,60 - 38,00 = 21,91; due at the end 9.021,91.
TEST_F(RivalutazioneViaVia, AFallAfterAPaymentTakesBackOnlyTheRevaluationStillDue)
{
    ASSERT_TRUE(apri(QStringLiteral("10000"), QStringLiteral("01022023"), QStringLiteral("30112023"),
                     creditoDiValore(1), [&] {
                         ASSERT_EQ(u->passo(), 35);
                         pagamento(2, QStringLiteral("15092023"), QStringLiteral("1000"), true);
                         calcola();
                         struct Atteso {
                             const char *al;
                             double periodo, dovuto;
                         };
                         const Atteso attesi[] = {
                             {"30-04-2023", 0.00, 10000.00},  {"31-05-2023", 8.44, 10008.44},
                             {"30-06-2023", 0.00, 10008.44},  {"31-07-2023", 8.44, 10016.88},
                             {"31-08-2023", 33.75, 10050.63}, {"15-09-2023", 16.88, 9067.51},
                             {"30-09-2023", 0.00, 9067.51},   {"31-10-2023", -7.60, 9059.91},
                             {"30-11-2023", -38.00, 9021.91}};
                         for (const Atteso &a : attesi) {
                             const RisultatoMovimento *m = periodoAl(a.al);
                             ASSERT_TRUE(m) << a.al;
                             EXPECT_NEAR(m->RivalutazionePeriodo, a.periodo, 1e-9) << a.al;
                             EXPECT_NEAR(rivalutatoAl(a.al), a.dovuto, 1e-9) << a.al;
                         }
                         EXPECT_NEAR(w->dblTotRiv, 21.91, 1e-9);
                     }));
}
