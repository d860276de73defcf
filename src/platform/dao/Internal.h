#pragma once

// Private parts of the database layer, shared by its source files only.

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#ifndef SQLITE_ENABLE_COLUMN_METADATA
#define SQLITE_ENABLE_COLUMN_METADATA 1
#endif
#include <sqlcipher/sqlite3.h>

#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Variant.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace dao {

// Error numbers used by the layer beyond the ones callers test for.
namespace err {
constexpr int TooFewParameters = 3061;
constexpr int UndefinedFunction = 3085;
constexpr int UnknownInsertField = 3127;
constexpr int FieldNotUpdatable = 3164;
constexpr int RecordDeleted = 3167;
constexpr int DatabaseExists = 3204;
constexpr int InvalidOperation = 3219;
constexpr int FieldInIndex = 3280;
constexpr int ObjectExists = 3367;
constexpr int TableDoesNotExist = 3376;
constexpr int FieldExists = 3380;
constexpr int InvalidArgument = 3001;
} // namespace err

namespace detail {

// Raises a DaoError with the number's Italian text (or the given one).
[[noreturn]] void raise(int number, const QString &text = QString());
QString errorText(int number, const QString &arg = QString());
// An engine result code as the layer's number and an Italian text naming the
// file (`path`) or, for a statement that SQLite refused, the statement; the
// engine's own English texts never reach a message.
[[noreturn]] void raiseEngine(int rc, const QString &path, const QString &sql = QString());
// Makes the empty file of a new database at `path` (Database::create, a
// compaction's copy, a salvage's), the user's alone, in the folder `path`
// names and never through a link (sys::apriFileNuovo): raises
// DatabaseExists where anything stands in its place, a link to nothing
// among them, saying what; FileNotFound where its folder is missing.
void makeNewFile(const QString &path);
// Opens `path` with the engine (sqlite3_open_v2), whose files beside a
// database (its journal) are then never opened through a link in their
// place: the one way the layer opens the engine.
int openEngine(const QString &path, sqlite3 **db, int flags);
// Sets aside, as themselves ("<name>.collegamento-<date>"), links standing
// where the engine keeps its files beside the database `db` opens; the
// user's words for each one moved.
QStringList setAsideSideLinks(sqlite3 *db);
// Why a write of `db` found no file it could open beside the database: a
// link in the place of one, in the user's words; empty otherwise.
QString sideLinkRefusal(sqlite3 *db);
// Why a file the engine waited for in vain is held: the one wording of a
// write or an opening that found the file busy (never "another program").
QString occupatoDaUnCollega();

double roundCurrency(double v);
QString numberText(double v, int significantDigits);
// Numbers as the program's text carries them: decimal comma or point,
// grouping dots or commas when both appear.
bool parseNumber(const QString &text, double *out);
// Dates day first (dd-mm-yyyy, dd/mm/yyyy, yyyy-mm-dd) with optional time.
bool parseDate(const QString &text, double *serial);
// Dates inside #...# of SQL text: month first.
bool parseUsDate(const QString &text, double *serial);


// One column of a table as the layer knows it.
struct ColumnInfo {
    FieldDef def;
    bool typed = false; // the catalogue knows its Jet type
};

struct TableInfo {
    QString name;   // as stored
    QString schema; // "main" or an attached alias
    std::vector<ColumnInfo> cols; // physical order
    QList<IndexDef> indexes;
    QList<QString> indexSqlNames;
    int find(const QString &col) const; // -1 when missing
    TableDef toTableDef() const;
};

// The value the layer stores for a field of the given definition, with the
// checks of the field (length, zero length, required, the range of its type,
// a text that does not convert). `table` names the field in messages. The
// one rule of what a field takes: FieldDef::fit asks it beforehand.
Variant coerceForField(const FieldDef &f, const Variant &v, const QString &table, bool checkRequired = true);
// Reads column i of a stepped statement as the field type says.
Variant readColumn(sqlite3_stmt *st, int i, const FieldDef *f);
Variant fromSqliteValue(sqlite3_value *v);
void bindVariant(sqlite3_stmt *st, int index, const Variant &v);
void resultVariant(sqlite3_context *ctx, const Variant &v);

// SQLite column declaration for a field. A text field that an index of its
// table names (`keyed`) compares as its index does, with the engine's own
// comparison (NOCASE): the engine searches an index only for a comparison
// made as the index makes it, so a lookup by key searches it; every other
// text field compares with the program's (JETTEXT).
QString sqliteColumnType(const FieldDef &f, bool keyed = false);
// Whether an index of `def` names the field `name`.
bool keyedField(const TableDef &def, const QString &name);
// The comparison the engine declares for a column of a table of `schema`
// ("NOCASE", "JETTEXT", "BINARY"), empty when it cannot tell.
QString columnCollation(sqlite3 *db, const QString &schema, const QString &table, const QString &column);
QString quoteIdent(const QString &name);
// Where the tree of table or index `name` (`type` "table" or "index") of the
// database `schema` of `db` lies: its file, its first page (0 when there is
// no such object) and the size of its pages.
struct TreeRoot {
    QString file;
    qint64 root = 0;
    int pageSize = 0;
};
TreeRoot treeRoot(sqlite3 *db, const QString &schema, const char *type, const QString &name);
QString quoteString(const QString &s);
QString sqlLiteral(const Variant &v);
bool jetTypeFromName(const QString &name, int size, FieldDef *out);

// Releases what an open recordset holds of a database that closes.
void detachRecordset(Recordset::Impl *r);

// Registers the Jet functions on a connection.
void registerFunctions(sqlite3 *db);
// Registers the engine's text order (collation JETTEXT) and its LIKE.
void registerTextComparison(sqlite3 *db);

// The translated form of one Jet statement.
struct Statement {
    enum Kind {
        Select,
        SelectInto,
        Insert,
        InsertSelectByName,
        Update,
        Delete,
        CreateTable,
        CreateIndex,
        AlterAdd,
        AlterDrop,
        AlterAlter,
        DropTable,
        DropIndex,
    };
    Kind kind = Select;
    QString sql;   // SQLite text (the SELECT part for SelectInto / InsertSelectByName)
    QString table; // target table
    QString column;
    TableDef def;  // CreateTable; AlterAdd/AlterAlter: the one field
    IndexDef index;
    // For a SELECT: the single table it reads and its alias, when it reads one
    // table without grouping (so its rows can be edited).
    QString baseTable;
    QString baseAlias;
    QString selectList; // translated select list
    QString fromRest;   // everything after FROM, translated
    bool simpleSelect = false;
    // An UPDATE or DELETE that reads no row but its own (no sub-query): its
    // text up to the condition, and the condition (empty: every row), so
    // that it can run over the table in stretches of rows.
    bool rowWise = false;
    QString rowWiseHead;
    QString rowWiseCondition;
};

// Catalogue lookups the translator needs (may return nullptr).
using TableLookup = std::function<const TableInfo *(const QString &name)>;

Statement translate(const QString &jetSql, const TableLookup &lookup);
// A criteria expression (FindFirst, a WHERE fragment) in SQLite form.
QString translateExpression(const QString &jetExpr);

} // namespace detail

