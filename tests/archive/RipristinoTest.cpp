// The restore from a current backup: the merge rule, the round trip
// backup -> catalogue -> restore, and a failure that leaves the archive as
// it was.

#include "Fixture.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/restore/Ripristino.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QFile>

using archivio::EsitoRipristino;
using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

class Ripristino : public fixture::ArchivioTest
{
  protected:
    archivio::Interlocutore interlocutore()
    {
        archivio::Interlocutore io;
        io.riprova = [this](int n, const QString &d) {
            errori << QStringLiteral("%1 %2").arg(n).arg(d);
            return riprova ? riprova() : false;
        };
        io.attenzione = [this](const QString &t) { avvisi << t; };
        io.informazione = [this](const QString &t) { informazioni << t; };
        return io;
    }

    // A backup copy made by the backup command's Backup object; returns its folder.
    QString salva()
    {
        const QString percorso = dbArchivio->path();
        dbArchivio->close();
        dbArchivio.reset();
        QString cartella;
        {
            archivio::Backup b;
            b.setTable(QStringLiteral("Salvataggi"));
            b.dbPassword(ChiaveDatabase());
            b.setDB(percorso);
            b.sourceFile(percorso);
            b.sfogliaCartella = [this](const QString &) { return dir.path(); };
            b.selectBaseFolder();
            b.backupFolder(QString::fromUtf8(archivio::kCartellaSalvataggi));
            b.backupFile(strNomeDatabase);
            b.versione(QStringLiteral("21.3.4"));
            b.backupTables(QString::fromUtf8(archivio::kTabelleSalvataggio));
            b.execBackup();
            EXPECT_TRUE(b.ok()) << b.errorMessage().toStdString();
            auto rs = b.connessione()->OpenRecordset(
                QStringLiteral("SELECT Percorso FROM Salvataggi ORDER BY IDBackup DESC"));
            cartella = rs->Fields("Percorso").toString();
        }
        dbArchivio = ApriArchivio(percorso);
        return cartella;
    }

    QStringList errori, avvisi, informazioni;
    std::function<bool()> riprova;
};

Pratica pratica(long numero, const QDateTime &ultima, const QString &creditore = QStringLiteral("Rossi"))
{
    Pratica p;
    p.numero = numero;
    p.chiave = QStringLiteral("K%1").arg(numero);
    p.ultimaModifica = ultima;
    p.creditore = creditore;
    return p;
}

} // namespace

// Which backup case is added, replaces the archive's copy or stays out.
TEST_F(Ripristino, RegolaDiUnione)
{
    const QDateTime t0(QDate(2022, 6, 1), QTime(10, 0, 0));
    const QDateTime dataFile = t0.addDays(30);
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    struct Caso {
        long numero;
        QDateTime archivio; // invalid: Null; numero < 0: not in the archive
        QDateTime backup;   // invalid: Null
        const char *esito;  // "=" unchanged, "S" replace, "A" add
    };
    const Caso casi[] = {
        {1, t0, t0, "="},                     // same moment
        {2, t0, t0.addSecs(1), "S"},          // one second later
        {3, t0, t0.addSecs(-60), "="},        // earlier
        {4, QDateTime(), t0.addDays(9), "="}, // archive case without a date: never replaced
        {5, t0, QDateTime(), "S"},            // backup without a date: the file's date, later
        {6, t0.addDays(60), QDateTime(), "="},
        {7, QDateTime(), QDateTime(), "A"}, // only in the backup
    };
    for (const Caso &c : casi) {
        if (c.numero != 7)
            fixture::InserisciPratica(*dbArchivio, pratica(c.numero, c.archivio));
        fixture::InserisciPratica(*b, pratica(c.numero, c.backup));
    }
    // The backup's cases are read in key order; the archive's key order is the same.
    const auto elenchi = archivio::ClassificaPratiche(*dbArchivio, *b, dataFile);
    QStringList sostituire, aggiungere;
    for (const Caso &c : casi) {
        if (QLatin1String(c.esito) == QLatin1String("S"))
            sostituire << QStringLiteral("K%1").arg(c.numero);
        if (QLatin1String(c.esito) == QLatin1String("A"))
            aggiungere << QStringLiteral("K%1").arg(c.numero);
    }
    EXPECT_EQ(elenchi.daSostituire, sostituire);
    EXPECT_EQ(elenchi.daAggiungere, aggiungere);

    // A case that needs the backup's own date when there is none: error 13.
    try {
        archivio::ClassificaPratiche(*dbArchivio, *b, std::nullopt);
        ADD_FAILURE();
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::TypeMismatch);
    }
}

