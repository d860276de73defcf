// The one check and reading of a typed number: the step boxes, the band
// editor and the grid cells all go through it.

#include "platform/grid/NumberValidator.h"

#include <gtest/gtest.h>

TEST(NumberValidator, DecimalsRangeSignAndMarks)
{
    struct Caso {
        const char *testo;
        double minimo, massimo;
        int decimali;
        QValidator::State stato;
    };
    const Caso casi[] = {
        {"1000,55", 0, 1e12, 2, QValidator::Acceptable},
        {"1000,555", 0, 1e12, 2, QValidator::Invalid}, // a euro amount takes cents
        {"1000,5", 0, 1e12, 0, QValidator::Invalid},   // whole lire: no comma
        {"\xe2\x82\xac 1.000,55", 0, 1e12, 2, QValidator::Acceptable},
        {"L 1.000", 0, 1e12, 0, QValidator::Acceptable},
        {"-5", 0, 100, 2, QValidator::Invalid}, // no sign from 0 up
        {"-5", -100, 100, 2, QValidator::Acceptable},
        {"150", 0, 100, 4, QValidator::Invalid},       // above the range
        {"6,8358", 0, 100, 4, QValidator::Acceptable}, // a rate's fourth decimal
        {"6,83585", 0, 100, 4, QValidator::Invalid},
        {"3.14159", 0, 100, 4, QValidator::Invalid},   // keypad point: five decimals
        {"1.2", 0, 1e12, 0, QValidator::Intermediate}, // a count: may still become 1.234, no 12
        {"1,2,3", 0, 100, 2, QValidator::Invalid},
        {"12a", 0, 100, 2, QValidator::Invalid},
        {",", 0, 100, 2, QValidator::Intermediate},
        {"", 0, 100, 2, QValidator::Acceptable},
        {"-", -100, 100, 2, QValidator::Intermediate}, // a sign, the digits to come
        {"-150", -100, 100, 2, QValidator::Invalid},   // below a range that runs under 0
        {"99999999999999999999", 0, 1e12, 2, QValidator::Invalid},
    };
    for (const Caso &c : casi) {
        NumberValidator v(c.minimo, c.massimo, c.decimali);
        QString t = QString::fromUtf8(c.testo);
        int pos = 0;
        EXPECT_EQ(v.validate(t, pos), c.stato) << c.testo;
    }
}

// Digits that no number holds (a column of them pasted by mistake) are no
// number to wait for but one past every limit: refused, and said so.
TEST(NumberValidator, DigitsNoNumberHoldsAreRefusedAsTooLarge)
{
    NumberValidator v(0, 999999999999.99, 2);
    for (int cifre : {400, 32767, 200000}) {
        QString t(cifre, QLatin1Char('9'));
        int pos = 0;
        EXPECT_EQ(v.validate(t, pos), QValidator::Invalid) << cifre;
        EXPECT_TRUE(v.refusedInWords()) << cifre;
    }
    QString t = QStringLiteral("12a");
    int pos = 0;
    EXPECT_EQ(v.validate(t, pos), QValidator::Invalid);
    EXPECT_FALSE(v.refusedInWords()); // refused, but not for its size
    EXPECT_EQ(v.tooLargeMessage(),
              QStringLiteral("Il numero inserito è troppo grande: il massimo è 999.999.999.999,99"));
    EXPECT_EQ(NumberValidator(0, 100, 2).tooLargeMessage(),
              QStringLiteral("Il numero inserito è troppo grande: il massimo è 100"));
}

TEST(NumberValidator, ReadsThousandsCommaKeypadPointAndMarks)
{
    struct Caso {
        const char *testo;
        double valore;
    };
    const Caso casi[] = {
        {"1.234.567,89", 1234567.89}, {"\xe2\x82\xac 1.000,55", 1000.55}, {"\xe2\x82\xac. 1.000,55", 1000.55},
        {"L. 1.000", 1000},           {"L 25.000.000", 25000000},         {"-500,00", -500},
        {"3.5", 3.5},                 {"1.234", 1234},                    {"1234.5", 1234.5},
        {",5", 0.5},                  {"6,8358", 6.8358},
    };
    // An amount box's reading, signs taken.
    const NumberValidator importo(-1e12, 1e12, 2);
    for (const Caso &c : casi) {
        double v = 0;
        ASSERT_TRUE(importo.value(QString::fromUtf8(c.testo), &v)) << c.testo;
        EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
    }
    for (const char *t : {"", "abc", "1,2,3", "-", ","}) {
        double v = 0;
        EXPECT_FALSE(importo.value(QString::fromUtf8(t), &v)) << t;
    }
}

// A lire box rounds what it cannot hold: a comma or a keypad point followed
// by decimals is taken, read as typed, and the box keeps whole lire; the
// number never runs on into the decimals ("1000,5" is not 10.005).
TEST(NumberValidator, ALireBoxTakesDecimalsToRoundThemOff)
{
    struct Caso {
        const char *testo;
        QValidator::State stato;
        double letto;
    };
    const Caso casi[] = {
        {"1000,5", QValidator::Acceptable, 1000.5},
        {"1000.5", QValidator::Acceptable, 1000.5},           // the keypad point
        {"2.000.000,50", QValidator::Acceptable, 2000000.5},
        {"L 2.000.000,5", QValidator::Acceptable, 2000000.5},
        {"1000,", QValidator::Acceptable, 1000},
        {"1000,12345", QValidator::Invalid, 0},               // beyond four decimals
        {"1,2,3", QValidator::Invalid, 0},
    };
    for (const Caso &c : casi) {
        NumberValidator v(0, 1e12, 0);
        v.setRoundsDecimals(true);
        QString t = QString::fromUtf8(c.testo);
        int pos = 0;
        EXPECT_EQ(v.validate(t, pos), c.stato) << c.testo;
        if (c.stato == QValidator::Acceptable) {
            double letto = 0;
            ASSERT_TRUE(v.value(t, &letto)) << c.testo;
            EXPECT_DOUBLE_EQ(letto, c.letto) << c.testo;
        }
    }
    // A euro box keeps its own rule: two decimals, no more.
    NumberValidator euro(0, 1e12, 2);
    euro.setRoundsDecimals(false);
    QString t = QStringLiteral("10,555");
    int pos = 0;
    EXPECT_EQ(euro.validate(t, pos), QValidator::Invalid);
}
