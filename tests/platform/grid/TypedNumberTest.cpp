// The one rule of a typed number, on its own: what a box of each kind takes,
// the value it reads, the figure it shows once left, and the words of a
// refusal. Every box and grid cell of the program goes through it.

#include "platform/grid/TypedNumber.h"
#include "platform/grid/NumberValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
// The kinds of box, as the program's limits make them.
const NumberLimits Euro{0, 999999999999.0, 2, false, true};
const NumberLimits Lire{0, 999999999999.0, 0, false, true};
const NumberLimits LireArrotondate{0, 999999999999.0, 0, true, true};
const NumberLimits Tasso{0, 999.0, 4, false, false};
const NumberLimits Tasso3{0, 999.0, 3, false, false};
const NumberLimits TassoScaglione{0, 999.0, 2, false, false};
const NumberLimits Indice{0, 999.99, 2, false, false};
const NumberLimits Conteggio{0, 999, 0, false, false};
const NumberLimits ConteggioGrande{0, 99999, 0, false, false};
const NumberLimits SottoZero{-999.0, 999.0, 2, false, false};
} // namespace

// A lone point is the decimal point, except between groups of three digits
// in a box of fewer than three decimals: a rate's "2.125" keeps its last
// digit, an amount's "1.234" is a thousand.
TEST(TypedNumber, APointIsReadByTheDecimalsOfItsBox)
{
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        double valore;
    };
    const Caso casi[] = {
        {"5.5", Tasso, 5.5},
        {"5.5", Euro, 5.5},
        {"5,5", Tasso, 5.5},
        {"2.125", Tasso, 2.125},
        {"2.125", Tasso3, 2.125},
        {"2.125", Euro, 2125},
        {"2.125", Indice, 2125},
        {"1.000", Tasso, 1},
        {"1.000", Euro, 1000},
        {"1.234.567,89", Euro, 1234567.89},
        {"1234.5", Euro, 1234.5},
        {"\xe2\x82\xac 1.000,55", Euro, 1000.55},
        {"L 25.000.000", Lire, 25000000},
        {"103.10", Indice, 103.1},
    };
    for (const Caso &c : casi) {
        double v = 0;
        ASSERT_TRUE(typednumber::read(QString::fromUtf8(c.testo), c.box, &v)) << c.testo;
        EXPECT_DOUBLE_EQ(v, c.valore) << c.testo << " in a box of " << c.box.decimals << " decimals";
    }
}

// A lire box reads the decimal comma as the decimal comma (the digits after
// it are rounded off, never run into the number); a count reads a point only
// between groups of three, and nothing with a decimal.
TEST(TypedNumber, LireReadTheirCommaAndACountReadsNoDecimal)
{
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        bool letto;
        double valore;
    };
    const Caso casi[] = {
        {"1.500.000,00", LireArrotondate, true, 1500000},
        {"12,5", LireArrotondate, true, 12.5},
        {"100,01", LireArrotondate, true, 100.01},
        {"5.5", LireArrotondate, true, 5.5},
        {"2.125", LireArrotondate, true, 2125},
        {"1.500", ConteggioGrande, true, 1500},
        {"24", Conteggio, true, 24},
        {"1.5", Conteggio, false, 0},
        {"1.5", ConteggioGrande, false, 0},
        {"1,5", Conteggio, false, 0},
    };
    for (const Caso &c : casi) {
        double v = 0;
        EXPECT_EQ(typednumber::read(QString::fromUtf8(c.testo), c.box, &v), c.letto) << c.testo;
        if (c.letto) {
            EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
        }
    }
}

// What each kind of box takes while it is typed: decimals up to its own, no
// sign from 0 up, a figure past the limit refused for its size.
TEST(TypedNumber, EachKindOfBoxTakesItsOwnDecimalsAndLimits)
{
    using V = typednumber::Verdict;
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        V esito;
    };
    const Caso casi[] = {
        {"2.125", Tasso, V::Acceptable},
        {"2,125", Tasso, V::Acceptable},
        {"2,12345", Tasso, V::Invalid},
        {"2.12345", Tasso, V::Invalid},
        {"2,125", Euro, V::Invalid}, // a third decimal of an amount
        {"2,125", TassoScaglione, V::Invalid},
        {"2,125", Indice, V::Invalid},
        {"2,125", Tasso3, V::Acceptable},
        {"2,1255", Tasso3, V::Invalid},
        {"2.125", Euro, V::Acceptable}, // two thousand one hundred and twenty-five
        {"999", Tasso, V::Acceptable},
        {"999,5", Tasso, V::TooLarge},
        {"1000", Tasso, V::TooLarge},
        {"999,99", Indice, V::Acceptable},
        {"1000", Indice, V::TooLarge},
        {"999.999.999.999", Euro, V::Acceptable},
        {"1.000.000.000.000", Euro, V::TooLarge},
        {"5,5", Lire, V::NotWhole},              // a box of whole numbers: no comma
        {"5,5", LireArrotondate, V::Acceptable}, // taken to be rounded off
        {"1.500.000,00", LireArrotondate, V::Acceptable},
        {"1,5", Conteggio, V::NotWhole},
        {"1.5", Conteggio, V::NotWhole}, // no thousand in a box of 999
        {"1.", Conteggio, V::NotWhole},
        {"1.500", Conteggio, V::TooLarge},         // a thousand and five hundred
        {"1.5", ConteggioGrande, V::Intermediate}, // may still become 1.500
        {"1.500", ConteggioGrande, V::Acceptable},
        {"12.5000", ConteggioGrande, V::NotWhole},
        {"1000", Conteggio, V::TooLarge},
        {"-5", Tasso, V::Invalid}, // no sign from 0 up
        {"-", SottoZero, V::Intermediate},
        {"-5,5", SottoZero, V::Acceptable},
        {"-1000", SottoZero, V::TooSmall},
        {",", Euro, V::Intermediate},
        {"", Euro, V::Acceptable},
        {"12a", Euro, V::Invalid},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(typednumber::check(QString::fromUtf8(c.testo), c.box), c.esito) << c.testo;
}

