/*
 * Checks the Ini class by writing small files into a temporary folder, calling Ini on them and
 * comparing either the values it returns or the raw bytes left on disk. Each test picks its file
 * with setIniFile before the first read or write, and some switch the same object to another file
 * halfway. The listing calls leave their result in the object, so SectionList and ItemList are
 * read after the call that fills them. The last test also starts this test program twice more and
 * lets both copies write one file together.
 */
#include "platform/sys/Ini.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// WriteOnly truncates, so a file already there is replaced whole rather than added to.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

TEST(Ini, MissingFileSectionOrKeyGivesTheDefault)
{
    TempDir tmp;
    Ini ini;
    ini.setIniFile(tmp.file("none.ini"));
    EXPECT_EQ(ini.GetItemValue("Cal", "Width", "x"), "x");
    // The default counts as the last value read: ItemValue returns what the preceding GetItemValue
    // gave, even when no file was found.
    EXPECT_EQ(ini.ItemValue(), "x");
    writeAll(tmp.file("a.ini"), "[Cal]\r\nWidth=10\r\n");
    ini.setIniFile(tmp.file("a.ini"));
    EXPECT_EQ(ini.GetItemValue("Altro", "Width", ""), "");
    EXPECT_EQ(ini.GetItemValue("Cal", "Height", "-"), "-");
}

TEST(Ini, NamesMatchWithoutCaseAndBlanksAreNotPartOfThem)
{
    TempDir tmp;
    // Blanks stand around the section name, the key and the value, and one value is in quotes. The
    // quotes are dropped on reading, while the blank inside "a b" stays.
    writeAll(tmp.file("a.ini"), "  [ cal ]\r\n  width = 4590 \r\nQuoted=\"a b\"\r\n");
    Ini ini;
    ini.setIniFile(tmp.file("a.ini"));
    EXPECT_EQ(ini.GetItemValue("CAL", "Width", ""), "4590");
    EXPECT_EQ(ini.GetItemValue("Cal", "quoted", ""), "a b");
}

TEST(Ini, WriteCreatesFileAndSectionInOrder)
{
    TempDir tmp;
    Ini ini;
    ini.setIniFile(tmp.file("new.ini"));
    EXPECT_TRUE(ini.WriteItemValue("Cal", "Width", "100"));
    EXPECT_TRUE(ini.WriteItemValue("Cal", "Height", "200"));
    EXPECT_TRUE(ini.WriteItemValue("Altro", "Top", "3"));
    // Line ends are brought to \n first, so this test fixes the order of sections and keys but not
    // which line end a new file gets.
    const QString text = QString::fromUtf8(readAll(tmp.file("new.ini"))).replace("\r\n", "\n");
    EXPECT_EQ(text, "[Cal]\nWidth=100\nHeight=200\n[Altro]\nTop=3\n");
}

TEST(Ini, WriteKeepsForeignLinesIntact)
{
    TempDir tmp;
    const QByteArray original = "; commento in testa\r\n"
                                "[Uno]\r\n"
                                "Width=10\r\n"
                                "Strano senza uguale\r\n"
                                "\r\n"
                                "[Due]\r\n"
                                "Left = 5\r\n"
                                "; altro commento\r\n"
                                "\r\n"
                                "[Tre]\r\n"
                                "X=1\r\n";
    writeAll(tmp.file("a.ini"), original);
    Ini ini;
    ini.setIniFile(tmp.file("a.ini"));
    ini.WriteItemValue("due", "LEFT", "7");   // replaced in place
    ini.WriteItemValue("Uno", "Height", "20"); // added after the last entry of its section
    const QByteArray expected = "; commento in testa\r\n"
                                "[Uno]\r\n"
                                "Width=10\r\n"
                                "Strano senza uguale\r\n"
                                "Height=20\r\n"
                                "\r\n"
                                "[Due]\r\n"
                                "LEFT=7\r\n"
                                "; altro commento\r\n"
                                "\r\n"
                                "[Tre]\r\n"
                                "X=1\r\n";
    // Compared byte for byte: Height goes after the line without an equals sign but before the
    // blank line that closes [Uno], and the replaced entry takes the caller's spelling, so "Left =
    // 5" becomes "LEFT=7".
    EXPECT_EQ(readAll(tmp.file("a.ini")), expected);
    EXPECT_EQ(ini.GetItemValue("Due", "Left", ""), "7");
}

