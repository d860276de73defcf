/*
 * Covers the text helpers, the conversions from loosely typed variants to numbers and formatted
 * text, the switch between lire and euro, and rates stored in single precision. Values that cannot
 * be converted raise a DaoError, whereas Null, empty text, dates and booleans count as zero in the
 * currency conversion. The rate test sends figures through ValoreTassoPratica and
 * TassoDellaColonna, the way out to a column and back.
 */
#include "common/core/Testo.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

#include <gtest/gtest.h>

TEST(AllineaTesto, Table)
{
    // The filler goes on the left, after blanks around the text are removed; a text that is too
    // long keeps its first characters, so "12345" in 3 gives "123".
    EXPECT_EQ(AllineaTesto("42", 7, "0"), "0000042");
    EXPECT_EQ(AllineaTesto(" 42 ", 2, "0"), "42");
    EXPECT_EQ(AllineaTesto("12345", 3, "0"), "123");
    EXPECT_EQ(AllineaTesto("7", 2, "0"), "07");
    // Only the first character of the filler is used, so "0x" pads with zeros. A Null, on the next
    // line, gives blanks whatever the filler.
    EXPECT_EQ(AllineaTesto("", 4, "0x"), "0000");
    EXPECT_EQ(AllineaTesto(dao::Variant(), 3, "0"), "   ");
    EXPECT_EQ(AllineaTesto(dao::Variant(2026), 4, "0"), "2026");
    EXPECT_EQ(AllineaTesto("abc", 3, ""), "abc");
    // An empty filler is an error only when padding is needed; the line above passes because "abc"
    // already fills its width.
    EXPECT_THROW(AllineaTesto("a", 3, ""), dao::DaoError);
    EXPECT_THROW(AllineaTesto("a", -1, "0"), dao::DaoError);
}

TEST(EstraiCampo, Table)
{
    EXPECT_EQ(EstraiCampo("a;b;c", ";", 1), "a");
    EXPECT_EQ(EstraiCampo("a;b;c", ";", 2), "b");
    EXPECT_EQ(EstraiCampo("a;b;c", ";", 3), "c");
    // Fields count from 1, and a number past the end gives the last field.
    EXPECT_EQ(EstraiCampo("a;b;c", ";", 5), "c");
    // Field 0 is empty when the separator occurs, but the whole text comes back when it does not,
    // as the next line shows.
    EXPECT_EQ(EstraiCampo("a;b;c", ";", 0), "");
    EXPECT_EQ(EstraiCampo("abc", ";", 0), "abc");
    EXPECT_EQ(EstraiCampo("Data: 12-03-2008 10:15", ":", 2), " 12-03-2008 10");
    EXPECT_EQ(EstraiCampo("aXb", "x", 2), "aXb"); // case counts
}

TEST(TextHelpers, CountReplaceFindAllow)
{
    EXPECT_EQ(ContaCarattere("C:\\Dati\\x", "\\"), 2);
    // The count is of single characters: "\D" does occur in this path, yet a search text of two
    // characters gives 0.
    EXPECT_EQ(ContaCarattere("C:\\Dati\\x", "\\D"), 0);
    EXPECT_EQ(SostituisciCarattere("1.234", "."), "1234");
    EXPECT_EQ(SostituisciCarattere("1.234", ".", ","), "1,234");
    // The position counts from 0 and is that of the first match; -1 means not found.
    EXPECT_EQ(PosizioneInElenco("b", {"a", "b", "b"}), 1);
    EXPECT_EQ(PosizioneInElenco("B", {"a", "b"}), -1);
    EXPECT_EQ(PosizioneInElenco("a", {}), -1);
    // The list is compared without regard to case. Code 8, the backspace, is admitted though the
    // list lacks it, so that typing can be corrected.
    EXPECT_TRUE(CarattereAmmesso('a', "0123456789A"));
    EXPECT_TRUE(CarattereAmmesso(8, "0123"));
    EXPECT_FALSE(CarattereAmmesso('x', "0123"));
    EXPECT_EQ(TastoMaiuscolo('d'), 'D');
    EXPECT_EQ(TastoMaiuscolo(100), 'D');
    EXPECT_EQ(TastoMaiuscolo(0xE0), 0xC0); // à -> À
    EXPECT_EQ(TastoMaiuscolo(0xFF), 0xFF); // ÿ has no Latin-1 capital
    EXPECT_THROW(TastoMaiuscolo(256), dao::DaoError);
}

