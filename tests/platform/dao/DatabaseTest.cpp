/*
 * Exercises the database layer on real files: opening and passwords, the catalogue of types and
 * properties, schema statements, compacting, attaching a second file, and the error number each
 * failure raises. Each test creates its own databases in its own TempDir and mostly works through
 * Execute, then reads the result back with column, tableDef or a recordset. The TempDir is
 * declared first, so it is destroyed after the databases opened in it. No state passes from one
 * test to another.
 */
#include "DaoTestSupport.h"

#include <QFile>
#include <QRandomGenerator>

using namespace dao;

namespace {

// ASSERT_TRUE needs a void function and leaves only this helper: on failure the calling test goes
// on with the file unwritten. The destructor of QFile closes the file, so the bytes are written
// out when the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(Database, OpenErrorsTellTheCause)
{
    TempDir dir;
    const QString enc = dir.file(QStringLiteral("enc.db"));
    {
        // The inner block ends the creating connection before the file is opened again below.
        auto db = Database::create(enc, QStringLiteral("segreta"));
        db->Execute(QStringLiteral("CREATE TABLE T (A LONG)"));
    }
    EXPECT_DAO_ERROR(Database::open(dir.file(QStringLiteral("manca.db"))), 3024);
    EXPECT_DAO_ERROR(Database::open(enc, QStringLiteral("sbagliata")), 3031);
    // A missing password gives the same error as a wrong one, 3031; a missing file is told apart
    // as 3024.
    EXPECT_DAO_ERROR(Database::open(enc), 3031);
    EXPECT_TRUE(Database::open(enc, QStringLiteral("segreta"))->hasTable(QStringLiteral("t")));
    // The third argument opens the file read-only: queries work, while a write raises 3027.
    auto readOnly = Database::open(enc, QStringLiteral("segreta"), true);
    EXPECT_EQ(column(*readOnly, QStringLiteral("SELECT Count(*) FROM T")), QStringList{"0"});
    EXPECT_DAO_ERROR(readOnly->Execute(QStringLiteral("INSERT INTO T VALUES (1)")), 3027);
    readOnly.reset();

    // Text is no database, with or without a password.
    const QString text = dir.file(QStringLiteral("testo.mdb"));
    // 37 bytes repeated 40 times make 1480, which is no whole number of 4096-byte pages.
    writeFile(text, QByteArray("Questo file contiene solo del testo.\n").repeated(40));
    EXPECT_DAO_ERROR(Database::open(text), 3343);
    EXPECT_DAO_ERROR(Database::open(text, QStringLiteral("segreta")), 3343);
    const QString empty = dir.file(QStringLiteral("vuoto.mdb"));
    // An empty file must be refused too, not taken for a new database.
    writeFile(empty, QByteArray());
    EXPECT_DAO_ERROR(Database::open(empty), 3343);
    const QString shortFile = dir.file(QStringLiteral("corto.mdb"));
    writeFile(shortFile, QByteArray(700, '\x01'));
    EXPECT_DAO_ERROR(Database::open(shortFile), 3343);

    // Whole pages of bytes that look random are what an encrypted file is:
    // without the right password they read as a wrong password.
    const QString noise = dir.file(QStringLiteral("rumore.mdb"));
    // 4096 bytes of any value cannot be told from encrypted content, so the error changes from
    // 3343 to 3031 although this file never was a database.
    QByteArray bytes(4096, 0);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    writeFile(noise, bytes);
    EXPECT_DAO_ERROR(Database::open(noise), 3031);

    // A file without password opens whatever password is offered.
    const QString plain = dir.file(QStringLiteral("plain.db"));
    // The temporary connection ends with this statement, so the file is closed before the next
    // open.
    Database::create(plain)->Execute(QStringLiteral("CREATE TABLE P (A LONG)"));
    EXPECT_TRUE(Database::open(plain, QStringLiteral("qualsiasi"))->hasTable(QStringLiteral("P")));
    // create refuses a path already in use, so an existing database is not overwritten.
    EXPECT_DAO_ERROR(Database::create(plain), 3204);
}

// Types, sizes and field properties must come back as they were declared, under names compared
// without regard to case: the table is made as Tipi and looked up as tipi.
TEST(Database, CatalogueKeepsJetTypesAndProperties)
{
    TempDir dir;
    auto db = Database::create(dir.file(QStringLiteral("c.db")));
    db->Execute(QStringLiteral("CREATE TABLE Tipi (Si LOGICAL, B BYTE, I SMALLINT, L LONG, C CURRENCY, S SINGLE, "
                               "D DOUBLE, Dt DATETIME, T TEXT(15), M MEMO, N COUNTER, J INTEGER);"));
    const TableDef def = db->tableDef(QStringLiteral("tipi"));
    EXPECT_EQ(def.name, QStringLiteral("Tipi"));
    // Type codes in column order. COUNTER and INTEGER both end as 4, the same as LONG; SMALLINT is
    // the one that gives 3. A counter differs from a long only by its autoIncrement flag.
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 4, 4};
    // An ASSERT, because the loop indexes twelve fields and must not run on a shorter list.
    ASSERT_EQ(def.fields.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(int(def.fields[i].type), expected[i]) << def.fields[i].name.toStdString();
        EXPECT_EQ(def.fields[i].ordinalPosition, i);
    }
    EXPECT_EQ(def.field(QStringLiteral("t")).size, 15);
    EXPECT_TRUE(def.field(QStringLiteral("N")).autoIncrement);
    // 3265 stands for a name not found, whether it is a field, a table to read or a table to drop.
    EXPECT_DAO_ERROR(def.field(QStringLiteral("Nessuno")), 3265);
    EXPECT_DAO_ERROR(db->tableDef(QStringLiteral("Nessuna")), 3265);
    EXPECT_DAO_ERROR(db->dropTable(QStringLiteral("Nessuna")), 3265);
    EXPECT_EQ(db->TableNames(), QStringList{"Tipi"}); // the layer's own tables stay hidden

