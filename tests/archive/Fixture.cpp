/*
 * Builds a throwaway archive for each test, fills it with predictable rows and turns its contents
 * back into counts or text that tests can compare. SetUp points the process-wide settings and
 * globals at a test folder and leaves an open archive in dbArchivio, and TearDown closes it.
 * SalvaArchivio depends on that state: it closes the shared archive, runs a backup on the file and
 * opens it again.
 */
#include "Fixture.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Settings.h"
#include "common/globals/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QDir>

using dao::Params;
using dao::Variant;

namespace fixture
{

dao::DatabasePtr CreaArchivio(const QString &path, const QString &chiave)
{
    auto db = dao::Database::create(path, chiave);
    // The tables must exist before the initial preferences can be inserted.
    CreaTabelleArchivio(*db);
    InserisciPreferenzeIniziali(*db);
    return db;
}

void InserisciPratica(dao::Database &db, const Pratica &p)
{
    // Capitale is in lire and CapitaleE in euro, at the fixed rate of 1936.27: a capitale of 1000
    // is stored as 1936270 and 1000. An invalid ultimaModifica is bound as a default Variant
    // instead of a date.
    db.Execute(QStringLiteral(
                   "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Debitore, "
                   "Causale, Euro, UltimaModifica, Capitale, CapitaleE, DataInizio, DataFine, TipoCredito, "
                   "TassoFisso, Rendistato, Rendimento_BOT, CalcoloTassoUsura, TassoUsura, "
                   "PrimoGiornoProduttivo, Movimenti) "
                   "VALUES (?, ?, ?, ?, ?, 'Bianchi', 'Fattura', True, ?, ?, ?, ?, ?, 0, 1, True, True, "
                   "True, 7.5, True, ?)"),
               Params{Variant::integer(p.anno), Variant(qint64(p.numero)), Variant::integer(p.progressivo),
                      Variant(p.chiave), Variant(p.creditore),
                      p.ultimaModifica.isValid() ? Variant(p.ultimaModifica) : Variant(),
                      Variant(p.capitale * 1936.27), Variant(p.capitale), Variant(QDate(2019, 1, 1)),
                      Variant(QDate(2020, 12, 31)), Variant::integer(p.movimenti)});
    // Each movement falls one month later and is 100 euro larger: the second has i = 1, so 1 April
    // 2019, 200 euro and 387254 lire. The month is 3 + i, so more than 10 movements would run past
    // December and give an invalid QDate.
    for (int i = 0; i < p.movimenti; ++i)
        db.Execute(QStringLiteral(
                       "INSERT INTO ScalTot (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, Causale, "
                       "TassoAuto, ValutaOriginaria, Accessorio, TassoMinimo) "
                       "VALUES (2.5, 9.75, ?, ?, ?, ?, 'Acconto', True, 'E', True, True)"),
                   Params{Variant(QDate(2019, 3 + i, 1)), Variant(100.0 * (i + 1) * 1936.27),
                          Variant(100.0 * (i + 1)), Variant(p.chiave)});
    for (int i = 0; i < p.scaglioni; ++i) {
        // Numbering runs across the whole table, not per Chiave: after bands 1 and 2 the next is
        // 3, whichever record owns it. Max has no value on an empty table, hence the separate
        // start at 1.
        const long id =
            Conta(db, QStringLiteral("Scaglioni")) == 0
                ? 1
                : long(db.OpenRecordset(QStringLiteral("SELECT Max(IDScaglione) AS M FROM Scaglioni;"))
                           ->Fields(QStringLiteral("M"))
                           .toLong()) +
                      1;
        // Bands adjoin: i = 0 covers 0 to 1000, i = 1 covers 1000 to 2000.
        db.Execute(
            QStringLiteral("INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                           "ImportoMassimo, Tasso, ImportoMinimoE, ImportoMassimoE, Valuta, TassoDebitore) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'E', False)"),
            Params{Variant(qint64(id)), Variant(p.chiave), Variant(QDate(2019, 1, 1)),
                   Variant(QDate(2020, 12, 31)), Variant(1000.0 * i), Variant(1000.0 * (i + 1)), Variant(p.tasso),
                   Variant(1000.0 * i), Variant(1000.0 * (i + 1))});
    }
    for (int n = 0; n < 2; ++n)
        db.Execute(
            QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, ?, ?)"),
            Params{Variant(p.chiave), Variant::integer(n), Variant(p.creditore + QString::number(n))});
}

