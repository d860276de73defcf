// A workstation's work database ("Scal.mdb") holds only the working
// statement the program writes again at every computation. Damaged, cut
// short, emptied or made read-only, it never stops a start: it is set aside
// beside, named to the user, and made anew, and the computations write into
// the new one.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "platform/dao/Database.h"
#include "startup/avvio/Avvio.h"
#include "support/DiscoPieno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class ArchivioLavoroGuasto : public CasaDiProva
{
  protected:
    void SetUp() override
    {
        CasaDiProva::SetUp();
        RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
        server = casa.file(QStringLiteral("server/studio"));
        QDir().mkpath(server);
        SaveSetting("Preferenze", "Rete", "1");
        SaveSetting("Preferenze", "Server", server);
        bRete = true;
    }
    void TearDown() override
    {
        RegistraRicostruzioneTestiPratiche({});
        CasaDiProva::TearDown();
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

    // The files set aside beside the work database (a link to nothing among them).
    QStringList messiDaParte() const
    {
        return QDir(programma.path()).entryList({QStringLiteral("Scal.mdb.*")}, QDir::Files | QDir::System);
    }
    // Every file of the work database's name in its folder, links among them.
    QStringList fileDiLavoro() const
    {
        return QDir(programma.path())
            .entryList({QStringLiteral("Scal.mdb*")}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    // The first start: the shared archive and this workstation's work
    // database, which is then closed; its bytes.
    QByteArray primoAvvio()
    {
        EXPECT_TRUE(avvio().isEmpty());
        dbArchivio.reset();
        dbScal.reset();
        QFile f(PercorsoArchivioLavoro());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QString server;
};

} // namespace

TEST_F(ArchivioLavoroGuasto, AnUnusableWorkDatabaseIsSetAsideAndMadeAnew)
{
    // The first start makes the shared archive and this workstation's work database.
    ASSERT_TRUE(avvio().isEmpty());
    const QString lavoro = PercorsoArchivioLavoro();
    ASSERT_EQ(dbScal->path(), lavoro);
    dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);"));
    dbArchivio.reset();
    dbScal.reset();
    QFile f(lavoro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sano = f.readAll();
    f.close();
    ASSERT_GT(sano.size(), 4096);

    const struct {
        const char *caso;
        std::function<void()> guasta;
        const char *nome; // how the file set aside is named
    } casi[] = {
        {"first page zeroed",
         [&] {
             QByteArray b = sano;
             b.replace(0, 4096, QByteArray(4096, '\0'));
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(b);
         },
         "Scal.mdb.danneggiato-"},
        {"cut short inside a page",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(sano.left(sano.size() / 2 + 100));
         },
         "Scal.mdb.incompleto-"},
        {"emptied",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
         },
         "Scal.mdb.non-archivio-"},
        {"made read-only",
         [&] {
             QFile g(lavoro);
             ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
             g.write(sano);
             g.close();
             QFile::setPermissions(lavoro, QFileDevice::ReadOwner);
             // Root ignores the permissions: the trial of writing says what a user meets.
             sys::impostaProvaScrittura([lavoro](const QString &p) { return p != lavoro; });
         },
         "Scal.mdb.messo-da-parte-"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QString &m : messiDaParte())
            QFile::remove(programma.file(m));
        ASSERT_NO_FATAL_FAILURE(c.guasta());
        QFile g(lavoro);
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        const QByteArray guasto = g.readAll();
        g.close();

        QStringList detto;
        ASSERT_NO_THROW(detto = avvio());
        sys::impostaProvaScrittura({});

        // The start went on, with a work database the computations can write.
        ASSERT_TRUE(dbArchivio);
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbScal->path(), lavoro);
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);")));
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("DELETE * FROM Temp;")));
        // The file given up is kept beside, as it was, under a name that says why.
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1) << messi.join(' ').toStdString();
        EXPECT_TRUE(messi[0].startsWith(QLatin1String(c.nome))) << messi[0].toStdString();
        QFile m(programma.file(messi[0]));
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(m.readAll(), guasto);
        // The user is told, once, which file it was and that nothing of value was in it.
        ASSERT_EQ(detto.size(), 1) << detto.join('|').toStdString();
        EXPECT_TRUE(detto[0].contains(QDir::toNativeSeparators(lavoro))) << detto[0].toStdString();
        EXPECT_TRUE(detto[0].contains(QDir::toNativeSeparators(programma.file(messi[0]))))
            << detto[0].toStdString();
        EXPECT_TRUE(detto[0].contains(QStringLiteral("nessuna pratica"))) << detto[0].toStdString();
        dbArchivio.reset();
        dbScal.reset();
    }
    // The next start finds the new one sound, and says nothing.
    EXPECT_TRUE(avvio().isEmpty());
    dbArchivio.reset();
    dbScal.reset();
}

