#include "platform/dao/IndexCheck.h"

#include "platform/dao/Database.h"
#include "platform/dao/Internal.h"

#include <QRegularExpression>

namespace dao
{

namespace
{

QString text(sqlite3_stmt *st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
}

// The table an index belongs to, as the file's list names it.
QString tableOfIndex(sqlite3 *db, const QString &index)
{
    sqlite3_stmt *st = nullptr;
    QString table;
    if (sqlite3_prepare_v2(db, "SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
        const QByteArray n = index.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            table = text(st, 0);
    }
    sqlite3_finalize(st);
    return table;
}

} // namespace

QStringList tablesOutOfStepWithIndexes(Database &db)
{
    sqlite3 *h = db.handle();
    if (!h)
        return {};
    // The engine's check walks every row of every table and seeks it in each
    // of its indexes, and counts each index's entries; a hundred findings
    // are enough to name every table of ours.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check(100)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return {};
    }
    // "row 5 missing from index Dati$Chiave", "wrong # of entries in index
    // Dati$Chiave", "non-unique entry in index ...": the index is the last word.
    static const QRegularExpression disaccordo(
        QStringLiteral("(?:missing from index|wrong # of entries in index|non-unique entry in index) (\\S+)$"));
    QStringList indexes;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto m = disaccordo.match(text(st, 0));
        if (m.hasMatch() && !indexes.contains(m.captured(1)))
            indexes << m.captured(1);
    }
    sqlite3_finalize(st);
    QStringList tables;
    for (const QString &i : std::as_const(indexes)) {
        const QString t = tableOfIndex(h, i);
        if (!t.isEmpty() && !tables.contains(t, Qt::CaseInsensitive))
            tables << t;
    }
    return tables;
}

} // namespace dao
