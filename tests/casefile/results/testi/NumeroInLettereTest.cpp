#include "casefile/results/testi/NumeroInLettere.h"

#include <gtest/gtest.h>

// Every expected text below is written by hand as an Italian cheque spells
// the amount: words joined without blanks, the tens word losing its vowel
// before "uno" and "otto", "mille"/"unmilione"/"unmiliardo" for a group of
// one, "mila"/"milioni"/"miliardi" for more.
TEST(NumeroInLettere, WholeAmounts)
{
    struct Case {
        const char *valore;
        const char *parole;
    } cases[] = {
        {"0", "zero"},
        {"000", "zero"},
        {"1", "uno"},
        {"9", "nove"},
        {"10", "dieci"},
        {"11", "undici"},
        {"17", "diciassette"},
        {"19", "diciannove"},
        {"20", "venti"},
        {"21", "ventuno"},
        {"23", "ventitre"},
        {"28", "ventotto"},
        {"38", "trentotto"},
        {"71", "settantuno"},
        {"99", "novantanove"},
        {"100", "cento"},
        {"101", "centouno"},
        {"108", "centootto"}, // no elision after a hundreds word
        {"111", "centoundici"},
        {"180", "centoottanta"},
        {"516", "cinquecentosedici"},
        {"999", "novecentonovantanove"},
        {"1000", "mille"},
        {"1001", "milleuno"},
        {"1100", "millecento"},
        {"2000", "duemila"},
        {"2001", "duemilauno"},
        {"21000", "ventunomila"},
        {"101000", "centounomila"},
        {"999999", "novecentonovantanovemilanovecentonovantanove"},
        {"1000000", "unmilione"},
        {"1000001", "unmilioneuno"},
        {"1001001", "unmilionemilleuno"},
        {"2000000", "duemilioni"},
        {"2500000", "duemilionicinquecentomila"},
        {"21000000", "ventunomilioni"},
        {"1000000000", "unmiliardo"},
        {"3000000000", "tremiliardi"},
        {"1000000001", "unmiliardouno"},
        {"999999999999", "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemilanove"
                         "centonovantanove"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumeroInLettere(QString::fromLatin1(c.valore)), QString::fromLatin1(c.parole)) << c.valore;
}

TEST(NumeroInLettere, ThousandsSeparatorsAreIgnored)
{
    // A lire box formatted "#,##0" reads as its plain digits.
    EXPECT_EQ(NumeroInLettere(QStringLiteral("1.936.270")),
              QStringLiteral("unmilionenovecentotrentaseimiladuecentosettanta"));
    EXPECT_EQ(NumeroInLettere(QStringLiteral("999.999.999.999")),
              NumeroInLettere(QStringLiteral("999999999999")));
}

TEST(NumeroInLettere, DigitsAfterTheDecimalComma)
{
    struct Case {
        const char *valore;
        const char *parole;
    } cases[] = {
        {"05", "zero cinque"}, {"005", "zero zero cinque"}, {"0005", "cinque"},    {"50", "cinquanta"},
        {"00", "zero"},        {"01", "zero uno"},          {"99", "novantanove"}, {"021", "zero ventuno"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumeroInLettere(QString::fromLatin1(c.valore), 1, true), QString::fromLatin1(c.parole))
            << c.valore;
    // Without the flag leading zeros are not spoken.
    EXPECT_EQ(NumeroInLettere(QStringLiteral("05")), QStringLiteral("cinque"));
}

TEST(NumeroInLettere, ValuesThatCannotBeWritten)
{
    for (const char *v : {"", " ", "abc", "1000000000000", "1.000.000.000.000", "-5", "12,50", "1e5", "+3"})
        EXPECT_EQ(NumeroInLettere(QString::fromLatin1(v)), QStringLiteral("** Valore non calcolabile **"))
            << v;
    EXPECT_EQ(NumeroInLettere(qint64(-1)), ValoreNonCalcolabile);
    EXPECT_EQ(NumeroInLettere(2.5), ValoreNonCalcolabile);
    EXPECT_EQ(NumeroInLettere(1e12), ValoreNonCalcolabile);
    EXPECT_EQ(NumeroInLettere(qint64(1000)), QStringLiteral("mille"));
    EXPECT_EQ(NumeroInLettere(21000.0), QStringLiteral("ventunomila"));
    EXPECT_EQ(NumeroInLettere(0.0), QStringLiteral("zero"));
}

// The closing sentence of the synthetic report: euro with the cents read as
// a whole number, lire without sign.
TEST(NumeroInLettere, EuroAndLireWording)
{
    EXPECT_EQ(EuroInLettere(1234.05), QStringLiteral("milleduecentotrentaquattro e cinque centesimi"));
    EXPECT_EQ(EuroInLettere(1000.00), QStringLiteral("mille e zero centesimi"));
    EXPECT_EQ(EuroInLettere(-21.80), QStringLiteral("ventuno e ottanta centesimi"));
    EXPECT_EQ(EuroInLettere(0.994), QStringLiteral("zero e novantanove centesimi"));
    // 0.995 rounds half away from zero to 1,00 as the printed amount does.
    EXPECT_EQ(EuroInLettere(0.995), QStringLiteral("uno e zero centesimi"));
    EXPECT_EQ(EuroInLettere(2500000.10), QStringLiteral("duemilionicinquecentomila e dieci centesimi"));
    // 1.000,00 euro are 1.936.270 lire.
    EXPECT_EQ(LireInLettere(1936270), QStringLiteral("unmilionenovecentotrentaseimiladuecentosettanta"));
    EXPECT_EQ(LireInLettere(-1001), QStringLiteral("milleuno"));
    EXPECT_EQ(LireInLettere(0), QStringLiteral("zero"));
}
