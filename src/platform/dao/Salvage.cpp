// Copying what can still be read out of a damaged file. The engine fails a
// statement as soon as it meets a page that does not pass its check; a table
// copied whole stops there, so its rows are found by row id instead (by seeks
// down its tree of pages, and from its indexes), and each is copied on its
// own.

#include "platform/dao/FileCheck.h"

#include "platform/dao/IndexPages.h"
#include "platform/dao/Internal.h"
#include "platform/dao/RowIdWalk.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace dao {

using namespace detail;

namespace {

class Raw
{
public:
    explicit Raw(sqlite3 *db) : m_db(db) {}
    // SQLITE_OK or the engine's code.
    int exec(const QString &sql) { return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db;
};

struct Entry {
    QString type, name, sql;
};

// The engine's names of the indexes of table `name`.
QStringList indexesOf(sqlite3 *db, const QString &name)
{
    QStringList indexes;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM danneggiato.sqlite_master WHERE type = 'index' AND tbl_name = ?", -1, &st,
                       nullptr);
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return indexes;
}

// What the indexes of a table hold of each row: the value of each index's
// first column, by the column's name.
using Held = QHash<qint64, QList<std::pair<QString, QString>>>;

// The row ids that the indexes of table `name` hold, as far as each reads
// (an index holds an entry for every row, on pages of its own, so it names
// rows on table pages the walk could not cross). Each index is read page by
// page where the file's pages can be checked, past any page of it that is
// lost, and `held` takes what it says of each row: whose a row was when its
// own page is lost. `whole`: the rows of the first index that read to its
// end, every row of the table; none when no index did.
QList<qint64> indexedRowIds(sqlite3 *db, const QString &name, const QString &password, std::optional<qint64> *whole,
                            Held *held)
{
    const QStringList indexes = indexesOf(db, name);
    QList<qint64> ids;
    for (const QString &index : std::as_const(indexes)) {
        if (const auto w = walkIndexPages(db, QStringLiteral("danneggiato"), index, password)) {
            for (const IndexEntry &e : w->entries) {
                (*held)[e.rowId] << std::pair{w->column, e.first.toString()};
                ids << e.rowId;
            }
            if (w->whole) {
                if (!*whole)
                    *whole = w->entries.size();
                continue;
            }
        }
        // Only the row ids, which the index holds itself: its own pages are read, never the table's.
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, QStringLiteral("SELECT rowid FROM danneggiato.%1 INDEXED BY %2")
                                       .arg(quoteIdent(name), quoteIdent(index))
                                       .toUtf8()
                                       .constData(),
                               -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        qint64 n = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ids << sqlite3_column_int64(st, 0);
            ++n;
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE && !*whole)
            *whole = n;
    }
    return ids;
}

// Copies table `name` row by row, each row read by its own row id, which
// reads it wherever it lies if its page does; false when some rows could
// not be read. Each unreadable stretch goes into `lost`, between the row ids
// copied on either side of it: the rows found but not read, and the
// stretches of row ids whose pages did not read (where no index told which
// rows they held). `counted`: the rows the file holds, from an index
// that reads whole; then the rows of each stretch are known.
bool copyAround(sqlite3 *db, const QString &name, const QString &columns, const QString &password, qint64 *copied,
                QList<LostRows> *lost, std::optional<qint64> *counted)
{
    WalkedRowIds walked = walkRowIds(db, QStringLiteral("danneggiato"), name, password);
    const QList<std::pair<qint64, qint64>> gaps = walked.lost;
    QList<qint64> ids = std::move(walked.ids);
    Held held;
    ids += indexedRowIds(db, name, password, counted, &held);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // With every row id known, a stretch that did not read held just the ids listed in it.
    const bool allKnown = counted->has_value();

    sqlite3_stmt *copy = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM danneggiato.%1 WHERE rowid = ?")
                               .arg(quoteIdent(name), columns)
                               .toUtf8()
                               .constData(),
                       -1, &copy, nullptr);
    if (!copy)
        return false;
    bool whole = true;
    // The stretch being lost, closed by the next row copied.
    qint64 lastCopied = 0;
    std::optional<LostRows> open;
    const auto lose = [&](qint64 rows) {
        whole = false;
        if (!open)
            open = LostRows{name, lastCopied, 0, allKnown ? 0 : -1};
        if (open->rows >= 0)
            open->rows += rows;
    };
    // Whether a stretch that did not read lies between two row ids
    // (exclusive), asked in their order: the stretches are in order and apart.
    qsizetype past = 0;
    const auto gapBetween = [&gaps, &past](std::optional<qint64> after, std::optional<qint64> before) {
        while (after && past < gaps.size() && gaps[past].second <= *after)
            ++past;
        return past < gaps.size() && (!before || gaps[past].first < *before);
    };
    std::optional<qint64> previous;
    for (const qint64 id : std::as_const(ids)) {
        if (!allKnown && gapBetween(previous, id))
            lose(0);
        previous = id;
        sqlite3_reset(copy);
        sqlite3_bind_int64(copy, 1, id);
        const bool read = sqlite3_step(copy) == SQLITE_DONE;
        sqlite3_reset(copy);
        if (!read) {
            lose(1);
            for (const auto &[column, value] : held.value(id))
                open->held[column] << value;
            continue;
        }
        ++*copied;
        if (open) {
            open->before = id;
            lost->append(*open);
            open.reset();
        }
        lastCopied = id;
    }
    if (!allKnown && gapBetween(previous, std::nullopt))
        lose(0);
    if (open)
        lost->append(*open);
    sqlite3_finalize(copy);
    return whole;
}

