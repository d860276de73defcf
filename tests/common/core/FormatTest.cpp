/*
 * Pins down how numbers, dates and loosely typed values become text and are read back in the
 * Italian way, with a point for thousands, a comma for decimals and the day before the month. A
 * table of patterns drives Format for doubles, and plain tests cover dates, texts, variants and
 * the two rounding rules. LeggiNumero, LeggiData and LeggiDataOra report success as a bool and
 * fill a variable that the cases of a test share, so a value means something only after a
 * successful call. Val hands back its number directly.
 */
#include "common/core/Format.h"
#include "common/core/Valori.h"

#include <gtest/gtest.h>

// One row of the table. The expected text is held as UTF-8 bytes and decoded in the test, because
// one row contains a euro sign.
struct NumCase
{
    double value;
    const char *pattern;
    const char *expected;
};

class FormatNumber : public ::testing::TestWithParam<NumCase> {};

TEST_P(FormatNumber, ItalianSeparatorsAndHalfAwayFromZero)
{
    const NumCase &c = GetParam();
    EXPECT_EQ(Format(c.value, c.pattern), QString::fromUtf8(c.expected)) << c.value << " " << c.pattern;
}

// Rows picked for their edges. 999.995 carries through every digit to 1.000,00, and 2.675 gives
// 2,68 though its binary value lies just below the half. -0.001 rounds to zero and loses its minus
// sign. "#.##" keeps the comma even with nothing after it, so 5 gives "5,". Sections split by ";"
// serve positive, negative and zero values in that order.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumber,
    ::testing::Values(NumCase{1234.5, "#,##0.00", "1.234,50"}, NumCase{1234567.891, "#,##0.00", "1.234.567,89"},
                      NumCase{0.125, "#,##0.00", "0,13"}, NumCase{-0.125, "#,##0.00", "-0,13"},
                      NumCase{2.675, "0.00", "2,68"}, NumCase{999.995, "#,##0.00", "1.000,00"},
                      NumCase{1233.5, "#,##0", "1.234"}, NumCase{0.5, "#,##0", "1"}, NumCase{-0.5, "#,##0", "-1"},
                      NumCase{0, "#,##0.00", "0,00"}, NumCase{-0.001, "0.00", "0,00"},
                      NumCase{3.14159, "##0.000", "3,142"}, NumCase{0.5, "##0.000", "0,500"},
                      NumCase{12.3456789, "##0.000000", "12,345679"}, NumCase{1936.27, "##0.0000", "1936,2700"},
                      NumCase{1234567, "###,###,##0", "1.234.567"}, NumCase{12, "###,###,##0.00", "12,00"},
                      NumCase{0.256, "0%", "26%"}, NumCase{12032008, "##-##-####", "12-03-2008"},
                      NumCase{5, "#.##", "5,"}, NumCase{5.5, "#.##", "5,5"}, NumCase{0.5, "#.##", ",5"},
                      NumCase{-5, "0.00;(0.00)", "(5,00)"}, NumCase{0, "0.00;-0.00;\"zero\"", "zero"},
                      NumCase{1e6, "Standard", "1.000.000,00"}, NumCase{0.1234, "Percent", "12,34%"},
                      NumCase{3.5, "", "3,5"}, NumCase{-1234.25, "", "-1234,25"}, NumCase{7, "000", "007"},
                      NumCase{123456, "#,##0.00 \"€\"", "123.456,00 €"}));