struct Database::Impl {
    Database *self = nullptr;
    sqlite3 *db = nullptr;
    QString path;
    QString password;
    bool readOnly = false;
    // Why the file cannot be written, when the program knows it better than
    // the engine (a read-only data folder): every refused write says it.
    QString readOnlyNotice;
    // Links found where the engine keeps its files beside this database,
    // set aside at the opening: the user's words for each.
    QStringList linksSetAside;
    long recordsAffected = 0;
    int txLevel = 0; // levels opened on this connection
    quint64 schemaVersion = 0;

    // Prepared statements kept for reuse, by SQL text.
    std::multimap<QString, sqlite3_stmt *> stmtCache;
    size_t cachedCount = 0;
    sqlite3_stmt *borrow(const QString &sql);
    void giveBack(const QString &sql, sqlite3_stmt *st);
    void clearCache();

    // Catalogue cache by lower-case name ("alias.table" for attached files).
    QHash<QString, std::shared_ptr<detail::TableInfo>> tables;
    const detail::TableInfo *tableInfo(const QString &name);
    // The table's layout; raises TableNotFound (3078) when there is none.
    const detail::TableInfo &existingTable(const QString &name);
    std::shared_ptr<detail::TableInfo> loadTable(const QString &schema, const QString &name);
    void schemaChanged();
    bool hasCatalogue(const QString &schema);
    void ensureCatalogue();

    // Translations kept by Jet text while the schema does not change.
    QHash<QString, std::pair<quint64, std::shared_ptr<detail::Statement>>> translations;
    std::shared_ptr<detail::Statement> translated(const QString &jetSql);

    QList<Recordset::Impl *> recordsets;

