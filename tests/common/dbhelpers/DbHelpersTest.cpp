// The preference and database helpers on a small archive built with the
// program's own schema.

#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Settings.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

// Runs f and gives the number of the DaoError it throws, or 0 if it returns normally. Exceptions
// of another type pass through and fail the test.
int numeroErrore(const std::function<void()> &f)
{
    try {
        f();
    } catch (const dao::DaoError &e) {
        return e.number();
    }
    return 0;
}

// Gives each test a new archive with the program's tables, reachable both as db and through the
// global dbArchivio, because some helpers take a database and others use the global.
class Archivio : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // User settings are sent to the temporary folder before the archive is made, so that,
        // where the native format is a plain file, the settings of whoever runs the tests play no
        // part.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
    }
    void TearDown() override
    {
        // The transaction level belongs to the whole workspace, not to this database. A test that
        // stops halfway would otherwise leave its transaction open for the next one.
        while (dao::Workspace::transactionLevel() > 0)
            dao::Workspace::Rollback();
        dbArchivio.reset();
    }
    // Adds one case. Its key is the number in seven digits, the year, and the progressive in four:
    // 12, 2008 and 1 give "000001220080001". The progressive also serves as the day in January of
    // the start date, so it must lie between 1 and 31.
    void pratica(int anno, int numero, int progressivo)
    {
        db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, DataInizio) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {Variant::integer(anno), Variant(numero), Variant::integer(progressivo),
                     Variant(QStringLiteral("%1%2%3")
                                 .arg(numero, 7, 10, QLatin1Char('0'))
                                 .arg(anno)
                                 .arg(progressivo, 4, 10, QLatin1Char('0'))),
                     Variant(QDate(anno, 1, progressivo))});
    }
    // Adds one movement to a case, always with the same date; debitore tells the debtor side from
    // the creditor side that ContaMovimentiPratica counts.
    void movimento(const QString &chiave, bool debitore, bool automatico = false)
    {
        db->Execute(QStringLiteral(
                        "INSERT INTO ScalTot (Data, Chiave, TassoDebitore, TassoAuto) VALUES (?, ?, ?, ?)"),
                    {Variant(QDate(2009, 1, 1)), Variant(chiave), Variant(debitore), Variant(automatico)});
    }
    // Declared before db so that it is destroyed after it: the fixture lets go of the database
    // before the folder is removed.
    TempDir dir;
    dao::DatabasePtr db;
};

// For tests that change settings: they go to a file in the temporary folder, and TearDown lets go
// of that path before the folder disappears.
class Impostazioni : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    }
    void TearDown() override { sys::setSettingsFile(QString()); }
    TempDir dir;
};

} // namespace

TEST(NomeSqlValido, PlainNamesOnly)
{
    for (const char *n :
         {"Dati", "Tas_Euribor360", "1settimana", "IndiciCollettivitàNazionale", "UnitàBackup"})
        EXPECT_TRUE(NomeSqlValido(QString::fromUtf8(n))) << n;
    // Table and column names cannot be bound as parameters and end up in the SQL text itself, so a
    // blank, quote, bracket, point, dash or semicolon rules a name out. Accented letters,
    // underscores and a leading digit, as in the list above, are allowed.
    for (const char *n :
         {"", "Dati; DROP TABLE Dati", "[Dati]", "Dati]", "a b", "Chiave = \"x\"", "Dati--", "a.b"})
        EXPECT_FALSE(NomeSqlValido(QString::fromUtf8(n))) << n;
}

