// Jet statements as the program writes them, checked by what they return
// when run, not by the SQLite text they become.

#include "DaoTestSupport.h"

using namespace dao;

namespace {

// Gives each test its own new database with the same few rows, so a test may delete or change them
// without touching the next one. SetUp fills the tables through the same Execute the tests
// exercise, and the tests then read back through column() or a recordset and compare with values
// worked out from those rows. Scal holds three rows of K1 and one of k2, Dati one of K1 and one of
// K3: K1 joins, while K3 has no match in Scal. Changing a row here changes the counts, sums and
// orders expected further down.
class JetSql : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = Database::create(dir.file(QStringLiteral("t.db")));
        createScal(*db);
        // Tasso, TassoSoglia, Tasso_Deb, Data, Anticipo, AnticipoE, Chiave, Causale, TassoAuto,
        // ValutaOriginaria, ImputazioneACapitale, TassoDebitore, Accessorio, TassoMinimo, TassoMinimo_Deb
        const char *rows[] = {
            "(CSng(\"2,5\"), 0, 0, CDate(\"01/01/2004\"), 1000, 0.5165, \"K1\", \"Capitale\", False, \"L\", False, False, False, False, False)",
            "(CSng(\"2,5\"), 0, 0, CDate(\"01/02/2004\"), -200, -0.1033, \"K1\", \"Pagamento\", False, \"L\", False, False, False, False, False)",
            "(3, 0, 0, CDate(\"01/02/2004\"), 0, 0, \"K1\", \"Variazione tasso\", True, Null, False, False, False, False, False)",
            "(3, 0, 0, CDate(\"29/02/2004\"), 50, 0.0258, \"k2\", Null, False, \"E\", False, True, False, False, False)",
        };
        // VALUES goes without a list of columns, so each row must give all fifteen values in the
        // order listed above; a short row is refused with 3346, as ActionStatements checks on
        // another table.
        for (const char *r : rows)
            db->Execute(QStringLiteral("INSERT INTO Scal VALUES ") + QString::fromUtf8(r));
        db->Execute(QStringLiteral("CREATE TABLE Dati (Chiave TEXT(15), Numero LONG, Anno INTEGER, Cliente TEXT(50));"));
        // Both rows have a Numero, which lets TextOrdersAsTheGeneralSortOrder pick out its own
        // rows with Numero IS NULL.
        db->Execute(QStringLiteral("INSERT INTO Dati VALUES (\"K1\", 7, 2004, \"Rossi\")"));
        db->Execute(QStringLiteral("INSERT INTO Dati VALUES (\"K3\", 9, 2005, \"Bianchi\")"));
    }

    // Puts the first field of every row on one line, divided by '|'. Further fields are not
    // compared: the LEFT JOIN case selects a count as well but expects the names alone. No rows
    // and one empty text both give "", so an expected "" could not tell them apart.
    QString joined(const QString &sql) { return column(*db, sql).join(QLatin1Char('|')); }

    // Declared before db so that it is destroyed after it: the connection goes first, then the
    // folder its file lies in.
    TempDir dir;
    DatabasePtr db;
};

} // namespace

