// The indexes on the key of the cases and of the rows of a case (movements,
// bands, summary texts), as the start leaves them on every shape of archive:
// present whenever the engine lacks them, one case to a key without case,
// searched by every lookup by key, and readable by the engine's standard
// tools (a check of the whole file, a query grouped on the key) without the
// program's own text comparison.

#include "ArchivioDiProva.h"
#include "support/TempDir.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using dao::Variant;
using prova::Forma;

namespace
{

QString chiave(int numero)
{
    return QStringLiteral("%1").arg(numero, 7, 10, QLatin1Char('0')) + QStringLiteral("20200001");
}

// What the engine's own tool answers on the file, with none of the
// program's comparisons: each statement's first value, or its error.
QStringList comeLoStrumentoDelMotore(const QString &percorso, const QStringList &istruzioni)
{
    QStringList risposte;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("non si apre")};
    }
    for (const QString &sql : istruzioni) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            risposte << QString::fromUtf8(sqlite3_errmsg(db));
            continue;
        }
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            risposte << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        else if (rc == SQLITE_DONE)
            risposte << QStringLiteral("nessuna riga");
        else
            risposte << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return risposte;
}

void sql(dao::Database &db, const char *istruzione)
{
    char *errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db.handle(), istruzione, nullptr, nullptr, &errore), SQLITE_OK) << errore;
}

// The tables whose rows a case's key finds.
const char *const kTabelleDellaChiave[] = {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni",
                                           "PraticheEsaurite"};

// The archive at `percorso` as the release before this one left it: the
// indexes of Dati and Scaglioni compared with the engine's comparison, but
// the key columns with the program's, and ScalTot, RaccoltaInformazioni and
// PraticheEsaurite without an index. Returns the archive open again.
dao::DatabasePtr comeLaVersionePrecedente(dao::DatabasePtr db, const QString &percorso)
{
    db->Execute(QStringLiteral("DROP INDEX Chiave ON ScalTot;"));
    db->Execute(QStringLiteral("DROP INDEX Chiave ON RaccoltaInformazioni;"));
    db->Execute(QStringLiteral("DROP INDEX Chiave ON PraticheEsaurite;"));
    db->close();
    sqlite3 *grezzo = nullptr;
    EXPECT_EQ(sqlite3_open(percorso.toUtf8().constData(), &grezzo), SQLITE_OK);
    int versione = 0;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(grezzo, "PRAGMA schema_version", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        versione = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    const QByteArray cambio =
        QStringLiteral("PRAGMA writable_schema = ON;"
                       "UPDATE sqlite_master SET sql = replace(sql, '\"Chiave\" TEXT COLLATE NOCASE', "
                       "'\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = 'table';"
                       "PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
            .arg(versione + 1)
            .toUtf8();
    char *errore = nullptr;
    EXPECT_EQ(sqlite3_exec(grezzo, cambio.constData(), nullptr, nullptr, &errore), SQLITE_OK) << errore;
    sqlite3_close(grezzo);
    return dao::Database::open(percorso);
}

// How the engine runs a lookup of the rows of a key in `tabella`: the lines
// of its plan.
QStringList pianoRicerca(dao::Database &db, const char *tabella)
{
    const QString istruzione =
        dao::translateJetSql(QStringLiteral("SELECT * FROM %1 WHERE Chiave = ?;").arg(QLatin1String(tabella)));
    QStringList righe;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), ("EXPLAIN QUERY PLAN " + istruzione).toUtf8().constData(), -1, &st,
                           nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(db.handle()))};
    while (sqlite3_step(st) == SQLITE_ROW)
        righe << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    sqlite3_finalize(st);
    return righe;
}

enum class Indici {
    DiUnArchivioNuovo,
    DellaVersionePrecedente,  // the engine's comparison in the indexes, the program's in their columns
    ColConfrontoDelProgramma, // made by the release that compared the key with the program's comparison
    PersiDalMotore,           // listed, but a salvage could not make them again
    Mancanti,                 // an archive of a release before the key had an index
};

struct Caso {
    const char *nome;
    Forma forma;
    Indici indici;
};

const Caso kCasi[] = {
    {"archivio nuovo", Forma::Corrente, Indici::DiUnArchivioNuovo},
    {"indici della versione precedente", Forma::Corrente, Indici::DellaVersionePrecedente},
    {"indici col confronto del programma", Forma::Corrente, Indici::ColConfrontoDelProgramma},
    {"indici persi dal motore", Forma::Corrente, Indici::PersiDalMotore},
    {"archivio della prima forma, senza indici", Forma::Originale, Indici::Mancanti},
};

} // namespace

