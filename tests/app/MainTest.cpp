// The whole start of the program, offscreen, on a fresh home: the start
// window is passed as a user would, the main window comes up with its menus
// and buttons; a second instance and a failing start end as they must.

#include "app/Main.h"
#include "common/core/ErroreFatale.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "mainwindow/MDIMain.h"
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
        strCartellaProgramma = programma.path();
        const QDir share(sourceDir() + "/share");
        for (const QString &f : share.entryList(QDir::Files))
            QFile::copy(share.filePath(f), programma.file(f));
        ImpostaUscitaProgramma([this](int codice) { uscite << codice; });
        ImpostaEsecutoreDialoghi([this](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d))
                messaggi << box->text();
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
        strCartellaProgramma.clear();
        sys::setSettingsFile(QString());
        qputenv("HOME", m_home);
    }

    QString blocco() const { return casa.file("vestro.lock"); }

    TempDir casa;
    TempDir programma;
    QStringList messaggi, avvii;
    QList<int> uscite;
    bool accetta = true;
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
    EXPECT_TRUE(QDir(programma.file("Prospetti/Esportati")).exists());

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
    QFile registro(programma.file(FileRegistroErrori));
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(registro.readAll());
    EXPECT_TRUE(testo.contains("Pratizo_usura.Funzioni.Main"));
    EXPECT_TRUE(testo.contains("1690"));
    EXPECT_TRUE(testo.contains("server-non-raggiungibile"));
}

TEST(ArgomentiAvvio, UserDataAskedWithCud)
{
    EXPECT_TRUE(ChiedeDatiUtente({"vestro", "cud"}));
    EXPECT_TRUE(ChiedeDatiUtente({"vestro", "-x", "CUD"}));
    EXPECT_FALSE(ChiedeDatiUtente({"cud"})); // the program's own name
    EXPECT_FALSE(ChiedeDatiUtente({"vestro", "cuda"}));
}

} // namespace