TEST_F(JetSql, SelectsReturnWhatTheEngineWould)
{
    // The cases read and change nothing, so they can stand in any order. Expected values come from
    // the SetUp rows: Sum(Anticipo) is 1000 - 200 + 0 + 50 = 850, and Max(Data) - Min(Data) runs
    // from 1 January to 29 February 2004, 30 + 29 = 59 days.
    struct Case {
        // Halves go to the even neighbour: CLng("2,5") is 2 and CInt(3.5) is 4, which with
        // CStr(12) joins to "2412". A day past the end of the month rolls over in DateSerial (30
        // February 2004 becomes 1 March) but is held back in DateAdd (31 January plus a month is
        // 29 February).
        const char *jet;
        // A number returned as such is written with a point ("250.5", "3.1416"), while Format
        // gives Italian text with a comma ("1.000,00"); a new case must expect the form its
        // expression yields.
        const char *rows;
    } cases[] = {
        // Double-quoted literals, text compared without case.
        {"SELECT Causale FROM Scal WHERE Chiave = \"k1\" ORDER BY Data, Causale;", "Capitale|Pagamento|Variazione tasso"},
        // True is -1, and ascending order puts True first.
        {"SELECT Causale FROM Scal WHERE Chiave = 'K1' ORDER BY Data, TassoAuto;", "Capitale|Variazione tasso|Pagamento"},
        {"SELECT Causale FROM Scal WHERE TassoAuto = True", "Variazione tasso"},
        // CDate reads day first; #...# month first.
        {"SELECT Causale FROM Scal WHERE Data >= CDate(\"01/02/2004\") AND Chiave = \"K1\" ORDER BY Causale", "Pagamento|Variazione tasso"},
        {"SELECT Causale FROM Scal WHERE Data = #02/01/2004# ORDER BY Causale", "Pagamento|Variazione tasso"},
        {"SELECT Chiave FROM Scal WHERE Data = CDate(\"29-02-2004\")", "k2"},
        {"SELECT Chiave FROM Scal WHERE Data < CDate(\"29/02/2004\") AND Data > #1/15/2004#", "K1|K1"},
        // Wildcards.
        {"SELECT Causale FROM Scal WHERE Causale LIKE \"pag*\"", "Pagamento"},
        {"SELECT Causale FROM Scal WHERE Causale LIKE \"?apitale\"", "Capitale"},
        {"SELECT Causale FROM Scal WHERE Causale LIKE \"*tasso\"", "Variazione tasso"},
        // TOP, DISTINCTROW, brackets.
        {"SELECT TOP 2 Causale FROM [Scal] WHERE Chiave = \"K1\" ORDER BY Anticipo DESC", "Capitale|Variazione tasso"},
        {"SELECT DISTINCTROW [Chiave] FROM Scal WHERE AnticipoE > 0 ORDER BY Chiave", "K1|k2"},
        // '&' joins text forms, Null counting as "".
        {"SELECT Chiave & \"-\" & Causale FROM Scal WHERE Anticipo = 50", "k2-"},
        {"SELECT Chiave FROM Scal WHERE Causale & \"\" = \"\"", "k2"},
        {"SELECT Year(Data) & \"/\" & Month(Data) & \"/\" & Day(Data) FROM Scal WHERE Chiave = \"k2\"", "2004/2/29"},
        // A date field joined as text is the short date.
        {"SELECT \"dal \" & Data & \" (\" & Scal.Data & \")\" FROM Scal WHERE Chiave = \"k2\"", "dal 29/02/2004 (29/02/2004)"},
        // Arithmetic binds tighter than '&'.
        {"SELECT Anno + 1 & \"x\" & Numero * 2 FROM Dati WHERE Numero = 7", "2005x14"},
        {"SELECT \"a\" & -Numero FROM Dati WHERE Numero = 7", "a-7"},
        // Functions.
        {"SELECT IIf(TassoAuto, \"A\", \"U\") FROM Scal WHERE Chiave = \"K1\" ORDER BY Data, Causale", "U|U|A"},
        {"SELECT Nz(ValutaOriginaria, \"?\") FROM Scal ORDER BY Data, Causale", "L|L|?|E"},
        {"SELECT Format(Data, \"dd-mm-yyyy\") FROM Scal WHERE Chiave = \"k2\"", "29-02-2004"},
        {"SELECT Format(Anticipo, \"#,##0.00\") FROM Scal WHERE Anticipo = 1000", "1.000,00"},
        {"SELECT Format(Anticipo, \"0.00\") & \" \" & Format(-1234.5, \"#,##0\") & \" \" & Format(0.125, \"Percent\")"
         " FROM Scal WHERE Anticipo = 1000", "1000,00 -1.235 12,50%"},
        {"SELECT Format(CDate(\"05/03/2004 14:07\"), \"dd/mm/yyyy hh:nn\") & \" \" & Format(3.5, \"General Number\")",
         "05/03/2004 14:07 3,5"},
        {"SELECT Left(Causale, 3) & Right(Causale, 2) & Mid(Causale, 2, 3) & Len(Causale) FROM Scal WHERE Anticipo = 1000", "Capleapi8"},
        {"SELECT UCase(Trim(\"  abc \")) & LCase(\"XY\")", "ABCxy"},
        {"SELECT Count(*) AS N FROM Scal WHERE Chiave = \"K1\"", "3"},
        {"SELECT Sum(Anticipo) FROM Scal", "850"},
        {"SELECT Max(Data) - Min(Data) FROM Scal", "59"},
        {"SELECT First(Causale) & \",\" & Last(Causale) FROM Scal WHERE Chiave = \"K1\"", "Capitale,Variazione tasso"},
        {"SELECT Chiave & \":\" & Count(*) FROM Scal GROUP BY Chiave ORDER BY Chiave", "K1:3|k2:1"},
        // Conversions of the text the program writes, decimal comma included.
        {"SELECT Chiave FROM Scal WHERE Tasso = CSng(\"2,5\") AND Anticipo = CCur(\"1000\")", "K1"},
        {"SELECT CDbl(\"1.234,5\") * 2", "2469"},
        {"SELECT CCur(\"3,14159\")", "3.1416"},
        {"SELECT CLng(\"2,5\") & CInt(3.5) & CStr(12)", "2412"},
        {"SELECT Int(-2.5) & \" \" & Round(2.5) & \" \" & Round(3.5) & \" \" & Abs(-4)", "-3 2 4 4"},
        // '/' divides as floating point, Mod as remainder.
        {"SELECT Anno / 8 FROM Dati WHERE Numero = 7", "250.5"},
        {"SELECT Anno Mod 7 FROM Dati WHERE Numero = 7", "2"},
        // Dates built and moved.
        {"SELECT Format(DateSerial(2004, 2, 30), \"dd/mm/yyyy\")", "01/03/2004"},
        {"SELECT Format(DateAdd(\"m\", 1, #01/31/2004#), \"dd-mm-yyyy\")", "29-02-2004"},
        {"SELECT DateDiff(\"d\", CDate(\"01/01/2004\"), CDate(\"01/03/2004\"))", "60"},
        // Joins.
        {"SELECT Dati.Cliente & \" \" & Scal.Causale FROM Dati INNER JOIN Scal ON Dati.Chiave = Scal.Chiave "
         "WHERE Scal.Anticipo > 0",
         "Rossi Capitale"},
        {"SELECT Dati.Cliente, Count(Scal.Chiave) FROM Dati LEFT JOIN Scal ON Dati.Chiave = Scal.Chiave "
         "GROUP BY Dati.Cliente ORDER BY Dati.Cliente",
         "Bianchi|Rossi"},
        {"SELECT Anno FROM Dati WHERE Numero IN (7, 8) AND Cliente IS NOT NULL AND Anno BETWEEN 2000 AND 2004", "2004"},
        {"SELECT Anno FROM Dati WHERE Not Cliente = \"rossi\"", "2005"},
    };
    for (const Case &c : cases) {
        // Names the statement in a failure's output; without it a failed comparison in the loop
        // would show two lists of values and not which case they belong to.
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(joined(QString::fromUtf8(c.jet)), QString::fromUtf8(c.rows));
    }
}

