// The whole start of the program, offscreen, on a fresh home: the start
// window is passed as a user would, the main window comes up with its menus
// and buttons; a second instance and a failing start end as they must.

#include "app/Main.h"
#include "app/ProgrammaAvviato.h"
#include "common/core/ErroreFatale.h"
#include "common/core/Programma.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "mainwindow/ui/MDIMain.h"
#include "platform/dao/DaoError.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/Chiusura.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class MainTest : public ProgrammaAvviato
{
};

TEST_F(MainTest, FirstStartCreatesTheArchiveAndOpensTheMainWindow)
{
    ASSERT_EQ(Main(blocco()), 0);
    EXPECT_TRUE(uscite.isEmpty()) << messaggi.join('|').toStdString();
    ASSERT_EQ(avvii.size(), 1);
    EXPECT_TRUE(avvii[0].startsWith("Vestro Zuzovirez v"));
    EXPECT_TRUE(QFile::exists(casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb")));

    MDIMain *m = MDIMain::Istanza();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->windowTitle().startsWith(strTitoloVersione));
    // Each window says the program's name in its own caption where it wants
    // it: the window system is given no display name to add to every caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(strTitoloVersione));
    EXPECT_EQ(m->menuBar()->actions().size(), 8);
    EXPECT_EQ(m->menuBar()->actions().value(0)->text(), "&File");
    EXPECT_EQ(m->menuBar()->actions().value(7)->text(), "&Guida");
    EXPECT_EQ(m->cmdMenu_Nuovo(0)->text(), "Guida (F1)");
    EXPECT_EQ(m->cmdMenu_Nuovo(7)->text(), "Aggiornamento via Internet");
    EXPECT_EQ(m->Voce("itmInteressi")->shortcut(), QKeySequence("Ctrl+L"));

    // The start's work is done: preferences read, desktop recorded, summary rebuilt.
    EXPECT_FALSE(LeggiPreferenza("Risoluzione").toString().isEmpty());
    EXPECT_EQ(GetSetting("Preferenze", "Database"),
              QDir::toNativeSeparators(casa.file("VestroDati/VestroInteressiDati")));

    // "In&formazioni su..." shows the start window again, modeless.
    m->Voce("itmInfo")->trigger();
    const auto finestre = QApplication::topLevelWidgets();
    About *info = nullptr;
    for (QWidget *w : finestre)
        if (auto *a = qobject_cast<About *>(w); a && a->isVisible())
            info = a;
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(info->cmdMenu_Nuovo(0)->text(), "&Accetto e proseguo");
    info->cmdMenu_Nuovo(0)->click();
    EXPECT_FALSE(info->isVisible());
    EXPECT_EQ(MDIMain::Istanza(), m); // the same main window

    // "&Uscita" with the closing window's confirmation ends the session.
    QPointer<MDIMain> guardia = m;
    m->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guardia);
    EXPECT_FALSE(dbArchivio);
}

TEST_F(MainTest, SecondInstanceSaysSoAndTouchesNothing)
{
    QLockFile altra(blocco());
    ASSERT_TRUE(altra.tryLock(0));
    EXPECT_EQ(Main(blocco()), 1);
    EXPECT_EQ(messaggi, QStringList{"L'applicazione è già in esecuzione"});
    EXPECT_TRUE(avvii.isEmpty());
    EXPECT_FALSE(MDIMain::Istanza());
    EXPECT_FALSE(QFile::exists(casa.file("impostazioni.ini")));
    EXPECT_FALSE(QDir(casa.file("VestroDati")).exists());
}

TEST_F(MainTest, StartWindowClosedWithoutButtonEndsWithoutMainWindow)
{
    accetta = false;
    EXPECT_EQ(Main(blocco()), 0);
    EXPECT_EQ(avvii.size(), 1);
    EXPECT_FALSE(MDIMain::Istanza());
}

