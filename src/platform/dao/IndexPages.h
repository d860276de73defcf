#pragma once

// The entries of an index in a file whose pages may be damaged, read from
// every page of the index that passes its check, past any that does not: an
// index holds, for every row of its table, the values it indexes and the
// row's id, on pages of its own, so it tells whose a row was when the
// table's page that held it is lost.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

struct sqlite3;

namespace dao
{

struct IndexEntry {
    qint64 rowId = 0;
    QVariant first; // the value of the index's first column
};

struct WalkedIndex {
    QString column; // the index's first column
    QList<IndexEntry> entries;
    bool whole = false; // every page of the index read
};

// Index `index` (the engine's name) of the database `schema` of `db`, whose
// file opens with `password`. None where the pages cannot be read and
// checked here: a file without a password, whose pages carry no check, or a
// cipher this build does not know.
std::optional<WalkedIndex> walkIndexPages(sqlite3 *db, const QString &schema, const QString &index,
                                          const QString &password);

} // namespace dao
