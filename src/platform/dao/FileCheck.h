#pragma once

// What a database file is, read from its bytes and from the check that the
// encryption keeps on every page, without opening it with the engine: the
// engine answers "not a database" alike for a wrong key, a damaged first page
// and a file cut short, and finds a damaged page only when a statement reads
// it. The start-up and the messages need to tell these apart.

#include <QHash>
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
    NotAFile,     // a folder, a device or another special file in the file's place
    Unreadable,   // a file this user may not read (another user's)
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
    // Pages holding nothing but zeros: the engine writes every page
    // encrypted, so these are pages a disk lost (counted in badPages too).
    qint64 zeroPages = 0;
    qint64 firstZeroPage = 0; // 1-based; 0 when none
    bool folder = false;      // NotAFile: a folder
    // NotAFile: a link whose file is not there (`linkTarget` names where it
    // points). The engine would make a new file there, wherever that is.
    bool brokenLink = false;
    QString linkTarget;
    // Damaged: the file's first bytes, from which the check of every page
    // is made, were erased (all alike: a disk's zeros). Another key leaves
    // them as its engine wrote them, at random; erased, no page can be read,
    // whatever the key.
    bool headLost = false;
};

// What is in the file's place before any byte is read: Missing, NotAFile
// (a link to nothing among them), Unreadable, or NotADatabase for a file that
// can be read (checkFile goes on from there). Cheap: the start asks it before
// deciding how to open the file.
FileCheck checkAccess(const QString &path);

// Checks every page of `path` against `password`. Without a password only
// the kind of file is told (Plain, NotADatabase, or Unchecked for bytes that
// look encrypted). A page of zeros fails: the engine never writes one, and it
// would read it as an empty page and lose what the page held without a word.
FileCheck checkFile(const QString &path, const QString &password);

// The outcome in Italian, naming the file, one sentence for each cause: "Il
// file "…" è danneggiato: 2 pagine su 186 non superano il controllo (la prima
// è la pagina 57)." Empty for a sound or plain file. This is the one place
// that says what is wrong with a database file; the start and the restore
// add only what they do about it. An empty `path` reads "Il file è danneggiato: …", for
// a list that names the file already.
QString describeFileCheck(const FileCheck &check, const QString &path);

// A stretch of rows that could not be read: the row ids between `after` and
// `before` (both read and copied; `after` 0 when the stretch starts the
// table, `before` 0 when it runs to its end). Row ids are kept in the copy.
// `rows`: how many rows the stretch lost, when the reader knows it (the
// salvage knows it where an index of the table reads whole); -1 when only the
// gap between the two row ids tells (at most) how many.
struct LostRows {
    QString table;
    qint64 after = 0;
    qint64 before = 0;
    qint64 rows = -1;
    // What the table's indexes still hold of the rows lost, by the column
    // each index begins with (as the index names it), a value for each lost
    // row an index's page that reads names: whose the rows were.
    QHash<QString, QStringList> held;
};

struct SalvageReport {
    qint64 rows = 0;              // rows copied
    QStringList tablesWithLosses; // tables where some rows could not be read
    QStringList objectsLeftOut;   // indexes or triggers that could not be made again
    QList<LostRows> lost;         // where the rows were lost
    // Rows copied, and the rows the damaged file still counts for it, of each
    // table with losses (table name as in tablesWithLosses). A table's own
    // pages are what was lost, so its count is taken from an index of it that
    // reads whole (an index holds an entry for every row); a table without
    // such an index is absent from `counted`.
    QHash<QString, qint64> copied;
    QHash<QString, qint64> counted;
};

// Whether salvage can work on `source`: its list of tables reads whole. Where
// it does not, nothing can be copied out.
bool canSalvage(const QString &source, const QString &password);

// Copies what the engine can still read of the damaged file `source` into the
// new file `dest` (same password): every table with its rows, row by row
// around the pages that fail, then its indexes and triggers. Every row that
// can be read by its row id comes in, however many pages fail and wherever
// they lie (a table's first or last leaf, several apart, a page above many
// leaves). Raises (and leaves no `dest`) when the list of tables itself
// cannot be read.
SalvageReport salvage(const QString &source, const QString &dest, const QString &password);

} // namespace dao
