// Connections: opening and creating files, the statement cache, engine
// errors as the layer's numbers, running statements, attaching other files.

#include "platform/dao/Database.h"
#include "platform/dao/Conteggi.h"

#include "platform/dao/FileCheck.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Recordset.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

namespace {

// The engine says "not a database" alike for a wrong password, a damaged
// first page and a file cut short: the pages' own checks tell them apart.
[[noreturn]] void raiseUnreadable(const FileCheck &check, const QString &path)
{
    // Each state of the page check becomes the error number callers probe for. Two states leave
    // the switch and share the general error at the end.
    switch (check.state) {
    case FileState::WrongKey:
        raise(err::NotValidPassword, QStringLiteral("Password non valida: ") + describeFileCheck(check, path));
    case FileState::Damaged:
    case FileState::Truncated:
        raise(err::Damaged, describeFileCheck(check, path));
    case FileState::Sound: {
        // Every page passes, yet the first one counts more pages than the
        // file holds: its end is missing.
        FileCheck cut = check;
        // Only the state is changed, on a copy, so that the description speaks of a missing end
        // and keeps the other findings.
        cut.state = FileState::Truncated;
        raise(err::Damaged, describeFileCheck(cut, path));
    }
    case FileState::Plain:
        raise(err::Damaged, QStringLiteral("Il file \"%1\" è danneggiato.").arg(path));
    case FileState::Unchecked:
        raise(err::NotValidPassword);
    case FileState::NotAFile:
        raise(err::NotADatabase, describeFileCheck(check, path));
    case FileState::Unreadable:
        raise(err::NoPermission, describeFileCheck(check, path));
    case FileState::Missing:
    case FileState::NotADatabase:
        break;
    }
    raise(err::NotADatabase, errorText(err::NotADatabase, path));
}

} // namespace