TEST_F(Archivio, PreferencesOnAnEmptyAndOnAFilledTable)
{
    // With no row in the table the default given by the caller comes back.
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro"), Variant(QStringLiteral("€"))),
              Variant(QStringLiteral("€")));
    // No row: nothing can be written, and nothing is.
    EXPECT_EQ(
        numeroErrore([] { ScriviPreferenza(QStringLiteral("SimboloEuro"), Variant(QStringLiteral("EUR"))); }),
        dao::err::NoCurrentRecord);
    // The failed write must not have added a row on its own.
    EXPECT_EQ(ContaRecord(db, QStringLiteral("Preferenze")), 0);

    // A stored Null is returned as Null, not as the default.
    db->Execute(QStringLiteral("INSERT INTO Preferenze (MemorizzaFinestre) VALUES (False)"));
    EXPECT_TRUE(LeggiPreferenza(QStringLiteral("SimboloEuro"), Variant(QStringLiteral("€"))).isNull());
    // The column name is matched without regard to case, and a stored False wins over the default
    // True.
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("memorizzafinestre"), Variant(true)), Variant(false));

    ScriviPreferenza(QStringLiteral("SimboloEuro"), Variant(QStringLiteral("EUR")));
    ScriviPreferenza(*db, QStringLiteral("ArrotondamentoISTAT"), Variant::byte(0));
    EXPECT_EQ(LeggiPreferenza(*db, QStringLiteral("SimboloEuro")).toString(), QStringLiteral("EUR"));
    // The default differs from the stored 0 on purpose, so a zero mistaken for a missing value
    // would show up as 1.
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("ArrotondamentoISTAT"), Variant(1)).toInt(), 0);

    // A default does not cover a wrong column name: reading and writing both raise ItemNotFound.
    EXPECT_EQ(numeroErrore([] { LeggiPreferenza(QStringLiteral("NonEsiste"), Variant(1)); }),
              dao::err::ItemNotFound);
    EXPECT_EQ(numeroErrore([] { ScriviPreferenza(QStringLiteral("NonEsiste"), Variant(1)); }),
              dao::err::ItemNotFound);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("EUR"));
    // The writes above changed the one existing row; a second row would mean that they had
    // inserted instead.
    EXPECT_EQ(ContaRecord(db, QStringLiteral("Preferenze")), 1);
}

TEST_F(Archivio, CountsWithAndWithoutCondition)
{
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal")), 0);
    // Gives three rows with TassoAuto true and two with it false. The two false ones carry the key
    // with a quote in it, so both conditions below must count 2.
    for (bool automatico : {true, true, false, true, false})
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, TassoAuto, Chiave) VALUES (CDate(\"01-01-2009\"), ?, ?)"),
            {Variant(automatico), Variant(automatico ? QStringLiteral("VESTRO") : QStringLiteral("x\"y"))});
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal")), 5);
    // An empty condition counts the whole table, just like no condition.
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal"), QString()), 5);
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal"), QStringLiteral("TassoAuto = False")), 2);
    // Values are bound, so a quote in them is just a character.
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal"), QStringLiteral("Chiave = ?"),
                          {Variant(QStringLiteral("x\"y"))}),
              2);
    // The name is refused before any SQL runs, and the count of 5 after it shows that no row was
    // deleted.
    EXPECT_EQ(numeroErrore([this] { ContaRecord(*db, QStringLiteral("Scal; DELETE FROM Scal")); }),
              dao::err::SyntaxError);
    EXPECT_EQ(ContaRecord(*db, QStringLiteral("Scal")), 5);
    // For a well-formed name of a missing table just the fact of an error is checked, not its
    // number.
    EXPECT_NE(numeroErrore([this] { ContaRecord(*db, QStringLiteral("NonEsiste")); }), 0);
}

TEST_F(Archivio, NextIdIsTheGreatestKeyPlusOne)
{
    // An empty table starts at 1.
    EXPECT_EQ(ProssimoID(db, QStringLiteral("Salvataggi"), QStringLiteral("IDBackup")), 1);
    // The greatest key goes in first, so neither the last row plus one, 3, nor the number of rows
    // plus one, 4, would pass for the right answer, 8.
    for (int id : {7, 1, 2})
        db->Execute(QStringLiteral("INSERT INTO Salvataggi (IDBackup, Percorso) VALUES (?, \"\")"),
                    {Variant(id)});
    EXPECT_EQ(ProssimoID(db, QStringLiteral("Salvataggi"), QStringLiteral("IDBackup")), 8);
    // A table without a primary index cannot answer.
    db->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (CDate(\"01-01-2009\"))"));
    EXPECT_NE(numeroErrore([this] { ProssimoID(db, QStringLiteral("Scal"), QStringLiteral("Tasso")); }), 0);
    // The column name goes through the same check as the table name.
    EXPECT_EQ(numeroErrore([this] { ProssimoID(db, QStringLiteral("Salvataggi"), QStringLiteral("ID]")); }),
              dao::err::SyntaxError);
}