    db->CreateProperty(QStringLiteral("Tipi"), QStringLiteral("C"), QStringLiteral("Format"), JetType::Text,
                       Variant("#,##0.00"));
    db->CreateProperty(QStringLiteral("Tipi"), QStringLiteral("L"), QStringLiteral("DecimalPlaces"), JetType::Byte,
                       Variant(0));
    db->CreateProperty(QStringLiteral("Tipi"), QStringLiteral("Si"), QStringLiteral("DisplayControl"), JetType::Integer,
                       Variant(106));
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("c"), QStringLiteral("format")).toString(),
              QStringLiteral("#,##0.00"));
    // The value was passed as a plain 0, but the type declared in CreateProperty decides how it
    // reads back: Byte.
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("L"), QStringLiteral("DecimalPlaces")).type(),
              VarType::Byte);
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("Si"), QStringLiteral("DisplayControl")).toInt(), 106);
    // An existing field without that property gives 3270; a field that does not exist gives 3265.
    EXPECT_DAO_ERROR(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("D"), QStringLiteral("Format")), 3270);
    EXPECT_DAO_ERROR(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("X"), QStringLiteral("Format")), 3265);
    // CreateProperty does not replace: a second Format on the same field raises 3367. An existing
    // value is changed through setFieldProperty.
    EXPECT_DAO_ERROR(db->CreateProperty(QStringLiteral("Tipi"), QStringLiteral("C"), QStringLiteral("Format"),
                                        JetType::Text, Variant("0")),
                     3367);
    db->setFieldProperty(QStringLiteral("Tipi"), QStringLiteral("C"), QStringLiteral("Format"), Variant("0.00"));
    // The two dedicated setters end up among the field's properties, where they are read as
    // AllowZeroLength and DefaultValue.
    db->setFieldAllowZeroLength(QStringLiteral("Tipi"), QStringLiteral("T"), false);
    db->setFieldDefault(QStringLiteral("Tipi"), QStringLiteral("Si"), Variant(false));
    EXPECT_EQ(db->tableDef(QStringLiteral("Tipi")).field(QStringLiteral("C")).properties.value(QStringLiteral("Format")),
              Variant("0.00"));
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("T"), QStringLiteral("AllowZeroLength")),
              Variant(false));
    EXPECT_EQ(db->fieldProperty(QStringLiteral("Tipi"), QStringLiteral("Si"), QStringLiteral("DefaultValue")),
              Variant(false));
    // The counter numbers the rows.
    db->Execute(QStringLiteral("INSERT INTO Tipi (L) VALUES (5)"));
    db->Execute(QStringLiteral("INSERT INTO Tipi (L) VALUES (6)"));
    // N was never supplied, so 1 and 2 come from the counter. Si was left out as well and joins
    // the text as 0, its False value.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT N & \":\" & Si FROM Tipi ORDER BY L")), (QStringList{"1:0", "2:0"}));
}

