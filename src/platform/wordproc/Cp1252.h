#pragma once

// Code page 1252, the one our RTF documents declare: read by the RTF reader,
// written by the writer's escapes. Private to wordproc/.

#include <QChar>

namespace wordproc::cp1252
{

// Code page 1252 beyond Latin-1: 0x80..0x9F.
inline constexpr char16_t alti[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x2026, 0x2020, 0x2021, 0x02C6,
                                      0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

inline QChar daCp1252(int b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(alti[b - 0x80]);
    return QChar(char16_t(b));
}

// The byte of a character, or -1 where the code page has none.
inline int aCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (alti[i] == c && c != 0xFFFD)
            return 0x80 + i;
    return -1;
}

} // namespace wordproc::cp1252
