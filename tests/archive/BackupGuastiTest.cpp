// A backup that goes wrong (stopped midway, a full disk) leaves nothing of
// itself behind and never costs a good copy; the next one goes through.

#include "Fixture.h"

#include "archive/backup/Backup.h"
#include "archive/backup/ComandoBackup.h"
#include "archive/restore/CopiaSalvata.h"
#include "archive/restore/Ripristino.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/FileCheck.h"
#include "support/DiscoPieno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using archivio::Backup;

namespace
{

class SalvataggioGuasto : public fixture::ArchivioTest
{
  protected:
    void SetUp() override
    {
        fixture::ArchivioTest::SetUp();
        for (int i = 1; i <= 30; ++i) {
            fixture::Pratica p;
            p.numero = i;
            p.chiave = QStringLiteral("K%1").arg(i);
            p.movimenti = 9;
            fixture::InserisciPratica(*dbArchivio, p);
        }
        dbArchivio->close();
        dbArchivio.reset();
        QDir(dir.path()).mkpath(QStringLiteral("copie"));
        base = dir.file(QStringLiteral("copie"));
    }

    // One backup as the command makes it; its ok() and errorMessage().
    std::pair<bool, QString> salva()
    {
        Backup b;
        b.setTable(QStringLiteral("Salvataggi"));
        b.dbPassword(ChiaveDatabase());
        b.setDB(percorsoArchivio());
        b.sourceFile(percorsoArchivio());
        b.sfogliaCartella = [this](const QString &) { return base; };
        b.selectBaseFolder();
        b.backupFolder(QString::fromUtf8(archivio::kCartellaSalvataggi));
        b.backupFile(strNomeDatabase);
        b.versione(QStringLiteral("21.3.4"));
        b.backupTables(QString::fromUtf8(archivio::kTabelleSalvataggio));
        b.execBackup();
        EXPECT_NE(b.connessione(), nullptr) << "the object's connection is open again";
        return {b.ok(), b.errorMessage()};
    }

    QString cartella() const { return base + QStringLiteral("/") + QString::fromUtf8(archivio::kCartellaSalvataggi); }
    QStringList contenuto() const { return QDir(cartella()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray byte(const QString &nome) const
    {
        QFile f(cartella() + QStringLiteral("/") + nome);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    long righeCatalogo()
    {
        auto db = ApriArchivio(percorsoArchivio());
        return fixture::Conta(*db, QStringLiteral("Salvataggi"));
    }

    QString base;
};

} // namespace

TEST_F(SalvataggioGuasto, UnTentativoInterrottoNonBloccaIlSuccessivo)
{
    ASSERT_TRUE(salva().first);
    const QByteArray buona = byte(QStringLiteral("VestroRiv.mdb"));
    // What a backup stopped during its compaction leaves: the compacted copy
    // of earlier versions, and the scratch copy with its journal.
    for (const char *resto : {"VestroRiv.mdb_", "VestroRiv.mdb.1a2b3c4d.tmp", "VestroRiv.mdb.1a2b3c4d.tmp-journal"}) {
        QFile f(cartella() + QStringLiteral("/") + QString::fromLatin1(resto));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(buona);
    }
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        const auto [ok, errore] = salva();
        EXPECT_TRUE(ok) << errore.toStdString();
    }
    EXPECT_EQ(contenuto(), (QStringList{QStringLiteral("VestroRiv.mdb"), QStringLiteral("VestroRiv1.mdb"),
                                        QStringLiteral("VestroRiv2.mdb")}));
    EXPECT_EQ(byte(QStringLiteral("VestroRiv1.mdb")), buona) << "the good copy was renamed once, after the next existed";
    EXPECT_EQ(righeCatalogo(), 3);

    // Copies and their folder are the user's alone.
    const auto altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(cartella()).permissions() & altri, QFileDevice::Permissions());
    for (const QString &f : contenuto())
        EXPECT_EQ(QFileInfo(cartella() + QStringLiteral("/") + f).permissions() & altri, QFileDevice::Permissions()) << f.toStdString();
}

TEST_F(SalvataggioGuasto, UnDiscoPienoNonLasciaNulla)
{
    ASSERT_TRUE(salva().first);
    const QByteArray buona = byte(QStringLiteral("VestroRiv.mdb"));
    // The disk fills while the tables are dropped from the scratch copy, and
    // later, while the compacted copy is written.
    for (const qint64 consentiti : {qint64(0), qint64(buona.size() / 3), qint64(buona.size()), qint64(buona.size() * 2),
                                    qint64(buona.size() * 3)}) {
        DiscoPieno disco(consentiti, QString::fromUtf8(archivio::kCartellaSalvataggi));
        const auto [ok, errore] = salva();
        EXPECT_FALSE(ok);
        EXPECT_GT(disco.rifiutate(), 0);
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Spazio su disco insufficiente"))) << errore.toStdString();
        EXPECT_TRUE(errore.endsWith(QStringLiteral("I salvataggi fatti in precedenza non sono stati toccati.")))
            << errore.toStdString();
        EXPECT_EQ(contenuto(), QStringList{QStringLiteral("VestroRiv.mdb")}) << consentiti;
        EXPECT_EQ(byte(QStringLiteral("VestroRiv.mdb")), buona);
    }
    EXPECT_EQ(righeCatalogo(), 1) << "no row for a copy that was not made";
    EXPECT_EQ(dao::checkFile(percorsoArchivio(), ChiaveDatabase()).state, dao::FileState::Sound);

    // Room again: the next backup goes through.
    EXPECT_TRUE(salva().first);
    EXPECT_EQ(contenuto(), (QStringList{QStringLiteral("VestroRiv.mdb"), QStringLiteral("VestroRiv1.mdb")}));
    EXPECT_EQ(byte(QStringLiteral("VestroRiv1.mdb")), buona);
}

// A copy of ours that went bad on its medium: the restore's search lists it
// with what is wrong, in words that follow the file's name in the list.
TEST_F(SalvataggioGuasto, UnaCopiaDanneggiataDiceCosaHa)
{
    ASSERT_TRUE(salva().first);
    const QString file = cartella() + QStringLiteral("/VestroRiv.mdb");
    const QByteArray buona = byte(QStringLiteral("VestroRiv.mdb"));
    const dao::FileCheck sana = dao::checkFile(file, ChiaveDatabase());
    ASSERT_EQ(sana.state, dao::FileState::Sound);
    ASSERT_GT(sana.pages, 2);
    const auto scrivi = [&](const QByteArray &b) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };

