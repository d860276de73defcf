/*
 * Checks how window positions are stored in Finestre.ini in the program folder and rescaled for a
 * new screen size. Each test points the global folder at a temporary one through ProgramFolder,
 * then looks at the values read back or at the file itself. The old screen size comes from two
 * globals, which must be set before RiscalaPosizioniFinestre is given the new one.
 */
#include "common/core/PosizioneFinestre.h"
#include "common/globals/Globals.h"
#include "platform/sys/Ini.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The member initialisers save the three globals before the constructor body changes the folder,
// and the destructor puts them back, even when a test stops early.
struct ProgramFolder
{
    TempDir tmp;
    QString saved = strCartellaProgramma;
    float w = sngLarghezzaSchermo, h = sngAltezzaSchermo;
    ProgramFolder() { strCartellaProgramma = tmp.path(); }
    ~ProgramFolder()
    {
        strCartellaProgramma = saved;
        sngLarghezzaSchermo = w;
        sngAltezzaSchermo = h;
    }
    QString text() const
    {
        QFile f(tmp.file("Finestre.ini"));
        f.open(QIODevice::ReadOnly);
        // Line ends are brought to \n so that comparisons concern the content alone.
        return QString::fromUtf8(f.readAll()).replace("\r\n", "\n");
    }
    void write(const QByteArray &b) const
    {
        QFile f(tmp.file("Finestre.ini"));
        f.open(QIODevice::WriteOnly);
        f.write(b);
    }
};

} // namespace

TEST(PosizioneFinestre, FirstOpenHasNothingThenSaveWritesFiveKeysInOrder)
{
    ProgramFolder p;
    // -1 is the answer for a value that is absent.
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "WindowState"), -1.0f);
    SalvaPosizioneFinestra("Cal", 9000, 6000, 1945, 3180, 0);
    EXPECT_EQ(p.text(), "[Cal]\nWidth=9000\nHeight=6000\nTop=1945\nLeft=3180\nWindowState=0\n");
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "Left"), 3180.0f);
    // Section and key names are matched without regard to case.
    EXPECT_EQ(LeggiPosizioneFinestra("cal", "windowstate"), 0.0f);
    SalvaPosizioneFinestra("Cal", 9000.5f, 6000, 10, 20, 2);
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "Width"), 9000.5f);
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "WindowState"), 2.0f);
}

TEST(PosizioneFinestre, MalformedValueCountsAsAbsent)
{
    ProgramFolder p;
    p.write("[Cal]\r\nWidth=abc\r\nHeight=\r\n");
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "Width"), -1.0f);
    EXPECT_EQ(LeggiPosizioneFinestra("Cal", "Height"), -1.0f);
}

TEST(PosizioneFinestre, RescaleFrom1024x768To1280x1024)
{
    ProgramFolder p;
    p.write("; tenuto\r\n[Rivalutazione]\r\nWidth=9000\r\nHeight=6000\r\nTop=90\r\nLeft=100\r\nWindowState=2\r\n"
            "Altro=77\r\n[Rotta]\r\nLeft=xyz\r\n");
    // The old size gives factors of 1.25 across and 4/3 down. WindowState, the comment, the
    // foreign key and the unreadable Left must come through untouched.
    sngLarghezzaSchermo = 1024;
    sngAltezzaSchermo = 768;
    RiscalaPosizioniFinestre(1280, 1024);
    // Left 100*1280/1024 = 125; Width 9000*1.25 = 11250; Top 90*1024/768 = 120; Height 6000*4/3 = 8000.
    EXPECT_EQ(p.text(), "; tenuto\n[Rivalutazione]\nWidth=11250\nHeight=8000\nTop=120\nLeft=125\nWindowState=2\n"
                        "Altro=77\n[Rotta]\nLeft=xyz\n");
}

TEST(PosizioneFinestre, RescaleRoundsHalfToEven)
{
    ProgramFolder p;
    p.write("[A]\r\nLeft=1\r\nWidth=3\r\nTop=5\r\nHeight=7\r\n");
    // A 2 by 2 screen makes the factors 2.5 and 0.5, which turn odd numbers into exact halves.
    sngLarghezzaSchermo = 2;
    sngAltezzaSchermo = 2;
    RiscalaPosizioniFinestre(5, 1);
    // 1*5/2 = 2.5 -> 2; 3*5/2 = 7.5 -> 8; 5/2 = 2.5 -> 2; 7/2 = 3.5 -> 4.
    EXPECT_EQ(p.text(), "[A]\nLeft=2\nWidth=8\nTop=2\nHeight=4\n");
}

TEST(PosizioneFinestre, RescaleWithoutFileDoesNothing)
{
    ProgramFolder p;
    RiscalaPosizioniFinestre(1280, 1024);
    // Rescaling must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(p.tmp.file("Finestre.ini")));
}
