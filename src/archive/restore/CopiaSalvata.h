#pragma once
// A backup database as the restores read it, whichever program wrote it: our
// own copies open as they are; the copies and media of the earlier Windows
// program (Jet .mdb files, told by their first page) are first copied into a
// work copy of our own format, which lives as long as the database handle
// and is removed with it.

#include "platform/dao/Database.h"
#include "platform/jet/LettoreJet.h"

#include <QString>
#include <optional>

namespace archivio
{

// Opens the backup database in `file` for reading. A Jet file that cannot be
// read raises 3343 with a description naming the file and why; our own files
// raise what the database layer raises (3031 for another key, 3343 for a file
// that is no database).
dao::DatabasePtr ApriDatabaseSalvato(const QString &file);

// The number of case files (rows of Dati) of a backup database, or, when it
// cannot be counted, the reason in words for the user. A Jet file is read by
// the reader process (platform/jet/LettoreJet.h), which calls `continua`
// while it works; false stops it with jet::LetturaInterrotta.
struct ConteggioCopia {
    std::optional<long> pratiche;
    QString motivo;
};
ConteggioCopia ContaPraticheCopia(const QString &file, const jet::Continua &continua = {});

} // namespace archivio
