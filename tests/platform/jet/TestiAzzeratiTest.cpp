// Where the reader finds a text of a Jet copy not read whole: the bytes of
// the text as each version writes them, sound and with a run of zeros a disk
// left over them, at the start, in the middle and at the end.

#include "platform/jet/ValoriMdb.h"

#include <gtest/gtest.h>

#include <QByteArray>

using jet::lettura::PrimoZeroGuasto;

namespace
{

struct Caso {
    const char *nome;
    bool jet3;
    QByteArray byte;
    int primo; // bytes before the zeros; -1: read whole
};

QByteArray b(std::initializer_list<int> v)
{
    QByteArray r;
    for (const int x : v)
        r.append(char(x));
    return r;
}

} // namespace

TEST(TestiAzzerati, OgniVersioneDiceDoveUnTestoNonSiLeggePerIntero)
{
    const Caso casi[] = {
        // Jet 3: a byte a character, of the Windows code page; "Rossi".
        {"Jet 3 sound", true, b({'R', 'o', 's', 's', 'i'}), -1},
        {"Jet 3 zeroed from the third", true, b({'R', 'o', 0, 0, 0}), 2},
        {"Jet 3 zeroed whole", true, b({0, 0, 0, 0, 0}), 0},
        {"Jet 3 one zero at the end", true, b({'R', 'o', 's', 's', 0}), 4},
        // Jet 4 as two bytes a character: "Ro".
        {"Jet 4 sound", false, b({'R', 0, 'o', 0}), -1},
        {"Jet 4 second character zeroed", false, b({'R', 0, 0, 0}), 2},
        {"Jet 4 low byte of the second zeroed", false, b({'R', 0, 0, 0, 's', 0}), 2},
        // Jet 4 compressed: FF FE, a byte a character, a 0 switching to two
        // bytes (U+043A) and back: "Aк B".
        {"Jet 4 compressed sound", false, b({0xFF, 0xFE, 'A', 0, 0x3A, 0x04, 0, ' ', 'B'}), -1},
        {"Jet 4 compressed, a character of two bytes with a high 0", false,
         b({0xFF, 0xFE, 'A', 0, 0x3A, 0x04, 'x', 0, 0, 'B'}), -1},
        {"Jet 4 compressed zeroed in the middle", false, b({0xFF, 0xFE, 'R', 'o', 0, 0, 0, 'i'}), 4},
        {"Jet 4 compressed zeroed to the end", false, b({0xFF, 0xFE, 'R', 'o', 's', 0}), 5},
        {"Jet 4 compressed, two bytes' part zeroed", false, b({0xFF, 0xFE, 'A', 0, 0x3A, 0x04, 0, 0, 0, 0}), 6},
        {"Jet 4 compression mark zeroed", false, b({0, 0, 'R', 'o', 's', 's'}), 0},
        // A run of zeros that ends on the mark's first byte: read as two
        // bytes a character it would be U+FE00 and the letters in pairs.
        {"Jet 4 compression mark's first byte zeroed", false, b({0, 0xFE, 'R', 'o', 's', 's', 'i'}), 0},
        {"Jet 4 compression mark's first byte zeroed, an even length", false, b({0, 0xFE, 'R', 'o', 's', 's'}), 0},
        // Two bytes a character that are no whole number of characters: the
        // mark's two bytes and the text before it zeroed.
        {"Jet 4 an odd length, a low byte zeroed", false, b({'R', 0, 0, 'o', 's'}), 2},
        {"Jet 4 two bytes a character, U+0100 sound", false, b({0, 0x01, 'R', 0}), -1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PrimoZeroGuasto(reinterpret_cast<const unsigned char *>(c.byte.constData()), int(c.byte.size()),
                                  c.jet3),
                  c.primo);
    }
}
