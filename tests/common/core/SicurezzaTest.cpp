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

TEST(Sicurezza, RoundTripsAndFormat)
{
    const QString texts[] = {"", "Mario Rossi", QString::fromUtf8("Società àèìòù €"), "p@ss;w=rd\"\\",
                             QString(300, QChar('z'))};
    for (const QString &t : texts) {
        const QString enc = CodificaTesto(t);
        // Characters outside Latin-1 come back as '?', as a code-page conversion would.
        QString expected = t;
        for (QChar &c : expected)
            if (c.unicode() > 255)
                c = '?';
        EXPECT_EQ(DecodificaTesto(enc), expected);
        int groups = 0;
        for (int pos = 0; pos < enc.size(); ++groups) {
            ASSERT_TRUE(enc[pos].isDigit());
            const int n = enc[pos].digitValue();
            for (int i = 1; i <= n; ++i)
                ASSERT_TRUE(enc[pos + i] >= 'A' && enc[pos + i] <= 'Z');
            pos += n + 1;
        }
        EXPECT_EQ(groups, t.size());
    }
    const QString a = CodificaTesto("stessa password ripetuta"), b = CodificaTesto("stessa password ripetuta");
    EXPECT_NE(a, b);
    EXPECT_EQ(DecodificaTesto(a), DecodificaTesto(b));
}

TEST(Sicurezza, GarbageNeverFails)
{
    EXPECT_EQ(DecodificaTesto(""), "");
    DecodificaTesto("9ZZ");
    DecodificaTesto("abc0");
    DecodificaTesto("4AAAA");
    SUCCEED();
}
