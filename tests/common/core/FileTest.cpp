/*
 * Exercises the file helpers on real files in temporary folders: finding backup folders, reading a
 * backup's information file, joining numbered pieces, and small path, folder and drive queries.
 * Most failures show as an empty text, a zero or false, while VerificaCartella throws a DaoError.
 * Some helpers read their folder from global variables, so those tests save the old value and put
 * it back.
 */
#include "common/core/File.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Missing parent folders are created first, so a test can name a deep path directly. The file is
// closed when f goes out of scope, so its bytes are on disk before the caller reads them.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(CercaFile, FindsTheFoldersThatHoldTheBackupDepthFirst)
{
    TempDir t;
    write(t.file("Copie/Backup/VestroRiv.mdb"), "x");
    write(t.file("Vecchie/2007/Backup/VestroRiv.mdb"), "x");
    write(t.file("Vecchie/2008/Altro.mdb"), "x");
    // The second argument is the tail of a path, written with backslashes even where folders use
    // slashes. The result lists the folders above that tail, each followed by "|", so
    // Copie/Backup/VestroRiv.mdb yields Copie.
    const QString r = CercaFile(t.path(), "\\Backup\\VestroRiv.mdb");
    EXPECT_EQ(r, t.path() + "/Copie|" + t.path() + "/Vecchie/2007|");
    // A second search returns only its own folders.
    EXPECT_EQ(CercaFile(t.path() + "/", "Altro.mdb"), t.path() + "/Vecchie/2008|");
    EXPECT_EQ(CercaFile(t.path(), "nulla.mdb"), "");
    EXPECT_EQ(CercaFile(t.file("manca"), "x"), "");
}

TEST(LeggiBackupInfo, Cases)
{
    TempDir t;
    write(t.file("a/Backup.info"), "Data salvataggio: 12-03-2008 10:15\r\nSupporti: 3\r\nSupporto: 1\r\nVersione: 4.2.17\r\n");
    InfoBackup i = LeggiBackupInfo(t.file("a"));
    EXPECT_EQ(i.strDataSalvataggio, "12-03-2008 10:15");
    EXPECT_EQ(i.intNumeroSupporti, 3);
    EXPECT_EQ(i.intSupporto, 1);
    EXPECT_EQ(i.strVersioneProgramma, "4.2.17");

    // Bare LF line ends and the shorter label "Data" are accepted too, and a file without a
    // version line gives an empty version.
    write(t.file("b/Backup.info"), "Data: 12-03-2008\nSupporti: 2\nSupporto: 2\n");
    i = LeggiBackupInfo(t.file("b"));
    EXPECT_EQ(i.intNumeroSupporti, 2);
    EXPECT_EQ(i.strVersioneProgramma, "");

    // A count that is not a number reads as 0 without spoiling the next line, so intSupporto is
    // still 1.
    write(t.file("c/Backup.info"), "Data: x\nSupporti: tre\nSupporto: 1\nVersione: 1.0.0\n");
    i = LeggiBackupInfo(t.file("c"));
    EXPECT_EQ(i.intNumeroSupporti, 0);
    EXPECT_EQ(i.intSupporto, 1);
    EXPECT_EQ(i.strVersioneProgramma, "");

    // A missing file is no error: the record comes back with empty text and zeros.
    i = LeggiBackupInfo(t.file("manca"));
    EXPECT_EQ(i.strDataSalvataggio, "");
    EXPECT_EQ(i.intSupporto, 0);
}

