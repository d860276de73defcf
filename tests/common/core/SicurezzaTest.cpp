#include "common/core/Sicurezza.h"

#include <gtest/gtest.h>

TEST(Sicurezza, KnownGroup)
{
    // 'A' = 65, m = 10: p = 10 * (400 - 65) = 3350; N = "33" "10" "50" = 331050.
    // 331050 = 18*26^3 + 21*26^2 + 18*26 + 18 -> S V S S, four letters.
    EXPECT_EQ(CodificaCarattere(65, 10), "4SVSS");
    EXPECT_EQ(DecodificaTesto("4SVSS"), "A");
    // Code 255 with m = 24: p = 24 * 145 = 3480; N = 342480 -> 19*26^3+12*26^2+16*26+8: "TMQI".
    EXPECT_EQ(CodificaCarattere(255, 24), "4TMQI");
    EXPECT_EQ(CodificaCarattere(256, 10), "");
    EXPECT_EQ(CodificaCarattere(65, 9), "");
}

TEST(Sicurezza, ValuesOfTheEarlierSchemeStillReadBack)
{
    // One group per character with its Latin-1 code, no mark: "Però" as the
    // earlier releases stored it ('ò' = 242), and "€" stored as '?'.
    const QString pero = CodificaCarattere('P', 10) + CodificaCarattere('e', 11) + CodificaCarattere('r', 12) +
                         CodificaCarattere(242, 24);
    EXPECT_EQ(DecodificaTesto(pero), QString::fromUtf8("Però"));
    EXPECT_TRUE(TestoCodificatoValido(pero));
    EXPECT_EQ(DecodificaTesto(CodificaCarattere('?', 13)), "?");
}

TEST(Sicurezza, UnicodeTextRoundTripsThroughItsUtf8Bytes)
{
    // "’" is U+2019, UTF-8 E2 80 99: three groups after the mark.
    const QString apostrofo = "0" + CodificaCarattere(0xE2, 10) + CodificaCarattere(0x80, 17) +
                              CodificaCarattere(0x99, 24);
    EXPECT_EQ(DecodificaTesto(apostrofo), QString::fromUtf8("’"));

    const QString testi[] = {QString::fromUtf8("D’Amico"), QString::fromUtf8("PASS€10"),
                             QString::fromUtf8("Società àèìòù €"), "p@ss;w=rd\"\\", QString(300, QChar('z')),
                             QString::fromUtf8("Łódź 東京 🙂")};
    for (const QString &t : testi) {
        const QString enc = CodificaTesto(t);
        EXPECT_EQ(DecodificaTesto(enc), t);
        EXPECT_TRUE(TestoCodificatoValido(enc));
        ASSERT_TRUE(enc.startsWith('0'));
        int groups = 0;
        for (int pos = 1; pos < enc.size(); ++groups) {
            const int n = enc[pos].digitValue();
            ASSERT_GE(n, 1);
            for (int i = 1; i <= n; ++i)
                ASSERT_TRUE(enc[pos + i] >= 'A' && enc[pos + i] <= 'Z');
            pos += n + 1;
        }
        EXPECT_EQ(groups, t.toUtf8().size());
    }
    EXPECT_EQ(CodificaTesto(""), "");
    EXPECT_EQ(DecodificaTesto(""), "");
    const QString a = CodificaTesto("stessa password ripetuta"), b = CodificaTesto("stessa password ripetuta");
    EXPECT_NE(a, b);
    EXPECT_EQ(DecodificaTesto(a), DecodificaTesto(b));
}

TEST(Sicurezza, DamagedValuesAreToldApartAndNeverFail)
{
    const struct {
        QString testo;
        bool valido;
    } casi[] = {
        {"", false},
        {"0", false},                          // the mark alone
        {"4SVSS", true},                       // 'A', earlier scheme
        {"04SVSS", true},                      // 'A', UTF-8 scheme
        {"4SVS", false},                       // cut short
        {"4SVSSx", false},                     // trailing rubbish
        {"9ZZ", false},                        // count beyond the text
        {"4AAAA", false},                      // N of fewer than six digits
        {"abc0", false},                       // no group at all
        {"PBKDF2-SHA256$1$AAAA$AAAA", false},  // a digest is no scrambled text
    };
    for (const auto &c : casi) {
        EXPECT_EQ(TestoCodificatoValido(c.testo), c.valido) << c.testo.toStdString();
        DecodificaTesto(c.testo); // never throws or crashes
    }
}