// Table and condition are pasted into the SQL as they are, while values go through ? marks and
// parametri. With an empty condition the WHERE is dropped and all rows count.
long Conta(dao::Database &db, const QString &tabella, const QString &condizione, const Params &parametri)
{
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + tabella +
                             (condizione.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condizione),
                         dao::RecordsetType::Snapshot, parametri);
    return long(rs->Fields(QStringLiteral("N")).toLong());
}

QString Istantanea(dao::Database &db)
{
    QString out;
    for (const char *t :
         {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni", "Preferenze", "Salvataggi"}) {
        const QString tabella = QString::fromLatin1(t);
        // A missing table leaves no trace in the text, whereas an empty one still gives its
        // header.
        if (!db.hasTable(tabella))
            continue;
        out += QStringLiteral("[") + tabella + QStringLiteral("]\n");
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + tabella, dao::RecordsetType::Snapshot);
        QStringList righe;
        while (!rs->eof()) {
            QStringList celle;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const Variant v = rs->Fields(i);
                // The marker keeps a null distinct from an empty string.
                celle << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            righe << celle.join(QLatin1Char('|'));
            rs->MoveNext();
        }
        // The SELECT has no ORDER BY, so sorting makes the text independent of the order in which
        // rows come back.
        righe.sort();
        out += righe.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return out;
}

void ArchivioTest::SetUp()
{
    sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    sys::setApplicationName(QStringLiteral("Vestro Zuzovirez"));
    strNomeDatabase = QStringLiteral("VestroRiv.mdb");
    strTitoloMessaggi = QStringLiteral("Vestro Zuzovirez e Rivalutazione");
    strTitoloVersione = QStringLiteral("Vestro Zuzovirez v21.3.4");
    QDir(dir.path()).mkpath(QStringLiteral("dati"));
    QDir(dir.path()).mkpath(QStringLiteral("programma/Backup"));
    strCartellaDati = dir.file(QStringLiteral("dati"));
    strCartellaProgramma = dir.file(QStringLiteral("programma"));
    strSimboloEuro = QStringLiteral("€");
    // Needs strCartellaDati, strNomeDatabase and the dati folder from the steps above, since
    // percorsoArchivio joins the two globals.
    dbArchivio = CreaArchivio(percorsoArchivio(), ChiaveDatabase());
}

void ArchivioTest::TearDown()
{
    // A test that stopped midway may leave nested transactions open; each level is rolled back
    // before the archive closes.
    while (dao::Workspace::transactionLevel() > 0)
        dao::Workspace::Rollback();
    if (dbArchivio)
        dbArchivio->close();
    dbArchivio.reset();
    sys::setSettingsFile(QString());
}

QString ArchivioTest::percorsoArchivio() const
{
    return strCartellaDati + QStringLiteral("/") + strNomeDatabase;
}

// Returns the Percorso of the newest backup, or an empty string if it failed. dbArchivio is a new
// object afterwards, so references taken from it earlier must not be reused.
QString SalvaArchivio(const QString &base)
{
    // Read first, because the object is released two lines below.
    const QString percorso = dbArchivio->path();
    dbArchivio->close();
    dbArchivio.reset();
    QString cartella;
    {
        // The inner block destroys the Backup before the archive is reopened.
        archivio::Backup b;
        b.setTable(QStringLiteral("Salvataggi"));
        b.dbPassword(ChiaveDatabase());
        b.setDB(percorso);
        b.sourceFile(percorso);
        // Supplies base as the chosen folder, so it must be set before selectBaseFolder.
        b.sfogliaCartella = [&](const QString &) { return base; };
        b.selectBaseFolder();
        b.backupFolder(QString::fromUtf8(archivio::kCartellaSalvataggi));
        b.backupFile(strNomeDatabase);
        b.versione(QStringLiteral("21.3.4"));
        b.backupTables(archivio::TabelleDelSalvataggio());
        b.protezione(archivio::ImprontaPerSalvataggio());
        b.execBackup();
        // EXPECT_TRUE records a failure without returning, so the archive is still reopened for
        // TearDown.
        EXPECT_TRUE(b.ok()) << b.errorMessage().toStdString();
        if (b.ok()) {
            auto rs = b.connessione()->OpenRecordset(
                QStringLiteral("SELECT Percorso FROM Salvataggi ORDER BY IDBackup DESC"));
            cartella = rs->Fields("Percorso").toString();
        }
    }
    dbArchivio = ApriArchivio(percorso);
    return cartella;
}

} // namespace fixture