TEST(UnisciFile, JoinsPiecesInNumericOrder)
{
    TempDir t;
    // The pieces are written out of order, and 10 is there because sorting by name would put it
    // before 2 and give "ACCCBB". The return value is the number of pieces joined.
    write(t.file("pezzi/Bkp.mdb.2"), "BB");
    write(t.file("pezzi/Bkp.mdb.10"), "CCC");
    write(t.file("pezzi/Bkp.mdb.1"), "A");
    EXPECT_EQ(UnisciFile(t.file("dest.mdb"), t.file("pezzi")), 3);
    QFile f(t.file("dest.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ABBCCC"));
    // Closed here so that the same QFile can be opened again after the failed join.
    f.close();

    // A failed join leaves an existing destination as it was.
    QString errore;
    EXPECT_EQ(UnisciFile(t.file("dest.mdb"), t.file("manca"), &errore), 0);
    EXPECT_FALSE(errore.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ABBCCC"));
}

TEST(FileHelpers, NamesFoldersUsersTemporaryFiles)
{
    // Both kinds of slash part the folders on any system, and a path ending in one has no file
    // name.
    EXPECT_EQ(NomeDelPercorso("C:\\Dati\\VestroRiv.mdb"), "VestroRiv.mdb");
    EXPECT_EQ(NomeDelPercorso("/home/u/VestroRiv.mdb"), "VestroRiv.mdb");
    EXPECT_EQ(NomeDelPercorso("VestroRiv.mdb"), "VestroRiv.mdb");
    EXPECT_EQ(NomeDelPercorso("C:\\Dati\\"), "");

    TempDir t;
    EXPECT_TRUE(VerificaCartella(t.file("Prospetti")));
    // One level is created at a time: this works because Prospetti was made just above, whereas
    // manca/sotto throws for want of its parent. A closing slash is accepted, and so is a folder
    // that already exists.
    EXPECT_TRUE(VerificaCartella(t.file("Prospetti/Salvati/")));
    EXPECT_TRUE(QFileInfo(t.file("Prospetti/Salvati")).isDir());
    EXPECT_TRUE(VerificaCartella(t.file("Prospetti")));
    EXPECT_THROW(VerificaCartella(t.file("manca/sotto")), dao::DaoError);

    // ContaFileUtenti takes no argument and counts the .usr files in this global folder, hence the
    // swap and the restore.
    const QString saved = strCartellaDati;
    strCartellaDati = t.path();
    EXPECT_EQ(ContaFileUtenti(), 0);
    write(t.file("pc1.usr"), "");
    write(t.file("pc2.usr"), "");
    EXPECT_EQ(ContaFileUtenti(), 2);
    strCartellaDati = saved;

    const QString tmp = NomeFileTemporaneo(t.path());
    // The call does more than choose a name: it leaves an empty file in place.
    EXPECT_TRUE(QFileInfo(tmp).isFile());
    EXPECT_EQ(QFileInfo(tmp).size(), 0);
    EXPECT_TRUE(tmp.startsWith(t.path()));
    EXPECT_TRUE(CartellaTemporanea().endsWith('/'));
    EXPECT_TRUE(UnitaScrivibile(t.path()));
    EXPECT_FALSE(UnitaScrivibile(t.file("manca")));
    EXPECT_EQ(DescrizioneTipoUnita(t.file("manca")), "La directory principale non esiste");
    EXPECT_FALSE(DescrizioneTipoUnita("/").isEmpty());
}

TEST(FileHelpers, RemovableDriveLine)
{
    // The fields are parted by tabs, and RadiceDiVoce relies on the path coming first to get it
    // back from the line.
    EXPECT_EQ(VoceUnitaRemovibile({"/media/usb", true}), QString::fromUtf8("/media/usb\tUnità removibile\tScrivibile"));
    EXPECT_EQ(VoceUnitaRemovibile({"/media/x", false}), QString::fromUtf8("/media/x\tUnità removibile\tNON scrivibile"));
    EXPECT_EQ(RadiceDiVoce(VoceUnitaRemovibile({"/media/x", false})), "/media/x");
}

TEST(CartellaModelli, SettingOrProgramFolder)
{
    const QString prima = strCartellaModelli;
    // The mixed separators are deliberate: the backslash must come back as a slash.
    strCartellaModelli = QStringLiteral("/srv/dati\\Modelli");
    EXPECT_EQ(CartellaModelli(), QStringLiteral("/srv/dati/Modelli"));
    strCartellaModelli.clear();
    // With no setting the folder depends on where the program runs, so just the ending is
    // compared.
    EXPECT_TRUE(CartellaModelli().endsWith(QStringLiteral("/Modelli")));
    strCartellaModelli = prima;
}
