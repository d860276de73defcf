// The one rule of a typed number, on its own: what a box of each kind takes,
// the value it reads, the figure it shows once left, and the words of a
// refusal. Every box and grid cell of the program goes through it.

#include "platform/grid/TypedNumber.h"
#include "platform/grid/NumberValidator.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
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

// What each kind of box takes while it is typed: decimals up to its own (one
// more refused for what it is, in words), no sign from 0 up, a figure past
// the limit refused for its size.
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
        {"2,12345", Tasso, V::TooManyDecimals},
        {"2.12345", Tasso, V::TooManyDecimals},
        {"2,125", Euro, V::TooManyDecimals},   // a third decimal of an amount
        {"12.3456", Euro, V::TooManyDecimals}, // a point of no thousands is the decimal point
        {"2,125", TassoScaglione, V::TooManyDecimals},
        {"2,125", Indice, V::TooManyDecimals},
        {"2,125", Tasso3, V::Acceptable},
        {"2,1255", Tasso3, V::TooManyDecimals},
        {"1,23456", LireArrotondate, V::TooManyDecimals},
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
    EXPECT_EQ(typednumber::tooManyDecimalsMessage(Euro),
              QStringLiteral("Il numero inserito ha troppi decimali: al massimo 2 dopo la virgola"));
    EXPECT_EQ(typednumber::tooManyDecimalsMessage(LireArrotondate),
              QStringLiteral("Il numero inserito ha troppi decimali: al massimo 4 dopo la virgola"));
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
        {"amount", Euro, "1.500", "1,50", // the third decimal refused in words
         "Il numero inserito ha troppi decimali: al massimo 2 dopo la virgola"},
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

// A point or a blank separates thousands only between groups of three
// digits. Anywhere else the text is no figure, never one read with the
// separator dropped ("5.5." is not 55, "1..5" not 15, "12.34.56" not
// 123456); a blank between groups reads as the figure it writes ("12 345"
// is 12.345, never 12). A box of three decimals or more (a rate) has no
// thousands: one decimal separator, the comma or the point.
TEST(TypedNumber, APointOrABlankOutOfItsGroupsMakesNoFigure)
{
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        bool letto;
        double valore;
    };
    const Caso casi[] = {
        {"5.5.", Euro, false, 0},
        {"1..5", Euro, false, 0},
        {"1.5.", Euro, false, 0},
        {"1.2.3", Euro, false, 0},
        {"12.34.56", Euro, false, 0},
        {"999...", Euro, false, 0},
        {"1.23,5", Euro, false, 0},
        {"1,234.5", Euro, false, 0},
        {"1.234 567", Euro, false, 0},
        {"12 3456", Euro, false, 0},
        {"12 3", Euro, false, 0}, // a group still being typed holds no figure yet
        {"1.234.5", Euro, false, 0},
        {"5.5.", LireArrotondate, false, 0},
        {"5.5.", Tasso, false, 0},
        {"999...", Tasso, false, 0},
        {"1.000.000", Tasso, false, 0},
        {"1.000,5", Tasso, false, 0},
        {"12 345", Tasso, false, 0},
        {"1.5.", Indice, false, 0},
        {"1.2.3", Conteggio, false, 0},
        {"12 345", Euro, true, 12345},
        {"\xe2\x82\xac 12 345,50", Euro, true, 12345.5},
        {"1 234 567", Euro, true, 1234567},
        {"12\xc2\xa0" "345", Euro, true, 12345},      // a no-break space, as a document pastes it
        {"12\xe2\x80\xaf" "345", Euro, true, 12345},  // a narrow one
        {"L 1 500 000", LireArrotondate, true, 1500000},
        {"1 500", ConteggioGrande, true, 1500},
        {"1.234.567,89", Euro, true, 1234567.89},
        {"1.500.000,00", Indice, true, 1500000}, // read whole, then refused for its size
        {"5.5", Tasso, true, 5.5},
    };
    for (const Caso &c : casi) {
        double v = -1;
        EXPECT_EQ(typednumber::read(QString::fromUtf8(c.testo), c.box, &v), c.letto)
            << c.testo << " in a box of " << c.box.decimals << " decimals";
        if (c.letto) {
            EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
        }
    }
}