    // 64 bytes zeroed in every page after the first (the table list reads,
    // the cases do not).
    QByteArray rovinata = buona;
    for (qint64 p = 1; p < sana.pages; ++p)
        rovinata.replace(int(p * sana.pageSize + 100), 64, QByteArray(64, '\0'));
    scrivi(rovinata);
    auto c = archivio::ContaPraticheCopia(file);
    EXPECT_FALSE(c.pratiche);
    EXPECT_EQ(c.motivo, QStringLiteral("il file è danneggiato: %1 pagine su %2 non superano il controllo (la prima "
                                       "è la pagina 2)")
                            .arg(sana.pages - 1)
                            .arg(sana.pages));

    // Cut inside its last page.
    scrivi(buona.left(buona.size() - sana.pageSize / 2));
    c = archivio::ContaPraticheCopia(file);
    EXPECT_FALSE(c.pratiche);
    EXPECT_TRUE(c.motivo.startsWith(QStringLiteral("il file è incompleto: la sua lunghezza di "))) << c.motivo.toStdString();
    EXPECT_FALSE(c.motivo.endsWith(QLatin1Char('.')));

    // A folder where the copy was: named for what it is, not as a file of
    // the wrong kind.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    c = archivio::ContaPraticheCopia(file);
    EXPECT_FALSE(c.pratiche);
    EXPECT_EQ(c.motivo, QStringLiteral("al posto del file c'è una cartella"));
}

// A copy of ours with one page gone bad (one of the layer's own, its cases
// whole): the search counts the cases that read and names the damage (never
// a missing table of cases), and the restore does not stop halfway on an
// engine error: it names the damage and asks first; No leaves the archive as
// it was, Yes restores what can be read and says it was done in part.
TEST_F(SalvataggioGuasto, UnaPaginaGuastaNelRipristino)
{
    ASSERT_TRUE(salva().first);
    const QString file = cartella() + QStringLiteral("/VestroRiv.mdb");
    const QByteArray buona = byte(QStringLiteral("VestroRiv.mdb"));
    const dao::FileCheck sana = dao::checkFile(file, ChiaveDatabase());
    ASSERT_EQ(sana.state, dao::FileState::Sound);
    QByteArray rovinata = buona;
    rovinata.replace(int(1 * sana.pageSize + 100), 64, QByteArray(64, '\x5A'));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rovinata);
    }
    const QString danno = QStringLiteral("il file è danneggiato: la pagina 2 su %1 non supera il controllo").arg(sana.pages);
    const auto c = archivio::ContaPraticheCopia(file);
    EXPECT_EQ(c.pratiche.value_or(-1), 30);
    EXPECT_EQ(c.motivo, danno);

    dbArchivio = ApriArchivio(percorsoArchivio());
    dbArchivio->Execute(QStringLiteral("DELETE * FROM Dati"));
    const QString prima = fixture::Istantanea(*dbArchivio);
    QStringList domande, messaggi, errori;
    archivio::Interlocutore io;
    bool si = false;
    io.conferma = [&](const QString &d) {
        domande << d;
        return si;
    };
    io.riprova = [&](int n, const QString &d) {
        errori << QStringLiteral("%1 %2").arg(n).arg(d);
        return false;
    };
    io.attenzione = [&](const QString &t) { messaggi << t; };
    io.informazione = [&](const QString &t) { messaggi << t; };
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella(), io), archivio::EsitoRipristino::Annullato);
    ASSERT_EQ(domande.size(), 1);
    EXPECT_TRUE(domande[0].startsWith(QStringLiteral("La copia non si può leggere per intero: ") + danno + QLatin1Char('.')))
        << domande[0].toStdString();
    EXPECT_EQ(messaggi, QStringList{QStringLiteral("Il ripristino non è stato eseguito: la copia non si può leggere "
                                                   "per intero: ") +
                                    danno});
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fixture::Istantanea(*dbArchivio), prima);

    si = true;
    messaggi.clear();
    EXPECT_EQ(archivio::RipristinaDaSalvataggio(cartella(), io), archivio::EsitoRipristino::Eseguito);
    EXPECT_TRUE(errori.isEmpty()) << errori.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith(QStringLiteral("Il ripristino è stato eseguito in parte"))) << messaggi[0].toStdString();
}
