// First starts on one empty shared folder. Two workstations in the same
// second: the one that makes the shared archive holds the other until it is
// made, and the other then opens it; both start, and one archive is made
// (each workstation a child process with a program folder and a settings
// store of its own, both let go at once). A maker taken over while asleep
// puts nothing in place when it wakes.

#include "CasaDiProva.h"

#include "common/core/UtentiCollegati.h"
#include "platform/dao/Database.h"
#include "platform/sys/SegnoCondiviso.h"
#include "startup/avvio/Avvio.h"
#include "startup/schema/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

class PrimiAvviiInsieme : public CasaDiProva
{
  protected:
    // A workstation's first start, in a child waiting on `via` to begin.
    // Exits 0 when its start went through with the shared archive open,
    // else 1 (after writing why to `perche`).
    pid_t postazione(const QString &cartella, const QString &server, int via, const QString &perche)
    {
        const pid_t figlio = fork();
        if (figlio != 0)
            return figlio;
        int stato = 1;
        try {
            QDir().mkpath(cartella);
            strCartellaProgramma = cartella;
            sys::setSettingsFile(cartella + QStringLiteral("/impostazioni.ini"));
            SaveSetting("Preferenze", "Rete", "1");
            SaveSetting("Preferenze", "Server", server);
            bRete = true;
            char via_libera = 0;
            if (::read(via, &via_libera, 1) != 1)
                _exit(2);
            InterlocutoreAvvio io;
            io.informa = [](const QString &) {};
            io.chiedi = [](const QString &) { return false; };
            CaricaDatiAvvio(1280, 1024, io);
            stato = dbArchivio && dbArchivio->path() == server + QStringLiteral("/VestroRiv.mdb") && dbScal
                        ? 0
                        : 1;
        } catch (const std::exception &e) {
            QFile f(perche);
            if (f.open(QIODevice::WriteOnly))
                f.write(e.what());
        }
        dbArchivio.reset();
        dbScal.reset();
        TogliUtenteCollegato();
        _exit(stato);
    }
};

} // namespace

TEST_F(PrimiAvviiInsieme, DuePrimiAvviiNelloStessoSecondoPartonoEntrambi)
{
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        const QString server = casa.file(QStringLiteral("server%1/studio").arg(volta));
        ASSERT_TRUE(QDir().mkpath(server));
        int via[2];
        ASSERT_EQ(::pipe(via), 0);
        pid_t figli[2];
        QString perche[2];
        for (int p = 0; p < 2; ++p) {
            perche[p] = casa.file(QStringLiteral("perche-%1-%2.txt").arg(volta).arg(p));
            figli[p] = postazione(casa.file(QStringLiteral("postazione%1-%2").arg(volta).arg(p)), server,
                                  via[0], perche[p]);
            ASSERT_GT(figli[p], 0);
        }
        // Both at once.
        ASSERT_EQ(::write(via[1], "xx", 2), 2);
        ::close(via[0]);
        ::close(via[1]);
        for (int p = 0; p < 2; ++p) {
            int stato = 0;
            ASSERT_EQ(waitpid(figli[p], &stato, 0), figli[p]);
            QFile f(perche[p]);
            const QString detto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
            EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0)
                << "workstation " << p << " did not start: " << detto.toStdString();
        }
        // One archive, opened by both; no scratch file or mark left in the shared folder.
        const QStringList resta = QDir(server).entryList(QDir::Files);
        EXPECT_EQ(resta, QStringList{QStringLiteral("VestroRiv.mdb")}) << resta.join(' ').toStdString();
    }
}

namespace
{

// The files of the program left in the shared folder.
QStringList fileDelProgramma(const QString &server)
{
    return QDir(server).entryList({QStringLiteral("VestroRiv*")}, QDir::Files);
}

// A workstation's first start in this process, on `server`.
void avviaQui(const QString &server)
{
    SaveSetting("Preferenze", "Rete", "1");
    SaveSetting("Preferenze", "Server", server);
    bRete = true;
    InterlocutoreAvvio io;
    io.informa = [](const QString &) {};
    io.chiedi = [](const QString &) { return false; };
    CaricaDatiAvvio(1280, 1024, io);
}

} // namespace

// A maker that stopped (its workstation asleep) long enough to be taken
// over, and then wakes just before it puts its finished archive in place:
// it finds its mark taken and gives its archive up. One archive, the one
// the workstation that took over made and opened; nothing left behind.
TEST_F(PrimiAvviiInsieme, AMakerTakenOverPutsNothingInPlaceWhenItWakes)
{
    sys::SegnoCondiviso::impostaTempi({40, 400});
    const QString server = casa.file(QStringLiteral("server/studio"));
    const QString archivio = server + QStringLiteral("/VestroRiv.mdb");
    ASSERT_TRUE(QDir().mkpath(server));
    int pronto[2], via[2];
    ASSERT_EQ(::pipe(pronto), 0);
    ASSERT_EQ(::pipe(via), 0);
    const pid_t figlio = fork();
    if (figlio == 0) {
        // The maker: the whole archive made, stopped just before its name.
        int esito = 1;
        sys::SegnoCondiviso s(archivio + QStringLiteral(".creazione"));
        if (s.prova() != sys::SegnoCondiviso::Esito::Preso)
            _exit(2);
        bool tenutoAlRisveglio = true;
        try {
            CreaArchivioIniziale(archivio, ChiaveDatabase(), [&] {
                char c = 'P';
                if (::write(pronto[1], &c, 1) != 1 || ::read(via[0], &c, 1) != 1)
                    _exit(3);
                tenutoAlRisveglio = s.tenuto();
                return tenutoAlRisveglio;
            });
            esito = 4; // put in place
        } catch (const dao::DaoError &) {
            esito = tenutoAlRisveglio ? 5 : 0;
        }
        s.rilascia();
        _exit(esito);
    }
    ASSERT_GT(figlio, 0);
    char c = 0;
    ASSERT_EQ(::read(pronto[0], &c, 1), 1);
    // Asleep: its mark shows no more signs of life.
    ::kill(figlio, SIGSTOP);
    avviaQui(server);
    ASSERT_TRUE(dbArchivio);
    EXPECT_EQ(dbArchivio->path(), archivio);
    const QDateTime fatto = QFileInfo(archivio).lastModified();
    const qint64 dimensione = QFileInfo(archivio).size();
    // Awake.
    ::kill(figlio, SIGCONT);
    ASSERT_EQ(::write(via[1], "g", 1), 1);
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    for (int fd : {pronto[0], pronto[1], via[0], via[1]})
        ::close(fd);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << "maker's outcome " << WEXITSTATUS(stato);
    EXPECT_EQ(QFileInfo(archivio).lastModified(), fatto);
    EXPECT_EQ(QFileInfo(archivio).size(), dimensione);
    EXPECT_EQ(ContaRecord(*dbArchivio, QStringLiteral("Preferenze")), 1);
    EXPECT_EQ(fileDelProgramma(server), QStringList{QStringLiteral("VestroRiv.mdb")});
    sys::SegnoCondiviso::impostaTempi({});
}
