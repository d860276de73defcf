// A read of one row by its id reaches the row exactly when its own page and
// every page above it read, so those are the rows looked for. The walk goes
// down the table's tree as the engine does, from its first page: each page
// above the leaves lists its children with the highest row id each may hold,
// so every row id lies under exactly one child, and a child that does not
// pass its check loses just the row ids it stands for, however far apart the
// rows lie; every leaf that does is read by the engine's own seek from the
// first id it stands for. No row id is tried on a guess.
//
// Where the file's pages cannot be read here (a cipher this build does not
// know), the rows are found by seeks alone: the engine reads the rows from a
// row id on (or down from one) until it meets a page that does not pass its
// check. A seek that fails tells nothing of the rows past the bad page, so a
// stretch that fails is tried one id at a time, from the rows that read on
// either side of it, until it is bounded by rows that read. Only where no row
// can bound a stretch, or where ids lie far apart, are the ids past the first
// few thousand on either side looked into by probes further and further out.

#include "platform/dao/RowIdWalk.h"

#include "platform/dao/CipherPages.h"
#include "platform/dao/Internal.h"
#include "platform/dao/PageFormat.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <limits>

namespace dao
{

namespace
{

using detail::quoteIdent;

constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
constexpr qint64 kLast = std::numeric_limits<qint64>::max();
// A stretch of fewer ids than this is tried id by id whole: row ids are
// numbered on from the highest, so even a stretch as wide as a page high in
// the tree of a large table holds about as many ids as rows.
constexpr quint64 kNarrow = quint64(1) << 16;
// Of a wider stretch, the ids tried one by one on each side before probes.
constexpr qint64 kSweep = qint64(1) << 12;

// Ids not yet accounted for, `lo` to `hi`; `below` and `above`: how many ids
// next to it, on each side, were tried one by one and failed.
struct Stretch {
    qint64 lo, hi;
    qint64 below, above;
};

class Walker
{
  public:
    Walker(sqlite3 *db, const QString &schema, const QString &table)
    {
        const QString from = quoteIdent(schema) + QLatin1Char('.') + quoteIdent(table);
        sqlite3_prepare_v2(db,
                           QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid")
                               .arg(from)
                               .toUtf8()
                               .constData(),
                           -1, &m_up, nullptr);
        sqlite3_prepare_v2(db,
                           QStringLiteral("SELECT rowid FROM %1 WHERE rowid <= ? ORDER BY rowid DESC")
                               .arg(from)
                               .toUtf8()
                               .constData(),
                           -1, &m_down, nullptr);
    }
    ~Walker()
    {
        sqlite3_finalize(m_up);
        sqlite3_finalize(m_down);
    }
    Walker(const Walker &) = delete;
    Walker &operator=(const Walker &) = delete;

    // By seeks alone.
    WalkedRowIds walk();
    // Down the tree whose first page is `root`, its pages read by `pages`;
    // none when that page is no table's.
    std::optional<WalkedRowIds> walkPages(detail::PageReader &pages, qint64 root);

  private:
    WalkedRowIds finish();
    enum class Seek { Row, None, Failed };
    // Reads the rows from `from` up to `hi`. True when every id of the two
    // is accounted for (read, or known to hold no row); otherwise `*next` is
    // the first id that is not: `from` itself when the very seek failed.
    bool readUp(qint64 from, qint64 hi, qint64 *next) { return read(m_up, from, hi, 1, next); }
    // The same downwards, from `from` to `lo`.
    bool readDown(qint64 from, qint64 lo, qint64 *next) { return read(m_down, from, lo, -1, next); }
    bool read(sqlite3_stmt *st, qint64 from, qint64 bound, int direction, qint64 *next);
    // The first row id a seek from `at` meets in that direction.
    Seek seek(sqlite3_stmt *st, qint64 at, qint64 *row);
    void lose(qint64 first, qint64 last) { m_lost.append({first, last}); }
    // A stretch wider than can be tried id by id, whose sides were: split it
    // where a probe reads, or lose it whole.
    void probe(const Stretch &s);

    sqlite3_stmt *m_up = nullptr;
    sqlite3_stmt *m_down = nullptr;
    QList<qint64> m_ids;
    QList<std::pair<qint64, qint64>> m_lost;
    QList<Stretch> m_work;
};

bool Walker::read(sqlite3_stmt *st, qint64 from, qint64 bound, int direction, qint64 *next)
{
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, from);
    bool any = false;
    qint64 last = 0;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st);
            *next = any ? last + direction : from;
            return false;
        }
        const qint64 id = sqlite3_column_int64(st, 0);
        if (direction > 0 ? id > bound : id < bound)
            break;
        m_ids << id;
        any = true;
        last = id;
        // No step past the bound: the next row may lie on a page that is lost.
        if (id == bound)
            break;
    }
    sqlite3_reset(st);
    return true;
}