TEST(Valori, NumbersFromLooseValues)
{
    EXPECT_EQ(ValoreCurrency(dao::Variant()), 0);
    EXPECT_EQ(ValoreCurrency(dao::Variant("")), 0);
    // Dates and booleans are not turned into serial days or -1; they count as 0.
    EXPECT_EQ(ValoreCurrency(dao::Variant(QDate(2020, 1, 1))), 0);
    EXPECT_EQ(ValoreCurrency(dao::Variant(true)), 0);
    EXPECT_EQ(ValoreCurrency(dao::Variant::empty()), 0);
    EXPECT_DOUBLE_EQ(ValoreDouble(dao::Variant("1.234,56")), 1234.56);
    EXPECT_DOUBLE_EQ(ValoreDouble(QString("-3,5")), -3.5);
    EXPECT_DOUBLE_EQ(ValoreCurrency(dao::Variant(1.23455)), 1.2346);
    EXPECT_DOUBLE_EQ(ValoreCurrency(dao::Variant(1.23465)), 1.2346);
    EXPECT_FLOAT_EQ(ValoreSingle(dao::Variant(2)), 2.0f);
    // A try block instead of EXPECT_THROW, because the error number matters as well as the type.
    try {
        ValoreCurrency(dao::Variant("abc"));
        FAIL();
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), 13);
    }
    // 1e300 is far beyond the largest single, about 3.4e38, and must raise an error, not become
    // infinity.
    EXPECT_THROW(ValoreSingle(dao::Variant(1e300)), dao::DaoError);
    EXPECT_THROW(ValoreCurrency(dao::Variant(1e16)), dao::DaoError);
}

TEST(Valori, FormattaValore)
{
    // Zero is written as a bare "0" whatever the pattern, where Format would give "0,00".
    EXPECT_EQ(FormattaValore(dao::Variant(0.0), "#,##0.00"), "0");
    EXPECT_EQ(FormattaValore(dao::Variant(1234.5), "#,##0.00"), "1.234,50");
    EXPECT_EQ(FormattaValore(dao::Variant(), "#,##0.00"), "");
    EXPECT_EQ(FormattaValore(dao::Variant("0"), "#,##0.00"), "0");
    EXPECT_EQ(FormattaValore(dao::Variant(""), "#,##0.00"), "");
    EXPECT_EQ(FormattaValore(dao::Variant("1234,5"), "#,##0.00"), "1.234,50");
    EXPECT_EQ(FormattaValore(dao::Variant("n.d."), "#,##0.00"), "n.d.");
    EXPECT_EQ(FormattaValore(dao::Variant(QDate(2020, 1, 1)), "#,##0.00"), "");
}

TEST(Valori, MinimoMassimo)
{
    EXPECT_EQ(Minimo(dao::Variant(3), dao::Variant(5)).toDouble(), 3);
    // Operand order matters with Null: here the second operand, 5, comes back, and with the two
    // swapped the Null does.
    EXPECT_EQ(Massimo(dao::Variant(), dao::Variant(5)).toDouble(), 5);
    EXPECT_TRUE(Massimo(dao::Variant(5), dao::Variant()).isNull());
    EXPECT_EQ(Massimo(dao::Variant("b"), dao::Variant("a")).toString(), "b");
    EXPECT_EQ(Minimo(2.0, 1.0), 1.0);
}

TEST(Valori, CurrentCurrency)
{
    // These calls change globals. Euro comes last, so that is the state left to later tests in the
    // same process.
    ImpostaLire();
    EXPECT_FALSE(bEuro);
    EXPECT_EQ(strFormatoValuta, "#,##0");
    EXPECT_EQ(strNomeValuta, "Lire");
    ImpostaEuro();
    EXPECT_TRUE(bEuro);
    EXPECT_EQ(strFormatoValuta, "#,##0.00");
    EXPECT_EQ(strNomeValuta, "Euro");
}

// A rate written into a statement column (a single) and read back is the
// figure it was written as, to its fourth decimal, and the text its cell
// showed: every figure of four decimals at the bottom of the scale, about
// 1 %, about 100 % and at the top of what a rate cell takes (999,9999, kept
// as 999,99988 by the single), and below 0 as a table's rate may be.
TEST(TassoDellaColonna, ARateReadsBackAsTheFigureItWasWrittenAs)
{
    EXPECT_FALSE(TassoDellaColonna(ValoreTassoPratica(std::nullopt)).has_value());
    EXPECT_FALSE(TassoDellaColonna(dao::Variant(QString())).has_value());
    EXPECT_EQ(TassoDellaColonna(ValoreTassoPratica(0.0)), 0.0); // a rate of 0 is a rate
    // Mismatches are counted and checked once, so a fault over 100,000 figures gives one message
    // and not thousands.
    int diversi = 0;
    // Bases are in ten-thousandths: 9980000 plus 19999 reaches 999.9999, and -20000 runs from -2
    // up to -0.0001. Counting in integers keeps errors from adding up along the loop.
    for (const int base : {0, 10000, 990000, 9980000, -20000}) {
        for (int k = 0; k < 20000; ++k) {
            const qint64 decimillesimi = qint64(base) + k;
            const double figura = double(decimillesimi) / 10000;
            const std::optional<double> letto = TassoDellaColonna(ValoreTassoPratica(figura));
            if (!letto || *letto != figura || TestoTassoPratica(*letto) != TestoTassoPratica(figura))
                ++diversi;
        }
    }
    EXPECT_EQ(diversi, 0);
    const dao::Variant massimo = ValoreTassoPratica(999.9999);
    // This inequality proves that the case tests something: the single really differs from the
    // figure, and the reading has to restore it.
    EXPECT_NE(massimo.toDouble(), 999.9999); // what the single holds
    EXPECT_EQ(TassoDellaColonna(massimo), 999.9999);
    EXPECT_EQ(TestoTassoPratica(massimo), QStringLiteral("999,9999"));
}
