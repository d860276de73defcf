// The backup catalogue, the backup copy and the backup command.

#include "Fixture.h"
#include "FixtureJet.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/restore/Catalogo.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/FilePrivati.h"
#include "startup/schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using archivio::Backup;
using dao::Params;
using dao::Variant;
using fixture::Conta;
using fixture::Pratica;

namespace
{

class Salvataggio : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        fixture::ArchivioTest::SetUp();
        for (int i = 1; i <= 2; ++i) {
            Pratica p;
            p.numero = i;
            p.chiave = QStringLiteral("K%1").arg(i);
            fixture::InserisciPratica(*dbArchivio, p);
        }
        QDir(dir.path()).mkpath(QStringLiteral("copie"));
        base = dir.file(QStringLiteral("copie"));
    }

    // A Backup object set up as the backup command sets it.
    std::unique_ptr<Backup> nuovoOggetto()
    {
        auto b = std::make_unique<Backup>();
        b->setTable(QStringLiteral("Salvataggi"));
        b->dbPassword(ChiaveDatabase());
        b->setDB(percorsoArchivio());
        b->sourceFile(percorsoArchivio());
        b->sfogliaCartella = [this](const QString &) { return base + QStringLiteral("/"); };
        b->backupFolder(QString::fromUtf8(archivio::kCartellaSalvataggi));
        b->backupFile(strNomeDatabase);
        b->versione(QStringLiteral("21.3.4"));
        b->backupTables(QString::fromUtf8(archivio::kTabelleSalvataggio));
        return b;
    }

    QString cartellaCopie() const
    {
        return base + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi);
    }

    QString base;
};

} // namespace

TEST_F(Salvataggio, CatalogoCreatoQuandoManca)
{
    dbArchivio->Execute(QStringLiteral("DROP TABLE Salvataggi"));
    Backup b;
    b.setTable(QStringLiteral("Salvataggi"));
    b.dbPassword(ChiaveDatabase());
    b.setDB(percorsoArchivio());
    EXPECT_TRUE(b.ok()) << b.errorMessage().toStdString();
    ASSERT_TRUE(b.connessione()->hasTable(QStringLiteral("Salvataggi")));
    const dao::TableDef def = b.connessione()->tableDef(QStringLiteral("Salvataggi"));
    EXPECT_EQ(def.index(QStringLiteral("PrimaryKey")).fields, QStringList{QStringLiteral("IDBackup")});
    EXPECT_EQ(b.connessione()->fieldProperty(QStringLiteral("Salvataggi"), QStringLiteral("Data"),
                                             QStringLiteral("Format")),
              Variant(QStringLiteral("dd/mm/yyyy hh:nn:ss")));

    const QStringList righe = b.getBackups();
    EXPECT_TRUE(righe.isEmpty());
    EXPECT_FALSE(b.found());
    EXPECT_TRUE(b.ok());
}

TEST_F(Salvataggio, ProprietaMancanti)
{
    struct Caso {
        std::function<void(Backup &)> prepara;
        std::function<void(Backup &)> chiama;
        int numero;
    };
    const auto conDb = [this](Backup &b) {
        b.setTable(QStringLiteral("Salvataggi"));
        b.dbPassword(ChiaveDatabase());
        b.setDB(percorsoArchivio());
    };
    const Caso casi[] = {
        {[](Backup &) {}, [this](Backup &b) { b.setDB(percorsoArchivio()); }, 6301},
        {[](Backup &b) { b.setTable(QStringLiteral("Salvataggi")); }, [](Backup &b) { b.getBackups(); },
         6303},
        {conDb, [](Backup &b) { b.save(); }, 6309},
        {conDb,
         [](Backup &b) {
             b.backupTables(QStringLiteral("Dati"));
             b.execBackup();
         },
         6302},
        {[](Backup &) {}, [](Backup &b) { b.countFiles(); }, 6304},
        {[](Backup &b) { b.backupFolder(QStringLiteral("x")); }, [](Backup &b) { b.backupFolderExists(); },
         6307},
    };
    for (const Caso &c : casi) {
        Backup b;
        c.prepara(b);
        try {
            c.chiama(b);
            ADD_FAILURE() << "no error " << c.numero;
        } catch (const dao::DaoError &e) {
            EXPECT_EQ(e.number(), c.numero);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Non è stata impostata la proprietà \"")));
        }
    }
}