Walker::Seek Walker::seek(sqlite3_stmt *st, qint64 at, qint64 *row)
{
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, at);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        *row = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return rc == SQLITE_ROW ? Seek::Row : rc == SQLITE_DONE ? Seek::None : Seek::Failed;
}

void Walker::probe(const Stretch &s)
{
    const quint64 width = quint64(s.hi) - quint64(s.lo);
    for (quint64 offset = quint64(kSweep); offset<width; offset = offset> width / 2 ? width : offset * 2) {
        for (const qint64 at : {qint64(quint64(s.lo) + offset), qint64(quint64(s.hi) - offset)}) {
            qint64 row = 0;
            switch (seek(m_up, at, &row)) {
            case Seek::Row:
                // Nothing lies from `at` to the row; the rows on from it are walked.
                m_work.append({s.lo, at - 1, s.below, 0});
                if (row <= s.hi)
                    m_work.append({at, s.hi, 0, s.above});
                return;
            case Seek::None:
                m_work.append({s.lo, at - 1, s.below, 0});
                return;
            case Seek::Failed:
                break;
            }
            switch (seek(m_down, at, &row)) {
            case Seek::Row:
                if (row >= s.lo)
                    m_work.append({s.lo, at, s.below, 0});
                m_work.append({at + 1, s.hi, 0, s.above});
                return;
            case Seek::None:
                m_work.append({at + 1, s.hi, 0, s.above});
                return;
            case Seek::Failed:
                break;
            }
        }
    }
    lose(s.lo, s.hi);
}

WalkedRowIds Walker::walk()
{
    WalkedRowIds w;
    if (!m_up || !m_down) {
        // Not even the table's definition reads: none of its rows can.
        w.lost.append({kFirst, kLast});
        return w;
    }
    // The engine numbers rows from 1 on, so the walk starts there, and down
    // from 0 for rows a program numbered itself. A seek at either end of all
    // ids that fails is tried once, not id by id: rows lie there only where
    // a program put them.
    m_work = {{kFirst, 0, kSweep - 1, 0}, {1, kLast, 0, kSweep - 1}};
    while (!m_work.isEmpty()) {
        Stretch s = m_work.takeLast();
        if (s.lo > s.hi)
            continue;
        const bool narrow = quint64(s.hi) - quint64(s.lo) < kNarrow;
        qint64 next = 0;
        if (narrow || s.below < kSweep) {
            if (readUp(s.lo, s.hi, &next))
                continue;
            if (next != s.lo) {
                // Rows read up to `next`, which is tried again on its own.
                m_work.append({next, s.hi, 0, s.above});
                continue;
            }
            lose(next, next);
            if (next < s.hi)
                m_work.append({next + 1, s.hi, s.below + 1, s.above});
            continue;
        }
        if (s.above < kSweep) {
            if (readDown(s.hi, s.lo, &next))
                continue;
            if (next != s.hi) {
                m_work.append({s.lo, next, s.below, 0});
                continue;
            }
            lose(next, next);
            if (next > s.lo)
                m_work.append({s.lo, next - 1, s.below, s.above + 1});
            continue;
        }
        probe(s);
    }
    return finish();
}

WalkedRowIds Walker::finish()
{
    WalkedRowIds w;
    std::sort(m_ids.begin(), m_ids.end());
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    std::sort(m_lost.begin(), m_lost.end());
    for (const auto &[first, last] : std::as_const(m_lost)) {
        if (!w.lost.isEmpty() && (w.lost.last().second == kLast || first <= w.lost.last().second + 1))
            w.lost.last().second = std::max(w.lost.last().second, last);
        else
            w.lost.append({first, last});
    }
    w.ids = std::move(m_ids);
    return w;
}

namespace
{

using detail::bigEndian;
using detail::varint;

constexpr quint8 kInteriorTable = 0x05;
constexpr quint8 kLeafTable = 0x0d;

// A page of a table's tree: the row ids it stands for, `lo` to `hi`.
struct Node {
    qint64 page, lo, hi;
};

} // namespace

