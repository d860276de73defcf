// The one rule that makes the rate of a period from a published rate: the
// quotation plus the case's points, held to four decimals, run at the floor
// (0 without one) when at or below it. The parts come as the program holds
// them: a table's figure and the typed points and floor in single precision.

#include "tables/logica/TassoMinimo.h"

#include <gtest/gtest.h>

namespace
{

TEST(TassoConPuntiEMinimo, QuotationPlusPointsFlooredToFourDecimals)
{
    const struct Caso {
        const char *nome;
        float quotazione, punti, minimo;
        double tasso;
        bool sostituito;
    } casi[] = {
        {"points added, kept to four decimals", 2.5f, 1.1f, 0.0f, 3.6, false},
        {"a sum equal to the floor runs at the floor", 2.5f, 1.1f, 3.6f, 3.6, true},
        {"just above the floor", 2.5f, 1.1001f, 3.6f, 3.6001, false},
        {"below zero without a floor runs at 0", -0.133f, 0.0f, 0.0f, 0.0, true},
        {"exactly 0 without a floor is the floor", 0.0f, 0.0f, 0.0f, 0.0, true},
        {"below zero lifted by the points", -0.133f, 1.0f, 0.0f, 0.867, false},
        {"below zero with a floor runs at the floor", -0.133f, 0.0f, 1.0f, 1.0, true},
        {"decreased below zero", 1.0f, -1.5f, 0.0f, 0.0, true},
        {"decreased above the floor", 2.0f, -0.75f, 1.0f, 1.25, false},
        {"a monthly mean of three decimals", -0.342f, 1.0f, 0.0f, 0.658, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const tabelle::TassoConMinimo t =
            tabelle::TassoConPuntiEMinimo(double(c.quotazione), double(c.punti), double(c.minimo));
        // Four decimals exactly: the figure a user typed, not its single.
        EXPECT_EQ(t.tasso, c.tasso);
        EXPECT_EQ(t.minimo, c.sostituito);
    }
}

// The rows and the summary name what ran in place of a replaced rate: the
// case's floor, or zero where the case has none.
TEST(TassoConPuntiEMinimo, TheFloorIsNamedZeroWhereTheCaseHasNone)
{
    EXPECT_EQ(tabelle::NomeTassoMinimo(0.0), QStringLiteral("zero"));
    EXPECT_EQ(tabelle::NomeTassoMinimo(double(0.0f)), QStringLiteral("zero"));
    EXPECT_EQ(tabelle::NomeTassoMinimo(double(0.01f)), QStringLiteral("minimo"));
    EXPECT_EQ(tabelle::NomeTassoMinimo(double(1.0f)), QStringLiteral("minimo"));
}

} // namespace