// Three copies into one folder: the newest has the plain name, the older
// ones are numbered in order; each has a catalogue row with the next key,
// which names the file that holds its copy.
TEST_F(Salvataggio, CopieNumerateECatalogate)
{
    dbArchivio->Execute(QStringLiteral("INSERT INTO Salvataggi (IDBackup, Percorso) VALUES (7, 'vecchia')"));
    dbArchivio->close();
    dbArchivio.reset();
    for (int n = 0; n < 3; ++n) {
        auto b = nuovoOggetto();
        b->selectBaseFolder();
        ASSERT_TRUE(b->ok()) << b->errorMessage().toStdString();
        EXPECT_EQ(b->baseFolder(), base) << "the closing separator goes";
        b->execBackup();
        ASSERT_TRUE(b->ok()) << b->errorMessage().toStdString();
        EXPECT_EQ(b->Pratiche(), 2);
        EXPECT_NE(b->connessione(), nullptr) << "the object's connection is open again";
    }
    QStringList file = QDir(cartellaCopie()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(file, (QStringList{QStringLiteral("VestroRiv.mdb"), QStringLiteral("VestroRiv1.mdb"),
                                 QStringLiteral("VestroRiv2.mdb")}));

    dbArchivio = ApriArchivio(percorsoArchivio());
    auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM Salvataggi ORDER BY IDBackup"));
    QList<qint64> chiavi;
    const QStringList percorsi = {QStringLiteral("vecchia"), cartellaCopie() + QStringLiteral("/VestroRiv1.mdb"),
                                  cartellaCopie() + QStringLiteral("/VestroRiv2.mdb"), cartellaCopie()};
    for (; !rs->eof(); rs->MoveNext()) {
        chiavi << rs->Fields("IDBackup").toLong();
        EXPECT_EQ(rs->Fields("Percorso").toString(), percorsi.value(chiavi.size() - 1));
        if (chiavi.last() > 7) {
            EXPECT_EQ(rs->Fields("Pratiche").toLong(), 2);
            EXPECT_EQ(rs->Fields("Versione_Major").toInt(), 21);
            EXPECT_EQ(rs->Fields("Versione_Revision").toInt(), 4);
        }
    }
    EXPECT_EQ(chiavi, (QList<qint64>{7, 8, 9, 10}));
}

// The copy's name in the backup folder holding a link, to nothing (a disk
// no longer connected) or to a file that is there: the link goes to the next
// number as it is, as an earlier copy would, and the new copy is made in the
// folder itself, never where the link points, whose file stays as it was.
TEST_F(Salvataggio, UnCollegamentoAlPostoDellaCopiaNonSiSegue)
{
    dbArchivio->close();
    dbArchivio.reset();
    for (const bool esiste : {false, true}) {
        SCOPED_TRACE(esiste ? "a link to a file that is there" : "a link to nothing");
        QDir(cartellaCopie()).removeRecursively();
        QDir().mkpath(cartellaCopie());
        const QString dove =
            dir.file(esiste ? QStringLiteral("altrove/vecchia.mdb") : QStringLiteral("disco/VestroRiv.mdb"));
        if (esiste) {
            QDir().mkpath(QFileInfo(dove).absolutePath());
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("una copia di un altro giorno");
        }
        const QString copia = cartellaCopie() + QStringLiteral("/VestroRiv.mdb");
        ASSERT_TRUE(QFile::link(dove, copia));

        auto b = nuovoOggetto();
        b->selectBaseFolder();
        b->execBackup();
        ASSERT_TRUE(b->ok()) << b->errorMessage().toStdString();

        EXPECT_FALSE(QFileInfo(copia).isSymLink());
        EXPECT_EQ(Conta(*dao::Database::open(copia, ChiaveDatabase()), QStringLiteral("Dati")), 2);
        const QFileInfo numerata(cartellaCopie() + QStringLiteral("/VestroRiv1.mdb"));
        EXPECT_TRUE(numerata.isSymLink());
        EXPECT_EQ(numerata.symLinkTarget(), dove);
        EXPECT_EQ(QFileInfo::exists(dove), esiste);
        if (esiste) {
            QFile f(dove);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("una copia di un altro giorno"));
        }
        if (esiste)
            continue;
        // The next backup numbers past a link to nothing too.
        auto poi = nuovoOggetto();
        poi->selectBaseFolder();
        poi->execBackup();
        ASSERT_TRUE(poi->ok()) << poi->errorMessage().toStdString();
        EXPECT_TRUE(QFileInfo(cartellaCopie() + QStringLiteral("/VestroRiv2.mdb")).isFile());
        EXPECT_TRUE(QFileInfo(cartellaCopie() + QStringLiteral("/VestroRiv1.mdb")).isSymLink());
    }
}

