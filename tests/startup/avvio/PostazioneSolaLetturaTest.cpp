// A workstation of a network installation whose own folder cannot be written
// (a locked-down profile: the folder 0555, the program run as an ordinary
// user). Its work database is scratch: the start makes it in a folder of the
// run's own, whether the one in the folder is sound, missing or damaged,
// touches nothing in the folder, and the workstation computes as any other.
// The administrator, who runs some test machines, ignores permissions: the
// trial of what can be written refuses the folder as the system refuses it
// to a user.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "common/core/UtentiCollegati.h"
#include "platform/dao/Database.h"
#include "startup/avvio/Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

namespace
{

// What a run started by the test is told: the folders of the parent's
// installation and the file where it says where its work database lives.
constexpr char kEsecuzione[] = "VESTRO_PROVA_POSTAZIONE_SOLA_LETTURA";

class PostazioneSolaLettura : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([] { RicostruisciRaccoltaInformazioni(); });
        server = casa.file(QStringLiteral("server/studio"));
        QDir().mkpath(server);
        SaveSetting("Preferenze", "Rete", "1");
        SaveSetting("Preferenze", "Server", server);
        bRete = true;
    }
    void TearDown() override
    {
        scrivibile();
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
    }

    // The workstation's folder taken from the user's writing, and given back.
    void solaLettura(const QString &cartella)
    {
        QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString rifiutata = QFileInfo(cartella).absoluteFilePath();
        sys::impostaProvaScrittura(
            [rifiutata](const QString &p) { return QFileInfo(p).absoluteFilePath() != rifiutata; });
    }
    void scrivibile()
    {
        sys::impostaProvaScrittura({});
        QFile::setPermissions(programma.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A whole start as the start window runs it; what it told.
    QStringList avvio()
    {
        QStringList detto;
        InterlocutoreAvvio io;
        io.informa = [&](const QString &t) { detto << t; };
        io.chiedi = [](const QString &) { return false; };
        CaricaDatiAvvio(1280, 1024, io);
        return detto;
    }
    void chiudi()
    {
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
    }

    // The files of the work database's name in the workstation's folder, with their bytes.
    QMap<QString, QByteArray> fileDiLavoro() const
    {
        QMap<QString, QByteArray> m;
        for (const QString &n :
             QDir(programma.path()).entryList({QStringLiteral("Scal.mdb*")}, QDir::Files | QDir::System)) {
            QFile f(programma.file(n));
            m.insert(n, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return m;
    }
    // The folders of runs in the temporary space `temp`.
    static QStringList cartelleEsecuzioni(const QString &temp)
    {
        return QDir(temp).entryList({QStringLiteral("vestro-??????")}, QDir::Dirs | QDir::Hidden);
    }

    QString server;
};

// The working statement goes where a computation puts it, and comes back.
void ScriveLoScalare(dao::Database &db)
{
    db.Execute(QStringLiteral("DELETE * FROM Scal;"));
    db.Execute(QStringLiteral("INSERT INTO Scal (Data, AnticipoE) VALUES (#01/02/2024#, 1234.5);"));
    db.Execute(QStringLiteral("DELETE * FROM Temp;"));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Sum(AnticipoE) AS S FROM Scal;"),
                               dao::RecordsetType::Snapshot);
    EXPECT_DOUBLE_EQ(rs->Fields(0).toDouble(), 1234.5);
}

} // namespace

// Sound, missing or damaged in the folder that cannot be written: each start
// goes on, tells nothing (nothing of the user's is at stake), and makes the
// work database in a private folder of its own in the temporary space, where
// the computations write; the folder's own file is left as it was, the
// damaged one never set aside. A loading again makes a fresh one and the
// earlier goes; once the folder can be written again the work database is
// the folder's own and no folder of a run is left.
TEST_F(PostazioneSolaLettura, TheWorkDatabaseIsMadeInAFolderOfTheRunsOwn)
{
    const QString temp = QFileInfo(casa.file(QStringLiteral("tmp"))).absoluteFilePath();
    const SpazioTemporaneo temporaneo(temp);
    ASSERT_TRUE(avvio().isEmpty());
    chiudi();
    const QString lavoro = PercorsoArchivioLavoro();
    const QByteArray sano = fileDiLavoro().value(QStringLiteral("Scal.mdb"));
    ASSERT_GT(sano.size(), 4096);

    const struct {
        const char *caso;
        std::function<void()> prepara;
    } casi[] = {
        {"sound", [] {}},
        {"missing", [&] { QFile::remove(lavoro); }},
        {"damaged",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(QByteArray(4096, '\0') + sano.mid(4096));
         }},
    };
    QString precedente;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        scrivibile();
        ASSERT_NO_FATAL_FAILURE(c.prepara());
        const QMap<QString, QByteArray> prima = fileDiLavoro();
        solaLettura(programma.path());

        QStringList detto;
        ASSERT_NO_THROW(detto = avvio());
        EXPECT_TRUE(detto.isEmpty()) << detto.join('|').toStdString();
        ASSERT_TRUE(dbArchivio);
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbLavoro(), dbScal);
        const QFileInfo proprio(dbScal->path());
        EXPECT_EQ(proprio.fileName(), QStringLiteral("Scal.mdb"));
        EXPECT_EQ(QFileInfo(proprio.absolutePath()).absolutePath(), temp) << proprio.filePath().toStdString();
        ASSERT_NO_FATAL_FAILURE(ScriveLoScalare(*dbScal));
        EXPECT_EQ(fileDiLavoro(), prima) << "a file of the folder that cannot be written was touched";
        // One run, one folder: the one of the loading before went.
        EXPECT_EQ(cartelleEsecuzioni(temp), QStringList{QFileInfo(proprio.absolutePath()).fileName()});
        EXPECT_NE(proprio.absolutePath(), precedente);
        precedente = proprio.absolutePath();
        chiudi();
    }

    scrivibile();
    QStringList detto;
    ASSERT_NO_THROW(detto = avvio());
    ASSERT_TRUE(dbScal);
    EXPECT_EQ(dbScal->path(), lavoro);
    EXPECT_TRUE(cartelleEsecuzioni(temp).isEmpty()) << cartelleEsecuzioni(temp).join(' ').toStdString();
    chiudi();
}

