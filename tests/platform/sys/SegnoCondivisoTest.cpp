// The mark a first start leaves in the shared folder while it makes the
// archive, as another workstation's start reads it: whose it is, and when
// that start may take it over. A maker at work keeps it (its thread shows
// signs of life however long one piece of its work takes); a workstation
// switched off midway loses it once its silence has lasted what the rule
// allows, not before; a start killed on this workstation, and a mark last
// written long ago, lose it at once. (Shorter times than the program's:
// signs of life every 40 ms, gone after 400 ms of silence; the same rule.)

#include "platform/sys/SegnoCondiviso.h"

#include "support/TempDir.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <thread>

namespace
{

constexpr int Battito = 40;
constexpr int Silenzio = 400;

// The mark as a start writes it: its process, the program, its workstation,
// its token, its count of signs of life.
QByteArray segno(qint64 pid, const QString &postazione)
{
    return QByteArray::number(pid) + "\nVestro Zuzovirez\n" + postazione.toUtf8() + "\n5f3a9c\n" +
           QByteArray("7").rightJustified(20, '0') + "\n";
}

// A process of this workstation that has ended: what a killed start leaves
// in its mark.
qint64 processoFinito()
{
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    if (!p.waitForStarted())
        return 0;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

} // namespace

TEST(SegnoCondiviso, AMarkIsTakenOverOnlyOnceItsMakerIsGone)
{
    sys::SegnoCondiviso::impostaTempi({Battito, Silenzio});
    const qint64 finito = processoFinito();
    ASSERT_GT(finito, 0);
    enum class Quando { Mai, DopoSilenzio, Subito };
    struct Caso {
        const char *nome;
        QByteArray testo;   // written by hand; empty: a maker of this run holds it
        qint64 scrittoDa;   // ms since it was last written
        Quando preso;
        QString postazione; // whose it says it is
    };
    const QString qui = QSysInfo::machineHostName();
    const QList<Caso> casi = {
        {"a maker at work, its thread busy in one long piece", {}, 0, Quando::Mai, qui},
        {"a workstation switched off midway", segno(4242, QStringLiteral("studio-2")), 0, Quando::DopoSilenzio,
         QStringLiteral("studio-2")},
        {"a start killed on this workstation", segno(finito, qui), 0, Quando::Subito, qui},
        {"a workstation that left it yesterday", segno(4242, QStringLiteral("studio-2")), 24 * 3600 * 1000,
         Quando::Subito, QStringLiteral("studio-2")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        TempDir cartella;
        const QString percorso = cartella.file(QStringLiteral("VestroRiv.mdb.creazione"));
        std::unique_ptr<sys::SegnoCondiviso> creatore;
        if (c.testo.isEmpty()) {
            creatore = std::make_unique<sys::SegnoCondiviso>(percorso);
            ASSERT_EQ(creatore->prova(), sys::SegnoCondiviso::Esito::Preso);
        } else {
            QFile f(percorso);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.testo);
            f.flush();
            if (c.scrittoDa > 0) {
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addMSecs(-c.scrittoDa),
                                          QFileDevice::FileModificationTime));
            }
        }

        // Another start tries every 10 ms, for two and a half times the silence.
        sys::SegnoCondiviso attesa(percorso);
        QElapsedTimer tempo;
        tempo.start();
        int prove = 0;
        qint64 presoA = -1;
        QString vista;
        while (tempo.elapsed() < Silenzio * 5 / 2) {
            ++prove;
            if (attesa.prova() == sys::SegnoCondiviso::Esito::Preso) {
                presoA = tempo.elapsed();
                break;
            }
            vista = attesa.titolare().postazione;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        switch (c.preso) {
        case Quando::Mai:
            EXPECT_EQ(presoA, -1);
            EXPECT_EQ(vista, c.postazione);
            EXPECT_TRUE(creatore->tenuto());
            break;
        case Quando::DopoSilenzio:
            EXPECT_GE(presoA, Silenzio);
            EXPECT_GT(prove, 1);
            EXPECT_EQ(vista, c.postazione);
            break;
        case Quando::Subito:
            EXPECT_EQ(presoA >= 0 ? prove : -1, 1);
            break;
        }
        if (presoA >= 0) {
            // Now this start's: the one mark in the folder, gone once let go.
            EXPECT_TRUE(attesa.tenuto());
            EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("VestroRiv.mdb.creazione")});
            attesa.rilascia();
            EXPECT_FALSE(QFile::exists(percorso));
        }
        if (creatore) {
            creatore->rilascia();
            EXPECT_FALSE(QFile::exists(percorso));
        }
    }
    sys::SegnoCondiviso::impostaTempi({});
}