// Copies deleted by hand never block the next backup: the newest copy takes
// the number after the highest one in the folder, and the rows of the
// catalogue keep pointing at their own files.
TEST_F(Salvataggio, CopieCancellateAMano)
{
    dbArchivio->close();
    dbArchivio.reset();
    auto salva = [&] {
        auto b = nuovoOggetto();
        b->selectBaseFolder();
        b->execBackup();
        EXPECT_TRUE(b->ok()) << b->errorMessage().toStdString();
    };
    for (int n = 0; n < 3; ++n)
        salva();
    const QString cartella = cartellaCopie();
    ASSERT_TRUE(QFile::remove(cartella + QStringLiteral("/VestroRiv1.mdb")));
    salva();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("VestroRiv.mdb"), QStringLiteral("VestroRiv2.mdb"),
                           QStringLiteral("VestroRiv3.mdb")}));
    // The newest copy deleted too: the numbered ones stay as they are.
    ASSERT_TRUE(QFile::remove(cartella + QStringLiteral("/VestroRiv.mdb")));
    salva();
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("VestroRiv.mdb"), QStringLiteral("VestroRiv2.mdb"),
                           QStringLiteral("VestroRiv3.mdb")}));

    dbArchivio = ApriArchivio(percorsoArchivio());
    QStringList percorsi;
    for (auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Percorso FROM Salvataggi ORDER BY IDBackup"));
         !rs->eof(); rs->MoveNext())
        percorsi << rs->Fields("Percorso").toString().mid(cartella.size());
    // The first row names the file deleted by hand; the fourth, whose file
    // was deleted as the newest, still names the folder, as does the fifth.
    EXPECT_EQ(percorsi, (QStringList{QStringLiteral("/VestroRiv1.mdb"), QStringLiteral("/VestroRiv2.mdb"),
                                     QStringLiteral("/VestroRiv3.mdb"), QString(), QString()}));
}

// The copy keeps only the case tables and the preferences, and the
// archive's key: it opens with the key and not without.
TEST_F(Salvataggio, CopiaCifrataConLeSoleTabelleDellePratiche)
{
    dbArchivio->close();
    dbArchivio.reset();
    auto b = nuovoOggetto();
    b->selectBaseFolder();
    b->execBackup();
    ASSERT_TRUE(b->ok()) << b->errorMessage().toStdString();
    b.reset();
    const QString copia = cartellaCopie() + QStringLiteral("/VestroRiv.mdb");
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral("_")));
    try {
        auto senza = dao::Database::open(copia);
        senza->OpenRecordset(QStringLiteral("SELECT * FROM Dati"));
        ADD_FAILURE() << "the copy opened without the key";
    } catch (const dao::DaoError &e) {
        EXPECT_EQ(e.number(), dao::err::NotValidPassword);
    }
    auto db = ApriArchivio(copia);
    QStringList tabelle = db->TableNames();
    tabelle.sort();
    EXPECT_EQ(tabelle, (QStringList{QStringLiteral("Dati"), QStringLiteral("Preferenze"),
                                    QStringLiteral("RaccoltaInformazioni"), QStringLiteral("Scaglioni"),
                                    QStringLiteral("ScalTot")}));
    EXPECT_EQ(Conta(*db, "Dati"), 2);
    EXPECT_EQ(Conta(*db, "ScalTot"), 4);
    EXPECT_EQ(Conta(*db, "Preferenze"), 1);
}

TEST_F(Salvataggio, ElencoOrdinatoERigheRifiutate)
{
    dbArchivio->Execute(
        QStringLiteral("INSERT INTO Salvataggi VALUES (1, #01/02/2021 10:00:00#, 'A', 3, 21, 0, 1)"));
    dbArchivio->Execute(QStringLiteral("INSERT INTO Salvataggi VALUES (2, #03/04/2022#, 'B', 4, 21, 1, 0)"));
    Backup b;
    b.setTable(QStringLiteral("Salvataggi"));
    b.dbPassword(ChiaveDatabase());
    b.setDB(percorsoArchivio());
    EXPECT_EQ(b.getBackups(), (QStringList{QStringLiteral("1|02/01/2021 10:00:00|A|3|21.0.1"),
                                           QStringLiteral("2|04/03/2022|B|4|21.1.0")}));
    EXPECT_TRUE(b.found());
    b.collatingOrder(QStringLiteral("DESC"));
    EXPECT_EQ(b.getBackups().value(0), QStringLiteral("2|04/03/2022|B|4|21.1.0"));

    // A version part above 255 does not fit the catalogue: no row, ok False.
    b.versione(QStringLiteral("256.0.0"));
    b.save();
    EXPECT_FALSE(b.ok());
    EXPECT_FALSE(b.errorMessage().isEmpty());
    EXPECT_EQ(Conta(*b.connessione(), "Salvataggi"), 2);
}

