// The converter's sentence and numbers in Italian words.

#include "calculators/converter/ConversioneValuta.h"
#include "casefile/results/testi/NumeroInLettere.h"

#include <gtest/gtest.h>

using namespace calcolatori;

// The converter reads its amounts with the report texts' NumeroInLettere;
// these are the readings it relies on.
TEST(NumeroInLettere, ItalianReading)
{
    // Amounts go in as text, with or without thousands points. The last two rows pin the refusal:
    // a thirteen-digit number and one containing a letter both come back as the same fixed phrase.
    struct {
        const char *valore;
        const char *atteso;
    } casi[] = {
        {"0", "zero"},
        {"1", "uno"},
        {"11", "undici"},
        {"21", "ventuno"},
        {"28", "ventotto"},
        {"46", "quarantasei"},
        {"100", "cento"},
        {"516", "cinquecentosedici"},
        {"1001", "milleuno"},
        {"2000", "duemila"},
        {"1000000", "unmilione"},
        {"1.234.567", "unmilioneduecentotrentaquattromilacinquecentosessantasette"},
        {"2000000000", "duemiliardi"},
        {"1000000000", "unmiliardo"},
        {"1234567890123", "** Valore non calcolabile **"},
        {"12a", "** Valore non calcolabile **"},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed valore tells which row failed.
    for (const auto &c : casi)
        EXPECT_EQ(NumeroInLettere(QString::fromLatin1(c.valore)), QString::fromUtf8(c.atteso)) << c.valore;
    // Called with 1 and true, the function keeps a leading zero as a word, which the cents need:
    // 0,05 must not sound like 0,5. A number without one, such as 46, is still read whole.
    EXPECT_EQ(NumeroInLettere(QStringLiteral("05"), 1, true), QStringLiteral("zero cinque"));
    EXPECT_EQ(NumeroInLettere(QStringLiteral("46"), 1, true), QStringLiteral("quarantasei"));
    EXPECT_EQ(NumeroInLettere(193627.0), QStringLiteral("centonovantatremilaseicentoventisette"));
}

TEST(Conversione, ClipboardSentence)
{
    // The third argument chooses which currency opens the sentence, the fourth adds the words. The
    // caller supplies both amounts: 1,000,000 / 1936.27 = 516.4569, passed here already rounded to
    // 516.46.
    EXPECT_EQ(TestoConversione(1000000, 516.46, true, true),
              QStringLiteral(
                  "Lire 1.000.000 (unmilione) pari ad Euro 516,46 (cinquecentosedici virgola quarantasei)"));
    EXPECT_EQ(TestoConversione(193627, 100, false, false), QStringLiteral("Euro 100,00 pari a Lire 193.627"));
    EXPECT_EQ(TestoConversione(1000000, 516.46, true, false),
              QStringLiteral("Lire 1.000.000 pari ad Euro 516,46"));
    EXPECT_EQ(TestoConversione(97, 0.05, false, true),
              QStringLiteral("Euro 0,05 (zero virgola zero cinque) pari a Lire 97 (novantasette)"));
    // Without decimals the cents read "zero".
    EXPECT_EQ(
        TestoConversione(193627, 100, false, true),
        QStringLiteral(
            "Euro 100,00 (cento virgola zero) pari a Lire 193.627 (centonovantatremilaseicentoventisette)"));
    // A lire amount with a fraction is read to the nearest lira.
    EXPECT_EQ(TestoConversione(96.8135, 0.05, false, true),
              QStringLiteral("Euro 0,05 (zero virgola zero cinque) pari a Lire 97 (novantasette)"));
    // A zero in either amount gives an empty string, even when the other amount is valid.
    EXPECT_TRUE(TestoConversione(0, 516.46, true, true).isEmpty());
    EXPECT_TRUE(TestoConversione(1000, 0, true, true).isEmpty());
}