// backup -> catalogue row -> changes in the archive -> restore.
TEST_F(Ripristino, AndataERitorno)
{
    const QDateTime t1(QDate(2023, 2, 3), QTime(4, 5, 6));
    fixture::InserisciPratica(*dbArchivio, pratica(1, t1, QStringLiteral("Originale")));
    fixture::InserisciPratica(*dbArchivio, pratica(2, t1));
    const QString cartella = salva();
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi", "Percorso = ?", {Variant(cartella)}), 1);

    // After the copy: case 1 is changed but dated earlier than the copy's,
    // case 2 is deleted, case 3 is new; the preferences change.
    dbArchivio->Execute(
        QStringLiteral("UPDATE Dati SET Creditore = 'Cambiato', UltimaModifica = ? WHERE Chiave = 'K1'"),
        Params{Variant(t1.addDays(-1))});
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("DELETE * FROM %1 WHERE Chiave = 'K2'").arg(QLatin1String(t)));
    fixture::InserisciPratica(*dbArchivio, pratica(3, t1.addDays(5), QStringLiteral("Nuovo")));
    dbArchivio->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'EUR'"));
    strSimboloEuro = QStringLiteral("EUR");

    int applicate = 0;
    archivio::RegistraApplicazionePreferenze([&](bool) { ++applicate; });
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito);
    archivio::RegistraApplicazionePreferenze({});
    EXPECT_EQ(informazioni, QStringList{QStringLiteral("Il ripristino è stato eseguito con successo")});
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);

    auto leggi = [&](const QString &chiave, const char *campo) {
        return dbArchivio
            ->OpenRecordset(QStringLiteral("SELECT * FROM Dati WHERE Chiave = ?"),
                            dao::RecordsetType::Snapshot, {Variant(chiave)})
            ->Fields(QString::fromLatin1(campo));
    };
    EXPECT_EQ(Conta(*dbArchivio, "Dati"), 3);
    EXPECT_EQ(leggi(QStringLiteral("K1"), "Creditore").toString(), QStringLiteral("Originale"));
    EXPECT_EQ(leggi(QStringLiteral("K1"), "UltimaModifica").toDateTime(), t1);
    EXPECT_EQ(leggi(QStringLiteral("K3"), "Creditore").toString(), QStringLiteral("Nuovo"));
    for (const char *k : {"K1", "K2", "K3"}) {
        const Params chiave{Variant(QString::fromLatin1(k))};
        EXPECT_EQ(Conta(*dbArchivio, "ScalTot", "Chiave = ?", chiave), 2) << k;
        EXPECT_EQ(Conta(*dbArchivio, "Scaglioni", "Chiave = ?", chiave), 1) << k;
        EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = ?", chiave), 34)
            << k << ": texts rebuilt";
        EXPECT_FALSE(leggi(QString::fromLatin1(k), "CalcoloTassoUsura").toBool()) << k;
    }
    EXPECT_EQ(Conta(*dbArchivio, "Preferenze"), 1);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(strSimboloEuro, QStringLiteral("€"));
    EXPECT_EQ(applicate, 2);

    // A second restore from the same copy changes no case.
    const QString dopo = fixture::Istantanea(*dbArchivio);
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Eseguito);
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), dopo);
}

// A merge operation that fails, then Cancel: the archive is exactly as it
// was, preferences included.
TEST_F(Ripristino, ErroreEAnnullaLascianoLArchivioComEra)
{
    fixture::InserisciPratica(*dbArchivio, pratica(1, QDateTime(QDate(2023, 1, 1), QTime(0, 0))));
    const QString cartella = salva();
    {
        auto b = ApriArchivio(cartella + QStringLiteral("/") + strNomeDatabase);
        b->Execute(QStringLiteral("UPDATE Preferenze SET SimboloEuro = 'X'"));
        b->Execute(QStringLiteral("DROP TABLE ScalTot")); // the movement merge fails
        b->close();
    }
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        dbArchivio->Execute(QStringLiteral("DELETE * FROM %1").arg(QLatin1String(t)));
    fixture::InserisciPratica(*dbArchivio, pratica(9, QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    const QString prima = fixture::Istantanea(*dbArchivio);

    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella, interlocutore()), EsitoRipristino::Annullato);
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].contains(QStringLiteral("ScalTot"))) << errori[0].toStdString();
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("Il ripristino non è stato eseguito")});
    EXPECT_TRUE(informazioni.isEmpty());
    EXPECT_EQ(dao::Workspace::transactionLevel(), 0);
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);

    // A folder without the backup file: the message, nothing else.
    avvisi.clear();
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(dir.file(QStringLiteral("vuota")), interlocutore()),
              EsitoRipristino::FileMancante);
    ASSERT_EQ(avvisi.size(), 1);
    EXPECT_TRUE(avvisi[0].endsWith(QStringLiteral("non contiene alcun file di salvataggio")));
}

// Retry runs a failed step again from its start: what the failed attempt
// wrote is undone first, so rows are never stored twice.
TEST_F(Ripristino, RiprovaNonDuplicaLeRighe)
{
    dao::Workspace::BeginTrans();
    int tentativi = 0;
    riprova = [] { return true; };
    const auto io = interlocutore();
    const archivio::PassiRipristino passo(io);
    passo([&] {
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello) VALUES ('R', 0)"));
        if (++tentativi == 1)
            throw dao::DaoError(3022, QStringLiteral("duplicato"));
        dbArchivio->Execute(
            QStringLiteral("INSERT INTO RaccoltaInformazioni (Chiave, Pannello) VALUES ('R', 1)"));
    });
    dao::Workspace::CommitTrans();
    EXPECT_EQ(tentativi, 2);
    EXPECT_EQ(errori, QStringList{QStringLiteral("3022 duplicato")});
    EXPECT_EQ(Conta(*dbArchivio, "RaccoltaInformazioni", "Chiave = 'R'"), 2);
}

TEST_F(Ripristino, PreferenzePredefiniteQuandoIlBackupNonNeHa)
{
    auto b = fixture::CreaArchivio(dir.file(QStringLiteral("b.mdb")));
    b->Execute(QStringLiteral("DELETE * FROM Preferenze"));
    archivio::SostituisciPreferenze(*dbArchivio, *b);
    ASSERT_EQ(Conta(*dbArchivio, "Preferenze"), 1);
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("SimboloEuro")).toString(), QStringLiteral("€"));
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("Risoluzione")).toString(), QStringLiteral("1024x768"));
    EXPECT_EQ(LeggiPreferenza(QStringLiteral("UnitàBackup")).toString(), QStringLiteral("A:\\"));
    EXPECT_TRUE(LeggiPreferenza(QStringLiteral("MostraPulsantiAiuto")).toBool());
}
