#include "platform/dao/IndexPages.h"

#include "platform/dao/CipherPages.h"
#include "platform/dao/Internal.h"
#include "platform/dao/PageFormat.h"

#include <QSet>

#include <cstring>

namespace dao
{

namespace
{

using detail::bigEndian;
using detail::quoteIdent;
using detail::varint;

constexpr quint8 kInteriorIndex = 0x02;
constexpr quint8 kLeafIndex = 0x0a;

enum class Encoding { Utf8, Utf16le, Utf16be };

// One value of a record, of serial type `type`, whose bytes start at `at`.
std::optional<QVariant> value(const QByteArray &b, qsizetype at, qsizetype end, qint64 type, Encoding enc,
                              qsizetype *size)
{
    static constexpr int kIntWidth[] = {0, 1, 2, 3, 4, 6, 8};
    if (type >= 1 && type <= 6) {
        const int n = kIntWidth[type];
        *size = n;
        if (at + n > end)
            return std::nullopt;
        quint64 v = bigEndian(b, at, n);
        if (n < 8 && (v >> (8 * n - 1)) & 1)
            v |= ~quint64(0) << (8 * n); // negative: the sign carried up
        return QVariant(qint64(v));
    }
    if (type == 0 || type == 8 || type == 9) {
        *size = 0;
        return type == 0 ? QVariant() : QVariant(qint64(type - 8));
    }
    if (type == 7) {
        *size = 8;
        if (at + 8 > end)
            return std::nullopt;
        const quint64 v = bigEndian(b, at, 8);
        double d;
        std::memcpy(&d, &v, sizeof d);
        return QVariant(d);
    }
    if (type < 12)
        return std::nullopt; // kept by the engine for itself: no record holds it
    const qsizetype n = (type - 12) / 2;
    *size = n;
    if (at + n > end)
        return std::nullopt;
    const QByteArray bytes = b.mid(at, n);
    if (type % 2 == 0)
        return QVariant(bytes);
    switch (enc) {
    case Encoding::Utf16le:
        return QVariant(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), n / 2));
    case Encoding::Utf16be: {
        QByteArray swapped = bytes;
        for (qsizetype i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        return QVariant(QString::fromUtf16(reinterpret_cast<const char16_t *>(swapped.constData()), n / 2));
    }
    default:
        return QVariant(QString::fromUtf8(bytes));
    }
}

// The entry in the record at `at` (`size` bytes, all on the page): its first
// value and, last, the row id.
std::optional<IndexEntry> entry(const QByteArray &b, qsizetype at, qsizetype size, Encoding enc)
{
    const qsizetype end = at + size;
    qsizetype next = 0;
    const auto header = varint(b, at, end, &next);
    if (!header || *header < 1 || at + *header > end)
        return std::nullopt;
    const qsizetype headerEnd = at + *header;
    QList<qint64> types;
    while (next < headerEnd) {
        const auto t = varint(b, next, headerEnd, &next);
        if (!t)
            return std::nullopt;
        types << *t;
    }
    if (types.size() < 2)
        return std::nullopt;
    IndexEntry e;
    qsizetype pos = headerEnd;
    for (qsizetype i = 0; i < types.size(); ++i) {
        qsizetype n = 0;
        const auto v = value(b, pos, end, types[i], enc, &n);
        if (!v)
            return std::nullopt;
        if (i == 0)
            e.first = *v;
        if (i == types.size() - 1) {
            if (v->typeId() != QMetaType::LongLong)
                return std::nullopt;
            e.rowId = v->toLongLong();
        }
        pos += n;
    }
    return e;
}

} // namespace

std::optional<WalkedIndex> walkIndexPages(sqlite3 *db, const QString &schema, const QString &index,
                                          const QString &password)
{
    const detail::TreeRoot t = detail::treeRoot(db, schema, "index", index);
    if (t.file.isEmpty())
        return std::nullopt;
    WalkedIndex w;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("PRAGMA %1.index_info(%2)").arg(quoteIdent(schema), quoteIdent(index))
                                   .toUtf8()
                                   .constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 0) == 0)
                w.column = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
        sqlite3_finalize(st);
    }
    if (t.root <= 0 || w.column.isEmpty())
        return std::nullopt;
    detail::PageReader pages(t.file, password, t.pageSize);
    if (!pages.usable() || !pages.checked())
        return std::nullopt;
    Encoding enc = Encoding::Utf8;
    if (const auto first = pages.page(1); first && first->size() >= 60) {
        const quint64 e = bigEndian(*first, 56, 4);
        enc = e == 2 ? Encoding::Utf16le : e == 3 ? Encoding::Utf16be : Encoding::Utf8;
    }
    const qsizetype usable = pages.usableSize();
    // What the engine keeps on the page of a record, the rest going on to
    // pages of its own: such an entry is not read here.
    const qsizetype maxLocal = (usable - 12) * 64 / 255 - 23;
    w.whole = true;
    QList<qint64> work{t.root};
    // A page met twice is no tree the engine wrote.
    QSet<qint64> seen;
    while (!work.isEmpty()) {
        const qint64 n = work.takeLast();
        std::optional<QByteArray> page;
        if (!seen.contains(n)) {
            seen.insert(n);
            page = pages.page(n);
        }
        const qsizetype at = n == 1 ? 100 : 0;
        if (!page || page->size() < at + 12) {
            w.whole = false;
            continue;
        }
        const QByteArray &b = *page;
        const quint8 type = quint8(b[at]);
        if (type != kInteriorIndex && type != kLeafIndex) {
            w.whole = false;
            continue;
        }
        const bool interior = type == kInteriorIndex;
        const qsizetype pointers = at + (interior ? 12 : 8);
        const int cells = int(bigEndian(b, at + 3, 2));
        if (interior)
            work << qint64(bigEndian(b, at + 8, 4));
        for (int i = 0; i < cells; ++i) {
            const qsizetype pointerAt = pointers + 2 * i;
            const qsizetype cell = pointerAt + 2 <= usable ? qsizetype(bigEndian(b, pointerAt, 2)) : usable;
            qsizetype payload = cell + (interior ? 4 : 0), next = 0;
            const auto size = payload < usable ? varint(b, payload, usable, &next) : std::nullopt;
            if (!size || *size > maxLocal || next + *size > usable) {
                w.whole = false;
                break;
            }
            if (interior)
                work << qint64(bigEndian(b, cell, 4));
            if (const auto e = entry(b, next, *size, enc))
                w.entries << *e;
            else
                w.whole = false;
        }
    }
    return w;
}

} // namespace dao
