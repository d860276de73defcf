// A restore killed midway: the computer switched off, the program ended from
// the task manager. The copy through which it read its backup (every case of
// the backup) must not stay in the temporary space for good: the next start
// removes it, and leaves the copy of a restore still going in another run.
// Each run is this test started as a program of its own, with an archive of
// its own, restoring as the restore window does, and killed for real.

#include "FixtureCopieDanneggiate.h"

#include "archive/restore/Ripristino.h"
#include "platform/jet/LettoreJet.h"
#include "startup/avvio/Avvio.h"
#include "support/PagineTabella.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <memory>

#include <csignal>
#include <sys/types.h>

using fixture::leggi;
using fixture::scrivi;

namespace
{

const char *const kFiglio = "VESTRO_PROVA_RIPRISTINO_INTERROTTO";

// Where a run stops until it is killed.
enum class Punto {
    DomandaCopiaJet,    // asked whether to restore what reads of a damaged copy of the Windows program
    DomandaCopiaNostra, // the same of a damaged copy of ours (its readable rows)
    Unione,             // the merge of a sound copy of the Windows program under way
    Lettore,            // the reader of the Windows program's file at work
};

class RipristinoInterrotto : public fixture::CopieDanneggiate
{
  protected:
    // The copy a run restores, written by the run itself from its archive's
    // 30 cases, which then leave the archive.
    QString copia(Punto punto)
    {
        inserisciPratiche(*dbArchivio, 30, 10);
        QString file;
        if (punto == Punto::DomandaCopiaNostra) {
            QDir().mkpath(dir.file(QStringLiteral("disco")));
            const QString cartella = fixture::SalvaArchivio(dir.file(QStringLiteral("disco")));
            file = cartella + QStringLiteral("/") + strNomeDatabase;
            const FogliTabella fogli = FogliDellaTabella(file, ChiaveDatabase(), QStringLiteral("ScalTot"),
                                                         QStringLiteral("Causale"));
            EXPECT_GT(fogli.mezzo, 0);
            AzzeraPagina(file, fogli.mezzo, fogli.lato);
        } else {
            file = dir.file(QStringLiteral("disco/VestroRiv.mdb"));
            EXPECT_TRUE(fixture::ScriviBackupJet(
                *dbArchivio, file, QString::fromUtf8(archivio::kTabelleSalvataggio).split(QLatin1Char('|'))));
            if (punto == Punto::DomandaCopiaJet) {
                QByteArray byte = leggi(file);
                const auto pagine = fixture::pagineDellaTabella(byte, jetwriter::Versione::Jet3, 300);
                EXPECT_GE(pagine.size(), 2);
                const int lato = jetwriter::DimensionePagina(jetwriter::Versione::Jet3);
                byte.replace(pagine.value(1).pagina * lato, lato, QByteArray(lato, '\0'));
                scrivi(file, byte);
            }
        }
        svuotaArchivio();
        return file;
    }

