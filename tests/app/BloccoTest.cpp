// The lock that marks a program running on the archive, as the user meets it
// at the start: one left by another computer is named with its age and can be
// taken over after a warning; one of this computer whose program is gone is
// dropped without a word; a program still running here makes the second
// start say so.

#include "app/ProgrammaAvviato.h"

#include <QDateTime>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

namespace
{

class Blocco : public ProgrammaAvviato
{
  protected:
    // A lock as a program of `computer` leaves it, taken at `quando`.
    void bloccoDi(const QString &computer, qint64 pid, const QDateTime &quando)
    {
        QFile f(blocco());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(pid) + "\nvestro\n" + computer.toUtf8() + "\n");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(quando, QFileDevice::FileModificationTime);
    }
    QString titolare() const
    {
        QLockFile l(blocco());
        qint64 pid = 0;
        QString computer, app;
        l.getLockInfo(&pid, &computer, &app);
        return computer;
    }
    void SetUp() override
    {
        ProgrammaAvviato::SetUp();
        altroDialogo = [this](QDialog &d) {
            if (d.objectName() != QLatin1String("BloccoAltroComputer"))
                return false;
            inPrimoPiano = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (auto *b = d.findChild<QPushButton *>(pulsante))
                b->click();
            return true;
        };
    }
    QString pulsante;
    bool inPrimoPiano = false;
};

TEST_F(Blocco, UnBloccoDiUnAltroComputerSiNominaESiPuoScavalcare)
{
    const QDateTime quando(QDate(2026, 12, 13), QTime(10, 2));
    bloccoDi(QStringLiteral("altro-pc"), 4242, quando);
    const QString atteso = QStringLiteral("L'archivio risulta aperto dal computer \"altro-pc\" dal 13-12-2026 alle 10:02.");

    // Esci: nothing is touched, and every start says the same, never "già in esecuzione".
    pulsante = QStringLiteral("esci");
    EXPECT_EQ(Main(blocco()), 1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith(atteso)) << messaggi[0].toStdString();
    EXPECT_TRUE(inPrimoPiano);
    EXPECT_EQ(titolare(), QStringLiteral("altro-pc"));
    EXPECT_FALSE(MDIMain::Istanza());
    EXPECT_FALSE(QFile::exists(archivio()));

    // Apri comunque, then No to the warning: still nothing.
    messaggi.clear();
    pulsante = QStringLiteral("apriComunque");
    rispostaDomande = QMessageBox::No;
    EXPECT_EQ(Main(blocco()), 1);
    ASSERT_EQ(messaggi.size(), 2);
    EXPECT_TRUE(messaggi[1].contains("due programmi sullo stesso archivio possono perdere dati"))
        << messaggi[1].toStdString();
    EXPECT_EQ(titolare(), QStringLiteral("altro-pc"));
    EXPECT_FALSE(MDIMain::Istanza());

    // Apri comunque and Yes: the program starts and the lock is this computer's.
    messaggi.clear();
    rispostaDomande = QMessageBox::Yes;
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    EXPECT_TRUE(MDIMain::Istanza());
    EXPECT_TRUE(uscite.isEmpty());
    EXPECT_EQ(titolare(), QSysInfo::machineHostName());
}

TEST_F(Blocco, UnBloccoDiQuestoComputerSenzaProgrammaSiTogliePerConto)
{
    QProcess finito;
    finito.start(QStringLiteral("true"), {});
    ASSERT_TRUE(finito.waitForStarted());
    const qint64 pid = finito.processId();
    ASSERT_TRUE(finito.waitForFinished());
    bloccoDi(QSysInfo::machineHostName(), pid, QDateTime::currentDateTime().addDays(-1));
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    EXPECT_TRUE(messaggi.isEmpty()) << messaggi.join('|').toStdString();
    EXPECT_TRUE(MDIMain::Istanza());
}

TEST_F(Blocco, UnProgrammaAncoraApertoQuiFaDireGiaInEsecuzioneInPrimoPiano)
{
    QLockFile altra(blocco());
    ASSERT_TRUE(altra.tryLock(0));
    bool primoPiano = false;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        if (auto *box = qobject_cast<QMessageBox *>(&d))
            messaggi << box->text();
        primoPiano = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        return 0;
    });
    EXPECT_EQ(Main(blocco()), 1);
    EXPECT_EQ(messaggi, QStringList{"L'applicazione è già in esecuzione"});
    EXPECT_TRUE(primoPiano);
}

} // namespace
