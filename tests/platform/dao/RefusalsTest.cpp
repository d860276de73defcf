// What the engine refuses, so that the program's statements meet the same
// walls they would have met: a Yes/No field never holds Null (a Null written
// there reads No, as Jet stores it), and a name that starts with a digit is a
// name only between brackets.

#include "DaoTestSupport.h"

#include <QFile>
#include <sqlcipher/sqlite3.h>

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

TEST_F(Refusals, YesNoFieldIsFalseWhenNotGivenOrGivenNull)
{
    // Every road a row takes without a value for the field gives False.
    db->Execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    db->Execute(QStringLiteral("INSERT INTO T (N, S) SELECT N + 1, \"copia\" FROM T"));
    {
        auto rs = db->OpenRecordset(QStringLiteral("T"), RecordsetType::Table);
        rs->AddNew();
        rs->SetField(QStringLiteral("N"), Variant(3));
        rs->Update();
    }
    db->Execute(QStringLiteral("INSERT INTO T VALUES (4, \"vero\", True)"));
    EXPECT_EQ(count(QStringLiteral("B = False")), 3);
    EXPECT_EQ(count(QStringLiteral("B = True")), 1);
    EXPECT_EQ(count(QStringLiteral("B Is Null")), 0);

    // Null given outright, by SQL or by a recordset, is stored as No: the
    // row is written, and "= False" finds it.
    db->Execute(QStringLiteral("INSERT INTO T VALUES (5, \"x\", Null)"));
    db->Execute(QStringLiteral("INSERT INTO T (N, B) VALUES (?, ?)"), {Variant(6), Variant()});
    db->Execute(QStringLiteral("INSERT INTO T VALUES (7, \"vero\", True)"));
    db->Execute(QStringLiteral("UPDATE T SET B = Null WHERE N = 7"));
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM T WHERE N = 4"), RecordsetType::Dynaset);
        rs->Edit();
        rs->SetField(QStringLiteral("B"), Variant());
        rs->Update();
    }
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Count(*) FROM T")).first().toInt(), 7);
    EXPECT_EQ(count(QStringLiteral("B = False")), 7);
    EXPECT_EQ(count(QStringLiteral("B Is Null")), 0);

    // A Yes/No field added to a table that has rows is False in them.
    db->Execute(QStringLiteral("ALTER TABLE T ADD COLUMN C LOGICAL"));
    EXPECT_EQ(count(QStringLiteral("C = False")), 7);
}

// A file written before Yes/No fields kept out Null may hold Null there: at
// its next opening such rows become False, so that "= False" finds them.
TEST_F(Refusals, OlderFileWithNullInAYesNoFieldReadsFalseOnceOpened)
{
    db->Execute(QStringLiteral("INSERT INTO T VALUES (1, \"a\", True)"));
    const char *older[] = {
        "CREATE TABLE T_old (N INTEGER, S TEXT, B INTEGER)",
        "INSERT INTO T_old SELECT N, S, B FROM T",
        "INSERT INTO T_old VALUES (2, 'b', NULL)",
        "INSERT INTO T_old VALUES (3, 'c', 0)",
        "DROP TABLE T",
        "ALTER TABLE T_old RENAME TO T",
    };
    for (const char *sql : older)
        ASSERT_EQ(sqlite3_exec(db->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    ASSERT_EQ(count(QStringLiteral("B = False")), 1); // the Null row is missed
    db.reset();

    // Read-only, the file is left as it is.
    db = Database::open(dir.file(QStringLiteral("t.db")), QString(), true);
    EXPECT_EQ(count(QStringLiteral("B Is Null")), 1);
    db.reset();

    db = Database::open(dir.file(QStringLiteral("t.db")));
    EXPECT_EQ(count(QStringLiteral("B = False")), 2);
    EXPECT_EQ(count(QStringLiteral("B = True")), 1);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT S FROM T ORDER BY N")), (QStringList{"a", "b", "c"}));
    db->Execute(QStringLiteral("UPDATE T SET B = Null"));
    EXPECT_EQ(count(QStringLiteral("B = False")), 3);
}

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

// What a field takes is asked before a row is written (a restore leaves out
// and names a case it cannot write): the answer is the write's own, for every
// type, at its limits and just past them.
TEST_F(Refusals, AFieldTellsBeforehandWhatItsWriteRefuses)
{
    db->Execute(QStringLiteral("CREATE TABLE V (Y BYTE, I SHORT, L LONG, C CURRENCY, D DOUBLE, S SINGLE, "
                               "T DATETIME, B LOGICAL, X TEXT(5), M MEMO)"));
    const TableDef def = db->tableDef(QStringLiteral("V"));
    struct Caso {
        const char *campo;
        Variant valore;
        FieldFit atteso;
        int errore; // of the write, 0 when it is stored
    };
    const Caso casi[] = {
        {"Y", Variant(255), FieldFit::Fits, 0},
        {"Y", Variant(256), FieldFit::OutOfRange, 6},
        {"Y", Variant(-1), FieldFit::OutOfRange, 6},
        {"I", Variant(32767), FieldFit::Fits, 0},
        {"I", Variant(-32768), FieldFit::Fits, 0},
        {"I", Variant(32768), FieldFit::OutOfRange, 6},
        {"I", Variant(qint64(2147483647)), FieldFit::OutOfRange, 6},
        {"I", Variant(99999.0), FieldFit::OutOfRange, 6},
        {"L", Variant(qint64(2147483647)), FieldFit::Fits, 0},
        {"L", Variant(2147483648.0), FieldFit::OutOfRange, 6},
        {"L", Variant(QStringLiteral("12")), FieldFit::Fits, 0},
        {"L", Variant(QStringLiteral("dodici")), FieldFit::NotConvertible, 13},
        {"D", Variant(QStringLiteral("1.234,56")), FieldFit::Fits, 0},
        {"D", Variant(QStringLiteral("mille euro")), FieldFit::NotConvertible, 13},
        {"C", Variant(QStringLiteral("")), FieldFit::NotConvertible, 13},
        {"S", Variant(QStringLiteral("2,5")), FieldFit::Fits, 0},
        {"T", Variant(QStringLiteral("31-12-2020")), FieldFit::Fits, 0},
        {"T", Variant(QStringLiteral("domani")), FieldFit::NotConvertible, 13},
        {"B", Variant(QStringLiteral("vero")), FieldFit::Fits, 0},
        {"B", Variant(QStringLiteral("forse")), FieldFit::NotConvertible, 13},
        {"X", Variant(QStringLiteral("cinqu")), FieldFit::Fits, 0},
        {"X", Variant(QStringLiteral("cinque")), FieldFit::TooLong, 3163},
        {"X", Variant(123456.0), FieldFit::TooLong, 3163},
        {"M", Variant(QString(70000, QLatin1Char('m'))), FieldFit::Fits, 0},
        {"I", Variant(), FieldFit::Fits, 0},
    };
    for (const Caso &c : casi) {
        const QString campo = QString::fromLatin1(c.campo);
        SCOPED_TRACE(campo.toStdString() + " <- " + (c.valore.isNull() ? std::string("Null") : c.valore.toString().toStdString()));
        EXPECT_EQ(def.field(campo).fit(c.valore), c.atteso);
        auto rs = db->OpenRecordset(QStringLiteral("V"), RecordsetType::Table);
        rs->AddNew();
        if (c.errore == 0) {
            rs->SetField(campo, c.valore);
            rs->Update();
        } else {
            EXPECT_DAO_ERROR(rs->SetField(campo, c.valore), c.errore);
            rs->CancelUpdate();
        }
    }
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Count(*) FROM V")).first().toInt(), 12);
}
