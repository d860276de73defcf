// The one maker of files writes each file whole under a scratch name beside
// it and renames it into place. A run stopped in between (killed, a power
// cut as a window closes) leaves the scratch file; the next start removes
// what a run that has ended left, in every folder it wrote into, and nothing
// else: no file of the user's with a similar name, no file of another
// program, no link, nothing reached through a link, nothing in a folder the
// run never wrote into, no scratch file of a run still going (another one,
// or the start's own). Each run is this test started as a program of its own
// on the same home, stopped at a known point: inside the writes, after the
// bytes and before the renames.

#include "CasaDiProva.h"

#include "common/core/PosizioneFinestre.h"
#include "common/core/Programma.h"
#include "startup/avvio/Avvio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace
{

// What a run started by the test is told: how it ends ("uccisa": it kills
// itself at once; "viva": it says so in the file `pronto` and waits to be
// killed), the parent's home, and the files it writes, one inside the other.
constexpr char kScrittura[] = "VESTRO_PROVA_SCRITTURA_INTERROTTA";

const QByteArray kDellUtente = "dell'utente";

// Writes `file` from the `i`-th on, each inside the write of the one before,
// so that every scratch file is made and none renamed when `nelMezzo` runs.
bool scriviUnoDentroLAltro(const QStringList &file, int i, const std::function<void()> &nelMezzo)
{
    if (i == file.size()) {
        nelMezzo();
        return true;
    }
    return sys::scriviFile(file[i], [&](QFile &f) {
        return f.write("scritto a metà\n") > 0 && f.flush() && scriviUnoDentroLAltro(file, i + 1, nelMezzo);
    });
}

void scrivi(const QString &percorso, const QByteArray &testo = kDellUtente)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(testo);
    f.flush();
    // Old enough for any rule that goes by age.
    f.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime);
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry under `cartella`, links not followed, by its path.
QStringList tutto(const QString &cartella)
{
    QStringList l;
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next();
    l.sort();
    return l;
}

// The scratch files beside `file`: "<name>.<something>.tmp".
QStringList provvisoriDi(const QString &file)
{
    const QFileInfo i(file);
    return QDir(i.absolutePath())
        .entryList({i.fileName() + QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
}

class ProvvisoriDopoUnArresto : public CasaDiProva
{
  protected:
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

    // In the run started by the test: true when this is one.
    bool eseguiComeRunDiProva()
    {
        const QStringList parti = qEnvironmentVariable(kScrittura).split(QLatin1Char('|'));
        if (parti.size() < 5)
            return false;
        const QString modo = parti[0];
        const QString pronto = parti[1];
        qputenv("HOME", parti[2].toUtf8());
        const QStringList file = parti.mid(3);
        scriviUnoDentroLAltro(file, 0, [&] {
            if (modo == QLatin1String("uccisa")) {
                ::kill(::getpid(), SIGKILL);
                for (;;)
                    ::pause();
            }
            QFile(pronto).open(QIODevice::WriteOnly);
            QThread::sleep(120);
        });
        ADD_FAILURE() << "the run was not stopped";
        return true;
    }

    // Starts a run of this test that writes `file` and ends as `modo` says.
    std::unique_ptr<QProcess> avviaRun(const QString &modo, const QStringList &file, const QString &pronto)
    {
        const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kScrittura),
                        (QStringList{modo, pronto, casa.path()} + file).join(QLatin1Char('|')));
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(casa.file(modo + QStringLiteral(".log")));
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()))});
        return p;
    }

    // The run's identity as its scratch names carry it; a placeholder where they carry none.
    static QString identita(const QString &provvisorio)
    {
        static const QRegularExpression re(
            QStringLiteral("\\.vestro-([A-Za-z0-9_-]{6})\\.[0-9a-f]{8}\\.tmp$"));
        const auto m = re.match(provvisorio);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("Xx0Xx0");
    }
};

} // namespace