    // The run to be killed: it restores until it reaches `punto`, says so in
    // `rapporto` and waits there (two minutes at most).
    void eseguiFiglio(Punto punto, const QString &rapporto)
    {
        const QString file = copia(punto);
        if (punto == Punto::Lettore)
            jet::ImpostaLettore(QStringLiteral(LETTORE_JET_FINTO));
        const auto fermati = [&] {
            QFile f(rapporto + QStringLiteral(".parziale"));
            if (f.open(QIODevice::WriteOnly))
                f.close();
            QFile::rename(f.fileName(), rapporto);
            QElapsedTimer attesa;
            attesa.start();
            while (attesa.elapsed() < 120000)
                QThread::msleep(50);
        };
        archivio::Interlocutore io;
        io.conferma = [&](const QString &) {
            fermati();
            return false;
        };
        io.avanzamento = [&](int fatte, int, const QString &) {
            if (punto == Punto::Unione && fatte == 0)
                fermati();
        };
        archivio::FonteRipristino fonte;
        fonte.file = file;
        fonte.dataBackup = archivio::DataFile(file);
        archivio::UnisciSalvataggio(fonte, io);
    }
};

// What the runs' copies left in the temporary space `temp`.
QStringList copieLasciate(const QString &temp)
{
    return QDir(temp).entryList({QStringLiteral("vestro-copia*")},
                                QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

bool vivo(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Four runs killed, each at another point of its restore: at the question on
// a damaged copy (of the Windows program, of ours), in the merge, while the
// reader reads the Windows program's file. A fifth run stays at its
// question. The start after the kills removes every copy of the four, and
// keeps the fifth's; the reader of the run killed while it read is gone with
// its program. Once the fifth is killed too, the next start removes its copy.
TEST_F(RipristinoInterrotto, LaCopiaDiLetturaVaViaAllAvvioSeguente)
{
    if (const QString figlio = qEnvironmentVariable(kFiglio); !figlio.isEmpty()) {
        const QStringList parti = figlio.split(QLatin1Char('|'));
        eseguiFiglio(Punto(parti.value(0).toInt()), parti.value(1));
        return;
    }

    // A temporary space of the test's own: what the runs leave there is theirs.
    const QString temp = dir.file(QStringLiteral("tmp"));
    const SpazioTemporaneo spazio(temp);
    ASSERT_TRUE(QFileInfo(temp).isDir());

    const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtro =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()));
    struct Esecuzione {
        explicit Esecuzione(Punto p) : punto(p) {}
        Punto punto;
        std::unique_ptr<QProcess> programma = std::make_unique<QProcess>();
        QStringList copie;  // what it left in the temporary space
        qint64 lettore = 0; // the reader's process, for Punto::Lettore
    };
    std::vector<Esecuzione> esecuzioni;
    for (Punto p : {Punto::DomandaCopiaJet, Punto::DomandaCopiaNostra, Punto::Unione, Punto::Lettore,
                    Punto::DomandaCopiaJet})
        esecuzioni.emplace_back(p);
    Esecuzione &viva = esecuzioni.back();
    const auto uccidi = [](Esecuzione &e) {
        if (e.programma->state() != QProcess::NotRunning) {
            e.programma->kill();
            e.programma->waitForFinished();
        }
    };
    const auto fine = qScopeGuard([&] {
        for (Esecuzione &e : esecuzioni) {
            uccidi(e);
            if (vivo(e.lettore))
                ::kill(pid_t(e.lettore), SIGKILL);
        }
    });

    // One run at a time, so that what each leaves is told apart.
    for (size_t i = 0; i < esecuzioni.size(); ++i) {
        Esecuzione &e = esecuzioni[i];
        SCOPED_TRACE(int(e.punto));
        const QString rapporto = dir.file(QStringLiteral("esecuzione%1.txt").arg(i));
        const QString pid = dir.file(QStringLiteral("lettore%1.pid").arg(i));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kFiglio),
                        QStringLiteral("%1|%2").arg(int(e.punto)).arg(rapporto));
        if (e.punto == Punto::Lettore) {
            ambiente.insert(QStringLiteral("VESTRO_LETTORE_FINTO"), QStringLiteral("gira"));
            ambiente.insert(QStringLiteral("VESTRO_LETTORE_FINTO_PID"), pid);
        }
        const QStringList prima = copieLasciate(temp);
        e.programma->setProcessEnvironment(ambiente);
        e.programma->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        e.programma->setStandardOutputFile(dir.file(QStringLiteral("esecuzione%1.log").arg(i)));
        e.programma->start(QCoreApplication::applicationFilePath(), {filtro});
        ASSERT_TRUE(e.programma->waitForStarted());
        const QString atteso = e.punto == Punto::Lettore ? pid : rapporto;
        QElapsedTimer attesa;
        attesa.start();
        while (!QFile::exists(atteso) && e.programma->state() == QProcess::Running &&
               attesa.elapsed() < 90000)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(atteso)) << "the run did not reach its point; see " << i << ".log";
        if (e.punto == Punto::Lettore) {
            QThread::msleep(200); // the reader's process id written whole
            QFile f(pid);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            e.lettore = f.readAll().trimmed().toLongLong();
            ASSERT_TRUE(vivo(e.lettore));
        }
        for (const QString &c : copieLasciate(temp))
            if (!prima.contains(c))
                e.copie << c;
        if (e.punto != Punto::Lettore) {
            EXPECT_EQ(e.copie.size(), 1) << "the copy through which it reads";
        }
        if (&e != &viva)
            uccidi(e);
    }
    QStringList lasciate;
    for (Esecuzione &e : esecuzioni)
        if (&e != &viva)
            lasciate << e.copie;
    EXPECT_FALSE(lasciate.isEmpty()) << "the kills left nothing behind";

    // The reader of the run killed while it read does not outlive it.
    QElapsedTimer attesa;
    attesa.start();
    while (vivo(esecuzioni[3].lettore) && attesa.elapsed() < 5000)
        QThread::msleep(50);
    EXPECT_FALSE(vivo(esecuzioni[3].lettore)) << "the reader goes on without its program";

    // Earlier versions left their copy in the temporary space itself, with
    // no mark of the run: one untouched for two hours goes, one written a
    // moment ago may be a run's still going, and stays.
    const auto sciolta = [&](const QString &nome, bool vecchia) {
        QFile f(temp + QLatin1Char('/') + nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        if (vecchia) {
            const std::filesystem::path p = QFile::encodeName(f.fileName()).toStdString();
            std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(2));
        }
    };
    sciolta(QStringLiteral("vestro-copia-Ab12Cd.db"), true);
    sciolta(QStringLiteral("vestro-copia-Ab12Cd.db-journal"), true);
    sciolta(QStringLiteral("vestro-copia-Ef34Gh.db"), false);
    const QStringList recenti = {QStringLiteral("vestro-copia-Ef34Gh.db")};

    // The user's next start.
    ApriArchivi();
    ASSERT_EQ(viva.copie.size(), 1);
    QStringList attese = viva.copie + recenti;
    attese.sort(Qt::CaseInsensitive);
    EXPECT_EQ(copieLasciate(temp), attese);
    EXPECT_FALSE(QDir(temp + QLatin1Char('/') + viva.copie[0]).entryList(QDir::Files).isEmpty());

    // The run that went on is killed too: the start after it removes its copy.
    uccidi(viva);
    ApriArchivi();
    EXPECT_EQ(copieLasciate(temp), recenti);
}
