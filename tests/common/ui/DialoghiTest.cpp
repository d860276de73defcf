/*
 * Checks the small services around the program's windows: the folders file and folder chooser of
 * clsDIALOGS, the helpers for lists, options and grids, the report of a fatal error, and the start
 * of another program. What would stop a test, a modal box or the end of the process, is replaced
 * by a lambda that records what it was given. Those lambdas, the ini folder, the settings file and
 * strCartellaProgramma are shared by the whole process, so a test that changes one puts it back
 * before it ends.
 */
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "common/ui/Controlli.h"
#include "common/ui/Messaggi.h"
#include "common/ui/Programmi.h"
#include "common/ui/clsDIALOGS.h"
#include "platform/sys/Ini.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(clsDIALOGS, DefaultsThenWrittenBack)
{
    TempDir t;
    // The folder belongs to the class and not to one object, so it is set before the first object
    // is made. Left set at the end, it would still decide where the next test's file goes, and
    // that test expects the data folder.
    clsDIALOGS::impostaCartellaIni(t.path());
    QString file;
    {
        clsDIALOGS d;
        file = d.fileIni();
        EXPECT_EQ(d.InitialDir, CartellaProgramma());
        EXPECT_EQ(d.LastOpenFilter, 1);
        EXPECT_EQ(d.LastSaveFile, "");
        EXPECT_EQ(d.strTitle, "");
    }
    // The file is read once the object's scope has closed, for what counts is what stays on disk.
    // The defaults are written too, and a name without a value keeps its place, as in
    // "LastOpenFile=".
    Ini ini;
    ini.setIniFile(file);
    ini.GetItemAndValue("DIALOGS");
    const QString p = CartellaProgramma();
    EXPECT_EQ(ini.ItemList(), "InitialDir=" + p + ";LastOpenDir=" + p + ";LastOpenFilter=1;LastOpenFile=;LastSaveDir=" + p
                                  + ";LastSaveFilter=1;LastSaveFile=");
    // These changes go straight to the file, so the next object can only know them by reading it.
    ini.WriteItemValue("DIALOGS", "LastOpenDir", "/altrove");
    ini.WriteItemValue("DIALOGS", "LastSaveFilter", "3");
    ini.WriteItemValue("DIALOGS", "InitialDir", "");
    {
        clsDIALOGS d;
        EXPECT_EQ(d.LastOpenDir, "/altrove");
        EXPECT_EQ(d.LastSaveFilter, 3);
        EXPECT_EQ(d.InitialDir, p); // present but empty: the default
    }
    clsDIALOGS::impostaCartellaIni(QString());
}

// The browser's remembered folders are written with everything else the
// program writes, in its data folder (~/VestroDati), never in the user's
// configuration folder.
TEST(clsDIALOGS, IniFileLivesInTheDataFolder)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    // No ini folder is set here, so the place of the file has to come from this global alone.
    strCartellaProgramma = t.path();
    {
        clsDIALOGS d;
        EXPECT_EQ(d.fileIni(), t.path() + "/" + NomeFileProgramma() + ".ini");
    }
    EXPECT_TRUE(QFile::exists(t.path() + "/" + NomeFileProgramma() + ".ini"));
    strCartellaProgramma = prima;
}

TEST(clsDIALOGS, BrowseReturnsFolderOrEmpty)
{
    TempDir t;
    clsDIALOGS::impostaCartellaIni(t.path());
    QString titolo;
    // Answers in place of the folder dialog, which would wait for a user. An empty string means
    // that no folder was chosen, and fstrBrowseForFolder() hands it on as it is.
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &tit, const QString &) {
        titolo = tit;
        return QString();
    });
    {
        clsDIALOGS d;
        d.strTitle = "Selezionare una cartella in cui salvare i dati di Vestro";
        EXPECT_EQ(d.fstrBrowseForFolder(), "");
        EXPECT_EQ(titolo, d.strTitle);
    }
    clsDIALOGS::impostaSelettore([&](QWidget *, const QString &, const QString &) { return t.path(); });
    {
        clsDIALOGS d;
        EXPECT_EQ(d.fstrBrowseForFolder(), t.path());
    }
    // The choosers hold references to locals of this test, so the last one has to go before the
    // test returns.
    clsDIALOGS::impostaSelettore({});
    clsDIALOGS::impostaCartellaIni(QString());
}