TEST_F(Archivio, NextCaseNumberFollowsTheNewestCase)
{
    // With no case in the archive the numbering starts at 1 in the current year.
    EXPECT_EQ(ProssimoNumeroPratica(), QStringLiteral("1/%1").arg(QDate::currentDate().year()));
    pratica(2024, 3, 1);
    pratica(2025, 15, 1);
    pratica(2025, 9, 1);
    // The newest year is 2025 and its greatest number 15, so the next is 16, though 9 was added
    // last. The year is that of the newest case, not today's.
    EXPECT_EQ(ProssimoNumeroPratica(), QStringLiteral("16/2025"));
}

TEST_F(Archivio, NextProgressiveIsNeverOneInUse)
{
    // The result is the progressive to give the next copy, so a number not yet used gives 1 and
    // not 0.
    EXPECT_EQ(ContaPraticheNumero(12, 2008), 1);
    pratica(2008, 12, 1);
    pratica(2008, 12, 2);
    pratica(2009, 12, 1); // another year
    pratica(2008, 13, 1); // another number
    // Progressives 1 and 2 are taken for number 12 of 2008. The two cases that differ in year or
    // number must not count, or the result would be greater than 3.
    EXPECT_EQ(ContaPraticheNumero(12, 2008), 3);
    // After deleting the first copy, counting would give 2, the number the
    // second copy still has: the next copy must get 3.
    db->Execute(
        QStringLiteral("DELETE FROM Dati WHERE Numero = 12 And Anno = 2008 And ProgressivoPratica = 1"));
    EXPECT_EQ(ContaPraticheNumero(12, 2008), 3);
}

TEST_F(Archivio, CreditorMovementsOfOneCase)
{
    const QString chiave = QStringLiteral("000001220080001");
    // Four creditor rows, three debtor rows and one creditor row of another case: just the first
    // four may be counted.
    for (int i = 0; i < 4; ++i)
        movimento(chiave, false);
    for (int i = 0; i < 3; ++i)
        movimento(chiave, true);
    movimento(QStringLiteral("000001220080002"), false);
    EXPECT_EQ(ContaMovimentiPratica(chiave), 4);
    // The key is bound as a value, so this text matches no case and gives 0. Pasted between quotes
    // in the statement, its Or part would be true for every row.
    EXPECT_EQ(ContaMovimentiPratica(QStringLiteral("0000012\" Or \"\"=\"")), 0);
}

