#pragma once

// What a database file is, read from its bytes and from the check that the
// encryption keeps on every page, without opening it with the engine: the
// engine answers "not a database" alike for a wrong key, a damaged first page
// and a file cut short, and finds a damaged page only when a statement reads
// it. The start-up and the messages need to tell these apart.

#include <QString>
#include <QStringList>

namespace dao {

enum class FileState {
    Missing,      // no such file
    NotADatabase, // empty, text, or bytes that are no database
    Plain,        // a database without encryption
    Sound,        // every page passes its check with the key
    WrongKey,     // no page passes with this key: another key protects the file
    Damaged,      // some pages fail their check
    Truncated,    // the file ends inside a page, or before the pages its header counts
    Unchecked,    // encrypted in a way this check does not know (another engine version)
};

struct FileCheck {
    FileState state = FileState::Missing;
    qint64 size = 0;
    int pageSize = 0;
    qint64 pages = 0;        // whole pages in the file
    qint64 badPages = 0;     // pages that fail their check
    qint64 firstBadPage = 0; // 1-based; 0 when none
    // The first page holds the list of tables: when it is sound the engine
    // can open the file and read around a damaged page elsewhere.
    bool firstPageSound = false;
};

// Checks every page of `path` against `password`. Without a password only
// the kind of file is told (Plain, NotADatabase, or Unchecked for bytes that
// look encrypted). A page of zeros passes, as the engine takes it for a page
// never written.
FileCheck checkFile(const QString &path, const QString &password);

// The outcome in Italian, naming the file: "Il file "…" è danneggiato: 2 pagine
// su 186 non superano il controllo (la prima è la pagina 57)." Empty for a
// sound or plain file. An empty `path` reads "Il file è danneggiato: …", for
// a list that names the file already.
QString describeFileCheck(const FileCheck &check, const QString &path);

struct SalvageReport {
    qint64 rows = 0;              // rows copied
    QStringList tablesWithLosses; // tables where some rows could not be read
    QStringList objectsLeftOut;   // indexes or triggers that could not be made again
};

// Copies what the engine can still read of the damaged file `source` into the
// new file `dest` (same password): every table with its rows, row by row
// around the pages that fail, then its indexes and triggers. Raises (and
// leaves no `dest`) when the list of tables itself cannot be read.
SalvageReport salvage(const QString &source, const QString &dest, const QString &password);

} // namespace dao
