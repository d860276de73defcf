/*
 * Checks that recordsets move, read, edit, seek and find as DAO's do, down to the error number a
 * refused call raises. The tests share a fixture that builds a fresh encrypted-engine database
 * with three known rows, and some add tables of their own. Within a test the current row and any
 * open edit carry over from one check to the next, so the order of the statements is part of what
 * is tested. What a recordset writes is read back through a second query, and in one case through
 * the raw SQLite handle, to see the stored value itself.
 */
#include "DaoTestSupport.h"

#include <sqlcipher/sqlite3.h>

using namespace dao;

namespace {

// GoogleTest builds a new fixture for each test, so rows changed or deleted in one test are back
// in the next.
class RecordsetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No key is passed here, so the call relies on the default of Database::create.
        db = Database::create(dir.file(QStringLiteral("r.db")));
        createScal(*db);
        // QString::arg fills both %1 marks with i at once, then %2. For i = 2 the row is
        // "02/01/2004", 200, "riga 2". Date, amount and text all rise together, so a test can pick
        // a row by any of them. Fields not listed, such as Tasso, get no value from here.
        for (int i = 1; i <= 3; ++i)
            db->Execute(QStringLiteral("INSERT INTO Scal (Chiave, Data, Anticipo, Causale, TassoAuto) VALUES "
                                       "(\"K\", CDate(\"0%1/01/2004\"), %2, \"riga %1\", False)")
                            .arg(i)
                            .arg(i * 100));
    }

    // Declared before db on purpose: members are destroyed in reverse order, so the fixture lets
    // go of the database before its folder goes.
    TempDir dir;
    DatabasePtr db;
};

} // namespace

TEST_F(RecordsetFixture, MovesAndEndsAsDao)
{
    // The same walk must hold for all three types. A table recordset is opened by bare name, the
    // others by a query with an explicit order.
    for (RecordsetType t : {RecordsetType::Table, RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(int(t));
        auto rs = db->OpenRecordset(t == RecordsetType::Table ? QStringLiteral("Scal")
                                                              : QStringLiteral("SELECT * FROM Scal ORDER BY Data"),
                                    t);
        EXPECT_FALSE(rs->eof());
        EXPECT_FALSE(rs->bof());
        // The count is complete at once, with no MoveLast needed first.
        EXPECT_EQ(rs->RecordCount(), 3);
        EXPECT_EQ(rs->Fields("causale").toString(), QStringLiteral("riga 1"));
        // Position 7 and the name in another case ("causale") reach the same field.
        EXPECT_EQ(rs->Fields(7).toString(), QStringLiteral("riga 1"));
        rs->MoveLast();
        EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("riga 3"));
        // Stepping off the last row is allowed and gives EOF; a second step from there is the
        // error. MoveFirst then brings the recordset back to a row.
        rs->MoveNext();
        EXPECT_TRUE(rs->eof());
        EXPECT_DAO_ERROR(rs->Fields("Causale"), 3021);
        EXPECT_DAO_ERROR(rs->MoveNext(), 3021);
        rs->MoveFirst();
        rs->MovePrevious();
        EXPECT_TRUE(rs->bof());
        EXPECT_DAO_ERROR(rs->Fields(0), 3021);
        // There is no current row here, yet the error is 3265 and not 3021: an unknown name is
        // reported ahead of the missing row.
        EXPECT_DAO_ERROR(rs->Fields("Nessuno"), 3265);
    }
    // With no rows EOF and BOF are both true, which tells an empty recordset from one that has
    // merely run off an end.
    auto empty = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE Chiave = \"X\""), RecordsetType::Dynaset);
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_DAO_ERROR(empty->MoveFirst(), 3021);
}

// A table whose name holds an accented letter opens by its bare name, as
// the index table IndiciCollettivitàNazionale does, and seeks on its key.
TEST_F(RecordsetFixture, TableWithAnAccentedNameOpensByName)
{
    db->Execute(QStringLiteral("CREATE TABLE IndiciCollettivitàNazionale (Anno INTEGER, GEN SINGLE);"));
    db->Execute(QStringLiteral("CREATE INDEX PrimaryKey ON IndiciCollettivitàNazionale (Anno) WITH PRIMARY;"));
    db->Execute(QStringLiteral("INSERT INTO IndiciCollettivitàNazionale (Anno, GEN) VALUES (1996, 102.5);"));
    auto rs = db->OpenRecordset(QStringLiteral("IndiciCollettivitàNazionale"), RecordsetType::Table);
    rs->setIndex(QStringLiteral("PrimaryKey"));
    rs->Seek(QStringLiteral("="), {Variant::integer(1996)});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_FLOAT_EQ(float(rs->Fields("GEN").toDouble()), 102.5f);
}