TEST(Controlli, ListsOptionsAndGrid)
{
    QComboBox mesi;
    // An empty text finds the first entry, but in an empty list there is none to find, hence -1
    // here and 0 once the months are in.
    EXPECT_EQ(CercaInLista(&mesi, ""), -1);
    mesi.addItems({"Gennaio", "Febbraio"});
    EXPECT_EQ(CercaInLista(&mesi, ""), 0);
    EXPECT_EQ(CercaInLista(&mesi, "gen"), 0);
    EXPECT_EQ(CercaInLista(&mesi, "feb"), 1);
    EXPECT_EQ(CercaInLista(&mesi, "feb", true), -1);

    QRadioButton a, b, c;
    // With no option chosen the result is the number of buttons, 3, one past the last index; a
    // caller must check for it before using the result as an index.
    EXPECT_EQ(OpzioneSelezionata({&a, &b, &c}), 3);
    b.setChecked(true);
    EXPECT_EQ(OpzioneSelezionata({&a, &b, &c}), 1);

    QTableWidget g(3, 6);
    // With a text as its fourth argument the function writes the cell and returns true; without
    // one it reads. The order is row, then column: 5 is valid only among the six columns. A new
    // table has no items, so cell 2,2 also covers reading a cell that was never made.
    EXPECT_EQ(LeggiCellaGriglia(&g, 1, 5, "nota").toBool(), true);
    EXPECT_EQ(LeggiCellaGriglia(&g, 1, 5).toString(), "nota");
    EXPECT_EQ(LeggiCellaGriglia(&g, 2, 2).toString(), "");
}

TEST(Controlli, RemovableDriveListShowsListOrLabel)
{
    QListWidget lista;
    QLabel etichetta;
    ElencaUnitaRemovibili(&lista, &etichetta);
    // The drives depend on the machine, so the test fixes no outcome, only that exactly one of the
    // two widgets shows. Neither has a parent, so isVisibleTo(nullptr) is the same as isVisible().
    EXPECT_EQ(lista.isVisibleTo(nullptr), lista.count() > 0);
    EXPECT_EQ(etichetta.isVisibleTo(nullptr), lista.count() == 0);
}

