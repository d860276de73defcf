// Two workstations making their first start on one empty shared folder in
// the same second: the one that makes the shared archive holds the other
// until it is made, and the other then opens it. Both start, and one archive
// is made. Each workstation is a child process with a program folder and a
// settings store of its own; both are let go at once.

#include "CasaDiProva.h"

#include "common/core/UtentiCollegati.h"
#include "platform/dao/Database.h"
#include "startup/avvio/Avvio.h"

#include <QDir>
#include <QFile>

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