    // Raw helpers.
    void exec(const QString &sql);               // no result, errors raised
    [[noreturn]] void fail(int rc, const QString &sql = QString());
    long run(const QString &sql, const Params &params); // prepared, stepped to the end

    // Statement kinds that need the catalogue.
    long runStatement(const detail::Statement &s, const Params &params);
    // An UPDATE or DELETE: while someone watches, a large table's rows
    // change in stretches that tell how far they have gone.
    long changeRows(const detail::Statement &s, const Params &params);
    void createTableImpl(const TableDef &def);
    void rebuildTable(const QString &table, const std::function<void(TableDef &)> &change,
                      const QString &droppedColumn, const QString &alteredColumn);
    void writeFieldCatalogue(const QString &table, const FieldDef &f);
    void writeIndexCatalogue(const QString &table, const IndexDef &idx, const QString &sqlName);
    void createIndexImpl(const QString &table, const IndexDef &idx);
    void createCounterTrigger(const QString &table, const QString &column);
    QString resolveTableName(const QString &name); // stored name, or empty
};

namespace detail {

// --- the engine's long work, told while someone watches (WorkProgress.cpp)

// Someone watches (Database::setWorkObserver).
bool watching();
// Tells the observer now, between statements.
void tellWork(const Database::Work &w);
// While it lives, `w` is the piece of work under way: what a statement that
// runs long tells from inside (with the engine's steps) is this piece.
class CurrentWork
{
public:
    explicit CurrentWork(const Database::Work &w);
    ~CurrentWork();
    CurrentWork(const CurrentWork &) = delete;
    CurrentWork &operator=(const CurrentWork &) = delete;

private:
    friend Database::Work currentWork();
    const CurrentWork *m_previous;
    Database::Work m_work;
    qint64 m_startCounts;
};
// The piece under way, with the engine's steps it took so far; a Statement
// when none is.
Database::Work currentWork();
// Counts the engine's steps on a connection, and tells the piece under way
// from inside a statement at most five times a second.
void watchSteps(sqlite3 *db);
// Runs one statement that may take long (an index built, a table's space
// given back: work the engine does in one go): while someone watches, on a
// thread of its own, this one telling the piece `w` as it goes. Returns the
// engine's result code; the connection's error message stays for fail().
int execWatched(sqlite3 *db, const QString &sql, const Database::Work &w);
// The same for any work of the engine's that uses nothing but the
// connection (`engineWork` returns the engine's result code).
int runWatched(const Database::Work &w, const std::function<int()> &engineWork);

// "Il database è chiuso." unless the file is open.
void requireOpen(const Database::Impl *d);
// The catalogue work of opening a file for writing: the catalogue created
// where missing, older files brought up to date.
void openCatalogue(Database::Impl *d);
// A file that opens joins the transaction levels already open, and leaves
// them as it closes.
void joinWorkspace(Database::Impl *d);
void leaveWorkspace(Database::Impl *d);

// A statement borrowed from the cache, given back when it goes out of scope.
class Stmt
{
public:
    Stmt(Database::Impl *d, const QString &sql) : m_d(d), m_sql(sql), m_st(d->borrow(sql)) {}
    ~Stmt()
    {
        if (m_st)
            m_d->giveBack(m_sql, m_st);
    }
    sqlite3_stmt *get() const { return m_st; }
    void bind(const Params &params)
    {
        const int n = sqlite3_bind_parameter_count(m_st);
        if (n != params.size())
            raise(err::TooFewParameters, errorText(err::TooFewParameters, QString::number(n)));
        for (int i = 0; i < n; ++i)
            bindVariant(m_st, i + 1, params[i]);
    }
    bool step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_d->fail(rc, m_sql);
    }

private:
    Database::Impl *m_d;
    QString m_sql;
    sqlite3_stmt *m_st;
};

// Runs a piece of schema work all or nothing, inside or outside a transaction.
template <typename F>
void atomically(Database::Impl *d, F &&f)
{
    d->exec(QStringLiteral("SAVEPOINT vestro_ddl"));
    try {
        d->ensureCatalogue();
        f();
    } catch (...) {
        try {
            d->exec(QStringLiteral("ROLLBACK TO vestro_ddl"));
            d->exec(QStringLiteral("RELEASE vestro_ddl"));
        } catch (...) {
        }
        d->schemaChanged();
        throw;
    }
    d->exec(QStringLiteral("RELEASE vestro_ddl"));
    d->schemaChanged();
}

} // namespace detail

} // namespace dao