TEST_F(RecordsetFixture, ForwardOnlyReadsOnce)
{
    // Descending dates give the rows as 3, 2, 1, so the result can't come from plain insertion
    // order.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Causale, Data FROM Scal ORDER BY Data DESC"),
                                RecordsetType::ForwardOnly);
    QStringList seen;
    while (!rs->eof()) {
        seen << rs->Fields("Causale").toString();
        EXPECT_EQ(rs->Fields("Data").type(), VarType::Date);
        EXPECT_EQ(rs->RecordCount(), seen.size()); // rows visited so far
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QStringList{"riga 3", "riga 2", "riga 1"}));
    EXPECT_DAO_ERROR(rs->Fields(0), 3021);
    EXPECT_DAO_ERROR(rs->AddNew(), 3027);
    auto again = db->OpenRecordset(QStringLiteral("Scal"), RecordsetType::ForwardOnly);
    // The refusal of a backward move is 3251, distinct from the 3027 that refuses a write.
    EXPECT_DAO_ERROR(again->MovePrevious(), 3251);
}

TEST_F(RecordsetFixture, SnapshotDoesNotSeeLaterChanges)
{
    // Both recordsets must be open before the two statements below, since the test compares what
    // each shows of a later change. Anticipo = 100 is "riga 1", the current row of both.
    auto snap = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data"), RecordsetType::Snapshot);
    auto dyn = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data"), RecordsetType::Dynaset);
    db->Execute(QStringLiteral("UPDATE Scal SET Causale = \"cambiata\" WHERE Anticipo = 100"));
    db->Execute(QStringLiteral("INSERT INTO Scal (Chiave, Causale) VALUES (\"K\", \"nuova\")"));
    EXPECT_EQ(snap->Fields("Causale").toString(), QStringLiteral("riga 1"));
    // The table holds four rows by now; the snapshot still counts its own three.
    EXPECT_EQ(snap->RecordCount(), 3);
    EXPECT_DAO_ERROR(snap->Edit(), 3027);
    // A dynaset reads its rows again, so it sees changed values.
    EXPECT_EQ(dyn->Fields("Causale").toString(), QStringLiteral("cambiata"));
}

TEST_F(RecordsetFixture, DynasetSeesItsOwnEdits)
{
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE Chiave = \"K\" ORDER BY Data"),
                                RecordsetType::Dynaset);
    rs->MoveNext();
    rs->Edit();
    rs->SetField(QStringLiteral("Causale"), Variant("modificata"));
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("modificata")); // the edit buffer
    rs->Update();
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("modificata"));
    rs->AddNew();
    rs->SetField(QStringLiteral("Chiave"), Variant("K"));
    rs->SetField(QStringLiteral("Causale"), Variant("aggiunta"));
    rs->Update();
    // The current row stays where it was; the new row is at the end.
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("modificata"));
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("aggiunta"));
    rs->MoveFirst();
    rs->Delete();
    // Delete doesn't move: the recordset stays on the deleted row, where reading gives 3167 until
    // a move leaves it.
    EXPECT_DAO_ERROR(rs->Fields("Causale"), 3167);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("modificata"));
    EXPECT_EQ(rs->RecordCount(), 3);
    // A separate query confirms that the edit, the new row and the deletion all reached the table.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Causale FROM Scal ORDER BY Causale")),
              (QStringList{"aggiunta", "modificata", "riga 3"}));
    rs->Edit();
    rs->SetField(QStringLiteral("Causale"), Variant("annullata"));
    // Dropping the edit closes it too, which is why the Update and SetField that follow fail with
    // 3020.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("modificata"));
    EXPECT_DAO_ERROR(rs->Update(), 3020);
    EXPECT_DAO_ERROR(rs->SetField(QStringLiteral("Causale"), Variant("x")), 3020);
}

