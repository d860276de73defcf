// The settings store writes its file ("~/.config/Vestro/Vestro
// Zuzovirez.ini") whole under a scratch name beside it and renames it into
// place. A run stopped in between (killed, a power cut as a window saves its
// choice) leaves the scratch copy; the next start removes it, and never the
// user's own files beside it, whatever their names ("Vestro
// Zuzovirez.ini.backup" has six letters after the dot too), a link, or the
// scratch copy of a run still going. Each run is this test started as a
// program of its own on the same home, which the system stops at its rename
// of the settings file, as a kill at that moment stops the program. The
// settings an earlier release wrote read as they did before and after.

#include "CasaDiProva.h"
#include "support/FermaAlRinomina.h"

#include "startup/avvio/Avvio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QThread>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace
{

// What a run started by the test is told: how it stops ("uccisa": killed at
// the rename; "viva": it says so in the file `pronto` and waits there to be
// killed), the parent's home and the settings file.
constexpr char kRun[] = "VESTRO_PROVA_IMPOSTAZIONI_INTERROTTE";

const QByteArray kDellUtente = "[Preferenze]\nStampa=Word\n; una copia dell'utente\n";

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString &percorso, const QByteArray &testo)
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << percorso.toStdString();
    f.write(testo);
}

// Settings with every kind of text a user's settings hold: accents, a
// quote, a backslash, the separators of the file's format, blanks at the
// ends, a leading "@", the euro sign, a scrambled password.
struct Impostazione {
    const char *sezione, *chiave, *valore;
};
const Impostazione kDiPrima[] = {
    {"Preferenze", "Server", "\\\\nas\\dati \"studio\""},
    {"Preferenze", "Modelli", " /home/studio/Modelli; copia=2, ultima "},
    {"Preferenze", "Password", "@Q7;x=,\"'\\%"},
    {"Utente", "Nome", "Studio Rossi & Bianchi, avvocati"},
    {"Utente", "Società", "Società € \"Più\" sàs"},
    {"Aggiornamento", "Indici", "31-08-2026"},
    {"General", "Nota", "sezione dal nome riservato"},
};

// The settings as another program reads the file (an earlier release, the
// format's own reader): from a copy, so that no reading of the file before
// is remembered.
QString lettoDaAltri(const QString &file, const QString &sezione, const QString &chiave)
{
    static int n = 0;
    const QString copia = file + QStringLiteral(".lettura-%1").arg(++n);
    QFile::copy(file, copia);
    QString v;
    {
        QSettings s(copia, QSettings::IniFormat);
        s.beginGroup(sezione.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QStringLiteral("_General")
                                                                                         : sezione);
        v = s.value(chiave, QStringLiteral("<assente>")).toString();
    }
    QFile::remove(copia);
    return v;
}

class ImpostazioniDopoUnArresto : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        // Where the program keeps them on a desktop, beside what else the
        // user keeps in that folder.
        impostazioni = casa.file(QStringLiteral(".config/Vestro/Vestro Zuzovirez.ini"));
        sys::setSettingsFile(impostazioni);
    }

    QStringList avvio()
    {
        QStringList detto;
        InterlocutoreAvvio io;
        io.informa = [&](const QString &t) { detto << t; };
        io.chiedi = [](const QString &) { return false; };
        CaricaDatiAvvio(1280, 1024, io);
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        return detto;
    }

    // In the run started by the test: true when this is one.
    bool eseguiComeRunDiProva()
    {
        const QStringList parti = qEnvironmentVariable(kRun).split(QLatin1Char('|'));
        if (parti.size() != 4)
            return false;
        qputenv("HOME", parti[2].toUtf8());
        sys::setSettingsFile(parti[3]);
        // The run's first choice is saved whole; it is stopped saving the next.
        SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"), QStringLiteral("Word"));
#ifdef VESTRO_FERMA_AL_RINOMINA
        if (!fermaAlProssimoRinomina(parti[0] == QLatin1String("uccisa"), parti[1])) {
            ADD_FAILURE() << "the system does not stop a run at a rename";
            return true;
        }
#endif
        SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"), QStringLiteral("VSPrint"));
        ADD_FAILURE() << "the run was not stopped";
        return true;
    }

    std::unique_ptr<QProcess> avviaRun(const QString &modo, const QString &pronto)
    {
        const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kRun),
                        QStringList{modo, pronto, casa.path(), impostazioni}.join(QLatin1Char('|')));
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->setStandardOutputFile(casa.file(modo + QStringLiteral(".log")));
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()))});
        return p;
    }

    // What stands beside the settings file, links included, but the file.
    QStringList accanto() const
    {
        const QFileInfo i(impostazioni);
        QStringList l = QDir(i.absolutePath())
                            .entryList({i.fileName() + QStringLiteral("*")},
                                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        l.removeAll(i.fileName());
        return l;
    }

    QString impostazioni;
};

} // namespace

