// The workspace: one transaction spans every database opened through the
// layer; nested levels become savepoints on each connection.

#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"

#include <QFileInfo>

#include <algorithm>

namespace dao {

using namespace detail;

namespace {

// Every database open through the layer, so that workspace transactions
// reach them all.
std::vector<Database::Impl *> &openDatabases()
{
    static std::vector<Database::Impl *> v;
    return v;
}

int g_level = 0;
// For each level begun, whether it reaches every open file (a workspace
// transaction) or only some of them (a transaction on one file).
std::vector<bool> g_wide;

QString savepointName(int level)
{
    return QStringLiteral("vestro_tx_%1").arg(level);
}

} // namespace

void detail::joinWorkspace(Database::Impl *d)
{
    // A file opened inside transactions joins those that reach every file,
    // up to the first that reaches only some.
    for (int level = 1; level <= g_level && g_wide[size_t(level - 1)]; ++level) {
        d->exec(level == 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + savepointName(level));
        d->txLevel = level;
    }
    openDatabases().push_back(d);
}

void detail::leaveWorkspace(Database::Impl *d)
{
    auto &v = openDatabases();
    v.erase(std::remove(v.begin(), v.end(), d), v.end());
}

void Database::BeginTrans()
{
    Workspace::BeginTrans();
}

void Database::CommitTrans()
{
    Workspace::CommitTrans();
}

void Database::Rollback()
{
    Workspace::Rollback();
}

// ---------------------------------------------------------------------------
// Workspace

namespace Workspace {

namespace {

// Begins the next level on the files it reaches: every open file, or `only`
// alone; inside an enclosing level, only those the enclosing level reaches.
void begin(Database::Impl *locked, Database::Impl *only)
{
    if (locked) {
        requireOpen(locked);
        if (locked->readOnly)
            raise(err::NotUpdatable, locked->readOnlyNotice);
    }
    if (only)
        requireOpen(only);
    const int next = g_level + 1;
    // A level never reaches a file the enclosing one leaves out: what it
    // wrote there could not be undone with the enclosing level.
    for (Database::Impl *d : {locked, only})
        if (d && next > 1 && d->txLevel != g_level)
            raise(err::InvalidOperation,
                  QStringLiteral("Il file \"%1\" è fuori della transazione in corso.").arg(d->path));
    std::vector<Database::Impl *> done;
    try {
        for (Database::Impl *d : openDatabases()) {
            if ((only && d != only) || d->txLevel != g_level)
                continue;
            if (next == 1)
                d->exec(d == locked ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
            else
                d->exec(QStringLiteral("SAVEPOINT ") + savepointName(next));
            d->txLevel = next;
            done.push_back(d);
        }
        // Inside an outer transaction the lock comes with a write that
        // changes nothing; the engine keeps it to the end of the outermost one.
        if (locked && next > 1) {
            locked->ensureCatalogue();
            locked->exec(QStringLiteral("UPDATE _vestro_fields SET ord = ord WHERE 0"));
        }
    } catch (...) {
        for (Database::Impl *d : done) {
            try {
                if (next == 1)
                    d->exec(QStringLiteral("ROLLBACK"));
                else
                    d->exec(QStringLiteral("RELEASE ") + savepointName(next));
            } catch (...) {
            }
            d->txLevel = next - 1;
        }
        throw;
    }
    g_level = next;
    g_wide.resize(size_t(next));
    g_wide[size_t(next - 1)] = only == nullptr;
}

} // namespace

void BeginTrans(Database *writeLock)
{
    begin(writeLock ? writeLock->impl() : nullptr, nullptr);
}

void BeginTransOnly(Database &file)
{
    begin(nullptr, file.impl());
}

void CommitTrans()
{
    if (g_level == 0)
        raise(err::NoTransaction);
    const int level = g_level;
    g_level = level - 1;
    QString firstError;
    int firstNumber = 0;
    for (Database::Impl *d : openDatabases()) {
        if (d->txLevel < level)
            continue;
        try {
            if (level == 1) {
                // A large transaction takes a while to be written into
                // its file (on a shared folder above all): told while it is.
                Database::Work w;
                w.kind = Database::Work::Kind::Commit;
                w.table = QFileInfo(d->path).fileName();
                const QString commit = QStringLiteral("COMMIT");
                if (const int rc = execWatched(d->db, commit, w); rc != SQLITE_OK)
                    d->fail(rc, commit);
            } else {
                d->exec(QStringLiteral("RELEASE ") + savepointName(level));
            }
        } catch (const DaoError &e) {
            if (!firstNumber) {
                firstNumber = e.number();
                firstError = e.description();
            }
            // A commit that fails leaves nothing half done on this file.
            if (level == 1)
                sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        d->txLevel = level - 1;
    }
    if (firstNumber)
        raise(firstNumber, firstError);
}

void Rollback()
{
    if (g_level == 0)
        raise(err::NoTransaction);
    const int level = g_level;
    g_level = level - 1;
    for (Database::Impl *d : openDatabases()) {
        if (d->txLevel < level)
            continue;
        if (level == 1) {
            sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const QByteArray sp = savepointName(level).toUtf8();
            sqlite3_exec(d->db, ("ROLLBACK TO " + sp).constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(d->db, ("RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
        }
        d->txLevel = level - 1;
        d->schemaChanged();
    }
}

int transactionLevel()
{
    return g_level;
}

} // namespace Workspace

TransactionGuard::TransactionGuard()
{
    Workspace::BeginTrans();
}

TransactionGuard::TransactionGuard(Database &writeLock)
{
    Workspace::BeginTrans(&writeLock);
}

TransactionGuard::TransactionGuard(Database *file, OnlyThisFile)
{
    if (file)
        Workspace::BeginTransOnly(*file);
    else
        Workspace::BeginTrans();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done) {
        try {
            Workspace::Rollback();
        } catch (...) {
        }
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    Workspace::CommitTrans();
}

} // namespace dao