TEST_F(RecordsetFixture, FieldTypesAndTheirChecks)
{
    auto rs = db->OpenRecordset(QStringLiteral("Scal"), RecordsetType::Table);
    rs->AddNew();
    rs->SetField(QStringLiteral("Data"), Variant(QDate(2000, 2, 29)));
    rs->SetField(QStringLiteral("Anticipo"), Variant(10.123456));
    rs->SetField(QStringLiteral("Tasso"), Variant(0.1));
    rs->SetField(QStringLiteral("TassoAuto"), Variant(true));
    rs->SetField(QStringLiteral("Chiave"), Variant("012345678901234")); // exactly 15
    // Sixteen characters, one over the field's size. This refusal and the next come from SetField
    // itself and leave the earlier values in the buffer, so the Update below still stores the
    // 15-character key.
    EXPECT_DAO_ERROR(rs->SetField(QStringLiteral("Chiave"), Variant("0123456789012345")), 3163);
    EXPECT_DAO_ERROR(rs->SetField(QStringLiteral("Data"), Variant("non è una data")), 13);
    rs->Update();
    auto back = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE Chiave = \"012345678901234\""),
                                  RecordsetType::Snapshot);
    EXPECT_EQ(back->Fields("Data").type(), VarType::Date);
    EXPECT_EQ(back->Fields("Data").toDate(), QDate(2000, 2, 29));
    // Day serials count 1 January 2000 as 36526; 29 February is 59 days later, so 36585.
    EXPECT_DOUBLE_EQ(back->Fields("Data").toDateSerial(), 36585.0);
    EXPECT_EQ(back->Fields("Anticipo").type(), VarType::Currency);
    // Currency keeps four decimals: 10.123456 is stored as 10.1235.
    EXPECT_DOUBLE_EQ(back->Fields("Anticipo").toDouble(), 10.1235);
    EXPECT_EQ(back->Fields("Tasso").type(), VarType::Single);
    // A Single holds the nearest float to 0.1, so the value read back equals double(0.1f) and not
    // the double 0.1.
    EXPECT_EQ(back->Fields("Tasso").toDouble(), double(0.1f));
    EXPECT_TRUE(back->Fields("TassoAuto").toBool());
    EXPECT_TRUE(back->Fields("Causale").isNull());
    // Stored as -1 / 0, as the engine stores Yes/No.
    sqlite3_stmt *st = nullptr;
    // The other rows hold False, that is 0, so the minimum is -1 only if True was stored as -1;
    // stored as 1, it would give 0. The bare 0 and 100 are SQLITE_OK and SQLITE_ROW.
    ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "SELECT min(TassoAuto) FROM Scal", -1, &st, nullptr), 0);
    ASSERT_EQ(sqlite3_step(st), 100);
    EXPECT_EQ(sqlite3_column_int(st, 0), -1);
    sqlite3_finalize(st);
}

TEST_F(RecordsetFixture, DefaultsRequiredAndZeroLength)
{
    db->Execute(QStringLiteral("CREATE TABLE Salvataggi (IDBackup LONG, Data DATETIME, Percorso TEXT(255), Pratiche LONG)"));
    db->setFieldDefault(QStringLiteral("Salvataggi"), QStringLiteral("Pratiche"), Variant(0));
    db->setFieldRequired(QStringLiteral("Salvataggi"), QStringLiteral("IDBackup"), true);
    db->setFieldAllowZeroLength(QStringLiteral("Salvataggi"), QStringLiteral("Percorso"), false);
    auto rs = db->OpenRecordset(QStringLiteral("Salvataggi"), RecordsetType::Table);
    rs->AddNew();
    // AddNew puts the default in the buffer, so it can be read before Update.
    EXPECT_EQ(rs->Fields("Pratiche").toLong(), 0);
    EXPECT_DAO_ERROR(rs->SetField(QStringLiteral("Percorso"), Variant("")), 3315);
    // An empty text is refused as soon as it is set, a missing required field only at Update. The
    // failed Update leaves the new record open, so filling IDBackup and calling Update again is
    // enough.
    EXPECT_DAO_ERROR(rs->Update(), 3314);
    rs->SetField(QStringLiteral("IDBackup"), Variant(1));
    rs->Update();
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Pratiche FROM Salvataggi")), QStringList{"0"});
    // The same field rules hold for plain SQL, not just for recordsets.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Salvataggi (Percorso) VALUES (\"x\")")), 3314);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Salvataggi SET Percorso = \"\"")), 3315);
}