// Once left, a box shows what it read in its own form: amounts grouped with
// all their decimals, rates with at least three, indexes with two.
TEST(TypedNumber, ABoxShowsItsFigureInItsOwnForm)
{
    struct Caso {
        double valore;
        const NumberLimits &box;
        const char *testo;
    };
    const Caso casi[] = {
        {7, Tasso, "7,000"},           {5.5, Tasso, "5,500"},
        {6.1875, Tasso, "6,1875"},     {2.125, Tasso3, "2,125"},
        {5.5, TassoScaglione, "5,50"}, {103.1, Indice, "103,10"},
        {50000, Euro, "50.000,00"},    {1000000000, Euro, "1.000.000.000,00"},
        {1936270, Lire, "1.936.270"},  {1000.5, LireArrotondate, "1.001"},
        {24, Conteggio, "24"},         {-0.001, Euro, "0,00"},
        {2.00005, Tasso, "2,0001"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(typednumber::text(c.valore, c.box), QString::fromUtf8(c.testo)) << c.valore;
}

TEST(TypedNumber, ARefusalNamesTheLimitItCrossed)
{
    EXPECT_EQ(typednumber::tooLargeMessage(Euro),
              QStringLiteral("Il numero inserito è troppo grande: il massimo è 999.999.999.999"));
    EXPECT_EQ(typednumber::tooLargeMessage(Tasso),
              QStringLiteral("Il numero inserito è troppo grande: il massimo è 999"));
    EXPECT_EQ(typednumber::tooLargeMessage(Indice),
              QStringLiteral("Il numero inserito è troppo grande: il massimo è 999,99"));
    EXPECT_EQ(typednumber::tooSmallMessage(SottoZero),
              QStringLiteral("Il numero inserito è troppo piccolo: il minimo è -999"));
    EXPECT_EQ(typednumber::notWholeMessage(),
              QStringLiteral("Il numero inserito deve essere intero, senza decimali"));
    EXPECT_EQ(typednumber::widestText(Euro), QStringLiteral("1.000.000.000,00"));
    EXPECT_EQ(typednumber::widestText(LireArrotondate), QStringLiteral("1.936.270.000.000"));
    EXPECT_EQ(typednumber::widestText(Tasso), QStringLiteral("999,0000"));
    EXPECT_EQ(typednumber::widestText(Indice), QStringLiteral("999,99"));
}

// In a box, the keypad's point types the decimal comma (a box of whole
// numbers refuses it in words); a key past the limit, and a paste past it,
// over or under it, is refused with its words and the box keeps what it held.
TEST(TypedNumber, ABoxTypesTheKeypadPointAsTheCommaAndRefusesAPastePastItsLimits)
{
    struct Caso {
        const char *nome;
        const NumberLimits &box;
        const char *tasti;
        const char *atteso;
        const char *avviso;
    };
    const Caso casi[] = {
        {"amount", Euro, "1.500", "1,50", nullptr}, // the third decimal refused
        {"rate", Tasso, "2.125", "2,125", nullptr},
        {"count", Conteggio, "1.", "1", "Il numero inserito deve essere intero, senza decimali"},
        {"rounded lire", LireArrotondate, "1.5", "1,5", nullptr},
        {"rate, a key past the limit", Tasso, "9990", "999",
         "Il numero inserito è troppo grande: il massimo è 999"},
        {"count, a key past the limit", Conteggio, "1500", "150",
         "Il numero inserito è troppo grande: il massimo è 999"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QLineEdit box;
        QStringList avvisi;
        NumberValidator::install(&box, c.box, [&](const QString &m) { avvisi << m; });
        box.show();
        QApplication::setActiveWindow(&box);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.setFocus();
        for (const char *t = c.tasti; *t; ++t) {
            if (*t == '.')
                QTest::keyClick(&box, Qt::Key_Period, Qt::KeypadModifier);
            else
                QTest::keyClicks(&box, QString(QLatin1Char(*t)));
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(box.text(), QString::fromUtf8(c.atteso));
        EXPECT_EQ(avvisi, c.avviso ? QStringList{QString::fromUtf8(c.avviso)} : QStringList{});
    }
    for (const auto &[box, incollato, avviso] :
         {std::tuple{Euro, "1.000.000.000.000",
                     "Il numero inserito è troppo grande: il massimo è 999.999.999.999"},
          std::tuple{SottoZero, "-1000", "Il numero inserito è troppo piccolo: il minimo è -999"}}) {
        QLineEdit e;
        QStringList avvisi;
        NumberValidator::install(&e, box, [&](const QString &m) { avvisi << m; });
        e.show();
        QApplication::setActiveWindow(&e);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
        e.setFocus();
        ASSERT_TRUE(e.hasFocus());
        QTest::keyClicks(&e, "12");
        e.selectAll();
        e.insert(QString::fromUtf8(incollato)); // as a paste inserts it
        QCoreApplication::processEvents();
        EXPECT_EQ(e.text(), QStringLiteral("12"));
        EXPECT_EQ(avvisi, QStringList{QString::fromUtf8(avviso)});
        // The program writing past the limit into a box the user is not in
        // (a lire twin) is no paste of the user's: nothing is said.
        e.clearFocus();
        avvisi.clear();
        e.setText(QString::fromUtf8(incollato));
        QCoreApplication::processEvents();
        EXPECT_TRUE(avvisi.isEmpty());
    }
}
