// Counts and sums of the results summary.

#include "casefile/computation/RisultatoMovimento.h"

#include <gtest/gtest.h>

namespace
{

RisultatoMovimento mov(double importo, const char *valuta)
{
    RisultatoMovimento m;
    m.ImportoMovimento = importo;
    m.ValutaOriginaria = QString::fromLatin1(valuta);
    return m;
}

} // namespace

TEST(RisultatiMovimento, CountsAndSumsByCurrency)
{
    // A new sum, a payment and the final row: upper bound 3, the last element
    // (stale, from an earlier computation) is never read.
    QVector<RisultatoMovimento> v{mov(1000, "E"), mov(-500, "L"), mov(0, ""), mov(777, "E")};
    EXPECT_EQ(LimiteSuperiore(v), 3);
    EXPECT_EQ(ContaRisultatiPositivi(v), 1);
    EXPECT_EQ(ContaRisultatiNegativi(v), 1);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("E"), v), 1000);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("L"), v), 0); // a payment is not added

    // New sums in lire, in euro and without a currency: each under its key only.
    QVector<RisultatoMovimento> w{mov(3872540, "L"), mov(250.5, "E"), mov(99, ""), mov(-10, "E"), {}};
    EXPECT_EQ(ContaRisultatiPositivi(w), 3);
    EXPECT_EQ(ContaRisultatiNegativi(w), 1);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("L"), w), 3872540);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("E"), w), 250.5);
    EXPECT_DOUBLE_EQ(SommaRisultatiPerChiave(QStringLiteral("e"), w), 0); // exact comparison
}

TEST(RisultatiMovimento, BeforeAnyComputation)
{
    const QVector<RisultatoMovimento> vuoto(1);
    EXPECT_EQ(ContaRisultatiPositivi(vuoto), 0);
    EXPECT_EQ(ContaRisultatiNegativi(vuoto), 0);
    EXPECT_EQ(SommaRisultatiPerChiave(QStringLiteral("E"), vuoto), 0);
    EXPECT_EQ(ContaRisultatiPositivi(QVector<RisultatoMovimento>{}), 0);
}

TEST(RisultatiMovimento, DescriptionAsShown)
{
    EXPECT_EQ(CausaleMostrata(QStringLiteral("zdata finale del conteggio")),
              QStringLiteral("data finale del conteggio"));
    EXPECT_EQ(CausaleMostrata(QStringLiteral("#03Tasso legale")), QStringLiteral("Tasso legale"));
    EXPECT_EQ(CausaleMostrata(QStringLiteral("ZDATA x")), QStringLiteral("ZDATA x"));
    EXPECT_EQ(CausaleMostrata(QString()), QString());
}
