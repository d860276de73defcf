#include "platform/sys/Ini.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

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
    EXPECT_EQ(ini.ItemValue(), "x");
    writeAll(tmp.file("a.ini"), "[Cal]\r\nWidth=10\r\n");
    ini.setIniFile(tmp.file("a.ini"));
    EXPECT_EQ(ini.GetItemValue("Altro", "Width", ""), "");
    EXPECT_EQ(ini.GetItemValue("Cal", "Height", "-"), "-");
}

TEST(Ini, NamesMatchWithoutCaseAndBlanksAreNotPartOfThem)
{
    TempDir tmp;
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

    writeAll(tmp.file("l.ini"), "[A]\r\nNome=Societ\xE0\r\n");
    ini.setIniFile(tmp.file("l.ini"));
    EXPECT_EQ(ini.GetItemValue("A", "Nome", ""), QString::fromUtf8("Società"));
    ini.WriteItemValue("A", "Altro", "x");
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
    ini.setItemList("X=1;Y=2");
    ini.WriteSection("A");
    EXPECT_EQ(readAll(tmp.file("a.ini")), QByteArray("[A]\r\nX=1\r\nY=2\r\n"));
}

TEST(Ini, ValueIsCutAt254Characters)
{
    TempDir tmp;
    Ini ini;
    ini.setIniFile(tmp.file("a.ini"));
    ini.WriteItemValue("A", "K", QString(300, 'x'));
    EXPECT_EQ(ini.GetItemValue("A", "K", "").size(), 254);
}