TEST_F(Archivio, LookUpOfSingleValues)
{
    db->Execute(QStringLiteral(
        "INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione, "
        "CategoriaEsisteDal, CategoriaEsisteAl) VALUES (5, \"Leasing\", CDate(\"02/04/1997\"), "
        "CDate(\"31/12/2009\"))"));
    // This category has no dates, so its columns stay Null for the check on stored Nulls below.
    db->Execute(QStringLiteral("INSERT INTO CategorieOperazioni (IDCategoriaOperazione, CategoriaOperazione) "
                               "VALUES (6, ?)"),
                {Variant(QStringLiteral("Con \"virgolette\""))});
    pratica(2008, 12, 1);
    // The second case has progressive 2 and so starts on 2 January 2008, which the lookups by two
    // keys and by date rely on.
    pratica(2008, 13, 2);

    // The arguments are the table, the column wanted, the key column or columns, and the value or
    // values to match.
    const Variant dal =
        CercaValore(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("CategoriaEsisteDal"),
                    QStringLiteral("IDCategoriaOperazione"), Variant(5));
    // Stops here if the lookup gave the error marker, which is a text. The date itself shows that
    // CDate read 02/04/1997 with the day first.
    ASSERT_TRUE(dal.isDate());
    EXPECT_EQ(dal.toDate(), QDate(1997, 4, 2));
    // A key given as text is read as the key's type.
    EXPECT_EQ(CercaValore(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("CategoriaOperazione"),
                          QStringLiteral("IDCategoriaOperazione"), Variant(QStringLiteral("5"))),
              Variant(QStringLiteral("Leasing")));
    // A stored Null comes back Empty, not as the error marker.
    EXPECT_TRUE(CercaValore(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("CategoriaEsisteDal"),
                            QStringLiteral("IDCategoriaOperazione"), Variant(6))
                    .isEmpty());
    // A text key with a double quote is a value like any other.
    EXPECT_EQ(CercaValore(db, QStringLiteral("CategorieOperazioni"), QStringLiteral("IDCategoriaOperazione"),
                          QStringLiteral("CategoriaOperazione"),
                          Variant(QStringLiteral("Con \"virgolette\"")))
                  .toLong(),
              6);
    // Several keys, names and values each separated by ";".
    EXPECT_EQ(CercaValore(db, QStringLiteral("Dati"), QStringLiteral("DataInizio"),
                          QStringLiteral("Anno;Numero"), Variant(QStringLiteral("2008;13")))
                  .toDate(),
              QDate(2008, 1, 2));
    // A date key as the program writes it.
    EXPECT_EQ(CercaValore(db, QStringLiteral("Dati"), QStringLiteral("Numero"), QStringLiteral("DataInizio"),
                          Variant(QStringLiteral("02-01-2008")))
                  .toLong(),
              13);

    // One lookup that must fail: a missing row, column or table, a value that does not fit its
    // key, or a name that is no plain name.
    struct Caso {
        const char *tabella, *campo, *chiave;
        Variant valore;
    };
    for (const Caso &c : std::vector<Caso>{
             {"CategorieOperazioni", "CategoriaEsisteDal", "IDCategoriaOperazione", Variant(99)}, // no row
             {"CategorieOperazioni", "NonEsiste", "IDCategoriaOperazione", Variant(5)},           // no field
             {"NonEsiste", "Campo", "Chiave", Variant(5)},                                        // no table
             {"CategorieOperazioni", "CategoriaOperazione", "IDCategoriaOperazione",
              Variant("x")},                                              // not a number
             {"Dati", "Numero", "Anno;Numero", Variant("2008")},          // one value short
             {"Dati", "Numero", "DataInizio", Variant("31-02-2008")},     // no such date
             {"Dati; DELETE FROM Dati", "Numero", "Anno", Variant(2008)}, // unsafe names
             {"Dati", "Numero FROM Dati; --", "Anno", Variant(2008)},
             {"Dati", "Numero", "Anno = 2008 Or Anno", Variant(2008)},
         }) {
        // Names the failing row in the message, since the checks are shared by the whole list.
        SCOPED_TRACE(std::string(c.tabella) + " " + c.campo + " " + c.chiave);
        const Variant r = CercaValore(db, QString::fromUtf8(c.tabella), QString::fromUtf8(c.campo),
                                      QString::fromUtf8(c.chiave), c.valore);
        // A failed lookup throws nothing; it returns a marker text. Callers can ask ErroreRicerca,
        // and the next line fixes the text itself, in case a caller compares it directly.
        EXPECT_TRUE(ErroreRicerca(r));
        EXPECT_EQ(r, Variant(QStringLiteral("#ERR#")));
    }
    // Both cases are still there, so the DELETE inside one of the table names was not run.
    EXPECT_EQ(ContaRecord(db, QStringLiteral("Dati")), 2);
}

TEST_F(Archivio, TransactionsSpanTheWorkspace)
{
    // The insert goes through db while the transaction is opened without naming a database, so
    // undoing it shows that the transaction covers the whole workspace.
    IniziaTransazione();
    pratica(2008, 1, 1);
    AnnullaTransazione();
    EXPECT_EQ(ContaRecord(db, QStringLiteral("Dati")), 0);

    IniziaTransazione();
    pratica(2008, 1, 1);
    ConfermaTransazione();
    EXPECT_EQ(ContaRecord(db, QStringLiteral("Dati")), 1);

    // The commit above closed the single open level, so a further commit or rollback has nothing
    // to act on and must raise NoTransaction.
    EXPECT_EQ(numeroErrore([] { ConfermaTransazione(); }), dao::err::NoTransaction);
    EXPECT_EQ(numeroErrore([] { AnnullaTransazione(); }), dao::err::NoTransaction);
}