TEST(IndiciDelMotore, DopoOgniAvvioLaChiaveHaIlSuoIndiceCheLoStrumentoDelMotoreLegge)
{
    TempDir dir;
    for (const Caso &c : kCasi) {
        SCOPED_TRACE(c.nome);
        const QString percorso = dir.file(QStringLiteral("archivio-%1.mdb").arg(int(&c - kCasi)));
        auto db = prova::creaArchivio(percorso, c.forma);
        if (c.forma == Forma::Corrente)
            AggiornaStrutturaArchivio(*db);
        switch (c.indici) {
        case Indici::DiUnArchivioNuovo:
        case Indici::Mancanti:
            break;
        case Indici::DellaVersionePrecedente:
            db = comeLaVersionePrecedente(db, percorso);
            EXPECT_EQ(db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")),
                      dao::IndexHealth::Unsearched);
            EXPECT_TRUE(pianoRicerca(*db, "Dati").join(QLatin1Char('|')).startsWith(QStringLiteral("SCAN TABLE")))
                << "the lookup the release before this one left to scan the cases";
            break;
        case Indici::ColConfrontoDelProgramma:
            // An index on a text column takes the column's comparison.
            db = comeLaVersionePrecedente(db, percorso);
            sql(*db, "DROP INDEX \"Dati$Chiave\"; CREATE UNIQUE INDEX \"Dati$Chiave\" ON Dati (Chiave);"
                     "DROP INDEX \"Scaglioni$Chiave\"; CREATE INDEX \"Scaglioni$Chiave\" ON Scaglioni (Chiave);");
            EXPECT_EQ(db->indexHealth(QStringLiteral("Dati"), QStringLiteral("Chiave")),
                      dao::IndexHealth::ProgramText);
            break;
        case Indici::PersiDalMotore:
            sql(*db,
                "DROP INDEX \"Dati$Chiave\"; DROP INDEX \"Scaglioni$Chiave\"; DROP INDEX \"ScalTot$Chiave\";"
                "DROP INDEX \"RaccoltaInformazioni$Chiave\"; DROP INDEX \"PraticheEsaurite$Chiave\";");
            break;
        }
        // Cases with amounts, which the start's clean-up keeps, each with a
        // movement and a summary text.
        for (const int numero : {3, 4}) {
            db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, "
                                       "Precetto) VALUES (2020, ?, 1, ?, 1000, 1000);"),
                        {Variant(numero), Variant(chiave(numero))});
            db->Execute(QStringLiteral("INSERT INTO ScalTot (Data, Chiave, Causale) VALUES (#01/02/2020#, ?, ?);"),
                        {Variant(chiave(numero)), Variant(QStringLiteral("Pagamento"))});
            db->Execute(QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, 0, ?);"),
                        {Variant(chiave(numero)), Variant(QStringLiteral("1.000,00"))});
        }
        // A key of another make, with letters.
        db->Execute(QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Capitale, Precetto) "
                                   "VALUES (2020, 9, 1, 'Pratica-nove', 1000, 1000);"));

        AggiornaStrutturaArchivio(*db);

        for (const char *tabella : kTabelleDellaChiave) {
            EXPECT_EQ(db->indexHealth(QLatin1String(tabella), QString::fromUtf8(kIndiceChiave)),
                      dao::IndexHealth::Sound)
                << tabella;
            // A lookup by key searches the index, never the whole table.
            const QStringList piano = pianoRicerca(*db, tabella);
            EXPECT_EQ(piano, QStringList{QStringLiteral("SEARCH TABLE %1 USING INDEX %1$Chiave (Chiave=?)")
                                             .arg(QLatin1String(tabella))})
                << tabella;
        }
        // The rows of the tables made again with their keys' comparison are all there.
        EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT Count(*) FROM ScalTot;")).toLong(), 2);
        EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT Count(*) FROM RaccoltaInformazioni;")).toLong(), 2);
        // One case to a key, letter case aside, as before.
        for (const QString &altra : {chiave(3), QStringLiteral("PRATICA-NOVE")}) {
            try {
                db->Execute(QStringLiteral("UPDATE Dati SET Chiave = ? WHERE Numero = 4;"), {Variant(altra)}, true);
                ADD_FAILURE() << "a second case under " << altra.toStdString();
            } catch (const dao::DaoError &e) {
                EXPECT_EQ(e.number(), dao::err::DuplicateKey) << altra.toStdString();
            }
        }
        EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT Count(*) FROM Dati;")).toLong(), 3);
        // The program finds a case by its key without case, as before.
        EXPECT_EQ(prova::valore(*db, QStringLiteral("SELECT Numero FROM Dati WHERE Chiave = 'PRATICA-nove';")).toLong(),
                  9);
        db->close();

        EXPECT_EQ(comeLoStrumentoDelMotore(
                      percorso, {QStringLiteral("PRAGMA integrity_check;"),
                                 QStringLiteral("SELECT Count(*) FROM (SELECT Chiave COLLATE NOCASE, Count(*) "
                                                "FROM Dati GROUP BY 1 HAVING Count(*) > 1);"),
                                 QStringLiteral("SELECT Count(*) FROM (SELECT Chiave COLLATE NOCASE FROM Scaglioni "
                                                "GROUP BY 1);"),
                                 QStringLiteral("SELECT Count(*) FROM (SELECT Anno FROM Dati GROUP BY Anno);"),
                                 // The key compares as its index does: grouped as it stands.
                                 QStringLiteral("SELECT Count(*) FROM (SELECT Chiave FROM ScalTot GROUP BY Chiave);"),
                                 QStringLiteral("SELECT Count(*) FROM (SELECT Chiave FROM RaccoltaInformazioni "
                                                "GROUP BY Chiave);")}),
                  (QStringList{QStringLiteral("ok"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"),
                               QStringLiteral("2"), QStringLiteral("2")}));
    }
}