// Two runs of the workstation at once each get a folder of their own. One
// that ends removes its folder as it goes; one that is killed leaves it, and
// the next start removes it, never the folder of a run still going. Each
// run is this test started as a program of its own on the same installation.
TEST_F(PostazioneSolaLettura, EachRunHasItsOwnFolderWhichGoesAtExitOrAtTheStartAfterAKill)
{
    if (const QStringList parti = qEnvironmentVariable(kEsecuzione).split(QLatin1Char('|'));
        parti.size() == 4) {
        // A run: the parent's installation and temporary space, its folder
        // refused; it says where its work database lives, then waits to be
        // killed or told to end.
        sys::setSettingsFile(parti[0]);
        strCartellaProgramma = parti[1];
        solaLettura(parti[1]);
        ASSERT_NO_THROW(avvio());
        ASSERT_TRUE(dbScal);
        ScriveLoScalare(*dbScal);
        QFile f(parti[2] + QStringLiteral(".parziale"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbScal->path().toUtf8());
        f.close();
        ASSERT_TRUE(QFile::rename(f.fileName(), parti[2]));
        QElapsedTimer attesa;
        attesa.start();
        while (!QFile::exists(parti[3]) && attesa.elapsed() < 60000)
            QThread::msleep(20);
        chiudi();
        sys::impostaProvaScrittura({});
        return; // the program ends as a program ends
    }

    const QString temp = QFileInfo(casa.file(QStringLiteral("tmp"))).absoluteFilePath();
    const SpazioTemporaneo temporaneo(temp);
    ASSERT_TRUE(avvio().isEmpty());
    chiudi();

    const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()));
    struct Esecuzione {
        std::unique_ptr<QProcess> programma = std::make_unique<QProcess>();
        QString rapporto, fine;
        QString cartella; // of its work database
    };
    Esecuzione esecuzioni[2];
    const auto fine = qScopeGuard([&] {
        for (Esecuzione &e : esecuzioni)
            if (e.programma->state() != QProcess::NotRunning) {
                e.programma->kill();
                e.programma->waitForFinished();
            }
    });
    for (int i = 0; i < 2; ++i) {
        Esecuzione &e = esecuzioni[i];
        e.rapporto = casa.file(QStringLiteral("esecuzione%1.txt").arg(i));
        e.fine = casa.file(QStringLiteral("fine%1").arg(i));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(
            QString::fromLatin1(kEsecuzione),
            QStringList{sys::settingsFile(), programma.path(), e.rapporto, e.fine}.join(QLatin1Char('|')));
        e.programma->setProcessEnvironment(ambiente);
        e.programma->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        e.programma->setStandardOutputFile(casa.file(QStringLiteral("esecuzione%1.log").arg(i)));
        e.programma->start(QCoreApplication::applicationFilePath(), {filtro});
        ASSERT_TRUE(e.programma->waitForStarted());
    }
    for (Esecuzione &e : esecuzioni) {
        QElapsedTimer attesa;
        attesa.start();
        while (!QFile::exists(e.rapporto) && e.programma->state() == QProcess::Running &&
               attesa.elapsed() < 60000)
            QThread::msleep(20);
        QFile f(e.rapporto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "a run said nothing";
        e.cartella = QFileInfo(QString::fromUtf8(f.readAll())).absolutePath();
        EXPECT_EQ(QFileInfo(e.cartella).absolutePath(), temp) << e.cartella.toStdString();
        EXPECT_TRUE(QFileInfo(e.cartella).isDir());
    }
    Esecuzione &uccisa = esecuzioni[0];
    Esecuzione &viva = esecuzioni[1];
    EXPECT_NE(uccisa.cartella, viva.cartella);

    uccisa.programma->kill();
    uccisa.programma->waitForFinished();
    EXPECT_TRUE(QFileInfo(uccisa.cartella).isDir()) << "the kill left nothing behind";

    // The next start, the folder still refused: the killed run's folder goes,
    // the one of the run still going stays.
    solaLettura(programma.path());
    ASSERT_NO_THROW(avvio());
    ASSERT_TRUE(dbScal);
    const QString propria = QFileInfo(dbScal->path()).absolutePath();
    EXPECT_FALSE(QFileInfo::exists(uccisa.cartella));
    EXPECT_TRUE(QFileInfo(viva.cartella).isDir());
    EXPECT_NE(propria, viva.cartella);
    chiudi();

    // The run that goes on ends as a program ends: its folder goes with it.
    QFile(viva.fine).open(QIODevice::WriteOnly);
    ASSERT_TRUE(viva.programma->waitForFinished(60000));
    EXPECT_EQ(viva.programma->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(viva.programma->exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(viva.cartella));
}