TEST_F(Archivio, CasesOfAnotherArchive)
{
    // A backup protected with the archive key, one with a key of its own,
    // one with none.
    const QString protetto = dir.file(QStringLiteral("protetto.mdb"));
    const QString proprio = dir.file(QStringLiteral("proprio.mdb"));
    const QString libero = dir.file(QStringLiteral("libero.mdb"));
    // Each archive gets a different number of cases, 3, 4 and 5, so a count taken from the wrong
    // file cannot pass.
    int casi = 3;
    for (const auto &[path, chiave] :
         {std::pair{protetto, ChiaveDatabase()}, std::pair{proprio, QStringLiteral("mia")},
          std::pair{libero, QString()}}) {
        auto b = dao::Database::create(path, chiave);
        // Only the table of cases is created: the count must not depend on the rest of the schema.
        b->createTable(DefinizioneTabella(QStringLiteral("Dati")));
        for (int i = 1; i <= casi; ++i)
            b->Execute(
                QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica) VALUES (2009, ?, 1)"),
                {Variant(i)});
        // Closed here so that the count opens the file afresh, with its own choice of key.
        b->close();
        ++casi;
    }
    // No key is given here, so the archive's own key has to be tried; the file without a key, two
    // lines down, must open in the same way.
    EXPECT_EQ(ContaPraticheArchivio(protetto), Variant(qint64(3)));
    EXPECT_EQ(ContaPraticheArchivio(proprio, QStringLiteral("mia")), Variant(qint64(4)));
    EXPECT_EQ(ContaPraticheArchivio(libero), Variant(qint64(5)));

    // An archive that cannot be read gives Empty and not 0, so it is not taken for one without
    // cases.
    EXPECT_TRUE(ContaPraticheArchivio(proprio).isEmpty());
    // A key given by the caller is used as it is: the archive key would open this file, but there
    // is no falling back on it.
    EXPECT_TRUE(ContaPraticheArchivio(protetto, QStringLiteral("sbagliata")).isEmpty());
    EXPECT_TRUE(ContaPraticheArchivio(dir.file(QStringLiteral("manca.mdb"))).isEmpty());
    // A file with the right extension but no database inside must give Empty like the others,
    // without an exception reaching the caller.
    QFile testo(dir.file(QStringLiteral("testo.mdb")));
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    testo.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk before the count opens the file.
    testo.close();
    EXPECT_TRUE(ContaPraticheArchivio(testo.fileName()).isEmpty());
}

TEST_F(Impostazioni, DatabaseKeyIsASettingWithTheOldKeyAsDefault)
{
    // The settings file is new for this test, so the built-in default answers; once a key has been
    // saved, that one is returned instead.
    EXPECT_EQ(ChiaveDatabase(), QStringLiteral("kTrmQbvZeLpY"));
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("ChiaveArchivio"), QStringLiteral("altra chiave"));
    EXPECT_EQ(ChiaveDatabase(), QStringLiteral("altra chiave"));
    DeleteSetting(QStringLiteral("Preferenze"), QStringLiteral("ChiaveArchivio"));
}

TEST_F(Impostazioni, ArchivesOpenWithTheKeyOrWithoutWhenTheyHaveNone)
{
    const QString cifrato = dir.file(QStringLiteral("cifrato.mdb"));
    const QString libero = dir.file(QStringLiteral("libero.mdb"));
    // The pointer from create is a temporary released at the end of the statement, so ApriArchivio
    // later opens the file anew.
    dao::Database::create(cifrato, QStringLiteral("kTrmQbvZeLpY"))
        ->createTable(DefinizioneTabella(QStringLiteral("Dati")));
    dao::Database::create(libero)->createTable(DefinizioneTabella(QStringLiteral("Dati")));
    EXPECT_TRUE(ApriArchivio(cifrato)->hasTable(QStringLiteral("Dati")));
    // The same call, with the same key configured, must also open an archive that has no key.
    EXPECT_TRUE(ApriArchivio(libero)->hasTable(QStringLiteral("Dati")));
    // Changing the setting changes the key that ApriArchivio uses; the file keeps the one it was
    // created with, so the two no longer agree.
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("ChiaveArchivio"), QStringLiteral("altra chiave"));
    try {
        // The table is asked for inside the try block, so the test holds whether the wrong key is
        // noticed on opening or at the first use.
        ApriArchivio(cifrato)->hasTable(QStringLiteral("Dati"));
        FAIL() << "the archive opened with another key";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::NotValidPassword);
    }
    DeleteSetting(QStringLiteral("Preferenze"), QStringLiteral("ChiaveArchivio"));
}
