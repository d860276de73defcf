#include "common/core/Date.h"

#include "platform/dao/DaoError.h"

#include <gtest/gtest.h>

struct TextCase
{
    const char *input;
    const char *expected;
};

TEST(DataValida, Table)
{
    const std::pair<const char *, bool> cases[] = {
        {"29-02-2020", true}, {"29-02-2021", false}, {"31-04-2020", false}, {"", false},
        {"12-13-2020", false}, {"31-12-2023", true}, {"1-2-2005", false}, {"  -  -    ", false},
        {"01-01-1900", true}, {"00-01-2020", false},
    };
    for (auto [text, ok] : cases)
        EXPECT_EQ(DataValida(text), ok) << text;
}

class Normalizza : public ::testing::TestWithParam<TextCase> {};
TEST_P(Normalizza, Table)
{
    EXPECT_EQ(NormalizzaData(GetParam().input), GetParam().expected) << GetParam().input;
}
INSTANTIATE_TEST_SUITE_P(Cases, Normalizza,
                         ::testing::Values(TextCase{"01-02-05  ", "01-02-2005"}, TextCase{"01-02-57", "01-02-1957"},
                                           TextCase{"01-02-56", "01-02-2056"}, TextCase{"1-2-2005", "  -  -    "},
                                           TextCase{"1-02-2005", "  -  -    "}, TextCase{"  -  -    ", "  -  -    "},
                                           TextCase{"15-03-2021", "15-03-2021"}, TextCase{"31-02-2021", "  -  -    "},
                                           TextCase{"abc", "  -  -    "}, TextCase{"01-02-99", "01-02-1999"},
                                           TextCase{"01-02-00", "01-02-2000"}));

TEST(CompletaAnno, InTheYear2026)
{
    const std::pair<const char *, const char *> cases[] = {
        {"5", "2025"}, {"7", "2017"}, {"6", "2026"}, {"26", "2026"}, {"27", "1927"}, {"00", "2000"},
        {"999", "1999"}, {"026", "2026"}, {"", ""}, {"2024", "2024"}, {"12345", "12345"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(CompletaAnno(in, 2026), out) << in;
    EXPECT_THROW(CompletaAnno("a5", 2026), dao::DaoError);
}

TEST(GiorniNelMese, LeapYearsAndErrors)
{
    EXPECT_EQ(GiorniNelMese(QDate(2024, 2, 10)), 29);
    EXPECT_EQ(GiorniNelMese(QString("15-02-2023")), 28);
    EXPECT_EQ(GiorniNelMese(QDate(1900, 2, 1)), 28);
    EXPECT_EQ(GiorniNelMese(dao::Variant("01-04-2021")), 30);
    EXPECT_EQ(GiorniNelMese(dao::Variant(QDate(2021, 1, 1))), 31);
    try {
        GiorniNelMese(QString("no"));
        FAIL();
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_TRUE(UltimoGiornoDelMese("28-02-2023"));
    EXPECT_FALSE(UltimoGiornoDelMese("28-02-2024"));
    EXPECT_TRUE(UltimoGiornoDelMese("31-12-2023"));
    EXPECT_THROW(UltimoGiornoDelMese("x"), dao::DaoError);
}

TEST(AggiungiMesi, ClampsToTheMonthEnd)
{
    EXPECT_EQ(AggiungiMesi(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(AggiungiMesi(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
}
