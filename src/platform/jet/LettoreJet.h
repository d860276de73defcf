#pragma once
// The database files of the earlier Windows program: Jet 3 and Jet 4 (.mdb)
// files, read through libmdb. A reader never writes them: it copies the
// tables a caller asks for, with their field types and rows, into a database
// of our own format, where the rest of the program works on them as on any
// other database.
//
// The format is told by the file's first page, never by its name. A Jet
// database password does not hide the pages, so none is needed; a file whose
// pages are encoded with the database key is decoded by libmdb.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace jet
{

enum class Versione { Nessuna, Jet3, Jet4, Successiva };

// The engine version written in the header of the file; Nessuna for a file
// that is not a Jet database (or cannot be read).
Versione VersioneFile(const QString &percorso);
inline bool FileJet(const QString &percorso)
{
    return VersioneFile(percorso) != Versione::Nessuna;
}

// Copies the tables of the Jet file `origine` whose names are in `tabelle`
// (letter case aside; names the file lacks are passed over) into
// `destinazione`, which must not hold them yet: each becomes a table of the
// same name with the same fields, in the same order, of the nearest type
// (Text keeps its length; long binary and replication fields are left out),
// and all its rows. A file that libmdb cannot read raises 3343 with a
// description naming the file.
void CopiaTabelle(const QString &origine, dao::Database &destinazione, const QStringList &tabelle);

// The number of rows of a table of the Jet file; -1 when the file has no
// table of that name. An unreadable file raises 3343 as above.
qint64 ContaRighe(const QString &origine, const QString &tabella);

} // namespace jet
