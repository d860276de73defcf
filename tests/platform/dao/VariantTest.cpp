/*
 * Checks the conversions of Variant on values alone, with no database open: dates to and from
 * serial day numbers, Null, Italian text, text output and currency rounding. Each test builds its
 * own values and shares nothing with the others, so their order does not matter. Refused
 * conversions are matched by error number: 94 for Null, 13 for text that cannot be read, 6 for a
 * number out of range.
 */
#include "DaoTestSupport.h"

using namespace dao;

TEST(Variant, SerialDaysFollowTheEngineEpoch)
{
    // 30-12-1899 is day 0; 01-01-1900 day 2; 01-01-2000 is 36526 (the day
    // number spreadsheets share with the engine after March 1900); 29-02-2000
    // = 36526 + 31 (January) + 28 = 36585.
    EXPECT_EQ(toJetSerial(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(toJetSerial(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(toJetSerial(QDate(2000, 1, 1)), 36526.0);
    EXPECT_EQ(toJetSerial(QDate(2000, 2, 29)), 36585.0);
    EXPECT_EQ(fromJetSerial(36585.0).date(), QDate(2000, 2, 29));
    EXPECT_EQ(fromJetSerial(36585.5), QDateTime(QDate(2000, 2, 29), QTime(12, 0)));
    // Before the epoch the time counts away from zero: -1.25 is 29-12-1899 06:00.
    EXPECT_EQ(fromJetSerial(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // The fraction of a negative serial still counts forward from midnight: day -1 is 29-12-1899
    // and .25 is 06:00. Plain subtraction from the epoch would give 28-12-1899 18:00.
    EXPECT_DOUBLE_EQ(toJetSerial(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
}

TEST(Variant, NullIsNeitherEmptyTextNorZero)
{
    Variant n;
    EXPECT_TRUE(n.isNull());
    EXPECT_DAO_ERROR(n.toString(), 94);
    EXPECT_DAO_ERROR(n.toDouble(), 94);
    EXPECT_DAO_ERROR(n.toDate(), 94);
    EXPECT_EQ(nzString(n, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(nzDouble(n, 7.5), 7.5);
    EXPECT_FALSE(n == Variant(QString()));
    EXPECT_FALSE(n == Variant(0));
}

TEST(Variant, ConversionsReadItalianText)
{
    EXPECT_DOUBLE_EQ(Variant("3,5").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(Variant("3.5").toDouble(), 3.5);
    // With both signs present the point groups thousands and the comma is the decimal; a point
    // alone, as in 3.5 above, is the decimal.
    EXPECT_DOUBLE_EQ(Variant("1.234,56").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(Variant("-0,001").toDouble(), -0.001);
    EXPECT_DAO_ERROR(Variant("abc").toDouble(), 13);
    EXPECT_EQ(Variant("31-12-2004").toDate(), QDate(2004, 12, 31));
    EXPECT_EQ(Variant("01/02/2003").toDate(), QDate(2003, 2, 1)); // day first
    // Text that looks like a date keeps the Text type.
    EXPECT_EQ(Variant("29-02-2001").type(), VarType::Text);
    EXPECT_DAO_ERROR(Variant("30-02-2001").toDate(), 13);
    // CLng rounds half to even.
    EXPECT_EQ(Variant(2.5).toLong(), 2);
    EXPECT_EQ(Variant(3.5).toLong(), 4);
    EXPECT_DAO_ERROR(Variant(3e9).toLong(), 6);
    EXPECT_TRUE(Variant("Vero").toBool());
    EXPECT_FALSE(Variant(0).toBool());
    EXPECT_TRUE(Variant(-1).toBool());
}

TEST(Variant, TextForms)
{
    EXPECT_EQ(Variant(3.5).toString(), QStringLiteral("3.5"));
    EXPECT_EQ(Variant(12).toString(), QStringLiteral("12"));
    // Widened to double, 0.1f is about 0.1000000015, so the text has to keep to single precision.
    EXPECT_EQ(Variant::single(0.1f).toString(), QStringLiteral("0.1"));
    EXPECT_EQ(Variant(QDate(2004, 2, 29)).toString(), QStringLiteral("29-02-2004"));
    EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
}

TEST(Variant, CurrencyKeepsFourDecimals)
{
    EXPECT_DOUBLE_EQ(Variant::currency(1.23456).toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(Variant::currency(-1.23454).toDouble(), -1.2345);
    // Half to even at the fourth decimal, on exact binary halves:
    // 1/32 = 0.03125 -> 312.5 ten-thousandths -> 312; 3/32 = 0.09375 -> 937.5 -> 938.
    EXPECT_DOUBLE_EQ(Variant::currency(0.03125).toDouble(), 0.0312);
    EXPECT_DOUBLE_EQ(Variant::currency(0.09375).toDouble(), 0.0938);
    EXPECT_EQ(Variant::currency(1.5).type(), VarType::Currency);
}