// As it is typed: a point or a blank out of its place is refused, and said
// (Misgrouped); a group on its way is taken (Intermediate), and a box left
// with it holds no figure (unfinished).
TEST(TypedNumber, AMisplacedSeparatorIsRefusedAndAGroupOnItsWayAwaited)
{
    using V = typednumber::Verdict;
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        V esito;
        bool incompiuto;
    };
    const Caso casi[] = {
        {"5.5.", Euro, V::Misgrouped, false},
        {"1..", Euro, V::Misgrouped, false},
        {"1.2.", Euro, V::Misgrouped, false},
        {"12.34.", Euro, V::Misgrouped, false},
        {"1.23,", Euro, V::Misgrouped, false},
        {"1,5.", Euro, V::Misgrouped, false},
        {"12 3456", Euro, V::Misgrouped, false},
        {"1 234.", Euro, V::Misgrouped, false},
        {"5.5.", LireArrotondate, V::Misgrouped, false},
        {"1.50.", Indice, V::Misgrouped, false},
        {"5.5.", Tasso, V::Misgrouped, false},
        {"999..", Tasso, V::Misgrouped, false},
        {"2.125.", Tasso3, V::Misgrouped, false},
        {"12 3", Tasso, V::Misgrouped, false},
        {"1.", Euro, V::Acceptable, false}, // the keypad's point, no decimal yet
        {"1.23", Euro, V::Acceptable, false}, // 1,23, or on its way to 1.234
        {"1.234.", Euro, V::Intermediate, true},
        {"1.234.5", Euro, V::Intermediate, true},
        {"1.234.56", Euro, V::Intermediate, true},
        {"1.234.567", Euro, V::Acceptable, false},
        {"12 ", Euro, V::Acceptable, false}, // a blank after the figure is none of it
        {"12 3", Euro, V::Intermediate, true},
        {"12 34", Euro, V::Intermediate, true},
        {"12 345", Euro, V::Acceptable, false},
        {"12 345,5", Euro, V::Acceptable, false},
        {"12 34,", Euro, V::Misgrouped, false},
        {"12 345", Indice, V::TooLarge, false},
        {"1.500.000,00", Indice, V::TooLarge, false},
        {"1 5", ConteggioGrande, V::Intermediate, true},
        {",", Euro, V::Intermediate, true},
        {"-", SottoZero, V::Intermediate, true},
        {"12", Euro, V::Acceptable, false},
        {"", Euro, V::Acceptable, false},
    };
    for (const Caso &c : casi) {
        EXPECT_EQ(typednumber::check(QString::fromUtf8(c.testo), c.box), c.esito) << c.testo;
        EXPECT_EQ(typednumber::unfinished(QString::fromUtf8(c.testo), c.box), c.incompiuto) << c.testo;
    }
    EXPECT_EQ(typednumber::misgroupedMessage(Euro),
              QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le migliaia solo "
                             "fra gruppi di tre cifre, come in 1.234.567,89"));
    EXPECT_EQ(typednumber::misgroupedMessage(Tasso),
              QStringLiteral("Il numero inserito non è valido: qui non si separano le migliaia, e i decimali "
                             "si separano una volta sola, con la virgola o con il punto"));
    EXPECT_EQ(typednumber::unfinishedMessage(QStringLiteral("1.234.5"), QString::fromUtf8("\xe2\x82\xac 7,00"), Euro),
              QStringLiteral("Il numero \"1.234.5\" è incompleto: il punto e lo spazio separano le migliaia solo "
                             "fra gruppi di tre cifre, come in 1.234.567,89. La casella torna a € 7,00."));
    EXPECT_EQ(typednumber::unfinishedMessage(QStringLiteral(","), QString(), Euro),
              QStringLiteral("Il numero \",\" è incompleto. La casella torna vuota."));
}

