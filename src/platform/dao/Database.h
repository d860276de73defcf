#pragma once

#include "platform/dao/DaoError.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct sqlite3;

namespace dao {

class Recordset;

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

using Params = QList<Variant>;

enum class IndexHealth { Absent, Sound, Lost, ProgramText, Unsearched };

// One open database file: the Jet database stand-in on SQLCipher.
//
// SQL given to Execute/OpenRecordset is Jet SQL (the dialect the program's
// statements are written in) and is translated once to SQLite. Values that
// come from a user or a file go in as bound parameters: a '?' in the
// statement takes the next value of `params`.
class Database : public std::enable_shared_from_this<Database>
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing file. An empty password opens a file that has none.
    // Missing file: 3024. Wrong or missing password: 3031. Not a database: 3343.
    // The engine cannot tell a wrong password from a file that is no database,
    // so the file decides: whole pages (a multiple of 512 bytes) of bytes that
    // do not read as text are taken for an encrypted database (3031); an empty
    // or short file, a size that is not whole pages, or text is 3343. A file
    // without password opens whatever password is given, as with the engine.
    static std::shared_ptr<Database> open(const QString &path, const QString &password = QString(),
                                          bool readOnly = false);
    // Creates a new empty file (replacing nothing: an existing file raises 3204-like EngineError).
    static std::shared_ptr<Database> create(const QString &path, const QString &password = QString());

    void close();
    bool isOpen() const;
    QString path() const;
    bool isReadOnly() const;
    // What a refused write says on a file opened read-only (why it is), in
    // place of the engine's plain "read-only".
    void setReadOnlyNotice(const QString &notice);
    QString readOnlyNotice() const;
    // Links that stood where the engine keeps its files beside this database
    // (its journal), set aside as themselves when it was opened for writing,
    // never followed: the user's words for each, for the opener to tell.
    QStringList collegamentiMessiDaParte() const;

    // Checks every page of the file under a read lock (no other connection
    // commits meanwhile), so that a damaged page shows before a statement
    // stumbles on it. See checkFile().
    FileCheck checkPages() const;

    // Runs an action statement; returns the number of rows it touched
    // (also kept in RecordsAffected()). With failOnError false an engine error
    // is swallowed and 0 returned, as Jet's dbFailOnError absent.
    long Execute(const QString &jetSql, bool failOnError = true);
    long Execute(const QString &jetSql, const Params &params, bool failOnError = true);
    long RecordsAffected() const;

    // A table name opens that table; anything else is a query.
    std::unique_ptr<Recordset> OpenRecordset(const QString &tableOrSql,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const Params &params = {});

