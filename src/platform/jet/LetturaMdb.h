#pragma once
// The reading of a Jet file through libmdb, inside the reader process
// (lettore/): libmdb trusts the pages it reads, and a damaged file can send it
// into an endless loop or end the process, so the program itself never calls
// it (see LettoreJet.h).
//
// A password of the engine does not hide the pages, so none is needed; a file
// whose pages are encoded with the database key is decoded by libmdb. Only a
// length that is no whole number of pages tells a file cut short. Before a
// table is read, its usage map is read again (rileggiMappa): pages it names
// past the end of the file are a damaged map, and left out; pages of the
// table it does not name are found by their own head. After it is read,
// every page it walked must be a data page of the table, every place of a
// page's list of rows a row, and the rows read as many as the table says it
// holds, neither fewer nor more: a page lost to a bad sector, or one whose
// count of rows was raised, is told apart from a table with fewer or more
// rows, and a page's count lowered below its rows hides none of them.

#include "platform/dao/Database.h"
#include "platform/jet/FormatoJet.h"

#include <QString>
#include <QStringList>

namespace jet::lettura
{

// Copies the tables of the Jet file `origine` whose names are in `tabelle`
// (letter case aside; names the file lacks are passed over) into
// `destinazione`, which must not hold them yet: each becomes a table of the
// same name with the same fields, in the same order, of the nearest type
// (Text keeps its length; long binary and replication fields are left out),
// and all its rows, memos whole. A file that cannot be read raises
// ErroreLettura; so does a table that lacks rows it says it holds, unless
// `perdite` is given: the rows that can be read are copied then, and the
// loss of each table goes there; a table of which nothing can be read is
// left out of `destinazione`, and goes there with the reason
// (RigheIlleggibili::illeggibile).
//
// With `tipi`, every column named as a field of `tipi->attesi` is checked
// against the types its layouts give it and against its own place in the
// row: one that agrees with neither is read as the layout's type where its
// place in the row tells that type (a fixed column of that length, a
// variable one for a text), and left out of the copy otherwise; each goes
// to `tipi->danneggiati`.
void CopiaTabelle(const QString &origine, dao::Database &destinazione, const QStringList &tabelle,
                  QList<RigheIlleggibili> *perdite = nullptr, ControlloTipi *tipi = nullptr);

// The number of rows of a table of the Jet file; -1 when the file has no
// table of that name. A file that cannot be read, or a table that lacks
// rows it says it holds, raises ErroreLettura.
qint64 ContaRighe(const QString &origine, const QString &tabella);

} // namespace jet::lettura