std::optional<WalkedRowIds> Walker::walkPages(detail::PageReader &pages, qint64 root)
{
    if (!m_up || !m_down)
        return std::nullopt;
    {
        const auto first = pages.page(root);
        const int at = root == 1 ? 100 : 0;
        if (first && (first->size() <= at || (quint8((*first)[at]) != kInteriorTable
                                                && quint8((*first)[at]) != kLeafTable)))
            return std::nullopt;
    }
    const qsizetype usable = pages.usableSize();
    QList<Node> work{{root, kFirst, kLast}};
    // A page met twice is no tree the engine wrote: lost the second time.
    QSet<qint64> seen;
    while (!work.isEmpty()) {
        const Node n = work.takeLast();
        if (n.lo > n.hi)
            continue;
        std::optional<QByteArray> page;
        if (!seen.contains(n.page)) {
            seen.insert(n.page);
            page = pages.page(n.page);
        }
        const qsizetype at = n.page == 1 ? 100 : 0;
        if (!page || page->size() < at + 12) {
            lose(n.lo, n.hi);
            continue;
        }
        const QByteArray &b = *page;
        const quint8 type = quint8(b[at]);
        const int cells = int(bigEndian(b, at + 3, 2));
        if (type == kLeafTable) {
            // The rows the page holds; each must come from the engine's read.
            QSet<qint64> held;
            bool sound = true;
            for (int i = 0; i < cells && sound; ++i) {
                const qsizetype pointerAt = at + 8 + 2 * i;
                const qsizetype cell = pointerAt + 2 <= usable ? qsizetype(bigEndian(b, pointerAt, 2)) : usable;
                qsizetype next = 0;
                sound = cell < usable && varint(b, cell, usable, &next).has_value();
                const auto id = sound ? varint(b, next, usable, &next) : std::nullopt;
                sound = id.has_value();
                if (sound && *id >= n.lo && *id <= n.hi)
                    held.insert(*id);
            }
            if (!sound) {
                lose(n.lo, n.hi);
                continue;
            }
            const qsizetype before = m_ids.size();
            qint64 next = 0;
            // The seek stops at `hi`; past the page's last row it may step
            // onto a lost leaf, which this page does not answer for.
            readUp(n.lo, n.hi, &next);
            for (qsizetype i = before; i < m_ids.size(); ++i)
                held.remove(m_ids[i]);
            for (const qint64 id : std::as_const(held))
                lose(id, id);
            continue;
        }
        if (type != kInteriorTable) {
            lose(n.lo, n.hi);
            continue;
        }
        // Child i stands for the ids above the previous child's highest up
        // to its own; the last (right) child for the rest.
        QList<Node> children;
        bool sound = true;
        qint64 from = n.lo;
        bool rest = true;
        for (int i = 0; i < cells && sound && rest; ++i) {
            const qsizetype pointerAt = at + 12 + 2 * i;
            const qsizetype cell = pointerAt + 2 <= usable ? qsizetype(bigEndian(b, pointerAt, 2)) : usable;
            qsizetype next = 0;
            sound = cell + 4 < usable;
            const auto key = sound ? varint(b, cell + 4, usable, &next) : std::nullopt;
            sound = key.has_value();
            if (!sound)
                break;
            const qint64 child = bigEndian(b, cell, 4);
            const qint64 to = std::min(*key, n.hi);
            if (to >= from)
                children.append({child, from, to});
            if (*key >= n.hi)
                rest = false;
            else
                from = std::max(from, *key + 1);
        }
        if (!sound) {
            lose(n.lo, n.hi);
            continue;
        }
        if (rest)
            children.append({qint64(bigEndian(b, at + 8, 4)), from, n.hi});
        work += children;
    }
    return finish();
}

} // namespace

detail::TreeRoot detail::treeRoot(sqlite3 *db, const QString &schema, const char *type, const QString &name)
{
    TreeRoot t;
    const QByteArray s = schema.toUtf8();
    if (const char *file = sqlite3_db_filename(db, s.constData()))
        t.file = QString::fromUtf8(file);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       QStringLiteral("SELECT rootpage FROM %1.sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE")
                           .arg(quoteIdent(schema))
                           .toUtf8()
                           .constData(),
                       -1, &st, nullptr);
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
        t.root = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, QStringLiteral("PRAGMA %1.page_size").arg(quoteIdent(schema)).toUtf8().constData(), -1, &st,
                       nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        t.pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return t;
}

WalkedRowIds walkRowIds(sqlite3 *db, const QString &schema, const QString &table, const QString &password)
{
    Walker walker(db, schema, table);
    const detail::TreeRoot t = detail::treeRoot(db, schema, "table", table);
    if (!t.file.isEmpty() && t.root > 0) {
        detail::PageReader pages(t.file, password, t.pageSize);
        if (pages.usable())
            if (auto w = walker.walkPages(pages, t.root))
                return *w;
    }
    return walker.walk();
}

} // namespace dao