// The tables in which the layer keeps what the engine does not (field
// types and properties, indexes).
bool isLayerCatalogue(const QString &table)
{
    return table.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive);
}

} // namespace

bool canSalvage(const QString &source, const QString &password)
{
    sqlite3 *db = nullptr;
    int rc = openEngine(QFileInfo(source).absoluteFilePath(), &db, SQLITE_OPEN_READONLY);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    bool ok = false;
    if (rc == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK) {
            QStringList catalogue;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                if (QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == QLatin1String("table")
                    && isLayerCatalogue(name))
                    catalogue << name;
            }
            ok = rc == SQLITE_DONE;
            // The layer's own catalogue (types, defaults, indexes) must read
            // whole, or the copy would not be the tables it was.
            for (const QString &t : catalogue) {
                sqlite3_stmt *all = nullptr;
                if (sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM %1").arg(quoteIdent(t)).toUtf8().constData(), -1,
                                       &all, nullptr) != SQLITE_OK) {
                    ok = false;
                } else {
                    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
                    }
                    ok = ok && rc == SQLITE_DONE;
                }
                sqlite3_finalize(all);
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

SalvageReport salvage(const QString &source, const QString &dest, const QString &password)
{
    makeNewFile(dest);
    sqlite3 *db = nullptr;
    // The engine finds the empty file made here and makes no file itself.
    int rc = openEngine(dest, &db, SQLITE_OPEN_READWRITE);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        QFile::remove(dest);
        raiseEngine(rc, dest);
    }
    registerFunctions(db);
    Raw out(db);
    SalvageReport report;
    const auto fail = [&](int code, const QString &path) {
        sqlite3_close(db);
        QFile::remove(dest);
        QFile::remove(dest + QStringLiteral("-journal"));
        if (path == source && ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)) {
            const QString why = describeFileCheck(checkFile(source, password), source);
            raise(err::Damaged, why.isEmpty() ? QStringLiteral("Il file \"%1\" è danneggiato.").arg(source) : why);
        }
        raiseEngine(code, path);
    };
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS danneggiato KEY ?", -1, &st, nullptr);
        const QByteArray src = QFile::encodeName(QFileInfo(source).absoluteFilePath());
        const QByteArray key = password.toUtf8();
        sqlite3_bind_text(st, 1, src.constData(), int(src.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(rc, source);
    }
    QList<Entry> entries;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT type, name, sql FROM danneggiato.sqlite_master WHERE sql IS NOT NULL", -1, &st,
                           nullptr);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Entry e;
            e.type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            e.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
            e.sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            if (!e.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                entries << e;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail(rc, source); // the list of tables itself is unreadable
    }
    // Each statement on its own: after a statement meets a damaged page the
    // engine reads no schema again inside the same transaction. The journal
    // stays in memory (a failed statement still rolls back) and nothing is
    // synced until the copy is complete: it is a scratch file until then.
    out.exec(QStringLiteral("PRAGMA main.journal_mode = MEMORY"));
    out.exec(QStringLiteral("PRAGMA main.synchronous = OFF"));
    // Both files are held from statement to statement (the damaged one only
    // read): the engine then need not take its locks and read each file's
    // first page again before each of the many statements of one row.
    out.exec(QStringLiteral("PRAGMA main.locking_mode = EXCLUSIVE"));
    out.exec(QStringLiteral("PRAGMA danneggiato.locking_mode = EXCLUSIVE"));
    for (const Entry &e : entries) {
        if (e.type != QLatin1String("table"))
            continue;
        if ((rc = out.exec(e.sql)) != SQLITE_OK)
            fail(rc, dest);
        // Row ids are kept: the counters of the layer number past the highest.
        QStringList cols;
        bool rowidAlias = false;
        {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, QStringLiteral("PRAGMA danneggiato.table_info(%1)").arg(quoteIdent(e.name)).toUtf8().constData(),
                               -1, &st, nullptr);
            int keys = 0;
            bool integerKey = false;
            while (sqlite3_step(st) == SQLITE_ROW) {
                cols << quoteIdent(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
                if (sqlite3_column_int(st, 5) > 0) {
                    ++keys;
                    integerKey = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)))
                                     .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                }
            }
            sqlite3_finalize(st);
            rowidAlias = keys == 1 && integerKey;
        }
        const QString columns = (rowidAlias ? QString() : QStringLiteral("rowid, ")) + cols.join(QStringLiteral(", "));
        const QString whole = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM danneggiato.%1")
                                  .arg(quoteIdent(e.name), columns);
        if (out.exec(whole) == SQLITE_OK) {
            report.rows += sqlite3_changes(db);
            continue;
        }
        qint64 copied = 0;
        std::optional<qint64> counted;
        if (!copyAround(db, e.name, columns, password, &copied, &report.lost, &counted)) {
            report.tablesWithLosses << e.name;
            report.copied.insert(e.name, copied);
            if (counted)
                report.counted.insert(e.name, *counted);
        }
        report.rows += copied;
    }
    for (const Entry &e : entries) {
        if (e.type == QLatin1String("table"))
            continue;
        // An index or trigger that cannot be made again is left out; the
        // layer's checks at the next opening name what is missing.
        if (out.exec(e.sql) != SQLITE_OK)
            report.objectsLeftOut << e.name;
    }
    out.exec(QStringLiteral("DETACH DATABASE danneggiato"));
    sqlite3_close(db);
    QFile copia(dest);
    if (!copia.open(QIODevice::ReadWrite) || !copia.flush()
#ifdef Q_OS_UNIX
        || ::fsync(copia.handle()) != 0
#endif
    ) {
        copia.close();
        QFile::remove(dest);
        raiseEngine(SQLITE_IOERR, dest);
    }
    return report;
}

} // namespace dao
