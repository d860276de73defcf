// What the engine refuses, so that the program's statements meet the same
// walls they would have met: a name that starts with a digit is a name only
// between brackets.

#include "DaoTestSupport.h"


using namespace dao;

namespace {

class Refusals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::create(dir.file(QStringLiteral("t.db")));
        db->Execute(QStringLiteral("CREATE TABLE T (N LONG, S TEXT(10), B LOGICAL)"));
    }
    int count(const QString &where)
    {
        return column(*db, QStringLiteral("SELECT Count(*) FROM T WHERE ") + where).first().toInt();
    }

    TempDir dir;
    DatabasePtr db;
};

} // namespace

TEST_F(Refusals, NameStartingWithADigitOnlyBetweenBrackets)
{
    db->Execute(QStringLiteral("CREATE TABLE E (Data DATETIME, [6mesi] SINGLE, [1settimana] SINGLE)"));
    db->Execute(QStringLiteral("INSERT INTO E VALUES (#01/02/2010#, 1.25, 0.5)"));
    // Unbracketed, the engine would not read the number 6 with the alias "mesi".
    const char *refused[] = {
        "SELECT 6mesi FROM E",
        "SELECT Data FROM E WHERE 1settimana > 0",
        "UPDATE E SET [6mesi] = 2 WHERE 6mesi = 1.25",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        try {
            db->OpenRecordset(QString::fromUtf8(sql), RecordsetType::Snapshot);
            ADD_FAILURE() << "accepted";
        } catch (const DaoError &e) {
            EXPECT_EQ(e.number(), 3075);
        }
    }
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE E SET [6mesi] = 2 WHERE 6mesi = 1.25")), 3075);
    try {
        translateJetSql(QStringLiteral("SELECT 6mesi FROM E"));
    } catch (const DaoError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("'6mesi'"))) << e.description().toStdString();
    }
    // Between brackets it is the field; numbers stay numbers.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT [6mesi] FROM E")), QStringList{"1.25"});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT [1settimana] * 2 + 1.5E1 - .5 FROM E")), QStringList{"15.5"});
}