// The steps build on one another: each count expected depends on the rows the earlier statements
// left, so they cannot be reordered.
TEST_F(JetSql, ActionStatements)
{
    // The old marker written as Italian text matches the stored Single.
    db->Execute(QStringLiteral("UPDATE Scal SET Tasso_Deb = CSng(\"0,001\") WHERE Chiave = \"k2\";"));
    // 0.001 as a Single, widened to a Double, is not equal to the Double 0.001, so the match holds
    // only if CSng brings the literal to the same precision as the field. The other three rows
    // hold 0, hence a count of 1.
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE Scal SET Tasso_Deb = 0 WHERE Tasso_Deb = CSng(\"0,001\");")), 1);
    // Must directly follow the statement it speaks of, since the next Execute has a count of its
    // own.
    EXPECT_EQ(db->RecordsAffected(), 1);
    EXPECT_EQ(db->Execute(QStringLiteral("UPDATE Scal SET TassoMinimo = False, TassoMinimo_Deb = True WHERE Chiave = \"K1\";")), 3);
    // Read as a field, a Yes/No value comes out as "True"; joined with '&', as in the Preferenze
    // check below, it becomes "-1".
    EXPECT_EQ(column(*db, QStringLiteral("SELECT TassoMinimo_Deb FROM Scal WHERE Chiave = \"K1\"")).join(QLatin1Char(',')),
              QStringLiteral("True,True,True"));
    // Takes the two K1 rows of 1 February. The K1 row of 1 January and the k2 row stay for the
    // next two deletes, one each: 2 + 1 + 1 accounts for all four rows.
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE * FROM Scal WHERE Data >= CDate(\"01/02/2004\") AND Chiave = \"K1\";")), 2);
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE Scal.* FROM Scal WHERE Chiave = \"k2\"")), 1);
    EXPECT_EQ(db->Execute(QStringLiteral("DELETE * FROM Scal;")), 1);
    // The default preferences row as the program writes it.
    db->Execute(QStringLiteral("CREATE TABLE Preferenze (SimboloEuro TEXT(5), AllineaPulsantiInAlto LOGICAL, "
                               "MostraNovità LOGICAL, UnitàBackup TEXT(255))"));
    // Once C++ has read its escapes the last literal is "A:\", a backslash right before the
    // closing quote. Backslash escapes nothing in Jet text; a translator that took it as an escape
    // would run past the end of the literal.
    db->Execute(QStringLiteral("INSERT INTO Preferenze (SimboloEuro, AllineaPulsantiInAlto, MostraNovità, UnitàBackup) "
                               "VALUES (\"€\", True, True, \"A:\\\");"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT SimboloEuro & UnitàBackup & MostraNovità FROM Preferenze")),
              QStringList{"€A:\\-1"});
    // One value for a table of four fields.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Preferenze VALUES (\"€\")")), 3346);
    // INSERT with a column list gets the rest from defaults.
    db->setFieldDefault(QStringLiteral("Dati"), QStringLiteral("Cliente"), Variant("nessuno"));
    db->Execute(QStringLiteral("INSERT INTO Dati (Chiave, Numero) VALUES (\"K4\", 1);"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Chiave = \"K4\"")), QStringList{"nessuno"});
}