TEST(Format, Dates)
{
    const QDateTime dt(QDate(2021, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(Format(dt.date(), "dd-mm-yyyy"), "05-03-2021");
    EXPECT_EQ(Format(dt, "dd/mm/yyyy hh:nn:ss"), "05/03/2021 09:07:03");
    EXPECT_EQ(Format(dt, "dd-mm-yyyy hh:nn"), "05-03-2021 09:07");
    // An mm after hh means minutes, so this gives 09:07 and not 09:03. After dd it is the month,
    // as in the patterns above, while nn stands for minutes.
    EXPECT_EQ(Format(dt, "hh:mm"), "09:07");
    EXPECT_EQ(Format(dt, "mmmm yyyy"), "marzo 2021");
    EXPECT_EQ(Format(dt, "d mmm yy"), "5 mar 21");
    EXPECT_EQ(Format(dt, "dddd d"), QString::fromUtf8("venerdì 5"));
    EXPECT_EQ(Format(dt, "ddmmyyyyhhnn"), "050320210907");
    // An empty pattern on a date falls back to day, month and year with slashes.
    EXPECT_EQ(Format(dt.date(), ""), "05/03/2021");
    // A number with a date pattern is a serial day (days since 30-12-1899).
    EXPECT_EQ(Format(44260.0, "dd-mm-yyyy"), "05-03-2021");
}

TEST(Format, TextsAndVariants)
{
    // A text is first tried as a value: one that reads as an Italian number is formatted like a
    // double, so the comma here is a decimal mark.
    EXPECT_EQ(Format(QString("1234,5"), "#,##0.00"), "1.234,50");
    // A text that is neither number nor date passes through unchanged, with no error.
    EXPECT_EQ(Format("abc", "#,##0"), "abc");
    EXPECT_EQ(Format("5-3-2021", "dd-mm-yyyy"), "05-03-2021");
    // A Null variant gives an empty text, not "0,00".
    EXPECT_EQ(Format(dao::Variant(), "#,##0.00"), "");
    EXPECT_EQ(Format(dao::Variant(1234.5), "#,##0.00"), "1.234,50");
    EXPECT_EQ(Format(dao::Variant(QDate(2020, 2, 29)), "dd-mm-yyyy"), "29-02-2020");
}

TEST(Rounding, HalfEvenAndHalfAway)
{
    // On an exact half the even neighbour wins: 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundHalfEven(0.135, 2), 0.14);
    EXPECT_EQ(RoundHalfEven(2.675, 2), 2.68); // decimal 2.675, not its binary neighbour
    EXPECT_EQ(RoundHalfEven(1.23455, 4), 1.2346);
    // Both this and the line above end at 1.2346: 1.23455 goes up because 5 is odd, 1.23465 goes
    // down because 6 is even.
    EXPECT_EQ(RoundHalfEven(1.23465, 4), 1.2346);
    EXPECT_EQ(RoundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(RoundHalfAwayFromZero(1.005, 2), 1.01);
    EXPECT_EQ(RoundHalfAwayFromZero(0.0049, 2), 0);
    EXPECT_EQ(RoundHalfEven(123456789.5), 123456790);
    // The computation's figures: the decimal value the user sees decides.
    EXPECT_DOUBLE_EQ(RoundHalfEven(1.005, 2), 1.0);
    // Rounding must happen in one step. Going through five decimals would make 6.18754999 into
    // 6.18755 and then 6.1876.
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(6.18754999, 4), 6.1875);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(6.18755, 4), 6.1876);
    // 5,000,000 lire = 2582.2844... euro, to the cent 2582.28.
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(5000000 / 1936.27, 2), 2582.28);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(0.0, 4), 0.0);
    EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(123456.0, 2), 123456.0);
    // Large amounts and sums that are a half only in their decimal text.
    EXPECT_EQ(RoundHalfEven(123456.785, 2), 123456.78);
    // The same amount as above with the other rule: the half goes up to .79, while the even rule
    // keeps .78 because 8 is even.
    EXPECT_EQ(RoundHalfAwayFromZero(123456.785, 2), 123456.79);
    EXPECT_EQ(RoundHalfAwayFromZero(-987654321.125, 2), -987654321.13);
    // The sum is 0.30000000000000004 in binary. The exact comparison asks for the very double that
    // 0.3 is, not one near it.
    EXPECT_EQ(RoundHalfEven(0.1 + 0.2, 4), 0.3);
    EXPECT_EQ(RoundHalfEven(1936.27 * 3, 2), 5808.81);
    // A Double in a CURRENCY column: four decimals, halves to even.
    EXPECT_DOUBLE_EQ(ValoreCurrency(2.00005), 2.0);
    EXPECT_DOUBLE_EQ(ValoreCurrency(2.00015), 2.0002);
}