void detail::requireOpen(const Database::Impl *d)
{
    if (!d->db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
}

// ---------------------------------------------------------------------------
// Impl helpers

namespace {

// One set of counts for the whole program, shared by all connections.
Conteggi g_conteggi;

// Called by the engine at each commit of a connection that finishOpen has prepared. Any result but
// 0 would turn the commit into a rollback.
int contaCommit(void *)
{
    ++g_conteggi.commit;
    return 0; // the commit goes on
}

} // namespace

// Returned as a copy: two of them, taken before and after some work, are subtracted to learn its
// cost.
Conteggi conteggi()
{
    return g_conteggi;
}

// Lends a prepared statement for this text, from the cache or newly prepared. The entry leaves the
// cache while on loan, so the same text used again meanwhile gets a statement of its own, and
// clearCache cannot finalize one in use.
sqlite3_stmt *Database::Impl::borrow(const QString &sql)
{
    if (!db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
    // Counted before the cache is searched, so a statement reused counts like a new one. What exec
    // runs does not pass here and is not counted.
    ++g_conteggi.istruzioni;
    auto it = stmtCache.find(sql);
    if (it != stmtCache.end()) {
        sqlite3_stmt *st = it->second;
        stmtCache.erase(it);
        --cachedCount;
        return st;
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc, sql);
    }
    // Text made of blanks or comments alone prepares without error and yields no statement.
    if (!st)
        raise(err::SyntaxError, errorText(err::SyntaxError, sql));
    return st;
}

// Takes back a statement lent by borrow. The reset ends its run and the locks it held; clearing
// the bindings keeps old values from reaching the next user.
void Database::Impl::giveBack(const QString &sql, sqlite3_stmt *st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // The database may be closed while a statement is on loan. sqlite3_close_v2 keeps the
    // connection alive until its last statement is finalized, which happens here.
    if (!db) {
        sqlite3_finalize(st);
        return;
    }
    // Statements with literals seldom come back: start afresh rather than
    // let them crowd out the ones that do.
    if (cachedCount >= 200)
        clearCache();
    // With 200 held, all have just been finalized and this one starts the new set.
    stmtCache.emplace(sql, st);
    ++cachedCount;
}

void Database::Impl::clearCache()
{
    for (auto &p : stmtCache)
        sqlite3_finalize(p.second);
    stmtCache.clear();
    cachedCount = 0;
}

// Turns an engine failure into a DaoError. It reads the message from the connection, so it must be
// called before anything else runs there. The order counts: the layer's own messages first, then
// constraints, then known wordings, and the bare code last.
void Database::Impl::fail(int rc, const QString &sql)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (msg.startsWith(QLatin1String("DAO:"))) {
        // In a message starting DAO:3058: the number begins at place 4 and the second colon is at
        // place 8: the 4 characters between them are the number, the rest is the text.
        const int colon = int(msg.indexOf(QLatin1Char(':'), 4));
        raise(msg.mid(4, colon - 4).toInt(), msg.mid(colon + 1));
    }
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        raise(err::DuplicateKey);
    // The engine names the column after the first colon of its message.
    if (ext == SQLITE_CONSTRAINT_NOTNULL)
        raise(err::FieldRequired, errorText(err::FieldRequired, msg.section(QLatin1Char(':'), 1).trimmed()));
    if (msg.startsWith(QLatin1String("no such table: ")))
        raise(err::TableNotFound, errorText(err::TableNotFound, msg.mid(15)));
    // Jet takes an unknown name in a query for a parameter without a value, hence this error.
    if (msg.startsWith(QLatin1String("no such column: ")))
        raise(err::TooFewParameters, errorText(err::TooFewParameters, QStringLiteral("1")));
    if (msg.contains(QLatin1String("has no column named "))) {
        raise(err::UnknownInsertField,
              errorText(err::UnknownInsertField, msg.section(QLatin1String("has no column named "), 1)));
    }
    if (msg.contains(QLatin1String("values were supplied")) || msg.contains(QLatin1String("values for")))
        raise(3346, QStringLiteral("Il numero dei valori della query non corrisponde a quello dei campi di destinazione."));
    if (msg.startsWith(QLatin1String("no such function: ")))
        raise(err::UndefinedFunction, errorText(err::UndefinedFunction, msg.mid(18)));
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("wrong number of arguments"))
        || msg.startsWith(QLatin1String("near ")))
        raise(err::SyntaxError, errorText(err::SyntaxError, sql));
    // The low byte of an extended code is the primary one: 266, a failed read, gives 10,
    // SQLITE_IOERR.
    const int primary = (ext ? ext : rc) & 0xff;
    if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) && !readOnlyNotice.isEmpty())
        raise(err::NotUpdatable, readOnlyNotice);
    if (primary == SQLITE_CANTOPEN) {
        const QString link = sideLinkRefusal(db);
        if (!link.isEmpty())
            raise(err::NotUpdatable, link);
    }
    // The statement's text goes along only for the general error, where it helps to say what
    // failed.
    raiseEngine(primary, path, primary == SQLITE_ERROR ? sql : QString());
}

// Runs SQL straight through the engine, without the cache or parameters. The message is freed at
// once because fail() asks the connection for it.
void Database::Impl::exec(const QString &sql)
{
    char *errmsg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    sqlite3_free(errmsg);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

// Steps the statement to its end and drops any rows. The count is that of the last INSERT, UPDATE
// or DELETE on the connection, so it has a meaning only after one of these.
long Database::Impl::run(const QString &sql, const Params &params)
{
    Stmt st(this, sql);
    st.bind(params);
    while (st.step()) {
    }
    return long(sqlite3_changes(db));
}

// A translation depends on the tables it was made against, so it is kept with the schema version
// and made again when that has moved on. The shared pointer keeps a statement alive for its caller
// even if the cache is emptied while it runs.
std::shared_ptr<Statement> Database::Impl::translated(const QString &jetSql)
{
    auto it = translations.find(jetSql);
    if (it != translations.end() && it->first == schemaVersion)
        return it->second;
    auto s = std::make_shared<Statement>(translate(jetSql, [this](const QString &n) { return tableInfo(n); }));
    if (translations.size() > 500)
        translations.clear();
    translations.insert(jetSql, {schemaVersion, s});
    return s;
}

// ---------------------------------------------------------------------------
// Database

Database::Database() : d(std::make_unique<Impl>())
{
    // Lets Impl call the public methods, as runStatement does for addField and dropTable.
    d->self = this;
}

Database::~Database()
{
    close();
}

namespace {

// Opens the file and proves it can be read. On failure it returns null, with the connection closed
// and the engine's code in rcOut.
sqlite3 *openConnection(const QString &path, const QString &password, int flags, int *rcOut,
                        QStringList *linksSetAside = nullptr)
{
    sqlite3 *db = nullptr;
    int rc = openEngine(path, &db, flags);
    // Before the first read, which looks for a journal to play back.
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_READWRITE) && linksSetAside)
        *linksSetAside = setAsideSideLinks(db);
    // The first read below waits, as every later statement does, while
    // another workstation commits to the shared file: without it, a start
    // that opens the archive just as a colleague's start writes it would
    // give up at once.
    if (rc == SQLITE_OK)
        sqlite3_busy_timeout(db, 5000);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        // The key must be set before the first read. Setting it does not test it: a wrong password
        // shows itself only in the query below.
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    *rcOut = rc;
    return db;
}