// A run killed in the middle of five writes, in the folders the program
// writes into (its own folder, the exports' folder, the settings' folder) and
// in folders the user chose, leaves five scratch files. The next start
// removes them, and an earlier release's scratch file of the windows' places
// left long ago; the files the user keeps beside them stay as they were.
TEST_F(ProvvisoriDopoUnArresto, TheNextStartRemovesWhatAKilledRunLeftAndNothingElse)
{
    if (eseguiComeRunDiProva())
        return;

    const QString finestre = PercorsoFinestreIni();
    const QString esportato = CartellaEsportati() + QStringLiteral("/Prospetto.rtf");
    const QString impostazioni = sys::settingsFile();
    const QString documento = casa.file(QStringLiteral("Documenti/Relazione.rtf"));
    const QString chiavetta = casa.file(QStringLiteral("Chiavetta/Copia.rtf"));
    const QStringList file{finestre, esportato, impostazioni, documento, chiavetta};
    // The settings store rewrites its file as the start goes: only the others
    // are looked at byte for byte.
    const QStringList comErano{finestre, esportato, documento};
    for (const QString &f : comErano)
        ASSERT_NO_FATAL_FAILURE(scrivi(f, "com'era"));
    QDir().mkpath(QFileInfo(chiavetta).absolutePath());

    auto run = avviaRun(QStringLiteral("uccisa"), file, casa.file(QStringLiteral("pronto")));
    ASSERT_TRUE(run->waitForFinished(60000));
    ASSERT_EQ(run->exitStatus(), QProcess::CrashExit);

    QMap<QString, QString> lasciati; // file → its scratch file
    for (const QString &f : file) {
        const QStringList p = provvisoriDi(f);
        ASSERT_EQ(p.size(), 1) << "the kill left no scratch file beside " << f.toStdString();
        lasciati.insert(f, QFileInfo(f).absolutePath() + QLatin1Char('/') + p.first());
    }
    for (const QString &f : comErano)
        EXPECT_EQ(leggi(f), "com'era") << "a file was replaced before the kill";
    const QString id = identita(lasciati.value(finestre));

    // Left long ago by an earlier release, whose scratch names carried no run.
    const QString vecchio = finestre + QStringLiteral(".0123abcd.tmp");
    ASSERT_NO_FATAL_FAILURE(scrivi(vecchio, "scritto a metà"));

    // The user moved the folder of the last write and put a link in its place.
    const QString chiavettaVera = casa.file(QStringLiteral("ChiavettaVera"));
    ASSERT_TRUE(QDir().rename(casa.file(QStringLiteral("Chiavetta")), chiavettaVera));
    ASSERT_TRUE(QFile::link(chiavettaVera, casa.file(QStringLiteral("Chiavetta"))));
    const QString dietroIlCollegamento =
        chiavettaVera + QLatin1Char('/') + QFileInfo(lasciati.value(chiavetta)).fileName();

    const QString programma = CartellaProgramma();
    const QString esportati = CartellaEsportati();
    const QString segreto = casa.file(QStringLiteral("fuori/segreto.txt"));
    ASSERT_NO_FATAL_FAILURE(scrivi(segreto));
    const QStringList dellUtente{
        programma + QStringLiteral("/Finestre.ini.bak"),
        programma + QStringLiteral("/note.tmp"),
        programma + QStringLiteral("/Finestre.ini.tmp"),
        programma + QStringLiteral("/Finestre.ini.bak.tmp"),
        programma + QStringLiteral("/Finestre.ini.goutputstream-Q1W2E3"),
        programma + QStringLiteral("/Finestre.ini.vestro-") + id + QStringLiteral(".tmp"),
        programma + QStringLiteral("/Finestre.ini.vestro-") + id + QStringLiteral(".0BADC0DE.tmp"),
        esportati + QStringLiteral("/Prospetto.rtf.tmp"),
        esportati + QStringLiteral("/~$Prospetto.rtf"),
        esportati + QStringLiteral("/.~lock.Prospetto.rtf#"),
        // Another run's, of which this home holds no mark.
        esportati + QStringLiteral("/Prospetto.rtf.vestro-ZZzz99.1234abcd.tmp"),
        // The killed run's name, in a folder it never wrote into.
        casa.file(QStringLiteral("Altrove/Finestre.ini.vestro-") + id + QStringLiteral(".12345678.tmp")),
    };
    for (const QString &f : dellUtente)
        ASSERT_NO_FATAL_FAILURE(scrivi(f));
    // Young: it may be an earlier release's run writing right now.
    const QString giovane = finestre + QStringLiteral(".1a2b3c4d.tmp");
    ASSERT_NO_FATAL_FAILURE(scrivi(giovane));
    {
        QFile f(giovane);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    const QString collegamento =
        programma + QStringLiteral("/Finestre.ini.vestro-") + id + QStringLiteral(".0badc0de.tmp");
    ASSERT_TRUE(QFile::link(segreto, collegamento));
    const QString cartellaSimile =
        esportati + QStringLiteral("/Prospetto.rtf.vestro-") + id + QStringLiteral(".deadbeef.tmp");
    ASSERT_TRUE(QDir().mkpath(cartellaSimile));

    QStringList detto;
    ASSERT_NO_THROW(detto = avvio());
    EXPECT_TRUE(detto.isEmpty()) << detto.join('|').toStdString();
    chiudi();

    for (const QString &f : {finestre, esportato, impostazioni, documento})
        EXPECT_FALSE(QFileInfo::exists(lasciati.value(f))) << "left: " << lasciati.value(f).toStdString();
    // What was half written never took a file's place (the start adds the
    // desktop's size to the windows' file).
    for (const QString &f : comErano)
        EXPECT_TRUE(leggi(f).startsWith("com'era")) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(vecchio)) << "left: " << vecchio.toStdString();
    // Reached now only through the link the user put there.
    EXPECT_TRUE(QFileInfo(dietroIlCollegamento).isFile()) << dietroIlCollegamento.toStdString();
    for (const QString &f : dellUtente) {
        EXPECT_TRUE(QFileInfo(f).isFile() && !QFileInfo(f).isSymLink()) << "gone: " << f.toStdString();
        EXPECT_EQ(leggi(f), kDellUtente) << f.toStdString();
    }
    EXPECT_TRUE(QFileInfo(giovane).isFile()) << "gone: " << giovane.toStdString();
    EXPECT_TRUE(QFileInfo(collegamento).isSymLink()) << "gone: " << collegamento.toStdString();
    EXPECT_EQ(QFileInfo(collegamento).symLinkTarget(), segreto);
    EXPECT_EQ(leggi(segreto), kDellUtente);
    EXPECT_TRUE(QFileInfo(cartellaSimile).isDir());
    // Nothing that names the killed run is left in the user's data folder.
    for (const QString &voce : tutto(casa.file(QStringLiteral("VestroDati"))))
        EXPECT_FALSE(voce.contains(id)) << voce.toStdString();
}