TEST_F(MainTest, FailingStartGoesThroughTheFatalReport)
{
    SaveSetting("Preferenze", "Rete", "1");
    SaveSetting("Preferenze", "Server", casa.file("server-non-raggiungibile"));
    EXPECT_EQ(Main(blocco()), 1);
    EXPECT_EQ(uscite, QList<int>{1});
    EXPECT_TRUE(avvii.isEmpty()); // never shown
    EXPECT_FALSE(MDIMain::Istanza());
    QFile registro(casa.file("VestroDati/" + FileRegistroErrori));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(testo.contains("Pratizo_usura.Funzioni.Main"));
    EXPECT_TRUE(testo.contains("1690"));
    EXPECT_TRUE(testo.contains("server-non-raggiungibile"));
}

// The usury-threshold viewer is a window of its own, not a child of the main
// window; leaving the program ("&Uscita" and the closing window's
// confirmation) closes it all the same: no window of the program stays on
// the screen.
TEST_F(MainTest, LeavingTheProgramClosesTheUsuryViewerToo)
{
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    MDIMain::Istanza()->Voce("itmVisualizzazioneUsura")->trigger();
    QCoreApplication::processEvents();
    const auto aperte = [] {
        QStringList n;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                n << w->objectName();
        return n;
    };
    ASSERT_TRUE(aperte().contains("VisTassoUsura")) << aperte().join(",").toStdString();
    esci();
    EXPECT_FALSE(MDIMain::Istanza());
    EXPECT_TRUE(aperte().isEmpty()) << aperte().join(",").toStdString();
}