TEST(ErroreFatale, ReportIntoTheProgramFolderThenEnd)
{
    TempDir t;
    const QString prima = strCartellaProgramma;
    strCartellaProgramma = t.path();
    sys::setSettingsFile(t.file("store.ini"));
    SaveSetting("Preferenze", "Rete", "0");
    SaveSetting("Preferenze", "Password", "4SVSS");
    QString avviso;
    // Starts at a value the report does not use, so that an exit never asked for is told apart
    // from exit code 1.
    int codice = -1;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        avviso = static_cast<QMessageBox &>(d).text();
        return 0;
    });
    ImpostaUscitaProgramma([&](int c) { codice = c; });
    RegistraErroreFatale("Impossibile trovare il file", "Pratizo_usura.Funzioni.Main", 1690);
    // Everything shared is put back before the checks: a failed ASSERT returns at once and would
    // leave the later tests with lambdas that refer to dead locals.
    ImpostaUscitaProgramma({});
    ImpostaEsecutoreDialoghi({});
    sys::setSettingsFile(QString());
    strCartellaProgramma = prima;

    EXPECT_EQ(codice, 1);
    EXPECT_TRUE(avviso.startsWith(QString::fromUtf8("Si è verificato un errore.")));
    // Both files by their folder, so that the user finds them.
    EXPECT_TRUE(avviso.contains("\"" + QDir::toNativeSeparators(t.file("Errore_Vestro_Interessi.txt")) + "\""))
        << avviso.toStdString();
    EXPECT_TRUE(avviso.contains("\"" + QDir::toNativeSeparators(t.file("Chiave di registro Vestro Zuzovirez.reg")) + "\""))
        << avviso.toStdString();
    QFile log(t.file("Errore_Vestro_Interessi.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(testo.contains("Evento:      Pratizo_usura.Funzioni.Main\r\nRiga:        1690\r\n\r\n"));
    QFile reg(t.file("Chiave di registro Vestro Zuzovirez.reg"));
    ASSERT_TRUE(reg.open(QIODevice::ReadOnly));
    const QString esportato = QString::fromUtf8(reg.readAll());
    // "Rete" shows that the export holds the saved settings; the password saved beside it must not
    // appear there with its value.
    EXPECT_TRUE(esportato.contains("\"Rete\"=\"0\""));
    EXPECT_FALSE(esportato.contains("4SVSS"));
}

// The files the program writes beside the archive on its own, with a link in
// their place (to a file outside the folder, or to nothing): the error report
// and the settings' export of a fatal error, the folders file of the file
// dialogs. Each is written in the folder, the link set aside as itself; the
// file it points to stays byte for byte and nothing is made there.
TEST(ErroreFatale, NoFileOfTheFolderIsWrittenThroughALink)
{
    for (const bool esiste : {true, false}) {
        SCOPED_TRACE(esiste ? "links to files outside" : "links to nothing");
        // New folders for each round, so that no file or link of the first round is there in the
        // second.
        TempDir t, altrove;
        const QString prima = strCartellaProgramma;
        strCartellaProgramma = t.path();
        sys::setSettingsFile(t.file("store.ini"));
        SaveSetting("Preferenze", "Rete", "0");
        const QStringList nomi = {"Errore_Vestro_Interessi.txt", "Chiave di registro Vestro Zuzovirez.reg",
                                  NomeFileProgramma() + ".ini"};
        const QByteArray suo("appunti di un collega\r\n");
        for (const QString &n : nomi) {
            if (esiste) {
                QFile f(altrove.file(n));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(suo);
            }
            // The first argument is the target, the second the link. The target need not exist,
            // which gives the round with links to nothing.
            ASSERT_TRUE(QFile::link(altrove.file(n), t.file(n)));
        }
        QString avviso;
        ImpostaEsecutoreDialoghi([&](QDialog &d) {
            avviso = static_cast<QMessageBox &>(d).text();
            return 0;
        });
        ImpostaUscitaProgramma([](int) {});
        RegistraErroreFatale("Impossibile trovare il file", "Pratizo_usura.Funzioni.Main", 1690);
        clsDIALOGS::impostaCartellaIni(t.path() + "/");
        { clsDIALOGS d; }
        clsDIALOGS::impostaCartellaIni(QString());
        ImpostaUscitaProgramma({});
        ImpostaEsecutoreDialoghi({});
        sys::setSettingsFile(QString());
        strCartellaProgramma = prima;

        // A write that followed a link to nothing would create its target, so the other folder has
        // to stay empty in that round and keep its three files in the other.
        EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                  esiste ? 3 : 0);
        for (const QString &n : nomi) {
            SCOPED_TRACE(n.toStdString());
            if (esiste) {
                QFile f(altrove.file(n));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), suo);
            }
            EXPECT_FALSE(QFileInfo(t.file(n)).isSymLink());
            EXPECT_TRUE(QFileInfo(t.file(n)).isFile());
            // QDir lists a link whose target is missing only with the System filter; without it
            // the second round would find none. The size is asserted because messi[0] is read
            // next.
            const QStringList messi = QDir(t.path()).entryList({n + ".collegamento-*"}, QDir::Files | QDir::System);
            ASSERT_EQ(messi.size(), 1);
            EXPECT_EQ(QFileInfo(t.file(messi[0])).symLinkTarget(), altrove.file(n));
        }
        // The warning names the report as written, where it now is.
        EXPECT_TRUE(avviso.contains("La causa dell'errore è stata registrata nel file"));
        QFile log(t.file("Errore_Vestro_Interessi.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The report starts with its own first line, so it was begun as a new file and not added
        // to the text the link led to.
        EXPECT_TRUE(log.readAll().startsWith("Data:        "));
    }
}

TEST(EseguiEAttendi, MissingProgramIsReported)
{
    QString testo;
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        testo = static_cast<QMessageBox &>(d).text();
        return 0;
    });
    // A path that cannot exist, so the start fails and the box has to name the program exactly as
    // it was passed, in quotes.
    EseguiEAttendi("/nonexistent/RecoveryInteressi", 1);
    ImpostaEsecutoreDialoghi({});
    EXPECT_EQ(testo, "Non trovo \"/nonexistent/RecoveryInteressi\"");
    testo.clear();
    EseguiEAttendi("true", 1, {"x"});
    EXPECT_EQ(testo, "");
}