    // Catalogue.
    QStringList TableNames() const;                   // user tables only
    bool hasTable(const QString &name) const;          // case insensitive
    TableDef tableDef(const QString &name) const;      // 3265 when missing
    void createTable(const TableDef &def);             // fields, types, properties, indexes
    // How the engine holds an index of the catalogue: Absent when the
    // catalogue lists none of that name, Lost when the engine lacks it (a
    // salvage could not make it again over the rows it copied), ProgramText
    // when it compares text with the program's own comparison (made before
    // indexes compared with the engine's own), which the engine's standard
    // tools do not have; Unsearched when it compares with the engine's own
    // but a text column it names compares with the program's (made before
    // the column took its index's comparison), so that the engine searches
    // it for no lookup on that column.
    IndexHealth indexHealth(const QString &table, const QString &index) const;
    // What the engine's long work tells while someone watches (the start
    // of a large archive of an earlier release): a table's rows copied (it
    // is made again: a column that changes type, an index that sets the
    // comparison of its columns) or changed so far of how many, an index
    // being built, the space of a table's former copy being given back, or
    // a transaction's changes written into the file, or any other
    // statement still at work. Told as each piece begins and at
    // least five times a second while it goes on, from the thread that set
    // the observer. While someone watches, a change of the rows of a large
    // table goes in stretches (in one unit all the same), and an index, the
    // freeing of a table's space or a commit runs on a thread of its own
    // while this one tells how it goes.
    struct Work {
        enum class Kind {
            CopyRows,   // done, total: rows
            ChangeRows, // done, total: rows (by their place in the table)
            BuildIndex, // done: the engine's steps so far, total: the steps expected (a guess)
            FreeSpace,  // a former copy's space given back; how far is not known
            EmptyTable, // every row deleted at once; how far is not known
            Statement,  // any other statement; done: the engine's steps so far
            CheckPages, // a file's pages checked before it is used (table: the file's name); done, total: pages
            Commit,     // a transaction's changes written into the file (table: the file's name); how far is not known
        };
        Kind kind = Kind::Statement;
        QString table;
        QString index;
        qint64 done = 0;
        qint64 total = 0; // 0: not known
        // Told while a statement runs: the observer may draw, but must use
        // no database and must not throw.
        bool inStatement = false;
    };
    using WorkObserver = std::function<void(const Work &)>;
    // Program-wide; an empty function tells no one.
    static void setWorkObserver(WorkObserver observer);
    // Tests only: run at every count of the engine's steps (a thousand), on
    // the thread that runs them, with the piece under way: a slower machine
    // or disk, so that a small archive's work lasts as a large one's does.
    // An empty function (the program) pauses nothing.
    static void setStepPause(WorkObserver pause);
    void dropTable(const QString &name);               // 3265 when missing
    void addField(const QString &table, const FieldDef &field);
    void setFieldDefault(const QString &table, const QString &field, const Variant &value);
    void setFieldAllowZeroLength(const QString &table, const QString &field, bool allow);
    void setFieldRequired(const QString &table, const QString &field, bool required);
    // Field properties (DAO CreateProperty + Properties.Append); reading a missing one raises 3270.
    void CreateProperty(const QString &table, const QString &field, const QString &name, JetType type,
                        const Variant &value);
    Variant fieldProperty(const QString &table, const QString &field, const QString &name) const;
    // Changes the value of an existing property (built-in ones included); 3270 when missing.
    void setFieldProperty(const QString &table, const QString &field, const QString &name, const Variant &value);

    // Transactions go to the workspace, so they span every open database.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Writes a compacted copy of this database into `destPath` with the given
    // password (empty: none).
    void CompactTo(const QString &destPath, const QString &destPassword = QString());

    // Makes another database file reachable from this connection's SQL as
    // `alias.Table`, for copies between files.
    void attach(const QString &path, const QString &alias, const QString &password = QString());
    void detach(const QString &alias);

    sqlite3 *handle() const; // for benchmarks and the layer's own code

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    Database();
    std::unique_ptr<Impl> d;
};

using DatabasePtr = std::shared_ptr<Database>;

// The workspace: transactions on it span every database opened through the
// layer (dbArchivio, dbScal, a backup database). Nested BeginTrans calls
// become savepoints.
namespace Workspace {
// With `writeLock`, that file's write lock is taken as the transaction
// begins and kept to its end (BEGIN IMMEDIATE), so that whatever the
// transaction reads first cannot be changed by another connection before it
// writes: a second workstation doing the same work waits for this one and
// then finds it done. A read-only file cannot be locked for writing (3027).
void BeginTrans(Database *writeLock = nullptr);
// A transaction on `file` alone: the workspace's other files stay out of it,
// so that what is read of them ends its lock with the statement that read
// it, as outside a transaction (another program's connection can write them
// meanwhile). Levels begun inside it reach `file` alone. Inside an enclosing
// transaction it is a level on `file`, which the enclosing one must reach.
void BeginTransOnly(Database &file);
void CommitTrans();
void Rollback();
int transactionLevel();
} // namespace Workspace

// Rolls back on destruction unless commit() was called.
struct OnlyThisFile {
};
inline constexpr OnlyThisFile onlyThisFile{};

class TransactionGuard
{
public:
    TransactionGuard();
    // Holds `writeLock`'s write lock from the start (Workspace::BeginTrans).
    explicit TransactionGuard(Database &writeLock);
    // A transaction on `file` alone (Workspace::BeginTransOnly); without a
    // file, on the workspace.
    TransactionGuard(Database *file, OnlyThisFile);
    ~TransactionGuard();
    void commit();

private:
    bool m_done = false;
};

// Compacts `src` into `dest` (DAO DBEngine.CompactDatabase).
void CompactDatabase(const QString &src, const QString &dest, const QString &srcPassword = QString(),
                     const QString &destPassword = QString());

// The translation of one Jet SQL statement to SQLite, exposed for tests and
// diagnostics. Unsupported constructs raise 3075 quoting the statement.
QString translateJetSql(const QString &jetSql);

} // namespace dao
