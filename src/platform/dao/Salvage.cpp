// Copying what can still be read out of a damaged file. The engine fails a
// statement as soon as it meets a page that does not pass its check; a table
// copied whole stops there, so the rows are walked by row id instead, and an
// unreadable stretch is stepped over by seeking past it (doubling the step,
// then halving back to the first row id that reads again).

#include "platform/dao/FileCheck.h"

#include "platform/dao/Internal.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>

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

// The first row id above `after`: 1 with it in *out, 0 when there is none,
// -1 when the pages on the way cannot be read.
int nextRowId(sqlite3_stmt *seek, qint64 after, qint64 *out)
{
    sqlite3_reset(seek);
    sqlite3_bind_int64(seek, 1, after);
    const int rc = sqlite3_step(seek);
    if (rc == SQLITE_ROW) {
        *out = sqlite3_column_int64(seek, 0);
        sqlite3_reset(seek);
        return 1;
    }
    sqlite3_reset(seek);
    return rc == SQLITE_DONE ? 0 : -1;
}

// Copies table `name` row by row; false when some rows could not be read
// (each unreadable stretch goes into `lost`, between the row ids copied on
// either side of it: a row that is found but cannot be read is a stretch of
// its own, as are the pages skipped over).
bool copyAround(sqlite3 *db, const QString &name, const QString &columns, qint64 *copied, QList<LostRows> *lost)
{
    const QString t = quoteIdent(name);
    sqlite3_stmt *seek = nullptr, *copy = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("SELECT rowid FROM danneggiato.%1 WHERE rowid > ? ORDER BY rowid LIMIT 1").arg(t).toUtf8().constData(),
                       -1, &seek, nullptr);

    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM danneggiato.%1 WHERE rowid = ?")
                               .arg(t, columns)
                               .toUtf8()
                               .constData(),
                       -1, &copy, nullptr);
    bool whole = true;
    // The stretch being lost, closed by the next row copied.
    qint64 lastCopied = 0;
    std::optional<LostRows> open;
    const auto lose = [&] {
        whole = false;
        if (!open)
            open = LostRows{name, lastCopied, 0};
    };
    const auto copiedRow = [&](qint64 id) {
        if (open) {
            open->before = id;
            lost->append(*open);
            open.reset();
        }
        lastCopied = id;
    };
    if (!seek || !copy) {
        whole = false;
    } else {
        qint64 cursor = std::numeric_limits<qint64>::min();
        for (;;) {
            qint64 id = 0;
            const int found = nextRowId(seek, cursor, &id);
            if (found == 0)
                break;
            if (found == 1) {
                sqlite3_reset(copy);
                sqlite3_bind_int64(copy, 1, id);
                if (sqlite3_step(copy) == SQLITE_DONE) {
                    ++*copied;
                    copiedRow(id);
                } else {
                    lose();
                }
                sqlite3_reset(copy);
                cursor = id;
                continue;
            }
            // An unreadable stretch: the nearest row id past it that reads.
            lose();
            qint64 bad = cursor, step = 1, good = 0;
            bool past = false;
            while (!past) {
                if (cursor > std::numeric_limits<qint64>::max() - step)
                    break;
                const qint64 probe = cursor + step;
                qint64 dummy = 0;
                if (nextRowId(seek, probe, &dummy) >= 0) {
                    good = probe;
                    past = true;
                } else {
                    bad = probe;
                    if (step > std::numeric_limits<qint64>::max() / 2)
                        break;
                    step *= 2;
                }
            }
            if (!past)
                break;
            while (good - bad > 1) {
                const qint64 mid = bad + (good - bad) / 2;
                qint64 dummy = 0;
                if (nextRowId(seek, mid, &dummy) >= 0)
                    good = mid;
                else
                    bad = mid;
            }
            cursor = good;
        }
    }
    if (open)
        lost->append(*open);
    sqlite3_finalize(seek);
    sqlite3_finalize(copy);
    return whole;
}

// The rows that an index of table `name` of the damaged file counts, from
// the first of its indexes that reads whole; none when none does. An index
// holds an entry for every row of its table, and lies on pages of its own.
std::optional<qint64> countedByIndex(sqlite3 *db, const QString &name)
{
    QStringList indexes;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM danneggiato.sqlite_master WHERE type = 'index' AND tbl_name = ?", -1,
                           &st, nullptr);
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (const QString &index : std::as_const(indexes)) {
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
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE)
            return n;
    }
    return std::nullopt;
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
    int rc = sqlite3_open_v2(QFile::encodeName(QFileInfo(source).absoluteFilePath()).constData(), &db,
                             SQLITE_OPEN_READONLY, nullptr);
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
    if (QFileInfo::exists(dest))
        raise(err::DatabaseExists, errorText(err::DatabaseExists, dest));
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(dest).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        raiseEngine(rc, dest);
    }
    QFile::setPermissions(dest, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
        if (!copyAround(db, e.name, columns, &copied, &report.lost)) {
            report.tablesWithLosses << e.name;
            report.copied.insert(e.name, copied);
            if (const auto counted = countedByIndex(db, e.name))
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