// An earlier release left its settings; a run saves a choice and is killed
// as it renames the file into place. The next start removes the scratch
// copy it left, and nothing else: the user's files with similar names and a
// link named as that run's scratch copy stay as they were. The settings
// read as they were before the kill (the choice the kill cut short was
// never saved), the start's own among them, and an earlier release reads
// them, and those saved after, as the program does.
TEST_F(ImpostazioniDopoUnArresto, TheNextStartRemovesTheScratchCopyOfTheSettingsAKilledRunLeftAndNothingElse)
{
    if (eseguiComeRunDiProva())
        return;
#ifndef VESTRO_FERMA_AL_RINOMINA
    GTEST_SKIP() << "no way to stop a run at a rename on this system";
#endif

    {
        // Written by an earlier release, through the format's own writer.
        QDir().mkpath(QFileInfo(impostazioni).absolutePath());
        QSettings s(impostazioni, QSettings::IniFormat);
        for (const Impostazione &i : kDiPrima) {
            const QString sezione = QString::fromUtf8(i.sezione);
            s.beginGroup(sezione == QLatin1String("General") ? QStringLiteral("_General") : sezione);
            s.setValue(QString::fromUtf8(i.chiave), QString::fromUtf8(i.valore));
            s.endGroup();
        }
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }
    const QString cartella = QFileInfo(impostazioni).absolutePath() + QLatin1Char('/');
    const QStringList dellUtente{QStringLiteral("Vestro Zuzovirez.ini.backup"), QStringLiteral("Vestro Zuzovirez.ini.bak"),
                                 QStringLiteral("Vestro Zuzovirez.ini.tmp"), QStringLiteral("Vestro Zuzovirez.ini.old.tmp")};
    for (const QString &f : dellUtente)
        ASSERT_NO_FATAL_FAILURE(scrivi(cartella + f, kDellUtente));

    auto run = avviaRun(QStringLiteral("uccisa"), casa.file(QStringLiteral("pronto")));
    ASSERT_TRUE(run->waitForFinished(60000));
    ASSERT_EQ(run->exitStatus(), QProcess::CrashExit) << "the run was not stopped";
    QStringList lasciati = accanto();
    for (const QString &f : dellUtente)
        lasciati.removeAll(f);
    ASSERT_FALSE(lasciati.isEmpty()) << "the kill left no scratch copy of the settings";

    // A link named as the killed run's scratch copy is not one.
    static const QRegularExpression run_(QStringLiteral("\\.vestro-([A-Za-z0-9_-]{6})\\."));
    const auto m = run_.match(lasciati.join(QLatin1Char(' ')));
    const QString collegamento = cartella + QStringLiteral("Vestro Zuzovirez.ini.vestro-") +
                                 (m.hasMatch() ? m.captured(1) : QStringLiteral("Xx0Xx0")) +
                                 QStringLiteral(".0badc0de.tmp");
    const QString segreto = casa.file(QStringLiteral("fuori/segreto.txt"));
    ASSERT_NO_FATAL_FAILURE(scrivi(segreto, kDellUtente));
    ASSERT_TRUE(QFile::link(segreto, collegamento));

    QStringList detto;
    ASSERT_NO_THROW(detto = avvio());
    EXPECT_TRUE(detto.isEmpty()) << detto.join('|').toStdString();

    QStringList restano = accanto();
    restano.sort();
    QStringList attesi = dellUtente + QStringList{QFileInfo(collegamento).fileName()};
    attesi.sort();
    EXPECT_EQ(restano.join(QStringLiteral(" | ")).toStdString(), attesi.join(QStringLiteral(" | ")).toStdString())
        << "beside the settings";
    for (const QString &f : dellUtente)
        EXPECT_EQ(leggi(cartella + f), kDellUtente) << f.toStdString();
    EXPECT_TRUE(QFileInfo(collegamento).isSymLink());
    EXPECT_EQ(leggi(segreto), kDellUtente);

    for (const Impostazione &i : kDiPrima) {
        SCOPED_TRACE(std::string(i.sezione) + "/" + i.chiave);
        const QString sezione = QString::fromUtf8(i.sezione), chiave = QString::fromUtf8(i.chiave);
        EXPECT_EQ(GetSetting(sezione, chiave).toStdString(), i.valore);
        EXPECT_EQ(lettoDaAltri(impostazioni, sezione, chiave).toStdString(), i.valore);
    }
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")).toStdString(), "Word");
    EXPECT_FALSE(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Database")).isEmpty());

    // Saved by the program now, read alike by an earlier release: with a
    // control character before a letter, a tab and a blank at the end too.
    auto nuovo = [](const Impostazione &i) {
        return QString::fromUtf8(i.valore) + QChar(0x1f) + QStringLiteral("a\t2 ");
    };
    for (const Impostazione &i : kDiPrima)
        SaveSetting(QString::fromUtf8(i.sezione), QString::fromUtf8(i.chiave), nuovo(i));
    for (const Impostazione &i : kDiPrima) {
        SCOPED_TRACE(std::string(i.sezione) + "/" + i.chiave);
        const QString valore = nuovo(i);
        EXPECT_EQ(GetSetting(QString::fromUtf8(i.sezione), QString::fromUtf8(i.chiave)).toStdString(),
                  valore.toStdString());
        EXPECT_EQ(lettoDaAltri(impostazioni, QString::fromUtf8(i.sezione), QString::fromUtf8(i.chiave)).toStdString(),
                  valore.toStdString());
    }
}

// A run still going, stopped inside its rename of the settings file, keeps
// its scratch copy through another start; once it is killed, the next start
// removes it.
TEST_F(ImpostazioniDopoUnArresto, ARunStillGoingKeepsItsScratchCopyOfTheSettingsUntilItEnds)
{
    if (eseguiComeRunDiProva())
        return;
#ifndef VESTRO_FERMA_AL_RINOMINA
    GTEST_SKIP() << "no way to stop a run at a rename on this system";
#endif

    const QString pronto = casa.file(QStringLiteral("pronto"));
    auto run = avviaRun(QStringLiteral("viva"), pronto);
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
    ASSERT_TRUE(QFile::exists(pronto)) << "the run never got to its rename";
    const QStringList suoi = accanto();
    ASSERT_FALSE(suoi.isEmpty()) << "no scratch copy of the settings";

    {
        // A start that waits for the run still going would wait for ever:
        // the run is ended after a minute, and the start is told to have waited.
        std::atomic<bool> finito{false}, atteso{false};
        const qint64 pid = run->processId();
        std::thread guardia([&] {
            for (int i = 0; i < 600 && !finito; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!finito) {
                atteso = true;
                ::kill(pid_t(pid), SIGKILL);
            }
        });
        EXPECT_NO_THROW(avvio());
        finito = true;
        guardia.join();
        EXPECT_FALSE(atteso) << "the start waited for the run still going";
    }
    EXPECT_EQ(accanto().join(QStringLiteral(" | ")).toStdString(), suoi.join(QStringLiteral(" | ")).toStdString())
        << "a run still going lost its scratch copy";

    run->kill();
    ASSERT_TRUE(run->waitForFinished(60000));
    ASSERT_NO_THROW(avvio());
    EXPECT_EQ(accanto().join(QStringLiteral(" | ")).toStdString(), "") << "left beside the settings";
    EXPECT_EQ(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa")).toStdString(), "Word");
}
