// A table's rows are found in its pages by seeks: the engine reads the rows
// from a row id on (or down from one) until it meets a page that does not
// pass its check. A read of one row by its id reaches the row exactly when
// its own page and every page above it read, so those are the rows looked
// for. A seek that fails tells nothing of the rows past the bad page: a sound
// page may lie between two lost ones, as narrow as a single row id. So a
// stretch that fails is tried one id at a time, from the rows that read on
// either side of it, until it is bounded by rows that read; a stretch is
// never stepped over because some id past it reads. Only where no row can
// bound a stretch (below the table's rows, or past the last that reads when
// its last pages are lost), or where ids lie far apart (a program numbered
// the rows itself), are the ids past the first few thousand on either side
// looked into by probes further and further out; every probe that reads
// starts a new walk from there, both ways.

#include "platform/dao/RowIdWalk.h"

#include "platform/dao/Internal.h"

#include <algorithm>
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

    WalkedRowIds walk();

  private:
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

} // namespace

WalkedRowIds walkRowIds(sqlite3 *db, const QString &schema, const QString &table)
{
    return Walker(db, schema, table).walk();
}

} // namespace dao
