/*
 * Checks how a version set by hand through impostaVersione turns into a platform name, a family
 * flag and a version line, and what a fresh object reports with none set.
 */
#include "common/core/COpSysInfo.h"

#include <gtest/gtest.h>

TEST(COpSysInfo, PlatformNames)
{
    struct Caso { int id, major, minor, build; const char *platform; };
    // With id 1 the minor number picks the name: 4.0, 4.10 and 4.90 give three different ones. Id
    // 3 gives an empty name.
    const Caso casi[] = {
        {1, 4, 0, 950, "Windows 95"},  {1, 4, 10, 2222, "Windows 98"}, {1, 4, 90, 3000, "Windows Me"},
        {2, 4, 0, 1381, "Windows NT"}, {2, 5, 0, 2195, "Windows 2000"}, {2, 5, 1, 2600, "Windows XP"},
        {2, 6, 0, 6000, "Windows 2000"}, {2, 6, 1, 7601, "Windows XP"}, {3, 1, 0, 0, ""},
    };
    for (const Caso &c : casi) {
        COpSysInfo s;
        s.impostaVersione(c.id, c.major, c.minor, c.build);
        EXPECT_EQ(s.Platform(), c.platform) << c.id << " " << c.major << "." << c.minor;
    }
    COpSysInfo s;
    s.impostaVersione(1, 4, 10, 2222);
    EXPECT_TRUE(s.IsWin95()); // true on the whole family
    EXPECT_TRUE(s.IsWin9x());
    EXPECT_EQ(s.Version(), "Windows 98 v4.10, Build 2222");
}

TEST(COpSysInfo, ThisSystemNeverTakesTheOldHelpPath)
{
    COpSysInfo s;
    EXPECT_NE(s.Platform(), "Windows 95");
}