TEST_F(JetSql, WritesThroughSqlKeepTheFieldTypes)
{
    // Empties the table so that the row inserted next is the one the snapshot opens on.
    db->Execute(QStringLiteral("DELETE * FROM Scal"));
    // The date is given as plain text and the amount with five decimals: it is the type of the
    // field, not the form of the literal, that decides what is stored.
    db->Execute(QStringLiteral("INSERT INTO Scal (Tasso, Data, Anticipo, Chiave, TassoAuto) VALUES "
                               "(CSng(\"0,1\"), \"31-12-2004\", 1.23456, \"K\", True)"));
    // Read through a recordset because column() gives text, which would hide the type of each
    // value.
    auto rs = db->OpenRecordset(QStringLiteral("Scal"), RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("Tasso").type(), VarType::Single);
    // "0.1" shows the value written with the precision of a Single; the same value widened to a
    // Double would read 0.10000000149.
    EXPECT_EQ(rs->Fields("Tasso").toString(), QStringLiteral("0.1"));
    EXPECT_EQ(rs->Fields("Data").toDate(), QDate(2004, 12, 31));
    // The field keeps four decimals, so 1.23456 is rounded to 1.2346.
    EXPECT_DOUBLE_EQ(rs->Fields("Anticipo").toDouble(), 1.2346);
    EXPECT_EQ(rs->Fields("TassoAuto").type(), VarType::Boolean);
    EXPECT_TRUE(rs->Fields("TassoAuto").toBool());
    // Text too long for its field, through SQL as through a recordset.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("UPDATE Scal SET Chiave = \"0123456789012345\"")), 3163);
    // The text cannot be read as a date, and the statement fails with a type mismatch instead of
    // storing Null or the text itself.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (CDate(\"31/02/2004x\"))")), 13);
}

TEST_F(JetSql, BoundParametersTakeTheNextValue)
{
    // Values go to the markers from left to right: "k1" to Chiave, still compared without case,
    // and the date to Data.
    const Params p{Variant("k1"), Variant(QDate(2004, 2, 1))};
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Causale FROM Scal WHERE Chiave = ? AND Data = ? ORDER BY Causale"), p),
              (QStringList{"Pagamento", "Variazione tasso"}));
    // A user's text with quotes stays a value.
    db->Execute(QStringLiteral("INSERT INTO Dati (Chiave, Cliente) VALUES (?, ?)"),
                Params{Variant("K9"), Variant("D'Amico \"Srl\"; DROP TABLE Dati")});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Chiave = ?"), {Variant("K9")}),
              QStringList{"D'Amico \"Srl\"; DROP TABLE Dati"});
    // The pattern arrives as a value, so its '*' has to work when the statement runs; rewriting
    // wildcards in the SQL text alone would miss it.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Causale FROM Scal WHERE Causale LIKE ?"), {Variant("var*")}),
              QStringList{"Variazione tasso"});
    // A marker left without a value is an error. SQLite by itself would take it as Null, match no
    // row and report success.
    EXPECT_DAO_ERROR(db->Execute(QStringLiteral("DELETE * FROM Dati WHERE Chiave = ?")), 3061);
}

