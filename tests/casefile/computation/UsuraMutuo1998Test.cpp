// A usury check on a mortgage of 1998 against the thresholds supplied with
// the program: the category of the time, the amount band of a lire table and
// the substitution of the contractual rate by the threshold.

#include "FixtureCalcolo.h"

#include "casefile/computation/SogliaUsura.h"
#include "tables/logica/TabelleUsura.h"

namespace
{

class UsuraMutuo1998 : public FixtureCalcolo
{
  protected:
    void SetUp() override
    {
        FixtureCalcolo::SetUp();
        CaricaDatiTabella(*db, QStringLiteral("CategorieOperazioni"));
        CaricaDatiTabella(*db, QStringLiteral("Tas_Usura"));
    }
};

} // namespace

// Thresholds of 1998 = TEGM x 1.5 (L. 108/1996, original text), from the
// quarterly decrees as the supplied table holds them:
//   mortgages (category 9, one band for every amount)
//     II quarter  TEGM 8.29 -> 12.435      III quarter TEGM 7.84 -> 11.76
//   current-account credit (category 1), II quarter, bands in lire:
//     up to 10,000,000 lire (5,164.57 euro) TEGM 14.30 -> 21.45
//     over 10,000,000 lire                  TEGM 11.52 -> 17.28
TEST_F(UsuraMutuo1998, CategoryAndAmountBandOfTheTime)
{
    // "Mutuo ... (fino al 30-06-2004)"; fixed-rate mortgages only from 2004
    EXPECT_EQ(CategoriaInVigore(9, QDate(1998, 5, 15)), VigenzaCategoria::InVigore);
    EXPECT_EQ(CategoriaInVigore(11, QDate(1998, 5, 15)), VigenzaCategoria::FuoriVigore);
    const struct {
        qint64 categoria;
        QDate data;
        double importo;
        double soglia;
    } casi[] = {
        {9, QDate(1998, 5, 15), 10000, 12.435},
        {9, QDate(1998, 5, 15), 400000, 12.435}, // the single band of any amount
        {9, QDate(1998, 8, 1), 10000, 11.76},
        {1, QDate(1998, 5, 15), 3000, 21.45},
        {1, QDate(1998, 5, 15), 10000, 17.28},
    };
    for (const auto &c : casi) {
        const std::optional<double> soglia = TassiSogliaUsura(ctx, c.data, c.importo, c.categoria);
        ASSERT_TRUE(soglia.has_value()) << c.categoria << " " << c.data.toString("dd-MM-yyyy").toStdString();
        EXPECT_DOUBLE_EQ(*soglia, c.soglia)
            << c.categoria << " " << c.data.toString("dd-MM-yyyy").toStdString() << " " << c.importo;
    }
}

// The threshold check of a computation finds in force, at every day of a
// quarter, exactly the categories the usury entry offers for that quarter.
// Counts from the supplied CategorieOperazioni: nine up to June 2004 (ids
// 1-9), ten from July 2004 (9 ends, 10 and 11 begin), fifteen in the first
// quarter of 2010 (1, 2, 4, 5, 7, 8 end in 2009; 12-24 begin, 14, 17, 18 for
// that quarter only), fourteen from April 2010 (15 and 19 take their place).
// A category without a period is in force nowhere; an unknown one is absent.
TEST_F(UsuraMutuo1998, TheCheckAndTheEntryAgreeOnTheCategoriesInForce)
{
    db->Execute(QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione, "
                               "Ordine) VALUES (99, 'Senza periodo', 1);"));
    const struct {
        QDate primo, ultimo;
        int inVigore;
    } trimestri[] = {
        {QDate(1998, 4, 1), QDate(1998, 6, 30), 9},    {QDate(2004, 4, 1), QDate(2004, 6, 30), 9},
        {QDate(2004, 7, 1), QDate(2004, 9, 30), 10},   {QDate(2009, 10, 1), QDate(2009, 12, 31), 10},
        {QDate(2010, 1, 1), QDate(2010, 3, 31), 15},   {QDate(2010, 4, 1), QDate(2010, 6, 30), 14},
        {QDate(2026, 10, 1), QDate(2026, 12, 31), 14},
    };
    for (const auto &t : trimestri) {
        for (const QDate &giorno : {t.primo, t.ultimo}) {
            const std::string quando = giorno.toString("dd-MM-yyyy").toStdString();
            QList<long> offerte;
            for (const tabelle::CategoriaUsura &c : tabelle::CategorieInVigore(*db, giorno, QDate()))
                offerte << c.id;
            EXPECT_EQ(offerte.size(), t.inVigore) << quando;
            for (long id = 1; id <= 24; ++id)
                EXPECT_EQ(CategoriaInVigore(id, giorno),
                          offerte.contains(id) ? VigenzaCategoria::InVigore : VigenzaCategoria::FuoriVigore)
                    << quando << " categoria " << id;
            EXPECT_EQ(CategoriaInVigore(99, giorno), VigenzaCategoria::FuoriVigore) << quando;
            EXPECT_EQ(CategoriaInVigore(25, giorno), VigenzaCategoria::Assente) << quando;
        }
    }
}

// 10,000 euro at 13% from 01-04-1998 to 30-09-1998, the rate above both
// thresholds, with substitution asked for; a usury-period row on 30-06-1998.
// Each period's interest is kept to the cent.
//   01-04 -> 30-06: 90 days; at the threshold 10,000 x 12.435% x 90/365 = 306.616438 -> 306.62
//                   (contractual 10,000 x 13% x 90/365 = 320.547945 -> 320.55)
//   30-06 -> 30-09: 92 days; at the threshold 10,000 x 11.76% x 92/365 = 296.416438 -> 296.42
//                   (contractual 10,000 x 13% x 92/365 = 327.671233 -> 327.67)
//   interest due 306.62 + 296.42 = 603.04
TEST_F(UsuraMutuo1998, RateAboveTheThresholdIsReplacedByIt)
{
    ctx.lngIDCategoriaOperazione = 9;
    ctx.intSuperamentoSoglia = 1;
    ctx.bTassoUsura = true;
    caso("01-04-1998", "30-09-1998", 10000, 13);
    automatica("30-06-1998", QStringLiteral("cambio tasso usura"), 13);
    const EsitoCalcolo e = calcola();
    ASSERT_TRUE(e.riuscito) << e.Messaggio().toStdString();
    ASSERT_EQ(numeroMovimenti(), 2);
    EXPECT_DOUBLE_EQ(m(1).TassoSoglia, 12.435);
    EXPECT_DOUBLE_EQ(m(2).TassoSoglia, 11.76);
    for (int k = 1; k <= 2; ++k)
        EXPECT_EQ(m(k).NotaUsura, QStringLiteral("Tasso convenzionale sostituito con tasso-soglia")) << k;
    EXPECT_NEAR(m(1).InteressiPeriodo, 320.55, 1e-6);
    EXPECT_NEAR(m(2).InteressiPeriodo, 327.67, 1e-6);
    EXPECT_NEAR(m(1).InteressiTassoSoglia, 306.62, 1e-6);
    EXPECT_NEAR(m(2).InteressiTassoSoglia, 296.42, 1e-6);
    EXPECT_NEAR(ctx.dblTotInt, 603.04, 1e-6);
    EXPECT_NEAR(m(2).ResiduoComplessivo, 10603.04, 1e-6);
    EXPECT_EQ(m(1).CausaleMovimento, QStringLiteral("cambio tasso usura al 11,7600% dal 01-07-1998"));
}