TEST(Parsing, NumbersTheItalianWay)
{
    double d = 0;
    EXPECT_TRUE(LeggiNumero("1.234,56", &d));
    EXPECT_DOUBLE_EQ(d, 1234.56);
    EXPECT_TRUE(LeggiNumero(" -0,5 ", &d));
    EXPECT_DOUBLE_EQ(d, -0.5);
    EXPECT_TRUE(LeggiNumero("12", &d));
    EXPECT_DOUBLE_EQ(d, 12);
    EXPECT_TRUE(LeggiNumero(",5", &d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_TRUE(LeggiNumero(QString::fromUtf8("€ 10,00"), &d));
    EXPECT_DOUBLE_EQ(d, 10);
    EXPECT_TRUE(LeggiNumero("1.234.567", &d));
    EXPECT_DOUBLE_EQ(d, 1234567);
    EXPECT_TRUE(LeggiNumero("1.234", &d)); // Italian reading wins where both fit
    EXPECT_DOUBLE_EQ(d, 1234);
    EXPECT_TRUE(LeggiNumero("3.5", &d)); // no thousands group: a keypad decimal point
    EXPECT_DOUBLE_EQ(d, 3.5);
    EXPECT_TRUE(LeggiNumero("-0.25", &d));
    EXPECT_DOUBLE_EQ(d, -0.25);
    // Refused here are a second comma, letters after digits, a sign or comma without digits, and
    // points that do not part groups of three, such as the group of two in "12.34.567".
    for (const char *bad : {"", "abc", "1,2,3", "12a", ",", "-", "1 2", "1.5,3", "1.2.3", "12.34.567"})
        EXPECT_FALSE(LeggiNumero(bad, &d)) << bad;
}

// The program's reading of a number written in a text follows the rule of a
// typed one: a point or a blank out of its groups of three makes no number,
// never one with it dropped; a blank between groups separates thousands.
TEST(Parsing, NumbersReadByTheRuleOfATypedOne)
{
    double d = 0;
    // "1.234 567" is refused because it mixes the two thousands separators, and "12 3456" because
    // its last group has four digits.
    for (const char *bad : {"5.5.", "1..5", "1.5.", "999...", "12 3", "12 3456", "1.234.5", "1.234 567"})
        EXPECT_FALSE(LeggiNumero(bad, &d)) << bad;
    EXPECT_TRUE(LeggiNumero("12 345", &d));
    EXPECT_DOUBLE_EQ(d, 12345);
    EXPECT_TRUE(LeggiNumero("-1 234 567,5", &d));
    EXPECT_DOUBLE_EQ(d, -1234567.5);
    EXPECT_TRUE(LeggiNumero("+2,5E3", &d));
    EXPECT_DOUBLE_EQ(d, 2500);
}

TEST(Parsing, DatesDayFirst)
{
    QDateTime dt;
    QDate d;
    // ASSERT stops the test on a failed read, since the next line would otherwise compare a date
    // left in d by an earlier case.
    ASSERT_TRUE(LeggiData("15-03-2021", &d));
    EXPECT_EQ(d, QDate(2021, 3, 15));
    ASSERT_TRUE(LeggiData("05/03/2021", &d));
    EXPECT_EQ(d, QDate(2021, 3, 5));
    // Two-digit years are split between centuries: 05 becomes 2005 and, below, 56 becomes 1956.
    ASSERT_TRUE(LeggiData("1-2-05", &d));
    EXPECT_EQ(d, QDate(2005, 2, 1));
    ASSERT_TRUE(LeggiData("01-02-56", &d));
    EXPECT_EQ(d, QDate(1956, 2, 1));
    ASSERT_TRUE(LeggiData("2021-03-15", &d));
    EXPECT_EQ(d, QDate(2021, 3, 15));
    ASSERT_TRUE(LeggiDataOra("15-03-2021 10:30", &dt));
    EXPECT_EQ(dt, QDateTime(QDate(2021, 3, 15), QTime(10, 30)));
    // "12-13-2020" must fail and not be retried with the month first. A blank input mask and a
    // date without its year are no dates either.
    for (const char *bad : {"29-02-2021", "31-04-2020", "  -  -    ", "", "12-13-2020", "abc", "15-03"})
        EXPECT_FALSE(LeggiData(bad, &d)) << bad;
}

TEST(Parsing, ValReadsLeadingNumber)
{
    EXPECT_EQ(Val("1-"), 1);
    EXPECT_EQ(Val("-2"), -2);
    EXPECT_EQ(Val(" 12abc"), 12);
    // A text with no leading number gives 0 and no error, so the result alone does not tell "abc"
    // from "0".
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val("3.5x"), 3.5);
    EXPECT_EQ(Val(""), 0);
}
