/*
 * Checks the settings store against a scratch file. Saved text must read back unchanged, missing
 * keys must give the caller's default, and an export must leave out the keys it is told to. The
 * store's path is shared state, so each test builds a StoreInTemp before its first call.
 */
#include "platform/sys/Settings.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
struct StoreInTemp
{
    TempDir tmp;
    StoreInTemp() { sys::setSettingsFile(tmp.file("store.ini")); }
    // This body runs before tmp is destroyed, so the store stops pointing into the folder before
    // the folder goes.
    ~StoreInTemp() { sys::setSettingsFile(QString()); }
};
} // namespace

TEST(Settings, DefaultWhenAbsentThenRoundTrip)
{
    StoreInTemp s;
    EXPECT_EQ(GetSetting("Preferenze", "Rete", "0"), "0");
    SaveSetting("Preferenze", "Rete", "1");
    SaveSetting("Utente", QString::fromUtf8("Società"), QString::fromUtf8("Rossi & C. sàs"));
    EXPECT_EQ(GetSetting("Preferenze", "Rete", "0"), "1");
    EXPECT_EQ(GetSetting("Utente", QString::fromUtf8("Società")), QString::fromUtf8("Rossi & C. sàs"));
    EXPECT_EQ(sys::settingKeys("Preferenze"), QStringList{"Rete"});
    DeleteSetting("Preferenze", "Rete");
    EXPECT_EQ(GetSetting("Preferenze", "Rete", "def"), "def");
    DeleteSetting("Utente");
    EXPECT_FALSE(sys::settingSections().contains("Utente"));
}

TEST(Settings, ExportLeavesOutExcludedKeys)
{
    StoreInTemp s;
    SaveSetting("Preferenze", "Server", "C:\\Dati \"rete\"");
    SaveSetting("Preferenze", "Password", "3ABC");
    SaveSetting("Aggiornamento", "Indici", "01-01-2026");
    ASSERT_TRUE(sys::exportSettings(s.tmp.file("out.reg"), {"Preferenze/Password"}));
    QFile f(s.tmp.file("out.reg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00"));
    EXPECT_TRUE(text.contains("\\Vestro Zuzovirez\\Preferenze]"));
    // Unescaped, the line in the file is "Server"="C:\\Dati \"rete\"": the value's backslash and
    // both its quotes each gain a backslash.
    EXPECT_TRUE(text.contains("\"Server\"=\"C:\\\\Dati \\\"rete\\\"\""));
    EXPECT_TRUE(text.contains("\"Indici\"=\"01-01-2026\""));
    EXPECT_FALSE(text.contains("Password"));
    EXPECT_FALSE(text.contains("3ABC"));
}