// Follows a table through the statements that change its structure, then a scratch table made from
// a query. Rows, primary key and field properties have to survive each rebuild.
TEST(Database, SchemaStatements)
{
    TempDir dir;
    auto db = Database::create(dir.file(QStringLiteral("s.db")));
    db->Execute(QStringLiteral("CREATE TABLE Dati (Anno LONG, Numero LONG, TassoFisso LOGICAL, Capitale CURRENCY);"));
    db->CreateProperty(QStringLiteral("Dati"), QStringLiteral("Capitale"), QStringLiteral("Format"), JetType::Text,
                       Variant("#,##0"));
    db->Execute(QStringLiteral("CREATE INDEX PrimaryKey ON Dati (Anno, Numero) WITH PRIMARY;"));
    db->Execute(QStringLiteral("INSERT INTO Dati VALUES (2004, 1, True, 1000.5)"));
    db->Execute(QStringLiteral("INSERT INTO Dati VALUES (2004, 2, False, Null)"));
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("CREATE TABLE Dati (A LONG)")), 3010);

    // Adding, altering and dropping columns; the table is rebuilt and keeps its rows.
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN tmp_TassoFisso BYTE;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso = 1 WHERE TassoFisso = True;"));
    db->Execute(QStringLiteral("UPDATE Dati SET tmp_TassoFisso = 0 WHERE TassoFisso = False;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN TassoFisso;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati ALTER COLUMN Capitale DOUBLE;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN TassoFisso BYTE;"));
    db->Execute(QStringLiteral("UPDATE Dati SET TassoFisso = tmp_TassoFisso;"));
    db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN tmp_TassoFisso;"));
    const TableDef def = db->tableDef(QStringLiteral("Dati"));
    QStringList names;
    for (const FieldDef &f : def.fields)
        names << f.name;
    // A column added again goes to the end: TassoFisso moves from position 2 to 3 and Capitale
    // moves up to 2.
    EXPECT_EQ(names, (QStringList{"Anno", "Numero", "Capitale", "TassoFisso"}));
    EXPECT_EQ(def.field(QStringLiteral("Capitale")).type, JetType::Double);
    // The Format set before the change from CURRENCY to DOUBLE is still there.
    EXPECT_EQ(def.field(QStringLiteral("Capitale")).properties.value(QStringLiteral("Format")), Variant("#,##0"));
    EXPECT_EQ(def.field(QStringLiteral("TassoFisso")).type, JetType::Byte);
    EXPECT_EQ(def.field(QStringLiteral("TassoFisso")).ordinalPosition, 3);
    EXPECT_TRUE(def.index(QStringLiteral("PrimaryKey")).primary);
    // Null joined with & adds nothing, so the row without Capitale ends in a bare colon.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Numero & \":\" & TassoFisso & \":\" & Capitale FROM Dati ORDER BY Numero")),
              (QStringList{"1:1:1000.5", "2:0:"}));
    // The key still holds after the rebuilds: the pair 2004, 1 is a duplicate. A column that
    // belongs to an index cannot be dropped, and an existing name cannot be added.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero) VALUES (2004, 1)")), 3022);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("ALTER TABLE Dati DROP COLUMN Numero;")), 3280);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("ALTER TABLE Dati ADD COLUMN Anno LONG;")), 3380);

    // A scratch table dropped and made again from a query keeps the source's types.
    createScal(*db);
    // CDate reads the day first: these rows are 1 March and 1 January 2004, and the limit used
    // below is 1 February, so one row is selected.
    db->Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, Chiave, TassoAuto) VALUES (CDate(\"01/03/2004\"), 10, \"K\", True)"));
    db->Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, Chiave, TassoAuto) VALUES (CDate(\"01/01/2004\"), 20, \"K\", False)"));
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("DROP TABLE Temp;")), 3376);
    // With false as second argument a missing table is no error and the count is 0, which suits
    // dropping a scratch table that may not be there.
    EXPECT_EQ(db->Execute(QStringLiteral("DROP TABLE Temp;"), false), 0);
    EXPECT_EQ(db->Execute(QStringLiteral("SELECT * INTO Temp FROM Scal WHERE Data >= CDate(\"01/02/2004\")")), 1);
    const TableDef temp = db->tableDef(QStringLiteral("Temp"));
    EXPECT_EQ(temp.fields.size(), 15);
    EXPECT_EQ(temp.field(QStringLiteral("Data")).type, JetType::Date);
    EXPECT_EQ(temp.field(QStringLiteral("Chiave")).size, 15);
    EXPECT_EQ(temp.field(QStringLiteral("TassoAuto")).type, JetType::Boolean);
    // INSERT ... SELECT * matches the columns by name, whatever their order.
    db->Execute(QStringLiteral("CREATE TABLE Rovescia (Chiave TEXT(15), Anticipo CURRENCY, Data DATETIME)"));
    // The source lists Data first and the target lists Chiave first; matched by position, dates
    // would land in the text column.
    db->Execute(QStringLiteral("INSERT INTO Rovescia SELECT Data, Anticipo, Chiave FROM Scal"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Chiave & Anticipo FROM Rovescia ORDER BY Data")), (QStringList{"K20", "K10"}));
    db->Execute(QStringLiteral("INSERT INTO Scal SELECT * FROM Temp;"));
    // The two original rows plus the one copied back from Temp.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Count(*) FROM Scal")), QStringList{"3"});
    // Scal has columns that Rovescia lacks, and a name without a counterpart raises 3127 instead
    // of being skipped.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Rovescia SELECT * FROM Scal")), 3127);
    db->Execute(QStringLiteral("DROP TABLE Temp;"));
    EXPECT_FALSE(db->hasTable(QStringLiteral("Temp")));
}

// The password of a compacted copy is independent of its source: left out, the copy is plain;
// given, it replaces the old one. Rows and field properties go along.
TEST(Database, CompactWithAndWithoutPassword)
{
    TempDir dir;
    const QString src = dir.file(QStringLiteral("src.db"));
    {
        auto db = Database::create(src, QStringLiteral("uno"));
        db->Execute(QStringLiteral("CREATE TABLE T (A LONG, B TEXT(10))"));
        db->CreateProperty(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("DecimalPlaces"), JetType::Byte, Variant(0));
        db->Execute(QStringLiteral("INSERT INTO T VALUES (1, \"uno\")"));
        db->CompactTo(dir.file(QStringLiteral("chiaro.db")));
        db->CompactTo(dir.file(QStringLiteral("due.db")), QStringLiteral("due"));
        // Like create, compacting refuses a target that already exists.
        EXPECT_DAO_ERROR(db->CompactTo(dir.file(QStringLiteral("due.db"))), 3204);
    }
    auto plain = Database::open(dir.file(QStringLiteral("chiaro.db")));
    EXPECT_EQ(column(*plain, QStringLiteral("SELECT B FROM T")), QStringList{"uno"});
    EXPECT_EQ(plain->fieldProperty(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("DecimalPlaces")).toInt(), 0);
    EXPECT_DAO_ERROR(Database::open(dir.file(QStringLiteral("due.db")), QStringLiteral("uno")), 3031);
    // The unnamed database lives until the end of the full expression, long enough for column to
    // read from it.
    EXPECT_EQ(column(*Database::open(dir.file(QStringLiteral("due.db")), QStringLiteral("due")), QStringLiteral("SELECT A FROM T")),
              QStringList{"1"});
    // The free function works on a closed file, so it takes the source's password first and then
    // the one for the copy.
    CompactDatabase(dir.file(QStringLiteral("due.db")), dir.file(QStringLiteral("tre.db")), QStringLiteral("due"),
                    QStringLiteral("tre"));
    EXPECT_EQ(Database::open(dir.file(QStringLiteral("tre.db")), QStringLiteral("tre"))->TableNames(), QStringList{"T"});
}

// Two files with different passwords are joined on one connection; the alias given to attach
// becomes the prefix of the other file's tables.
TEST(Database, CopiesBetweenFilesThroughAttach)
{
    TempDir dir;
    auto main = Database::create(dir.file(QStringLiteral("main.db")), QStringLiteral("a"));
    createScal(*main);
    main->Execute(QStringLiteral("INSERT INTO Scal (Chiave, Data, TassoAuto) VALUES (\"K\", CDate(\"02/01/2004\"), True)"));
    {
        auto other = Database::create(dir.file(QStringLiteral("other.db")), QStringLiteral("b"));
        createScal(*other, QStringLiteral("ScalTot"));
    }
    // A failed attach leaves the alias free: the next line uses bk again with the right password.
    EXPECT_DAO_ERROR(main->attach(dir.file(QStringLiteral("other.db")), QStringLiteral("bk"), QStringLiteral("x")), 3031);
    main->attach(dir.file(QStringLiteral("other.db")), QStringLiteral("bk"), QStringLiteral("b"));
    EXPECT_EQ(main->Execute(QStringLiteral("INSERT INTO bk.ScalTot SELECT * FROM Scal")), 1);
    auto rs = main->OpenRecordset(QStringLiteral("SELECT Data, TassoAuto FROM bk.ScalTot"), RecordsetType::Snapshot);
    // 02/01/2004 is 2 January, day first. Date and Boolean keep their types across the two files.
    EXPECT_EQ(rs->Fields("Data").toDate(), QDate(2004, 1, 2));
    EXPECT_EQ(rs->Fields("TassoAuto").type(), VarType::Boolean);
    // Closed first, so that no recordset is still reading from bk when it is detached.
    rs->Close();
    main->detach(QStringLiteral("bk"));
    // Once detached, the prefix is unknown and the table is reported as not found, 3078.
    EXPECT_DAO_ERROR(main->OpenRecordset(QStringLiteral("SELECT * FROM bk.ScalTot"), RecordsetType::Snapshot), 3078);
}

// A change of type converts every row or none. "12" can become a number and "dodici" cannot, so
// the statement raises 13, and both the Text type and the two rows must remain.
TEST(Database, FailedSchemaChangeLeavesTheTableAsItWas)
{
    TempDir dir;
    auto db = Database::create(dir.file(QStringLiteral("a.db")));
    db->Execute(QStringLiteral("CREATE TABLE T (A LONG, B TEXT(10))"));
    db->Execute(QStringLiteral("INSERT INTO T VALUES (1, \"12\")"));
    db->Execute(QStringLiteral("INSERT INTO T VALUES (2, \"dodici\")"));
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("ALTER TABLE T ALTER COLUMN B LONG")), 13);
    EXPECT_EQ(db->tableDef(QStringLiteral("T")).field(QStringLiteral("B")).type, JetType::Text);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT B FROM T ORDER BY A")), (QStringList{"12", "dodici"}));
    db->Execute(QStringLiteral("DELETE * FROM T WHERE A = 2"));
    // The same statement succeeds once the row that could not be converted is gone, and the text
    // "12" is now the Long 12.
    db->Execute(QStringLiteral("ALTER TABLE T ALTER COLUMN B LONG"));
    auto rs = db->OpenRecordset(QStringLiteral("T"), RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("B").type(), VarType::Long);
    EXPECT_EQ(rs->Fields("B").toLong(), 12);
}

TEST(Database, FailOnErrorAndClosing)
{
    TempDir dir;
    auto db = Database::create(dir.file(QStringLiteral("a.db")));
    db->Execute(QStringLiteral("CREATE TABLE T (A LONG)"));
    db->Execute(QStringLiteral("CREATE INDEX PrimaryKey ON T (A) WITH PRIMARY"));
    db->Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    // Without fail-on-error an engine error is swallowed; a statement the layer cannot read is not.
    EXPECT_EQ(db->Execute(QStringLiteral("INSERT INTO T VALUES (1)"), false), 0);
    // The closing parenthesis is missing, so the statement cannot be read and raises 3075 even
    // with fail-on-error off.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO T VALUES (1"), false), 3075);
    // Execute is for statements that act; a plain SELECT has to go through OpenRecordset.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("SELECT * FROM T")), 3065);
    // Left open on purpose while the database closes: afterwards the recordset raises 3420 when a
    // field is read, and the database raises 3219 when asked to execute.
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM T"), RecordsetType::ForwardOnly);
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_DAO_ERROR(rs->Fields(0), 3420);
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("DELETE * FROM T")), 3219);
}
