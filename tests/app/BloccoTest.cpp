// The lock that marks a program running on the archive, as the user meets it
// at the start: one left by another computer is named with its age and can be
// taken over after a warning; one of this computer whose program is gone is
// dropped without a word; a program still running here makes the second
// start say so. In a folder that cannot be written a lock can be neither
// dropped nor taken over: one whose program is gone lets the start go on to
// the archive's own read-only question.

#include "app/ProgrammaAvviato.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>

namespace
{

class Blocco : public ProgrammaAvviato
{
  protected:
    // A lock as a program of `computer` leaves it, taken at `quando`.
    void bloccoDi(const QString &computer, qint64 pid, const QDateTime &quando, const QString &file = QString())
    {
        QFile f(file.isEmpty() ? blocco() : file);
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
    void TearDown() override
    {
        // A case that stopped half-way leaves nothing read-only behind.
        QFile::setPermissions(QFileInfo(archivio()).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(archivio(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qunsetenv("XDG_RUNTIME_DIR");
        ProgrammaAvviato::TearDown();
    }
    // The id of a program of this computer that has ended.
    static qint64 pidFinito()
    {
        QProcess finito;
        finito.start(QStringLiteral("true"), {});
        finito.waitForStarted();
        const qint64 pid = finito.processId();
        finito.waitForFinished();
        return pid;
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

// Every road of the start through the lock beside the archive: a lock whose
// program is gone, one of a program still running here, another computer's;
// each in a writable folder, in a folder that cannot be written (a share
// mounted read-only, a copy on a CD) and beside an archive file that alone
// is read-only. Permissions are set for real (an ordinary user meets them)
// and the trial of what can be written refuses the same (the administrator,
// who runs some test machines, ignores permissions).
TEST_F(Blocco, OgniStradaDelBloccoArrivaDoveLUtenteSiAspetta)
{
    enum Titolare { Finito, Aperto, AltroPc };
    const QString cartella = QFileInfo(archivio()).absolutePath();
    const QString domandaCartella =
        QStringLiteral("La cartella dei dati \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(cartella));
    const QString domandaFile =
        QStringLiteral("L'archivio \"%1\" è di sola lettura").arg(QDir::toNativeSeparators(archivio()));
    const QString gia = QStringLiteral("L'applicazione è già in esecuzione");
    const QString altroPc = QStringLiteral("L'archivio risulta aperto dal computer \"altro-pc\"");
    const QString avviso = QStringLiteral("due programmi sullo stesso archivio possono perdere dati");
    const struct {
        const char *nome;
        Titolare titolare;
        CausaSolaLettura causa;
        bool riservaPresa; // another program of this computer holds the runtime folder's lock
        int esito;
        QStringList detti; // what the start says, in order (each a part of its box)
        bool solaLettura;  // the archive is open read-only at the end
        bool intatto;      // the lock beside the archive is left as it was
    } casi[] = {
        {"finito, cartella scrivibile", Finito, CausaSolaLettura::Nessuna, false, 0, {}, false, false},
        {"finito, cartella di sola lettura", Finito, CausaSolaLettura::Cartella, false, 0, {domandaCartella}, true,
         true},
        {"finito, file di sola lettura", Finito, CausaSolaLettura::File, false, 0, {domandaFile}, true, false},
        {"finito, cartella di sola lettura, un altro programma qui", Finito, CausaSolaLettura::Cartella, true, 1,
         {gia}, false, true},
        {"aperto qui, cartella scrivibile", Aperto, CausaSolaLettura::Nessuna, false, 1, {gia}, false, true},
        {"aperto qui, cartella di sola lettura", Aperto, CausaSolaLettura::Cartella, false, 1, {gia}, false, true},
        {"aperto qui, file di sola lettura", Aperto, CausaSolaLettura::File, false, 1, {gia}, false, true},
        {"altro computer, cartella scrivibile", AltroPc, CausaSolaLettura::Nessuna, false, 0, {altroPc, avviso},
         false, false},
        // Nothing can be taken over, and nothing written: no warning about
        // two programs writing, the archive's question follows.
        {"altro computer, cartella di sola lettura", AltroPc, CausaSolaLettura::Cartella, false, 0,
         {altroPc, domandaCartella}, true, true},
        {"altro computer, file di sola lettura", AltroPc, CausaSolaLettura::File, false, 0,
         {altroPc, avviso, domandaFile}, true, false},
    };

    // The archive as a first start makes it; the runtime folder of this test.
    TempDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    ASSERT_EQ(Main(), 0) << messaggi.join('|').toStdString();
    esci();
    const QString lock = FileBloccoPredefinito();
    ASSERT_EQ(QFileInfo(lock).absolutePath(), cartella);
    const auto scrivibile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto file = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    pulsante = QStringLiteral("apriComunque");
    rispostaDomande = QMessageBox::Yes;
    rimedio = QStringLiteral("rimedio%1").arg(int(RimedioArchivio::SolaLettura));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case a start of its own: a plain one first, as after the user
        // made the archive writable again (a read-only opening is remembered
        // for the rest of a run).
        ASSERT_EQ(Main(), 0) << messaggi.join('|').toStdString();
        esci();
        QFile::remove(lock);
        QLockFile aperto(lock);
        QLockFile riserva(FileBloccoRiserva());
        if (c.titolare == Aperto) {
            ASSERT_TRUE(aperto.tryLock(0));
        } else if (c.titolare == AltroPc) {
            bloccoDi(QStringLiteral("altro-pc"), 4242, QDateTime::currentDateTime().addDays(-2), lock);
        } else {
            bloccoDi(QSysInfo::machineHostName(), pidFinito(), QDateTime::currentDateTime().addDays(-1), lock);
        }
        if (c.riservaPresa) {
            ASSERT_TRUE(riserva.tryLock(0));
        }
        QFile prima(lock);
        ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
        const QByteArray contenuto = prima.readAll();
        prima.close();

        QString rifiutato;
        if (c.causa == CausaSolaLettura::Cartella) {
            rifiutato = cartella;
            QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else if (c.causa == CausaSolaLettura::File) {
            rifiutato = QFileInfo(archivio()).absoluteFilePath();
            QFile::setPermissions(archivio(), QFileDevice::ReadOwner);
        }
        sys::impostaProvaScrittura([rifiutato](const QString &p) {
            return rifiutato.isEmpty() || QFileInfo(p).absoluteFilePath() != rifiutato;
        });

        messaggi.clear();
        const int esito = Main();
        const QStringList detti = messaggi;
        const bool principale = MDIMain::Istanza();
        const bool solaLettura = dbArchivio && dbArchivio->isReadOnly();
        QFile dopo(lock);
        const bool intatto = dopo.open(QIODevice::ReadOnly) && dopo.readAll() == contenuto;
        // The lock of this start, where one was taken: a program started now
        // would find it held.
        QLockFile seconda(c.intatto ? FileBloccoRiserva() : lock);
        const bool presoDaQuesto = !seconda.tryLock(0);
        esci();
        sys::impostaProvaScrittura({});
        QFile::setPermissions(cartella, scrivibile);
        QFile::setPermissions(archivio(), file);
        aperto.unlock();
        riserva.unlock();

        EXPECT_EQ(esito, c.esito) << detti.join('|').toStdString();
        EXPECT_TRUE(uscite.isEmpty()) << detti.join('|').toStdString();
        EXPECT_EQ(detti.size(), c.detti.size()) << detti.join('|').toStdString();
        for (int i = 0; i < std::min(detti.size(), c.detti.size()); ++i)
            EXPECT_TRUE(detti[i].contains(c.detti[i])) << i << ": " << detti[i].toStdString();
        EXPECT_EQ(principale, c.esito == 0);
        EXPECT_EQ(solaLettura, c.solaLettura);
        EXPECT_EQ(intatto, c.intatto) << "the lock beside the archive";
        if (c.esito == 0) {
            EXPECT_TRUE(presoDaQuesto) << "a second start would not find this one running";
        }
        uscite.clear();
    }
}

} // namespace
