// Connections: opening and creating files, the statement cache, engine
// errors as the layer's numbers, running statements, attaching other files.

#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"
#include "platform/dao/Recordset.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

namespace {

// Tells a wrong password from a file that is no database: SQLCipher says
// "not a database" for both.
int classifyUnreadable(const QString &path, bool withKey, bool *plainSqlite)
{
    QFile f(path);
    *plainSqlite = false;
    if (!f.open(QIODevice::ReadOnly))
        return err::NotADatabase;
    const qint64 size = f.size();
    const QByteArray head = f.read(512);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        *plainSqlite = true;
        return withKey ? err::NotValidPassword : err::NotADatabase;
    }
    // An encrypted file is whole pages of random-looking bytes; anything
    // shorter than a page, not a whole number of pages, or that reads as
    // text is no database at all.
    if (size < 512 || size % 512 != 0)
        return err::NotADatabase;
    int printable = 0;
    for (char c : head) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 32 && u < 127) || u == '\n' || u == '\r' || u == '\t')
            ++printable;
    }
    if (printable > head.size() * 9 / 10)
        return err::NotADatabase;
    return err::NotValidPassword;
}

} // namespace

void detail::requireOpen(const Database::Impl *d)
{
    if (!d->db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
}

// ---------------------------------------------------------------------------
// Impl helpers

sqlite3_stmt *Database::Impl::borrow(const QString &sql)
{
    if (!db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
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
    if (!st)
        raise(err::SyntaxError, errorText(err::SyntaxError, sql));
    return st;
}

void Database::Impl::giveBack(const QString &sql, sqlite3_stmt *st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!db) {
        sqlite3_finalize(st);
        return;
    }
    // Statements with literals seldom come back: start afresh rather than
    // let them crowd out the ones that do.
    if (cachedCount >= 200)
        clearCache();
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

void Database::Impl::fail(int rc, const QString &sql)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (msg.startsWith(QLatin1String("DAO:"))) {
        const int colon = int(msg.indexOf(QLatin1Char(':'), 4));
        raise(msg.mid(4, colon - 4).toInt(), msg.mid(colon + 1));
    }
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        raise(err::DuplicateKey);
    if (ext == SQLITE_CONSTRAINT_NOTNULL)
        raise(err::FieldRequired, errorText(err::FieldRequired, msg.section(QLatin1Char(':'), 1).trimmed()));
    if (msg.startsWith(QLatin1String("no such table: ")))
        raise(err::TableNotFound, errorText(err::TableNotFound, msg.mid(15)));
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
    if ((rc & 0xff) == SQLITE_READONLY)
        raise(err::NotUpdatable);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        raise(3260, QStringLiteral("Impossibile aggiornare. Attualmente bloccato: %1").arg(msg));
    if ((rc & 0xff) == SQLITE_NOTADB)
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    raise(err::EngineError, errorText(err::EngineError, msg));
}

void Database::Impl::exec(const QString &sql)
{
    char *errmsg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    sqlite3_free(errmsg);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

long Database::Impl::run(const QString &sql, const Params &params)
{
    Stmt st(this, sql);
    st.bind(params);
    while (st.step()) {
    }
    return long(sqlite3_changes(db));
}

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
    d->self = this;
}

Database::~Database()
{
    close();
}

namespace {

sqlite3 *openConnection(const QString &path, const QString &password, int flags, int *rcOut)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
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

void finishOpen(Database::Impl *d)
{
    registerFunctions(d->db);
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
    if (fi.size() == 0)
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = SQLITE_OK;
    sqlite3 *db = openConnection(path, password, flags, &rc);
    if (!db) {
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
            bool plain = false;
            const int number = classifyUnreadable(path, !password.isEmpty(), &plain);
            // A file without password opens whatever password is offered, as
            // the engine did.
            if (plain && !password.isEmpty())
                db = openConnection(path, QString(), flags, &rc);
            if (!db)
                raise(number, errorText(number, path));
        } else if (rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_READONLY) {
            // The file is there (checked above): it cannot be opened as asked.
            raise(3051, QStringLiteral("Impossibile aprire il file '%1'. Il file è già aperto in modalità esclusiva "
                                       "o non si dispone dell'autorizzazione per visualizzarne i dati.")
                            .arg(path));
        } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            raise(3045, QStringLiteral("Impossibile utilizzare '%1'; file già in uso.").arg(path));
        } else {
            raise(err::EngineError, errorText(err::EngineError, QString::fromUtf8(sqlite3_errstr(rc))));
        }
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = fi.absoluteFilePath();
    result->d->readOnly = readOnly;
    finishOpen(result->d.get());
    return result;
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    if (QFileInfo::exists(path))
        raise(err::DatabaseExists, errorText(err::DatabaseExists, path));
    int rc = SQLITE_OK;
    sqlite3 *db = openConnection(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (!db) {
        if (rc == SQLITE_CANTOPEN)
            raise(err::FileNotFound, errorText(err::FileNotFound, path));
        raise(err::EngineError, errorText(err::EngineError, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = QFileInfo(path).absoluteFilePath();
    try {
        finishOpen(result->d.get());
    } catch (...) {
        result->close();
        QFile::remove(path);
        throw;
    }
    return result;
}

void Database::close()
{
    if (!d || !d->db)
        return;
    const auto recordsets = d->recordsets;
    for (Recordset::Impl *r : recordsets)
        detachRecordset(r);
    d->recordsets.clear();
    leaveWorkspace(d.get());
    d->clearCache();
    // A transaction still open on this file is rolled back by closing it.
    sqlite3_close_v2(d->db);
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

sqlite3 *Database::handle() const
{
    return d->db;
}

long Database::Execute(const QString &jetSql, bool failOnError)
{
    return Execute(jetSql, Params(), failOnError);
}

long Database::Execute(const QString &jetSql, const Params &params, bool failOnError)
{
    requireOpen(d.get());
    d->recordsAffected = 0;
    try {
        auto s = d->translated(jetSql);
        const long n = d->runStatement(*s, params);
        d->recordsAffected = n;
        return n;
    } catch (const DaoError &e) {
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
        rc = sqlite3_exec(d->db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(alias)).toUtf8().constData(),
                                    nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            d->clearCache();
            sqlite3_exec(d->db, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
        }
        return rc;
    };
    int rc = tryAttach(password);
    if (rc != SQLITE_OK) {
        bool plain = false;
        const int number = classifyUnreadable(abs, !password.isEmpty(), &plain);
        if (plain && !password.isEmpty())
            rc = tryAttach(QString());
        if (rc != SQLITE_OK)
            raise(number, errorText(number, path));
    }
    d->schemaChanged();
}

void Database::detach(const QString &alias)
{
    requireOpen(d.get());
    d->clearCache();
    d->exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
    d->schemaChanged();
}

} // namespace dao