// Each form a work database can take is told for what it is: the first 64
// bytes erased (the salt from which every page is checked) as damage, never
// as another key; a link in its place, to a file that is not there, to a file
// elsewhere or even to a sound work database elsewhere, as such a link, never
// as a read-only file. Each is set aside beside (a link as itself: nothing is
// ever made or written where it points) and made anew, and the start goes on.
TEST_F(ArchivioLavoroGuasto, EachFormIsToldForWhatItIs)
{
    const QByteArray sano = primoAvvio();
    ASSERT_GT(sano.size(), 4096);
    const QString lavoro = PercorsoArchivioLavoro();
    const QString altrove = casa.file(QStringLiteral("altrove/Scal.mdb"));
    const QString appunti = casa.file(QStringLiteral("note/appunti.txt"));
    const auto scrivi = [](const QString &percorso, const QByteArray &byte) {
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        QFile a(percorso);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(byte);
    };
    const auto collega = [&](const QString &dove, const QByteArray &byte) {
        QFile::remove(lavoro);
        QDir(QFileInfo(altrove).absolutePath()).removeRecursively();
        QFile::remove(appunti);
        if (!byte.isEmpty())
            scrivi(dove, byte);
        ASSERT_TRUE(QFile::link(dove, lavoro));
    };
    const QString diLavoro =
        QStringLiteral("\n\nIn quel posto va l'archivio di lavoro di questa postazione, che contiene solo i conti "
                       "provvisori dei calcoli e nessuna pratica: il programma non lo scrive dove porta un "
                       "collegamento. Ne è stato creato uno nuovo nella cartella \"%1\"; il collegamento è stato "
                       "conservato come:\n")
            .arg(QDir::toNativeSeparators(programma.path()));
    const QByteArray note = QByteArray("appunti dello studio\n").repeated(300);
    const struct {
        const char *caso;
        std::function<void()> guasta;
        const char *nome; // how the file set aside is named
        QString parole;   // what the user reads
        QString mai;      // what the user never reads of it
        QString dove;     // where the link in its place points (empty: no link)
        QByteArray suo;   // what the file there holds (empty: no file)
    } casi[] = {
        {"first 64 bytes zeroed", [&] { scrivi(lavoro, QByteArray(64, '\0') + sano.mid(64)); },
         "Scal.mdb.danneggiato-",
         QStringLiteral("Il file \"%1\" è danneggiato: i primi byte del file, dai quali si leggono tutte le sue "
                        "pagine, sono stati cancellati")
             .arg(QDir::toNativeSeparators(lavoro)),
         QStringLiteral("chiave diversa"), QString(), QByteArray()},
        {"a link to nothing", [&] { collega(altrove, QByteArray()); }, "Scal.mdb.collegamento-",
         QStringLiteral("Al posto del file \"%1\" c'è un collegamento a un file che non esiste (\"%2\").")
                 .arg(QDir::toNativeSeparators(lavoro), QDir::toNativeSeparators(altrove)) +
             diLavoro,
         QStringLiteral("sola lettura"), altrove, QByteArray()},
        {"a link to a file of another kind", [&] { collega(appunti, note); }, "Scal.mdb.collegamento-",
         QStringLiteral("Al posto del file \"%1\" c'è un collegamento al file \"%2\".")
                 .arg(QDir::toNativeSeparators(lavoro), QDir::toNativeSeparators(appunti)) +
             diLavoro,
         QStringLiteral("non è un archivio"), appunti, note},
        // Sound, yet elsewhere: every computation would write there.
        {"a link to a sound work database elsewhere", [&] { collega(altrove, sano); }, "Scal.mdb.collegamento-",
         QStringLiteral("Al posto del file \"%1\" c'è un collegamento al file \"%2\".")
                 .arg(QDir::toNativeSeparators(lavoro), QDir::toNativeSeparators(altrove)) +
             diLavoro,
         QStringLiteral("danneggiato"), altrove, sano},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QString &m : messiDaParte())
            QFile::remove(programma.file(m));
        ASSERT_NO_FATAL_FAILURE(c.guasta());

        QStringList detto;
        ASSERT_NO_THROW(detto = avvio());
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbScal->path(), lavoro);
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);")));
        dbArchivio.reset();
        dbScal.reset();
        ASSERT_EQ(detto.size(), 1) << detto.join('|').toStdString();
        EXPECT_TRUE(detto[0].startsWith(c.parole)) << detto[0].toStdString();
        EXPECT_FALSE(detto[0].contains(c.mai)) << detto[0].toStdString();
        const QStringList messi = messiDaParte();
        ASSERT_EQ(messi.size(), 1) << messi.join(' ').toStdString();
        EXPECT_TRUE(messi[0].startsWith(QLatin1String(c.nome))) << messi[0].toStdString();
        EXPECT_TRUE(detto[0].contains(QDir::toNativeSeparators(programma.file(messi[0])))) << detto[0].toStdString();
        // A new file here, never where a link pointed.
        EXPECT_FALSE(QFileInfo(lavoro).isSymLink());
        EXPECT_TRUE(QFileInfo(lavoro).isFile());
        if (c.dove.isEmpty())
            continue;
        // The link went aside as it was; nothing was made where it points,
        // and the file there is as it was, byte for byte, alone in its folder.
        const QFileInfo link(programma.file(messi[0]));
        EXPECT_TRUE(link.isSymLink());
        EXPECT_EQ(link.symLinkTarget(), c.dove);
        const QString sua = QFileInfo(c.dove).absolutePath();
        EXPECT_EQ(QDir(sua).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  c.suo.isEmpty() ? QStringList() : QStringList{QFileInfo(c.dove).fileName()});
        QFile f(c.dove);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), c.suo);
        const QString intatto = QStringLiteral("\n\nIl file \"%1\" non è stato toccato.").arg(QDir::toNativeSeparators(c.dove));
        EXPECT_EQ(detto[0].endsWith(intatto), !c.suo.isEmpty()) << detto[0].toStdString();
    }
}