// A point or a blank after a first group that begins with 0 separates no
// thousands: "0.500" is never 500 (nor "0.918" 918, "0 500" 500) in a box of
// any kind that has thousands, and is refused in words of its own. Where the
// point may be the decimal point it still is ("0.5" is 0,5 in an amount box,
// "0." is on its way to it), "0,500" is a decimal where the box takes
// decimals, and a rate, which has no thousands, reads "0.500" as 0,5.
TEST(TypedNumber, NoFigureHasThousandsAfterALeadingZero)
{
    using V = typednumber::Verdict;
    struct Caso {
        const char *testo;
        const NumberLimits &box;
        V esito;
        bool letto;
        double valore;
    };
    const NumberLimits SottoZeroImporto{-999999999999.0, 999999999999.0, 2, false, true};
    const Caso casi[] = {
        {"0.500", Euro, V::ThousandsAfterZero, false, 0},
        {"0.918", Euro, V::ThousandsAfterZero, false, 0},
        {"0.500,00", Euro, V::ThousandsAfterZero, false, 0},
        {"0.500.000", Euro, V::ThousandsAfterZero, false, 0},
        {"0.500.0", Euro, V::ThousandsAfterZero, false, 0},
        {"00.500", Euro, V::ThousandsAfterZero, false, 0},
        {"01.500", Euro, V::ThousandsAfterZero, false, 0},
        {"0 500", Euro, V::ThousandsAfterZero, false, 0},
        {"0 5", Euro, V::ThousandsAfterZero, false, 0},
        {"\xe2\x82\xac 0.500", Euro, V::ThousandsAfterZero, false, 0},
        {"-0.500", SottoZeroImporto, V::ThousandsAfterZero, false, 0},
        {"0.500", LireArrotondate, V::ThousandsAfterZero, false, 0},
        {"0 500", LireArrotondate, V::ThousandsAfterZero, false, 0},
        {"0.500", Lire, V::ThousandsAfterZero, false, 0},
        {"0.500", Indice, V::ThousandsAfterZero, false, 0},
        {"0.918", Indice, V::ThousandsAfterZero, false, 0},
        {"0.500", TassoScaglione, V::ThousandsAfterZero, false, 0},
        {"0.500", Conteggio, V::ThousandsAfterZero, false, 0},
        {"0.500", ConteggioGrande, V::ThousandsAfterZero, false, 0},
        {"0.", ConteggioGrande, V::ThousandsAfterZero, false, 0},
        {"0 5", ConteggioGrande, V::ThousandsAfterZero, false, 0},
        // Where the point is no separator of thousands anyway, as before.
        {"0.", Conteggio, V::NotWhole, false, 0},
        {"0.5.", Euro, V::Misgrouped, false, 0},
        // The decimal point, the decimal comma and a figure that is one.
        {"0.", Euro, V::Acceptable, true, 0},
        {"0.5", Euro, V::Acceptable, true, 0.5},
        {"0.50", Euro, V::Acceptable, true, 0.5},
        {"0,5", Euro, V::Acceptable, true, 0.5},
        {"0,500", Euro, V::TooManyDecimals, true, 0.5},
        {"0.", LireArrotondate, V::Acceptable, true, 0},
        {"0,500", LireArrotondate, V::Acceptable, true, 0.5},
        {"0.5000", LireArrotondate, V::Acceptable, true, 0.5},
        {"0.5", Indice, V::Acceptable, true, 0.5},
        {"0.500", Tasso, V::Acceptable, true, 0.5},
        {"0.918", Tasso3, V::Acceptable, true, 0.918},
        {"0 ", Euro, V::Acceptable, true, 0}, // a blank after the figure is none of it
        {"10.500", Euro, V::Acceptable, true, 10500},
        {"100 500", Euro, V::Acceptable, true, 100500},
        {"1.500", ConteggioGrande, V::Acceptable, true, 1500},
    };
    for (const Caso &c : casi) {
        const QString t = QString::fromUtf8(c.testo);
        EXPECT_EQ(typednumber::check(t, c.box), c.esito) << c.testo << " in a box of " << c.box.decimals
                                                         << " decimals up to " << c.box.maximum;
        EXPECT_FALSE(typednumber::unfinished(t, c.box)) << c.testo;
        double v = -1;
        EXPECT_EQ(typednumber::read(t, c.box, &v), c.letto) << c.testo;
        if (c.letto) {
            EXPECT_DOUBLE_EQ(v, c.valore) << c.testo;
        }
    }
    EXPECT_EQ(typednumber::thousandsAfterZeroMessage(Euro),
              QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le migliaia solo "
                             "fra gruppi di tre cifre, come in 1.234.567,89, mai dopo uno 0 iniziale; i decimali "
                             "vanno dopo la virgola, come in 0,5"));
    EXPECT_EQ(typednumber::thousandsAfterZeroMessage(LireArrotondate),
              typednumber::thousandsAfterZeroMessage(Euro));
    EXPECT_EQ(typednumber::thousandsAfterZeroMessage(ConteggioGrande),
              QStringLiteral("Il numero inserito non è valido: il punto e lo spazio separano le migliaia solo "
                             "fra gruppi di tre cifre, come in 1.234.567,89, mai dopo uno 0 iniziale"));
}

