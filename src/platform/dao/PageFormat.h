#pragma once

// How the engine writes numbers in its pages: big-endian fixed widths, and
// its variable-length integers (seven bits a byte, the ninth byte whole).
// Private to the database layer.

#include <QByteArray>

#include <optional>

namespace dao::detail
{

inline quint64 bigEndian(const QByteArray &b, qsizetype at, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

// The integer at `at`, and where it ends; none where it runs past `end`.
inline std::optional<qint64> varint(const QByteArray &b, qsizetype at, qsizetype end, qsizetype *next)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return std::nullopt;
        const quint8 c = quint8(b[at + i]);
        if (i == 8) {
            *next = at + 9;
            return qint64(v << 8 | c);
        }
        v = v << 7 | (c & 0x7f);
        if (!(c & 0x80)) {
            *next = at + i + 1;
            return qint64(v);
        }
    }
    return std::nullopt;
}

} // namespace dao::detail