TEST_F(RecordsetFixture, SeekOnThePrimaryKey)
{
    db->Execute(QStringLiteral("CREATE TABLE Dati (Anno INTEGER, Numero LONG, ProgressivoPratica LONG, Cliente TEXT(50))"));
    db->Execute(QStringLiteral("CREATE INDEX PrimaryKey ON Dati (Anno, Numero, ProgressivoPratica) WITH PRIMARY;"));
    // Inserted out of key order: the index order is 2004/1/1, 2004/1/2, 2004/2/1, 2005/1/1. Each
    // Cliente spells its own key, so a check can name the row it landed on.
    const int keys[][3] = {{2004, 1, 1}, {2004, 2, 1}, {2005, 1, 1}, {2004, 1, 2}};
    for (auto k : keys)
        db->Execute(QStringLiteral("INSERT INTO Dati VALUES (?, ?, ?, ?)"),
                    {Variant(k[0]), Variant(k[1]), Variant(k[2]), Variant(QStringLiteral("%1/%2/%3").arg(k[0]).arg(k[1]).arg(k[2]))});
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Dati VALUES (2004, 2, 1, \"doppia\")")), 3022);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero) VALUES (2004, 3)")), 3058);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Dati SET Numero = Null")), 3058);
    auto rs = db->OpenRecordset(QStringLiteral("Dati"), RecordsetType::Table);
    EXPECT_DAO_ERROR(rs->Seek(QStringLiteral("="), {Variant(2004)}), 3019);
    rs->setIndex(QStringLiteral("PrimaryKey"));
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("2004/1/1")); // index order
    rs->Seek(QStringLiteral("="), {Variant(2004), Variant(2), Variant(1)});
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("2004/2/1"));
    // Index order shows here: the row before 2004/2/1 is 2004/1/2, while insertion order would
    // give 2004/1/1.
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("2004/1/2"));
    rs->Seek(QStringLiteral("="), {Variant(2004), Variant(9), Variant(1)});
    EXPECT_TRUE(rs->NoMatch());
    // Fewer values than the index has fields compare on the leading ones. No row has 2004/3 and
    // 2004/2/1 is below it, so the first at or after is 2005/1/1.
    rs->Seek(QStringLiteral(">="), {Variant(2004), Variant(3)});
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("2005/1/1"));
    // Lands on the last row before the key. 2004/2/1 equals the two values given, so it isn't
    // below them, and 2004/1/2 is the answer.
    rs->Seek(QStringLiteral("<"), {Variant(2004), Variant(2)});
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("2004/1/2"));
    // The failed setIndex leaves the current row at 2004/1/2, which the edit below turns into the
    // existing key 2004/1/1.
    EXPECT_DAO_ERROR(rs->setIndex(QStringLiteral("Nessuno")), 3800);
    // Editing through the table recordset keeps the key unique.
    rs->Edit();
    rs->SetField(QStringLiteral("Numero"), Variant(1));
    rs->SetField(QStringLiteral("ProgressivoPratica"), Variant(1));
    EXPECT_DAO_ERROR(rs->Update(), 3022);
}

TEST_F(RecordsetFixture, FindWithJetCriteria)
{
    for (RecordsetType t : {RecordsetType::Dynaset, RecordsetType::Snapshot}) {
        SCOPED_TRACE(int(t));
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal ORDER BY Data"), t);
        rs->FindFirst(QStringLiteral("Anticipo > 100"));
        EXPECT_FALSE(rs->NoMatch());
        EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("riga 2"));
        rs->FindNext(QStringLiteral("Anticipo > 100"));
        EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("riga 3"));
        rs->FindNext(QStringLiteral("Anticipo > 100"));
        EXPECT_TRUE(rs->NoMatch());
        // A date between # marks is month first, so this is 3 January. The rows fall on 1, 2 and 3
        // January, and the last one before it is "riga 2".
        rs->FindLast(QStringLiteral("Data < #01/03/2004# And TassoAuto = False"));
        EXPECT_EQ(rs->Fields("Causale").toString(), QStringLiteral("riga 2"));
        // Searches backwards from the row FindLast found, so it depends on the call above.
        rs->FindPrevious(QStringLiteral("Causale = \"riga 1\""));
        EXPECT_EQ(rs->Fields("Anticipo").toDouble(), 100.0);
        rs->FindFirst(QStringLiteral("Causale Like \"*3\""));
        EXPECT_EQ(rs->Fields("Anticipo").toDouble(), 300.0);
    }
}

TEST_F(RecordsetFixture, SameNameFromTwoTablesIsQualified)
{
    db->Execute(QStringLiteral("CREATE TABLE Dati (Chiave TEXT(15), Cliente TEXT(50))"));
    db->Execute(QStringLiteral("INSERT INTO Dati VALUES (\"K\", \"Rossi\")"));
    // All three Scal rows share the key "K"; the WHERE cuts the join down to one row.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Dati INNER JOIN Scal ON Dati.Chiave = Scal.Chiave "
                                               "WHERE Scal.Anticipo = 100"),
                                RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("Dati.Chiave").toString(), QStringLiteral("K"));
    // Qualified names ignore case as bare ones do.
    EXPECT_EQ(rs->Fields("scal.chiave").toString(), QStringLiteral("K"));
    EXPECT_EQ(rs->Fields("Cliente").toString(), QStringLiteral("Rossi"));
    // Chiave comes from both tables, so its bare name matches no field, while Cliente, found in
    // one table, keeps its own.
    EXPECT_DAO_ERROR(rs->Fields("Chiave"), 3265);
}