// In a box: a key that puts a point out of its place is refused and said,
// the box keeping what the keys before it made; a text pasted so is refused
// whole; "12 345" typed key by key is 12.345. A box left with a group still
// being typed, by Tab, a click elsewhere or Enter, goes back to the figure
// it held before (the one it was left with, or the program's), and says so.
TEST(TypedNumber, ABoxRefusesAMisplacedSeparatorAndIsNeverLeftUnfinished)
{
    const QString fuori = typednumber::misgroupedMessage(Euro);
    struct Caso {
        const char *tasti;
        const char *atteso; // what the box holds once the keys are typed
        int avvisi;         // how many keys were refused with `fuori`
    };
    const Caso casi[] = {
        {"5.5.", "5.5", 1}, {"1..5", "1.5", 1},    {"1.5.", "1.5", 1}, {"1.2.3", "1.23", 1},
        {"999...", "999.", 2}, {"12 345", "12 345", 0},
    };
    QWidget finestra;
    auto *box = new QLineEdit(&finestra);
    auto *altro = new QLineEdit(&finestra);
    altro->move(0, 40);
    QStringList avvisi;
    NumberValidator::install(box, Euro, [&](const QString &m) { avvisi << m; }, NumberValidator::ShowFigureOnLeave);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    for (const Caso &c : casi) {
        box->setFocus();
        box->clear();
        avvisi.clear();
        for (const char *t = c.tasti; *t; ++t) { // each key in its own turn, as typed
            QTest::keyClick(box, *t);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(box->text(), QString::fromLatin1(c.atteso)) << c.tasti;
        EXPECT_EQ(avvisi, QStringList(c.avvisi, fuori)) << c.tasti;
    }
    double v = 0;
    box->setText(QStringLiteral("12 345"));
    ASSERT_TRUE(NumberValidator::read(box, &v));
    EXPECT_DOUBLE_EQ(v, 12345);
    // Pasted: refused whole, said, the box as it was.
    for (const char *incollato : {"5.5.", "1..5", "1.5.", "1.2.3", "999..."}) {
        box->setFocus();
        box->setText(QStringLiteral("12"));
        box->selectAll();
        avvisi.clear();
        box->insert(QString::fromLatin1(incollato)); // as a paste inserts it
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), QStringLiteral("12")) << incollato;
        EXPECT_EQ(avvisi, QStringList{fuori}) << incollato;
    }
    // Dropped: the same as pasted.
    const auto rilascia = [&](const char *testo) {
        QMimeData dati;
        dati.setText(QString::fromLatin1(testo));
        const QPoint punto = box->rect().center();
        QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &entra);
        QDragMoveEvent muove(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &muove);
        QDropEvent lascia(QPointF(punto), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &lascia);
        QCoreApplication::processEvents();
    };
    box->setText(QStringLiteral("12"));
    avvisi.clear();
    rilascia("1..5");
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    EXPECT_EQ(avvisi, QStringList{fuori});
    box->clear();
    avvisi.clear();
    rilascia("12 345");
    EXPECT_EQ(box->text(), QStringLiteral("12 345"));
    EXPECT_TRUE(avvisi.isEmpty());

    // The window left for another (a message box, another program) is no
    // leaving of the box: "12 3" stays, nothing is said, and the typing
    // goes on once back.
    {
        box->setFocus();
        box->setText(QStringLiteral("5,00"));
        box->selectAll();
        avvisi.clear();
        QTest::keyClicks(box, QStringLiteral("12 3"));
        QWidget altraFinestra;
        altraFinestra.show();
        QApplication::setActiveWindow(&altraFinestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&altraFinestra));
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), QStringLiteral("12 3"));
        EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('|').toStdString();
        altraFinestra.close();
        QApplication::setActiveWindow(&finestra);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
        box->setFocus();
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("45"));
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_EQ(box->text(), QStringLiteral("12.345,00"));
        EXPECT_TRUE(avvisi.isEmpty()) << avvisi.join('|').toStdString();
    }

    // Left unfinished: by Tab, by a click elsewhere, by Enter.
    const auto lascia = [&](int come) {
        switch (come) {
        case 0:
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        case 1:
            QTest::mouseClick(altro, Qt::LeftButton);
            break;
        default:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        }
        QCoreApplication::processEvents();
    };
    for (int come : {0, 1, 2}) {
        SCOPED_TRACE(come);
        box->setFocus();
        box->setText(QStringLiteral("7"));
        box->clear();
        QTest::keyClicks(box, QStringLiteral("7000"));
        QTest::keyClick(box, Qt::Key_Tab); // left with 7000: the figure it holds now
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), QStringLiteral("7.000,00"));
        box->setFocus();
        box->selectAll();
        avvisi.clear();
        QTest::keyClicks(box, QStringLiteral("1.234.5"));
        lascia(come);
        EXPECT_EQ(box->text(), QStringLiteral("7.000,00"));
        EXPECT_EQ(avvisi, QStringList{typednumber::unfinishedMessage(QStringLiteral("1.234.5"),
                                                                     QStringLiteral("7.000,00"), Euro)});
        // A blank's group the same; the program's figure is the one it goes back to.
        box->setFocus();
        box->setText(QStringLiteral("5,00"));
        box->selectAll();
        avvisi.clear();
        QTest::keyClicks(box, QStringLiteral("12 3"));
        lascia(come);
        EXPECT_EQ(box->text(), QStringLiteral("5,00"));
        EXPECT_EQ(avvisi, QStringList{typednumber::unfinishedMessage(QStringLiteral("12 3"), QStringLiteral("5,00"),
                                                                     Euro)});
    }
}
