#include "DaoTestSupport.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

using namespace dao;

namespace {

class Transactions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a = Database::create(dir.file(QStringLiteral("a.db")), QStringLiteral("pw"));
        b = Database::create(dir.file(QStringLiteral("b.db")));
        a->Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
        b->Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
    }
    void TearDown() override
    {
        while (Workspace::transactionLevel() > 0)
            Workspace::Rollback();
    }
    static int count(Database &db) { return column(db, QStringLiteral("SELECT Count(*) FROM T")).first().toInt(); }

    TempDir dir;
    DatabasePtr a, b;
};

} // namespace

TEST_F(Transactions, SpanEveryOpenDatabase)
{
    Workspace::BeginTrans();
    a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    b->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    Workspace::Rollback();
    EXPECT_EQ(count(*a), 0);
    EXPECT_EQ(count(*b), 0);
    a->BeginTrans();
    a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    b->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    a->CommitTrans();
    EXPECT_EQ(count(*a), 1);
    EXPECT_EQ(count(*b), 1);
    // What was committed is in the files.
    a.reset();
    EXPECT_EQ(count(*Database::open(dir.file(QStringLiteral("a.db")), QStringLiteral("pw"))), 1);
}

TEST_F(Transactions, NestedLevelsAreSavepoints)
{
    Workspace::BeginTrans();
    a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    Workspace::BeginTrans();
    EXPECT_EQ(Workspace::transactionLevel(), 2);
    a->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    b->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
    Workspace::Rollback(); // the inner level only
    EXPECT_EQ(count(*a), 1);
    EXPECT_EQ(count(*b), 0);
    Workspace::BeginTrans();
    b->Execute(QStringLiteral("INSERT INTO T VALUES (3)"));
    Workspace::CommitTrans();
    Workspace::CommitTrans();
    EXPECT_EQ(Workspace::transactionLevel(), 0);
    EXPECT_EQ(count(*a), 1);
    EXPECT_EQ(count(*b), 1);
}

TEST_F(Transactions, WithoutTransactionCommitAndRollbackFail)
{
    EXPECT_DAO_ERROR(Workspace::CommitTrans(), 3034);
    EXPECT_DAO_ERROR(a->Rollback(), 3034);
}

TEST_F(Transactions, GuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard g;
        a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    EXPECT_EQ(count(*a), 0);
    {
        TransactionGuard g;
        a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        g.commit();
    }
    EXPECT_EQ(count(*a), 1);
    // A failure half-way leaves nothing behind.
    try {
        TransactionGuard g;
        a->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        a->Execute(QStringLiteral("INSERT INTO Nessuna VALUES (2)"));
        g.commit();
    } catch (const DaoError &) {
    }
    EXPECT_EQ(count(*a), 1);
}

TEST_F(Transactions, DatabaseOpenedInsideJoinsTheTransaction)
{
    Workspace::BeginTrans();
    auto c = Database::create(dir.file(QStringLiteral("c.db")));
    c->Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
    c->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    Workspace::Rollback();
    EXPECT_FALSE(c->hasTable(QStringLiteral("T")));
    // Schema work is undone with the data.
    Workspace::BeginTrans();
    a->Execute(QStringLiteral("ALTER TABLE T ADD COLUMN M TEXT(5)"));
    Workspace::Rollback();
    EXPECT_FALSE(a->tableDef(QStringLiteral("T")).hasField(QStringLiteral("M")));
}

namespace {

// Another connection to the same file that does not wait for locks: true
// when it could start writing.
bool otherConnectionCanWrite(const QString &path)
{
    sqlite3 *other = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(other, 0);
    const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    return rc == SQLITE_OK;
}

} // namespace