// The part common to open and create. Commits made before this point, such as those of the
// catalogue in create, are not counted.
void finishOpen(Database::Impl *d)
{
    registerFunctions(d->db);
    watchSteps(d->db);
    sqlite3_commit_hook(d->db, contaCommit, nullptr);
    sqlite3_busy_timeout(d->db, 5000);
    if (!d->readOnly)
        openCatalogue(d);
    joinWorkspace(d);
}

} // namespace

std::shared_ptr<Database> Database::open(const QString &path, const QString &password, bool readOnly)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        raise(err::FileNotFound, errorText(err::FileNotFound, path));
    // The engine would take an empty file for a new database and open it.
    if (fi.size() == 0)
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = SQLITE_OK;
    // The password that really opened the file, which may be none. checkPages uses it later to
    // read the pages.
    QString keyUsed = password;
    QStringList linksSetAside;
    sqlite3 *db = openConnection(path, password, flags, &rc, &linksSetAside);
    if (!db) {
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
            // The pages are examined only after the engine has refused the file, so a normal
            // opening does not pay for it.
            const FileCheck check = checkFile(path, password);
            // A file without password opens whatever password is offered, as
            // the engine did.
            if (check.state == FileState::Plain && !password.isEmpty()) {
                db = openConnection(path, QString(), flags, &rc);
                keyUsed.clear();
            }
            if (!db)
                raiseUnreadable(check, path);
        } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            raise(err::FileInUse,
                  QStringLiteral("Impossibile utilizzare il file \"%1\": %2").arg(path, occupatoDaUnCollega()));
        } else if (!fi.isReadable() || rc == SQLITE_PERM || rc == SQLITE_CANTOPEN) {
            raise(err::NoPermission,
                  QStringLiteral("Impossibile aprire il file \"%1\": non si dispone dell'autorizzazione per leggerlo.")
                      .arg(path));
        } else {
            raiseEngine(rc, path);
        }
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = fi.absoluteFilePath();
    result->d->password = keyUsed;
    result->d->readOnly = readOnly;
    result->d->linksSetAside = linksSetAside;
    // If this throws, result is released and its destructor closes the connection.
    finishOpen(result->d.get());
    return result;
}

// Makes the file, opens it and writes the catalogue. Whatever fails after the file is made, the
// file is removed again.
std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    makeNewFile(path);
    int rc = SQLITE_OK;
    // The engine finds the empty file made here and makes no file itself.
    sqlite3 *db = openConnection(path, password, SQLITE_OPEN_READWRITE, &rc);
    if (!db) {
        QFile::remove(path);
        raiseEngine(rc, path);
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = QFileInfo(path).absoluteFilePath();
    result->d->password = password;
    try {
        result->d->ensureCatalogue();
        finishOpen(result->d.get());
    } catch (...) {
        // Closed first, since Windows does not remove a file that is still open.
        result->close();
        QFile::remove(path);
        throw;
    }
    return result;
}

// Can be called more than once: with no connection it returns at once, so the destructor may
// follow an explicit close.
void Database::close()
{
    if (!d || !d->db)
        return;
    // The loop walks a copy, so changes to the list while a recordset is detached cannot disturb
    // it.
    const auto recordsets = d->recordsets;
    for (Recordset::Impl *r : recordsets)
        detachRecordset(r);
    d->recordsets.clear();
    leaveWorkspace(d.get());
    d->clearCache();
    // A transaction still open on this file is rolled back by closing it.
    sqlite3_close_v2(d->db);
    // The null handle is how requireOpen, borrow and giveBack know that the database is closed.
    d->db = nullptr;
    d->txLevel = 0;
    d->tables.clear();
    d->translations.clear();
}