TEST_F(Salvataggio, ComandoDiSalvataggio)
{
    QStringList avvisi, informazioni;
    int rinunce = 0;
    QStringList scelte;
    archivio::InterlocutoreBackup io;
    io.sfoglia = [&](const QString &titolo) {
        EXPECT_EQ(titolo, QStringLiteral("Selezionare una cartella in cui salvare i dati di Vestro"));
        return scelte.isEmpty() ? QString() : scelte.takeFirst();
    };
    bool risposta = false;
    io.rinuncia = [&] {
        ++rinunce;
        return risposta;
    };
    io.attenzione = [&](const QString &t) { avvisi << t; };
    io.informazione = [&](const QString &t) { informazioni << t; };

    // Another user connected: refused, the archive never closed.
    for (const char *u : {"a.usr", "b.usr"}) {
        QFile f(strCartellaDati + QStringLiteral("/") + QString::fromLatin1(u));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const dao::Database *prima = dbArchivio.get();
    EXPECT_EQ(archivio::EseguiSalvataggioArchivio(io), archivio::EsitoBackup::UtentiCollegati);
    EXPECT_EQ(dbArchivio.get(), prima);
    EXPECT_TRUE(
        avvisi.value(0).startsWith(QStringLiteral("Questa operazione può essere effettuata quando nessun")));
    QFile::remove(strCartellaDati + QStringLiteral("/b.usr"));

    // Cancel, then " Si ": nothing made, no message, the archive open again.
    risposta = true;
    EXPECT_EQ(archivio::EseguiSalvataggioArchivio(io), archivio::EsitoBackup::Rinuncia);
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    EXPECT_EQ(informazioni.size(), 0);

    // Cancel, then "  No  ", then a folder: the copy is made there.
    risposta = false;
    rinunce = 0;
    scelte = QStringList{QString(), base};
    EXPECT_EQ(archivio::EseguiSalvataggioArchivio(io), archivio::EsitoBackup::Eseguito);
    EXPECT_EQ(rinunce, 1);
    ASSERT_EQ(informazioni.size(), 1);
    EXPECT_TRUE(informazioni[0].contains(QStringLiteral("Cartella: ") + base));
    EXPECT_TRUE(informazioni[0].contains(QStringLiteral("Numero di pratiche: 2")));
    ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
    EXPECT_EQ(Conta(*dbArchivio, "Salvataggi", "Percorso = ?", {Variant(cartellaCopie())}), 1);
    EXPECT_TRUE(QFileInfo::exists(cartellaCopie() + QStringLiteral("/VestroRiv.mdb")));
}

// A backup onto a stick locked against writing or a read-only share: the
// user is told that the folder chosen cannot be written, by its name; the
// archive, which nothing touched, is not named, stays as it was and is open
// again, and an earlier copy on the medium is left alone. Both ways the medium
// is met: before the program's backup folder was made on it, and with that
// folder made by an earlier backup. (The administrator ignores permissions:
// the trial of what can be written refuses the same folder.)
TEST_F(Salvataggio, UnaCartellaDiSolaLetturaSiNominaNelComando)
{
    QByteArray primaCopia;
    {
        // An earlier backup onto the medium of the second case.
        QDir().mkpath(dir.file(QStringLiteral("chiavetta")));
        auto b = nuovoOggetto();
        b->sfogliaCartella = [this](const QString &) { return dir.file(QStringLiteral("chiavetta")); };
        b->selectBaseFolder();
        b->execBackup();
        ASSERT_TRUE(b->ok()) << b->errorMessage().toStdString();
        QFile f(dir.file(QStringLiteral("chiavetta/")) + QString::fromUtf8(archivio::kCartellaSalvataggi) +
                QStringLiteral("/VestroRiv.mdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        primaCopia = f.readAll();
    }
    QByteArray archivioPrima;
    {
        dbArchivio->close();
        QFile f(percorsoArchivio());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        archivioPrima = f.readAll();
        dbArchivio = ApriArchivio(percorsoArchivio());
    }
    const struct {
        const char *nome;
        QString scelta;     // the folder the user chooses
        QString rifiutata;  // the folder that cannot be written
    } casi[] = {
        {"cartella nuova", dir.file(QStringLiteral("cd")), dir.file(QStringLiteral("cd"))},
        {"cartella dei salvataggi già fatta", dir.file(QStringLiteral("chiavetta")),
         dir.file(QStringLiteral("chiavetta/")) + QString::fromUtf8(archivio::kCartellaSalvataggi)},
    };
    const auto sola = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto tutta = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        QDir().mkpath(c.scelta);
        QFile::setPermissions(c.rifiutata, sola);
        const QString rifiutata = QFileInfo(c.rifiutata).absoluteFilePath();
        sys::impostaProvaScrittura(
            [rifiutata](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutata; });
        QStringList avvisi, informazioni;
        archivio::InterlocutoreBackup io;
        io.sfoglia = [&c](const QString &) { return c.scelta; };
        io.attenzione = [&](const QString &t) { avvisi << t; };
        io.informazione = [&](const QString &t) { informazioni << t; };
        const archivio::EsitoBackup esito = archivio::EseguiSalvataggioArchivio(io);
        sys::impostaProvaScrittura({});
        QFile::setPermissions(c.rifiutata, tutta);

        EXPECT_EQ(esito, archivio::EsitoBackup::Fallito);
        EXPECT_TRUE(informazioni.isEmpty());
        ASSERT_EQ(avvisi.size(), 1);
        const QString &a = avvisi[0];
        EXPECT_TRUE(a.contains(QStringLiteral("\"%1\": la cartella non è scrivibile")
                                   .arg(QDir::toNativeSeparators(c.rifiutata))))
            << a.toStdString();
        EXPECT_FALSE(a.contains(strNomeDatabase)) << a.toStdString();
        EXPECT_FALSE(a.contains(QFileInfo(percorsoArchivio()).absolutePath())) << a.toStdString();
        ASSERT_TRUE(dbArchivio && dbArchivio->isOpen());
        EXPECT_EQ(Conta(*dbArchivio, "Salvataggi"), 1);
    }
    // Nothing was left on either medium, and the earlier copy is as it was.
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("cd"))).isEmpty());
    EXPECT_EQ(QDir(dir.file(QStringLiteral("chiavetta/")) + QString::fromUtf8(archivio::kCartellaSalvataggi))
                  .entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("VestroRiv.mdb")});
    QFile copia(dir.file(QStringLiteral("chiavetta/")) + QString::fromUtf8(archivio::kCartellaSalvataggi) +
                QStringLiteral("/VestroRiv.mdb"));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    EXPECT_EQ(copia.readAll(), primaCopia);
    dbArchivio->close();
    QFile f(percorsoArchivio());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), archivioPrima);
    dbArchivio = ApriArchivio(percorsoArchivio());
}