// A start killed while it makes a new work database (the file gone, the
// program killed or the power cut at any write of the making): the next start
// finds no half-made file in its place, so it sets nothing aside and tells
// nothing, and makes it whole. Each start killed is a child process that
// opens the archives as the start does, killed at that write for real.
TEST_F(ArchivioLavoroGuasto, AKillWhileTheWorkDatabaseIsMadeLeavesNothingHalfMade)
{
    primoAvvio();
    const QString lavoro = PercorsoArchivioLavoro();
    for (const qint64 consentiti : {qint64(0), qint64(4096), qint64(20000)}) {
        SCOPED_TRACE(consentiti);
        QFile::remove(lavoro);
        const pid_t figlio = fork();
        ASSERT_GE(figlio, 0);
        if (figlio == 0) {
            {
                UccisoAllaScrittura morte(consentiti, QStringLiteral("Scal.mdb"));
                try {
                    ApriArchivi();
                } catch (...) {
                }
            }
            _exit(3); // made whole before the write it was to die at
        }
        int stato = 0;
        ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL) << "not killed while it made the file";

        // Nothing to set aside: no scratch file or journal is left, only the
        // work database made whole. The last time, a whole start: it tells nothing.
        if (consentiti == 20000) {
            QStringList detto;
            ASSERT_NO_THROW(detto = avvio());
            EXPECT_TRUE(detto.isEmpty()) << detto.join('|').toStdString();
        } else {
            ASSERT_NO_THROW(ApriArchivi());
        }
        EXPECT_EQ(fileDiLavoro().join(u' '), QStringLiteral("Scal.mdb"));
        ASSERT_TRUE(dbScal);
        EXPECT_EQ(dbScal->path(), lavoro);
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("INSERT INTO Scal (Data) VALUES (#01/02/2024#);")));
        EXPECT_NO_THROW(dbScal->Execute(QStringLiteral("DELETE * FROM Temp;")));
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
    }
}
