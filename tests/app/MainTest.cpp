// The whole start of the program, offscreen, on a fresh home: the start
// window is passed as a user would, the main window comes up with its menus
// and buttons; a second instance and a failing start end as they must.

#include "app/Main.h"
#include "common/core/ErroreFatale.h"
#include "common/core/Programma.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "mainwindow/MDIMain.h"
#include "platform/sys/Cartelle.h"
#include "platform/dao/DaoError.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/ui/About.h"
#include "startup/avvio/ui/Chiusura.h"
#include "support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLockFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using dao::Variant;

namespace
{

class MainTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", casa.path().toUtf8());
        sys::setSettingsFile(casa.file("impostazioni.ini"));
        // The program's own files where an installation keeps them; what it
        // writes goes to the fresh home, as on a user's machine.
        sys::setResourceDir(programma.path());
        const QDir share(sourceDir() + "/share");
        for (const QString &f : share.entryList(QDir::Files))
            QFile::copy(share.filePath(f), programma.file(f));
        ImpostaUscitaProgramma([this](int codice) { uscite << codice; });
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                messaggi << box->text();
                if (box->icon() == QMessageBox::Question)
                    return int(rispostaDomande);
            }
            if (auto *a = qobject_cast<About *>(&d)) {
                avvii << a->windowTitle();
                if (accetta)
                    a->cmdMenu_Nuovo(0)->click();
                else
                    a->close();
            }
            if (auto *c = qobject_cast<Chiusura *>(&d))
                c->cmdMenu_Nuovo(0)->click();
            return d.result();
        });
    }
    void TearDown() override
    {
        if (QPointer<MDIMain> m = MDIMain::Istanza()) {
            m->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        RilasciaBloccoIstanza();
        ImpostaEsecutoreDialoghi({});
        ImpostaUscitaProgramma({});
        dbArchivio.reset();
        dbScal.reset();
        bRete = false;
        sys::setResourceDir(QString());
        sys::setSettingsFile(QString());
        qputenv("HOME", m_home);
    }

    QString blocco() const { return casa.file("vestro.lock"); }

    TempDir casa;
    TempDir programma;
    QStringList messaggi, avvii;
    QList<int> uscite;
    bool accetta = true;
    QMessageBox::StandardButton rispostaDomande = QMessageBox::No;
    QByteArray m_home;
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
    EXPECT_TRUE(QDir(casa.file("VestroDati/Prospetti/Esportati")).exists());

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
    for (const char *c : {"Backup", "Internet", "Prospetti/Salvati", "Prospetti/Esportati"})
        EXPECT_TRUE(QDir(dati + "/" + c).exists()) << c;
    QPointer<MDIMain> m = MDIMain::Istanza();
    m->Voce("itmUscita")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QFile::exists(dati + "/Finestre.ini"));
    EXPECT_TRUE(QDir(lavoro.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QFile::setPermissions(lavoro.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    EXPECT_EQ(messaggi[0].simplified(), TestoAvvisoErroreFatale().simplified());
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