TEST(Ini, KeepsUnixLineEndsAndLatin1Files)
{
    TempDir tmp;
    writeAll(tmp.file("u.ini"), "[A]\nK=1\n");
    Ini ini;
    ini.setIniFile(tmp.file("u.ini"));
    ini.WriteItemValue("A", "K", "2");
    EXPECT_EQ(readAll(tmp.file("u.ini")), QByteArray("[A]\nK=2\n"));

    // \xE0 is "à" in Latin-1 and, followed by a line end, is not valid UTF-8, so this file can't
    // be read correctly as UTF-8.
    writeAll(tmp.file("l.ini"), "[A]\r\nNome=Societ\xE0\r\n");
    ini.setIniFile(tmp.file("l.ini"));
    EXPECT_EQ(ini.GetItemValue("A", "Nome", ""), QString::fromUtf8("Società"));
    ini.WriteItemValue("A", "Altro", "x");
    // Adding an unrelated key must leave the old byte as \xE0; a file rewritten in UTF-8 would
    // hold \xC3\xA0 there.
    EXPECT_EQ(readAll(tmp.file("l.ini")), QByteArray("[A]\r\nNome=Societ\xE0\r\nAltro=x\r\n"));
}

TEST(Ini, SectionsItemsAndDeletion)
{
    TempDir tmp;
    writeAll(tmp.file("a.ini"), "[A]\r\nK1=1\r\nK2=2\r\n[B]\r\nZ=9\r\n");
    Ini ini;
    ini.setIniFile(tmp.file("a.ini"));
    ini.GetSections();
    EXPECT_EQ(ini.SectionList(), "A;B");
    ini.GetSectionItems("A");
    EXPECT_EQ(ini.ItemList(), "K1;K2");
    ini.GetItemAndValue("A");
    EXPECT_EQ(ini.ItemList(), "K1=1;K2=2");
    ini.DeleteItem("A", "k1");
    ini.DeleteSection("B");
    EXPECT_EQ(readAll(tmp.file("a.ini")), QByteArray("[A]\r\nK2=2\r\n"));
    // WriteSection takes its entries from the item list and replaces the whole section: K2, still
    // there after the deletions, is gone once X and Y are written.
    ini.setItemList("X=1;Y=2");
    ini.WriteSection("A");
    EXPECT_EQ(readAll(tmp.file("a.ini")), QByteArray("[A]\r\nX=1\r\nY=2\r\n"));
}

TEST(Ini, ValueIsCutAt254Characters)
{
    TempDir tmp;
    Ini ini;
    ini.setIniFile(tmp.file("a.ini"));
    // 300 characters go in and 254 come back. Only the value read is checked, so the test doesn't
    // say whether the cut happens on writing or on reading.
    ini.WriteItemValue("A", "K", QString(300, 'x'));
    EXPECT_EQ(ini.GetItemValue("A", "K", "").size(), 254);
}

// Two runs on one home closing their windows at the same moment: each saves
// the places of its windows into the same "Finestre.ini", key by key, and
// removes some it saved before. Each run is this test started as a program
// of its own; the two are let go together. Every place each saved is there
// afterwards, and every key removed stays removed.
namespace
{

constexpr char kRunIni[] = "VESTRO_PROVA_INI_INSIEME"; // "<side>|<file>|<folder>"
// Keep this a multiple of 8: each run removes one old key every 8 writes, so 80 writes remove keys
// 0 to 9, exactly the 80 / 8 prepared for it.
constexpr int kPosti = 80;

QString chiaveIni(int lato, int i)
{
    return QStringLiteral("%1-%2").arg(lato == 0 ? QStringLiteral("A") : QStringLiteral("B")).arg(i);
}

} // namespace