// A run still going, midway through two writes, keeps its scratch files
// through another start; once it is killed, the next start removes them, and
// never the scratch file of the start's own run, which the start meets in the
// middle of its own write.
TEST_F(ProvvisoriDopoUnArresto, ARunStillGoingAndTheStartsOwnRunKeepTheirs)
{
    if (eseguiComeRunDiProva())
        return;

    const QString finestre = PercorsoFinestreIni();
    const QString esportato = CartellaEsportati() + QStringLiteral("/Prospetto.rtf");
    QDir().mkpath(CartellaEsportati());
    const QString pronto = casa.file(QStringLiteral("pronto"));
    auto run = avviaRun(QStringLiteral("viva"), {finestre, esportato}, pronto);
    const auto fine = qScopeGuard([&] {
        if (run->state() != QProcess::NotRunning) {
            run->kill();
            run->waitForFinished();
        }
    });
    QElapsedTimer attesa;
    attesa.start();
    while (!QFile::exists(pronto) && run->state() != QProcess::NotRunning && attesa.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(QFile::exists(pronto)) << "the run never got midway";
    ASSERT_EQ(provvisoriDi(finestre).size(), 1);
    ASSERT_EQ(provvisoriDi(esportato).size(), 1);
    const QStringList suoi{
        QFileInfo(finestre).absolutePath() + QLatin1Char('/') + provvisoriDi(finestre).first(),
        QFileInfo(esportato).absolutePath() + QLatin1Char('/') + provvisoriDi(esportato).first()};

    ASSERT_NO_THROW(avvio());
    chiudi();
    for (const QString &p : suoi)
        EXPECT_TRUE(QFileInfo(p).isFile()) << "a run still going lost " << p.toStdString();

    run->kill();
    ASSERT_TRUE(run->waitForFinished(60000));

    // The next start runs while this run is midway through its own write.
    QString proprio;
    const bool scritto = sys::scriviFile(finestre, [&](QFile &f) {
        proprio = f.fileName();
        if (f.write("[Principale]\r\nWidth=9000\r\n") <= 0 || !f.flush())
            return false;
        EXPECT_NO_THROW(avvio());
        chiudi();
        EXPECT_TRUE(QFileInfo(proprio).isFile()) << "the start removed its own run's scratch file";
        for (const QString &p : suoi)
            EXPECT_FALSE(QFileInfo::exists(p)) << "left: " << p.toStdString();
        return true;
    });
    EXPECT_TRUE(scritto);
    EXPECT_TRUE(leggi(finestre).startsWith("[Principale]\r\nWidth=9000\r\n"));
    EXPECT_FALSE(QFileInfo::exists(proprio));
}
