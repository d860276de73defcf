#pragma once

// The row ids of a table in a file whose pages may be damaged: what a read of
// each row by its id would reach.

#include <QList>
#include <QString>

#include <utility>

struct sqlite3;

namespace dao
{

struct WalkedRowIds {
    QList<qint64> ids; // every row id that reads, in order
    // The stretches of row ids (first, last) where a row could lie that did
    // not read, in order and apart. Empty when the table reads whole.
    QList<std::pair<qint64, qint64>> lost;
};

// Walks table `table` of the database `schema` of `db` ("main" or the name
// it was attached under), whose file opens with `password`.
WalkedRowIds walkRowIds(sqlite3 *db, const QString &schema, const QString &table, const QString &password);

} // namespace dao