// Started from a folder the user cannot write to (a desktop launcher, "/"):
// the start goes through and nothing lands in the working directory; what
// the program writes is under the user's data folder.
TEST_F(MainTest, StartFromAReadOnlyWorkingFolderWritesOnlyUnderTheUserDataFolder)
{
    TempDir lavoro;
    QFile::setPermissions(lavoro.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString prima = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(lavoro.path()));
    const int esito = Main(blocco());
    QDir::setCurrent(prima);
    ASSERT_EQ(esito, 0) << messaggi.join('|').toStdString();
    EXPECT_TRUE(uscite.isEmpty());
    ASSERT_TRUE(MDIMain::Istanza());

    const QString dati = casa.file("VestroDati");
    QPointer<MDIMain> m = MDIMain::Istanza();
    m->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(dati + "/Finestre.ini"));
    EXPECT_TRUE(QDir(lavoro.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QFile::setPermissions(lavoro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace
{
// A mode as "ls -l" counts it: 0750 is rwx for the owner, r-x for the group.
int modo(const QString &percorso)
{
    const QFileDevice::Permissions p = QFile::permissions(percorso);
    const std::pair<QFileDevice::Permission, int> bit[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    int m = 0;
    for (const auto &[permesso, valore] : bit)
        if (p.testFlag(permesso))
            m |= valore;
    return m;
}

void impostaModo(const QString &percorso, int m)
{
    const std::pair<QFileDevice::Permission, int> bit[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    QFileDevice::Permissions p;
    for (const auto &[permesso, valore] : bit)
        if (m & valore)
            p |= permesso;
    QFile::setPermissions(percorso, p);
}
} // namespace

// Every start takes from the data folders what the group and the others were
// given, and leaves the owner's rights as the user set them: a folder the
// user made read-only is not made writable again. The trial of what can be
// written refuses what the user cannot write (the administrator, who runs
// some test machines, ignores permissions).
TEST_F(MainTest, TheStartTakesFromTheDataFoldersOnlyTheRightsOfOthers)
{
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    esci();
    const QString dati = casa.file("VestroDati");
    const QString archivi = casa.file("VestroDati/VestroInteressiDati");
    const struct {
        const char *nome;
        int datiPrima, datiDopo, archiviPrima, archiviDopo;
    } casi[] = {
        {"open to everybody", 0777, 0700, 0777, 0700},
        {"read-only for everybody", 0555, 0500, 0755, 0700},
        {"read-only, the user's alone", 0500, 0500, 0700, 0700},
        {"the user's alone", 0700, 0700, 0700, 0700},
        {"the group reads", 0750, 0700, 0740, 0700},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        impostaModo(archivi, c.archiviPrima);
        impostaModo(dati, c.datiPrima);
        const QString rifiutata = (c.datiPrima & 0200) ? QString() : QFileInfo(dati).absoluteFilePath();
        sys::impostaProvaScrittura([rifiutata](const QString &p) {
            return rifiutata.isEmpty() || QFileInfo(p).absoluteFilePath() != rifiutata;
        });
        messaggi.clear();
        const int esito = Main(blocco());
        esci();
        sys::impostaProvaScrittura({});
        const int datiDopo = modo(dati), archiviDopo = modo(archivi);
        impostaModo(dati, 0700);
        EXPECT_EQ(esito, 0) << messaggi.join('|').toStdString();
        EXPECT_EQ(datiDopo, c.datiDopo) << std::oct << datiDopo;
        EXPECT_EQ(archiviDopo, c.archiviDopo) << std::oct << archiviDopo;
    }
}

// The archive folder was moved or its disk is not mounted: the second start
// asks, naming the missing file, and on No ends without making anything.
TEST_F(MainTest, MissingArchiveOnASecondStartAsksAndNeverReplacesIt)
{
    ASSERT_EQ(Main(blocco()), 0);
    MDIMain::Istanza()->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RilasciaBloccoIstanza();
    const QString archivio = casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb");
    ASSERT_TRUE(QFile::rename(archivio, casa.file("altrove.mdb")));
    messaggi.clear();
    avvii.clear();

    EXPECT_EQ(Main(blocco()), 1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].contains(QDir::toNativeSeparators(archivio))) << messaggi[0].toStdString();
    EXPECT_TRUE(messaggi[0].contains("Creare un nuovo archivio vuoto?"));
    EXPECT_TRUE(avvii.isEmpty());
    EXPECT_FALSE(MDIMain::Istanza());
    EXPECT_TRUE(uscite.isEmpty()); // no fatal-error report
    EXPECT_FALSE(QFile::exists(archivio));
    EXPECT_FALSE(QFile::exists(casa.file("VestroDati/" + FileRegistroErrori)));

    // Yes: a new, empty archive, and the moved one is left alone.
    RilasciaBloccoIstanza();
    rispostaDomande = QMessageBox::Yes;
    EXPECT_EQ(Main(blocco()), 0);
    EXPECT_TRUE(QFile::exists(archivio));
    EXPECT_TRUE(QFile::exists(casa.file("altrove.mdb")));
    EXPECT_TRUE(MDIMain::Istanza());
}

// A damaged archive at the next start: the user is told what is wrong and
// picks a remedy; the program then starts on what could be recovered, or on
// a new archive with the restore window open, and the damaged file is kept.
TEST_F(MainTest, DamagedArchiveOffersItsRemediesAndTheStartGoesOn)
{
    ASSERT_EQ(Main(blocco()), 0);
    MDIMain::Istanza()->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RilasciaBloccoIstanza();
    const QString cartella = casa.file("VestroDati/VestroInteressiDati");
    const QString archivio = cartella + "/VestroRiv.mdb";
    QByteArray integro;
    {
        QFile f(archivio);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        integro = f.readAll();
    }
    const auto rovina = [&](qint64 offset) {
        QByteArray b = integro;
        b.replace(int(offset), 64, QByteArray(64, '\0'));
        QFile f(archivio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    };
    const auto messiDaParte = [&] { return QDir(cartella).entryList({"VestroRiv.mdb.danneggiato-*"}, QDir::Files); };

    // Esci: nothing touched, no fatal report, no window.
    rovina(integro.size() / 2);
    messaggi.clear();
    avvii.clear();
    rimedio = "rimedio0";
    EXPECT_EQ(Main(blocco()), 1);
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].startsWith("Non è possibile usare l'archivio delle pratiche.")) << messaggi[0].toStdString();
    EXPECT_TRUE(messaggi[0].contains(QDir::toNativeSeparators(archivio) + "\" è danneggiato: la pagina"));
    EXPECT_TRUE(messaggi[0].contains("Recupera i dati leggibili: copia in un nuovo archivio"));
    EXPECT_TRUE(uscite.isEmpty());
    EXPECT_TRUE(avvii.isEmpty());
    EXPECT_FALSE(MDIMain::Istanza());
    EXPECT_TRUE(messiDaParte().isEmpty());

    // Recupera: the start goes on, and says where the damaged file went.
    RilasciaBloccoIstanza();
    messaggi.clear();
    rimedio = "rimedio1";
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    ASSERT_EQ(messaggi.size(), 2);
    EXPECT_TRUE(messaggi[1].startsWith("Le pratiche che si potevano leggere sono state copiate in un nuovo archivio."));
    ASSERT_EQ(messiDaParte().size(), 1);
    EXPECT_TRUE(messaggi[1].contains(messiDaParte()[0]));
    ASSERT_TRUE(MDIMain::Istanza());
    EXPECT_TRUE(uscite.isEmpty());
    MDIMain::Istanza()->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RilasciaBloccoIstanza();

    // The first page lost: no recovery; Ripristina starts a new archive and
    // the restore window comes up over the main window.
    rovina(300);
    messaggi.clear();
    finestre.clear();
    rimedio = "rimedio2";
    ASSERT_EQ(Main(blocco()), 0) << messaggi.join('|').toStdString();
    EXPECT_FALSE(messaggi.value(0).contains("Recupera i dati leggibili"));
    EXPECT_EQ(messiDaParte().size(), 2);
    MDIMain *m = MDIMain::Istanza();
    ASSERT_TRUE(m);
    QEvent attiva(QEvent::WindowActivate);
    QApplication::sendEvent(m, &attiva);
    QCoreApplication::processEvents();
    EXPECT_TRUE(finestre.contains("archivio::frmRestore")) << finestre.join('|').toStdString();
}

// The lock sits beside the archive: a program started with another runtime
// folder on the same archive is the second instance all the same.
TEST_F(MainTest, TheLockBesideTheArchiveHoldsForAnyRuntimeFolder)
{
    EXPECT_EQ(FileBloccoPredefinito(), casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb.lock"));
    QDir().mkpath(casa.file("VestroDati/VestroInteressiDati"));
    QLockFile altra(FileBloccoPredefinito());
    ASSERT_TRUE(altra.tryLock(0));
    qputenv("XDG_RUNTIME_DIR", casa.file("altro-runtime").toUtf8());
    EXPECT_EQ(Main(), 1);
    EXPECT_EQ(messaggi, QStringList{"L'applicazione è già in esecuzione"});
    EXPECT_FALSE(QFile::exists(casa.file("VestroDati/VestroInteressiDati/VestroRiv.mdb")));
    altra.unlock();
    qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(MainTest, ErrorThatReachesTheEventLoopGoesThroughTheFatalReport)
{
    // A window that let an error through its slot: the last resort warns,
    // writes the log and ends the program, instead of an abort without a word.
    QPushButton pulsante;
    QObject::connect(&pulsante, &QPushButton::clicked, [] {
        throw dao::DaoError(513, QStringLiteral("Manca il tasso Euribor a 1 mese (base 360 giorni) del 01-01-1995"));
    });
    EXPECT_FALSE(ConsegnaProtetta([&] {
        pulsante.click();
        return true;
    }));
    EXPECT_EQ(uscite, QList<int>{1});
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_TRUE(messaggi[0].contains("Manca il tasso Euribor a 1 mese")) << messaggi[0].toStdString();
    EXPECT_TRUE(messaggi[0].simplified().endsWith(
        TestoAvvisoErroreFatale(CartellaProgramma()).mid(QString("Si è verificato un errore.").size()).simplified()));
    QFile registro(QDir(CartellaProgramma()).filePath(FileRegistroErrori));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly)) << registro.fileName().toStdString();
    const QString testo = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(testo.contains("Errore 513: Manca il tasso Euribor a 1 mese")) << testo.toStdString();

    // A delivery without error passes its answer through, untouched.
    EXPECT_TRUE(ConsegnaProtetta([] { return true; }));
    EXPECT_EQ(uscite.size(), 1);
}

TEST(ArgomentiAvvio, UserDataAskedWithCud)
{
    EXPECT_TRUE(ChiedeDatiUtente({"vestro", "cud"}));
    EXPECT_TRUE(ChiedeDatiUtente({"vestro", "-x", "CUD"}));
    EXPECT_FALSE(ChiedeDatiUtente({"cud"})); // the program's own name
    EXPECT_FALSE(ChiedeDatiUtente({"vestro", "cuda"}));
}

} // namespace