TEST(Ini, TwoRunsSavingAtOnceLoseNothing)
{
    // This branch must come first and return, or each started copy would go on to start two more.
    if (const QString run = qEnvironmentVariable(kRunIni); !run.isEmpty()) {
        // One of the two runs.
        const QStringList parti = run.split(QLatin1Char('|'));
        const int lato = parti.value(0).toInt();
        Ini ini;
        ini.setIniFile(parti.value(1));
        // Opening for writing is enough to create the empty file that tells the parent this run is
        // ready.
        QFile(parti.value(2) + QStringLiteral("/pronto-%1").arg(lato)).open(QIODevice::WriteOnly);
        while (!QFile::exists(parti.value(2) + QStringLiteral("/via")))
            QThread::usleep(200);
        for (int i = 0; i < kPosti; ++i) {
            // Both runs write into the same four sections under different keys: for i = 13, run 1
            // writes B-13=131 into Finestra1, where run 0 writes A-13=130.
            ASSERT_TRUE(ini.WriteItemValue(QStringLiteral("Finestra%1").arg(i % 4), chiaveIni(lato, i),
                                           QString::number(i * 10 + lato)));
            if (i % 8 == 0)
                ASSERT_TRUE(ini.DeleteItem(QStringLiteral("Vecchie"), QStringLiteral("V%1-%2").arg(lato).arg(i / 8)));
        }
        return;
    }
    TempDir tmp;
    const QString file = tmp.file(QStringLiteral("Finestre.ini"));
    {
        Ini ini;
        ini.setIniFile(file);
        for (int lato = 0; lato < 2; ++lato)
            for (int k = 0; k < kPosti / 8; ++k)
                ASSERT_TRUE(ini.WriteItemValue(QStringLiteral("Vecchie"), QStringLiteral("V%1-%2").arg(lato).arg(k),
                                               QStringLiteral("da togliere")));
        ASSERT_TRUE(ini.WriteItemValue(QStringLiteral("Tenute"), QStringLiteral("T"), QStringLiteral("resta")));
    }
    const ::testing::TestInfo *questo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::unique_ptr<QProcess> run[2];
    for (int lato = 0; lato < 2; ++lato) {
        run[lato] = std::make_unique<QProcess>();
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(kRunIni),
                        QStringList{QString::number(lato), file, tmp.path()}.join(QLatin1Char('|')));
        run[lato]->setProcessEnvironment(ambiente);
        run[lato]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run[lato]->setStandardOutputFile(tmp.file(QStringLiteral("run-%1.log").arg(lato)));
        // The filter is built from the running test's own names, so the copy runs this test alone,
        // even after a renaming.
        run[lato]->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=%1.%2")
                              .arg(QString::fromLatin1(questo->test_suite_name()), QString::fromLatin1(questo->name()))});
    }
    QElapsedTimer attesa;
    attesa.start();
    while (!(QFile::exists(tmp.file(QStringLiteral("pronto-0"))) && QFile::exists(tmp.file(QStringLiteral("pronto-1")))) &&
           attesa.elapsed() < 60000)
        QThread::msleep(5);
    // Created even when the wait above ran out, since the runs wait for this file with no time
    // limit of their own.
    QFile(tmp.file(QStringLiteral("via"))).open(QIODevice::WriteOnly);
    for (auto &p : run) {
        ASSERT_TRUE(p->waitForFinished(120000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p->exitCode(), 0) << readAll(tmp.file(QStringLiteral("run-0.log"))).toStdString()
                                    << readAll(tmp.file(QStringLiteral("run-1.log"))).toStdString();
    }
    Ini ini;
    ini.setIniFile(file);
    // Lost keys are gathered first, so that one failure names them all.
    QStringList persi;
    for (int lato = 0; lato < 2; ++lato)
        for (int i = 0; i < kPosti; ++i)
            if (ini.GetItemValue(QStringLiteral("Finestra%1").arg(i % 4), chiaveIni(lato, i), QStringLiteral("-")) !=
                QString::number(i * 10 + lato))
                persi << chiaveIni(lato, i);
    EXPECT_TRUE(persi.isEmpty()) << persi.size() << " lost: " << persi.join(QLatin1Char(' ')).toStdString();
    ini.GetSectionItems(QStringLiteral("Vecchie"));
    EXPECT_EQ(ini.ItemList(), QString());
    EXPECT_EQ(ini.GetItemValue(QStringLiteral("Tenute"), QStringLiteral("T"), QString()), QStringLiteral("resta"));
    // No lock file may be left beside the INI file once both runs have ended.
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
}