TEST_F(JetSql, UnsupportedConstructsFailLoudly)
{
    // The last entry matters because SQLite prepares the first statement of a text and leaves the
    // rest unread: without a refusal the DELETE would be dropped in silence.
    const char *bad[] = {
        "SELECT * FROM Dati RIGHT JOIN Scal ON Dati.Chiave = Scal.Chiave",
        "SELECT Foo(Chiave) FROM Dati",
        "SELECT * FROM Dati WHERE Chiave = \"K1",
        "TRANSFORM Count(*) SELECT Chiave FROM Dati GROUP BY Chiave PIVOT Anno",
        "SELECT TOP 10 PERCENT * FROM Dati",
        "SELECT 7 \\ 2",
        "SELECT * FROM Dati; DELETE * FROM Dati",
    };
    for (const char *sql : bad) {
        SCOPED_TRACE(sql);
        try {
            // Opening must be enough to raise the error; no row is asked for.
            db->OpenRecordset(QString::fromUtf8(sql), RecordsetType::Snapshot);
            // Does not end the test, so the remaining statements are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const DaoError &e) {
            EXPECT_EQ(e.number(), 3075);
            // The message must quote the whole statement, so that a failure can be traced to the
            // SQL that caused it.
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(sql))) << e.description().toStdString();
        }
    }
    // The translator refuses an unknown function by itself, with no database involved.
    EXPECT_DAO_ERROR(translateJetSql(QStringLiteral("SELECT Foo(1)")), 3075);
    // A missing table is a different failure from unsupported syntax and keeps its own number.
    EXPECT_DAO_ERROR(db->OpenRecordset(QStringLiteral("SELECT * FROM Nessuna"), RecordsetType::Snapshot), 3078);
}

TEST_F(JetSql, TextOrdersAsTheGeneralSortOrder)
{
    // Inserted out of order, and without Numero, which sets these rows apart from the two of
    // SetUp.
    for (const char *name : {"Zeta", "àncora", "Ancona", "ABETE", "perché", "PERCHE"})
        db->Execute(QStringLiteral("INSERT INTO Dati (Cliente) VALUES (?)"), {Variant(QString::fromUtf8(name))});
    // Without case, accented letters beside their base letter.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Numero IS NULL ORDER BY Cliente, Cliente DESC")),
              (QStringList{"ABETE", "Ancona", QString::fromUtf8("àncora"), "PERCHE", QString::fromUtf8("perché"), "Zeta"}));
    // Equal only when they differ in case alone.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente = \"perche\"")), QStringList{"PERCHE"});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente = \"ZETA\"")), QStringList{"Zeta"});
    // Like ignores case for accented letters too, and takes % and _ literally.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente Like \"PERCH\u00c9*\"")),
              QStringList{QString::fromUtf8("perché")});
    // '?' stands for one character, accented or not. Ancona stays out because its fifth letter is
    // n where the pattern wants R.
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente Like \"?NCOR*\" ORDER BY Cliente")),
              QStringList{QString::fromUtf8("àncora")});
    db->Execute(QStringLiteral("INSERT INTO Dati (Cliente) VALUES (\"100%_a\")"));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente Like \"*0%_*\"")), QStringList{"100%_a"});
    // Were '_' a wildcard as in SQLite's own LIKE, "1_0*" would match "100%_a"; the empty result
    // shows it is taken as itself.
    EXPECT_TRUE(column(*db, QStringLiteral("SELECT Cliente FROM Dati WHERE Cliente Like \"1_0*\"")).isEmpty());
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Cliente FROM Dati WHERE Numero IS NULL ORDER BY Cliente"),
                                RecordsetType::Snapshot);
    // The criterion of a search in a recordset must compare text as a WHERE does: "zeta" finds
    // Zeta.
    rs->FindFirst(QStringLiteral("Cliente = \"zeta\""));
    EXPECT_FALSE(rs->NoMatch());
}