bool Database::isOpen() const
{
    return d && d->db;
}

QString Database::path() const
{
    return d->path;
}

QStringList Database::collegamentiMessiDaParte() const
{
    return d->linksSetAside;
}

sqlite3 *Database::handle() const
{
    return d->db;
}

bool Database::isReadOnly() const
{
    return d->readOnly;
}

void Database::setReadOnlyNotice(const QString &notice)
{
    d->readOnlyNotice = notice;
}

QString Database::readOnlyNotice() const
{
    return d->readOnlyNotice;
}

FileCheck Database::checkPages() const
{
    requireOpen(d.get());
    // Inside a transaction of the workspace the file is read as it stands;
    // otherwise a read transaction keeps other connections from committing
    // while the pages are read.
    const bool own = d->txLevel == 0;
    if (own) {
        // BEGIN alone takes no lock; the query after it does, and holds it until the ROLLBACK.
        d->exec(QStringLiteral("BEGIN"));
        d->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    FileCheck check;
    try {
        check = checkFile(d->path, d->password);
    } catch (...) {
        if (own)
            sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    if (own)
        sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return check;
}

long Database::Execute(const QString &jetSql, bool failOnError)
{
    return Execute(jetSql, Params(), failOnError);
}

// Translates and runs one Jet statement. A closed database is reported even with failOnError
// false, since that check stands outside the try.
long Database::Execute(const QString &jetSql, const Params &params, bool failOnError)
{
    requireOpen(d.get());
    // Set to 0 first, so a failed statement does not leave the previous count behind.
    d->recordsAffected = 0;
    try {
        auto s = d->translated(jetSql);
        const long n = d->runStatement(*s, params);
        d->recordsAffected = n;
        return n;
    } catch (const DaoError &e) {
        // Without failOnError an error of the layer becomes a result of 0, except a syntax error,
        // which is thrown in any case.
        if (failOnError || e.number() == err::SyntaxError)
            throw;
        return 0;
    }
}

long Database::RecordsAffected() const
{
    return d->recordsAffected;
}

void Database::attach(const QString &path, const QString &alias, const QString &password)
{
    requireOpen(d.get());
    if (!QFileInfo::exists(path))
        raise(err::FileNotFound, errorText(err::FileNotFound, path));
    const QString abs = QFileInfo(path).absoluteFilePath();
    // Returns the engine's code when the file could not be read with this key, so that the caller
    // can try another, and throws for other failures of the ATTACH itself.
    auto tryAttach = [&](const QString &key) -> int {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(quoteIdent(alias)).toUtf8();
        int rc = sqlite3_prepare_v2(d->db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            bindVariant(st, 1, Variant(abs));
            bindVariant(st, 2, Variant(key.isEmpty() ? QString(QLatin1String("")) : key));
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
                return rc;
            d->fail(rc, QString::fromUtf8(sql));
        }
        // As when opening, a first read is needed to learn whether the key is right.
        rc = sqlite3_exec(d->db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(alias)).toUtf8().constData(),
                                    nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            d->clearCache();
            // The alias must be free again before a second attempt can use it.
            sqlite3_exec(d->db, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
        }
        return rc;
    };
    int rc = tryAttach(password);
    if (rc != SQLITE_OK) {
        // A file without password is attached whatever password is offered, as in open. If that
        // fails too, the findings of the page check choose the error.
        const FileCheck check = checkFile(abs, password);
        if (check.state == FileState::Plain && !password.isEmpty())
            rc = tryAttach(QString());
        if (rc != SQLITE_OK)
            raiseUnreadable(check, path);
    }
    // Translations made before this do not know the tables of the new file, so the schema counts
    // as changed.
    d->schemaChanged();
}

void Database::detach(const QString &alias)
{
    requireOpen(d.get());
    // Cached statements may name tables of the file that is leaving, so they are finalized first.
    d->clearCache();
    d->exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
    d->schemaChanged();
}

} // namespace dao
