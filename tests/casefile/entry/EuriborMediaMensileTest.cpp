// The monthly mean of the Euribor fixings ("Media mensile mese per mese"),
// read through the real case window on an archive made as a new installation
// makes it, for the two months whose supplied fixings once lost their minus
// sign. The means, from data/reference/Tas_Euribor360.csv, fixings whose
// TassoRicavato is False:
//   June 2017, "2 mesi": 22 fixings, from -0,343 (01-06) and -0,344 (02-06)
//     to -0,342 (30-06), -0,343 on 05-06; sum -7,513, mean -0,3415 ->
//     -0,342 (the shipped 0,343 of 05-06 made it -6,827 / 22 = -0,310);
//   March 2018, "2 settimane": 21 fixings from -0,372 (01-03) to -0,376
//     (29-03), -0,373 on 16-03; sum -7,846, mean -0,37362 -> -0,374 (with
//     the shipped 0,373: -7,100 / 21 = -0,338).
// With 1,00 point added, 100.000,00 of money, the first day counted, on a
// year of 365 days; June from the statement's row of 31-05-2017 in a case
// from May, March as the first period of a case that starts with it:
//   June 2017 at 0,658 %: 100.000 x 0,658 % x 30 / 365 = 54,0822 -> 54,08
//     (at 0,690 %: 56,71);
//   March 2018 at 0,626 %: 100.000 x 0,626 % x 31 / 365 = 53,1671 -> 53,17
//     (at 0,662 %: 56,22).
// Item 18 names the mean of the start's month, below zero, beside the rate
// the points make of it: May 2017, 22 fixings, sum -7,497, mean -0,34077 ->
// -0,341, rate 0,659; March 2018 -0,374, rate 0,626.

#include "CasoGuidato.h"

namespace
{

constexpr int CreditoDiValuta = 0;
constexpr int FamigliaEuribor = 11;

struct CasoMedia {
    const char *nome, *scadenza, *inizio, *fine;
    const char *mese; // the end of the month's period, as the results date it
    const char *voce; // item 18: the rate of the start's month, and its mean below zero
    double tasso;     // the month's mean with the point added
    double interessi; // of the month
};
void PrintTo(const CasoMedia &c, std::ostream *os)
{
    *os << c.nome;
}

class EuriborMediaMensile : public CasoSuNuovaInstallazione, public ::testing::WithParamInterface<CasoMedia>
{
  protected:
    void SetUp() override
    {
        CasoSuNuovaInstallazione::SetUp();
        rispondiOpzioniEuribor([] {
            return SceltaEuribor{QString::fromLatin1(GetParam().scadenza), QStringLiteral("Media mensile mese per mese")};
        });
    }
};

INSTANTIATE_TEST_SUITE_P(EuriborMediaMensile, EuriborMediaMensile,
                         ::testing::Values(CasoMedia{"June2017TwoMonths", "2 mesi", "01052017", "30062017",
                                                     "30-06-2017",
                                                     "Euribor 360/a 2 mesi/Media mensile mese per mese (0,659) (media "
                                                     "di maggio 2017: -0,341%)",
                                                     0.658, 54.08},
                                           CasoMedia{"March2018TwoWeeks", "2 settimane", "01032018", "31032018",
                                                     "31-03-2018",
                                                     "Euribor 360/a 2 settimane/Media mensile mese per mese (0,626) "
                                                     "(media di marzo 2018: -0,374%)",
                                                     0.626, 53.17}),
                         [](const ::testing::TestParamInfo<CasoMedia> &i) { return std::string(i.param.nome); });

TEST_P(EuriborMediaMensile, TheMeanReadsTheFixingsWithTheirSign)
{
    const CasoMedia &c = GetParam();
    ASSERT_TRUE(apri(QStringLiteral("100000"), QString::fromLatin1(c.inizio), QString::fromLatin1(c.fine),
                     [this](int p) {
                         if (p == 4)
                             u->clic(4, CreditoDiValuta);
                         ScegliFamiglia(*u, *w, p, FamigliaEuribor);
                         if (p == 19)
                             u->clic(19, 1); // "Aumentato"
                         if (p == 20)
                             u->scrivi(u->casella(QStringLiteral("txtPunti0")), QStringLiteral("1,00"));
                     },
                     [&] {
                         ASSERT_EQ(u->passo(), 35) << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         EXPECT_EQ(w->guida().g.righe[17].valore, QString::fromUtf8(c.voce));
                         calcola();
                         ASSERT_TRUE(w->ultimoCalcoloRiuscito())
                             << dialoghi.testi.join(QStringLiteral("|")).toStdString();
                         const RisultatoMovimento *mese = periodoAl(c.mese);
                         ASSERT_TRUE(mese);
                         EXPECT_NEAR(mese->TassoApplicato, c.tasso, 1e-6);
                         EXPECT_NEAR(mese->InteressiPeriodo, c.interessi, 1e-9);
                     }));
}

} // namespace