// A transaction that must read before it writes holds the file's write lock
// from its first statement, whatever tables the file has; a plain one takes
// it only when it first writes.
TEST_F(Transactions, GuardWithWriteLockHoldsTheFileFromTheStart)
{
    const QString pathB = dir.file(QStringLiteral("b.db"));
    {
        TransactionGuard plain;
        EXPECT_TRUE(otherConnectionCanWrite(pathB));
        column(*b, QStringLiteral("SELECT Count(*) FROM T"));
        EXPECT_TRUE(otherConnectionCanWrite(pathB));
    }
    auto c = Database::create(dir.file(QStringLiteral("c.db")));
    {
        TransactionGuard locked(*b);
        EXPECT_FALSE(otherConnectionCanWrite(pathB));
        // Only the file asked for: another database of the workspace stays free.
        EXPECT_TRUE(otherConnectionCanWrite(dir.file(QStringLiteral("c.db"))));
        locked.commit();
    }
    EXPECT_TRUE(otherConnectionCanWrite(pathB));

    // Inside an outer transaction the lock is taken at once as well, and held
    // to the end of the outer one.
    Workspace::BeginTrans();
    {
        TransactionGuard inner(*b);
        EXPECT_FALSE(otherConnectionCanWrite(pathB));
        inner.commit();
    }
    EXPECT_FALSE(otherConnectionCanWrite(pathB));
    Workspace::CommitTrans();
    EXPECT_TRUE(otherConnectionCanWrite(pathB));
    EXPECT_EQ(Workspace::transactionLevel(), 0);

    // A file opened read-only cannot be locked for writing.
    b.reset();
    auto soloLettura = Database::open(pathB, QString(), true);
    EXPECT_DAO_ERROR(TransactionGuard g(*soloLettura), 3027);
    EXPECT_EQ(Workspace::transactionLevel(), 0);
}

namespace {

// Another connection to the same file that does not wait for locks: true
// when it could write a row and commit it.
bool otherConnectionCanCommit(const QString &path)
{
    sqlite3 *other = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(other, 0);
    const int rc = sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO T VALUES (99); COMMIT", nullptr, nullptr,
                                nullptr);
    if (rc != SQLITE_OK)
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    return rc == SQLITE_OK;
}

} // namespace

// A transaction on one file (a workstation's work database) leaves the
// workspace's other files (the shared archive) out: what it reads of them
// holds no lock past the read, so another workstation commits there
// meanwhile; a transaction of the workspace holds them from its first read.
TEST_F(Transactions, OnOneFileLeavesTheOtherFilesFree)
{
    const QString pathB = dir.file(QStringLiteral("b.db"));
    {
        TransactionGuard work(a.get(), onlyThisFile);
        a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        EXPECT_EQ(count(*b), 0);
        EXPECT_TRUE(otherConnectionCanCommit(pathB));
        // Levels begun inside reach the one file alone: a write of the other
        // file is its own, and stays when the levels roll back.
        Workspace::BeginTrans();
        a->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        b->Execute(QStringLiteral("INSERT INTO T VALUES (2)"));
        EXPECT_TRUE(otherConnectionCanCommit(pathB));
        Workspace::Rollback();
        // A database opened meanwhile stays out of it too.
        auto c = Database::create(dir.file(QStringLiteral("c.db")));
        c->Execute(QStringLiteral("CREATE TABLE T (N LONG)"));
        EXPECT_TRUE(otherConnectionCanCommit(dir.file(QStringLiteral("c.db"))));
        EXPECT_EQ(count(*a), 1);
    }
    EXPECT_EQ(count(*a), 0) << "rolled back with its guard";
    EXPECT_EQ(count(*b), 3) << "the other connection's two rows and the write of its own";
    {
        TransactionGuard work(a.get(), onlyThisFile);
        a->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
        work.commit();
    }
    EXPECT_EQ(count(*a), 1);
    EXPECT_EQ(Workspace::transactionLevel(), 0);

    // A transaction of the workspace holds what it has read.
    {
        TransactionGuard all;
        EXPECT_EQ(count(*b), 3);
        EXPECT_FALSE(otherConnectionCanCommit(pathB));
        // Inside it a level on one file it reaches is a savepoint there.
        {
            TransactionGuard work(a.get(), onlyThisFile);
            a->Execute(QStringLiteral("INSERT INTO T VALUES (5)"));
        }
        EXPECT_EQ(count(*a), 1);
    }
    // A level on a file the enclosing transaction leaves out is refused:
    // what it wrote there could not be undone with the enclosing one.
    {
        TransactionGuard work(a.get(), onlyThisFile);
        EXPECT_DAO_ERROR(TransactionGuard g(b.get(), onlyThisFile), 3219);
        EXPECT_EQ(Workspace::transactionLevel(), 1);
    }
    EXPECT_EQ(Workspace::transactionLevel(), 0);
}