// The search walks depth first (a folder's own copy before those beneath
// it), skips paths that reach 251 characters, and registers each new
// readable copy once with the next key.
TEST_F(Salvataggio, RicercaERegistrazioneDelleCopie)
{
    const QString relativo =
        QString::fromUtf8(archivio::kCartellaSalvataggi) + QStringLiteral("/VestroRiv.mdb");
    auto copia = [&](const QString &cartella, int pratiche) {
        QDir().mkpath(cartella + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
        auto db = dao::Database::create(cartella + QStringLiteral("/") + relativo, ChiaveDatabase());
        db->createTable(DefinizioneTabella(QStringLiteral("Dati")));
        for (int i = 0; i < pratiche; ++i)
            db->Execute(
                QStringLiteral("INSERT INTO Dati (Anno, Numero, ProgressivoPratica) VALUES (2020, ?, 1)"),
                Params{Variant(qint64(i + 1))});
        db->close();
    };
    const QString radice = dir.file(QStringLiteral("r"));
    copia(radice + QStringLiteral("/b"), 2);
    copia(radice, 1);
    copia(radice + QStringLiteral("/a/z"), 3);
    QString profonda = radice + QStringLiteral("/p");
    while ((profonda + QStringLiteral("/") + relativo).size() < 251)
        profonda += QStringLiteral("/cartella");
    copia(profonda, 4);
    QDir().mkpath(radice + QStringLiteral("/c/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
    QFile rotto(radice + QStringLiteral("/c/") + relativo);
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    rotto.write(QByteArray(2048, 'x'));
    rotto.close();

    // A copy of the earlier Windows program, one of them damaged, and one of
    // ours under another key.
    auto jet = [&](const QString &cartella, int pratiche) {
        jetwriter::Tabella dati{QStringLiteral("Dati"), {{QStringLiteral("Anno"), jetwriter::Tipo::Intero}}, {}};
        for (int i = 0; i < pratiche; ++i)
            dati.righe << jetwriter::Riga{2008};
        fixture::CompletaStruttura(dati);
        QDir().mkpath(cartella + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
        return jetwriter::ScriviJet4(cartella + QStringLiteral("/") + relativo, {dati});
    };
    ASSERT_TRUE(jet(radice + QStringLiteral("/d"), 5));
    ASSERT_TRUE(jet(radice + QStringLiteral("/e"), 1));
    {
        QFile f(radice + QStringLiteral("/e/") + relativo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(2 * 4096);
        f.write(QByteArray(4096, '\x33'));
    }
    QDir().mkpath(radice + QStringLiteral("/f/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
    dao::Database::create(radice + QStringLiteral("/f/") + relativo, QStringLiteral("un'altra chiave"))->close();

    const QStringList trovate = archivio::CercaCopieSalvate(radice);
    EXPECT_EQ(trovate, (QStringList{radice, radice + QStringLiteral("/a/z"), radice + QStringLiteral("/b"),
                                    radice + QStringLiteral("/c"), radice + QStringLiteral("/d"),
                                    radice + QStringLiteral("/e"), radice + QStringLiteral("/f")}));
    int passi = 0;
    EXPECT_TRUE(archivio::CercaCopieSalvate(radice, [&] { return ++passi < 2; }).size() < 4) << "stopped";

    dbArchivio->Execute(
        QStringLiteral("INSERT INTO Salvataggi (IDBackup, Percorso) VALUES (5, ?)"),
        Params{Variant((radice + QStringLiteral("/B/") + QString::fromUtf8(archivio::kCartellaSalvataggi)))});
    const auto esito = archivio::RegistraCopieTrovate(*dbArchivio, trovate);
    EXPECT_EQ(esito.registrate, 3) << "one known (letter case aside), three unreadable";
    ASSERT_EQ(esito.illeggibili.size(), 3);
    EXPECT_EQ(esito.illeggibili[0].file, radice + QStringLiteral("/c/") + relativo);
    EXPECT_EQ(esito.illeggibili[0].motivo, QStringLiteral("il file non è un archivio di pratiche leggibile"));
    EXPECT_EQ(esito.illeggibili[1].file, radice + QStringLiteral("/e/") + relativo);
    EXPECT_EQ(esito.illeggibili[1].motivo,
              QStringLiteral("il file del programma per Windows è danneggiato o illeggibile: l'elenco delle "
                             "tabelle è danneggiato"));
    // Another key and a changed head of the file look alike.
    EXPECT_EQ(esito.illeggibili[2].motivo, QStringLiteral("il file è danneggiato o protetto da un'altra chiave"));
    const QString testo = archivio::TestoCopieIlleggibili(esito.illeggibili);
    EXPECT_TRUE(testo.startsWith(
        QStringLiteral("Le seguenti copie sono state trovate ma non possono essere ripristinate:\r\r")));
    EXPECT_TRUE(testo.contains(QDir::toNativeSeparators(radice + QStringLiteral("/e/") + relativo) +
                               QStringLiteral("\r(il file del programma per Windows")));
    EXPECT_TRUE(archivio::TestoCopieIlleggibili({}).isEmpty());
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Salvataggi WHERE IDBackup > 5 ORDER BY IDBackup"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->Fields("IDBackup").toLong(), 6);
    EXPECT_EQ(rs->Fields("Percorso").toString(),
              radice + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi));
    EXPECT_EQ(rs->Fields("Pratiche").toLong(), 1);
    EXPECT_EQ(rs->Fields("Versione_Major").toInt(), 0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("IDBackup").toLong(), 7);
    EXPECT_EQ(rs->Fields("Pratiche").toLong(), 3);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("IDBackup").toLong(), 8);
    EXPECT_EQ(rs->Fields("Pratiche").toLong(), 5) << "the Windows program's copy, counted through libmdb";
    EXPECT_EQ(archivio::RegistraCopieTrovate(*dbArchivio, trovate).registrate, 0);
}
