/*
 * Checks what a fatal error leaves behind: a log that grows, an exported copy of the settings, and
 * the text shown to the user before the program ends. The log and the copy go into the folder
 * passed by the caller, under fixed names. The message builders receive the same folder, plus
 * flags saying which writes succeeded, so the text can match what is on disk.
 */
#include "common/core/ErroreFatale.h"
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ErroreFatale, LogGrowsByFiveLineBlocks)
{
    TempDir t;
    // The time is passed in so that the log text can be compared exactly.
    ASSERT_TRUE(ScriviRegistroErrore(t.path(), "Primo", "Pratizo_usura.Funzioni.Main", 1690,
                                     QDateTime(QDate(2026, 1, 2), QTime(3, 4))));
    ASSERT_TRUE(ScriviRegistroErrore(t.path(), "Secondo", "Pratizo_usura.Funzioni.Main", 12,
                                     QDateTime(QDate(2026, 1, 3), QTime(13, 45))));
    QFile f(t.file("Errore_Vestro_Interessi.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A block is four labelled lines and a blank one, ended by CRLF. The second call must append,
    // so the first block is still there unchanged.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              "Data:        02-01-2026 03:04\r\nDescrizione: Primo\r\nEvento:      Pratizo_usura.Funzioni.Main\r\n"
              "Riga:        1690\r\n\r\n"
              "Data:        03-01-2026 13:45\r\nDescrizione: Secondo\r\nEvento:      Pratizo_usura.Funzioni.Main\r\n"
              "Riga:        12\r\n\r\n");
    // A start that fails before the folder exists still leaves its report.
    EXPECT_TRUE(ScriviRegistroErrore(t.file("manca"), "x", "y", 1));
    EXPECT_TRUE(QFile::exists(t.file("manca/Errore_Vestro_Interessi.txt")));
}

TEST(ErroreFatale, ExportHasOwnKeysWithoutThePassword)
{
    TempDir t;
    // The settings store is moved into the temporary folder before anything is saved, so that the
    // export reads the three values written here.
    sys::setSettingsFile(t.file("store.ini"));
    SaveSetting("Preferenze", "Rete", "0");
    SaveSetting("Preferenze", "Password", "5ABCDE");
    SaveSetting("Preferenze", "ChiaveArchivio", "segreta");
    ASSERT_TRUE(EsportaImpostazioniProgramma(t.path()));
    QFile f(t.file("Chiave di registro Vestro Zuzovirez.reg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("\"Rete\"=\"0\""));
    // The search is for the saved values, not the key names, so a value copied as it stands under
    // another key would also fail the test.
    EXPECT_FALSE(text.contains("5ABCDE"));
    EXPECT_FALSE(text.contains("segreta"));
    // The chosen store outlives this test while its folder does not, so the choice is undone at
    // the end.
    sys::setSettingsFile(QString());
}

// Each file is named with its folder: the user must find them to send them.
TEST(ErroreFatale, WarningText)
{
    // Lines in the box are parted by a bare \r, unlike the CRLF of the log.
    EXPECT_EQ(TestoAvvisoErroreFatale("/home/studio/VestroDati"),
              QString::fromUtf8("Si è verificato un errore.\rLa causa dell'errore è stata registrata nel file\r"
                                "\"/home/studio/VestroDati/Errore_Vestro_Interessi.txt\" ed è stata salvata\r"
                                "una copia della chiave di registro di Vestro nel\r"
                                "file \"/home/studio/VestroDati/Chiave di registro Vestro Zuzovirez.reg\"\r"
                                "Il programma ora verrà terminato"));
}

// What the box says of the two files is what was written: the log and the
// copy of the settings, the log alone, or neither.
TEST(ErroreFatale, TheBoxNamesOnlyTheFilesWritten)
{
    const QString cartella = "/home/studio/VestroDati";
    // The quotes are part of the searched text, so a file named without its folder would not
    // match.
    const QString registro = "\"/home/studio/VestroDati/Errore_Vestro_Interessi.txt\"";
    const QString copia = "\"/home/studio/VestroDati/Chiave di registro Vestro Zuzovirez.reg\"";
    // The first two flags are the input, the other three say which parts the text must hold. In
    // the last row the log is still named although it was not written, because the sentence about
    // the failure quotes its path.
    const struct {
        bool registrato, esportato;
        bool registroDetto, copiaDetta, nonRegistrato;
    } casi[] = {
        {true, true, true, true, false},
        {true, false, true, false, false},
        {false, false, true, false, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << c.registrato << c.esportato);
        const QString t = TestoErroreFatale("Disco pieno", c.registrato, cartella, c.esportato);
        // The opening, the cause and the closing line stay the same whichever files were written.
        EXPECT_TRUE(t.startsWith(QString::fromUtf8("Si è verificato un errore.\rDisco pieno\r\r"))) << t.toStdString();
        EXPECT_EQ(t.contains(registro), c.registroDetto) << t.toStdString();
        EXPECT_EQ(t.contains(copia), c.copiaDetta) << t.toStdString();
        EXPECT_EQ(t.contains(QString::fromUtf8("Non è stato possibile registrare")), c.nonRegistrato) << t.toStdString();
        EXPECT_TRUE(t.endsWith(QString::fromUtf8("Il programma ora verrà terminato"))) << t.toStdString();
    }
}
