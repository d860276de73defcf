/*
 * Checks the start-up constants: the date before which index data count as stale, the name tables
 * looked up by numeric code, and the globals that InizializzaCostanti fills from the settings. The
 * first tests call functions or read tables directly. The rest share a fixture, because
 * InizializzaCostanti takes its input from global state: bRete and the saved settings must be set
 * before the call, and the folder and currency globals are read after it.
 */
#include "common/globals/Globals.h"
#include "startup/costanti/Costanti.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include "platform/sys/Settings.h"
#include <gtest/gtest.h>

namespace {

struct SogliaCase {
    QDate oggi;
    QDate soglia;
};

TEST(SogliaAggiornamento, IsLastDayOfMonthMinusSixtyDays)
{
    // For 10-11-2010 the month ends on 30-11, and 60 days back is 01-10-2010; the day within the
    // month plays no part.
    const SogliaCase cases[] = {
        {QDate(2010, 11, 10), QDate(2010, 10, 1)},
        {QDate(2010, 3, 5), QDate(2010, 1, 30)},
        {QDate(2024, 2, 1), QDate(2023, 12, 31)}, // 29-02-2024 minus 60 days
        {QDate(2026, 12, 14), QDate(2026, 11, 1)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SogliaAggiornamentoIndici(c.oggi), c.soglia) << c.oggi.toString(Qt::ISODate).toStdString();
}

TEST(SogliaAggiornamento, StaleOnlyStrictlyBeforeThreshold)
{
    const QDate oggi(2010, 11, 10);
    // The threshold for this day is 01-10-2010 itself, so equality is still current and one day
    // earlier is stale.
    EXPECT_FALSE(IndiciDaAggiornare(QStringLiteral("01-10-2010"), oggi));
    EXPECT_TRUE(IndiciDaAggiornare(QStringLiteral("30-09-2010"), oggi));
    // Text that gives no date is never reported as stale. The backslashes keep the question marks
    // from forming trigraphs.
    EXPECT_FALSE(IndiciDaAggiornare(QStringLiteral("?\?-?\?-?\?\?\?"), oggi));
    EXPECT_FALSE(IndiciDaAggiornare(QStringLiteral("31-02-2010"), oggi));
    EXPECT_FALSE(IndiciDaAggiornare(QString(), oggi));
}

TEST(NameTables, CodesMatchTheirTables)
{
    // A code is a position in its array, so an entry inserted or removed ahead of a checked one
    // shifts it and fails here.
    EXPECT_EQ(arrTabelleIndici[0], QStringLiteral("IndiciCostoVita"));
    EXPECT_EQ(arrTabelleIndici[9], QStringLiteral("IndiciCostoCostruzioniBase2015"));
    EXPECT_EQ(arrTabelleTassi[8], QStringLiteral("Tas_Euribor"));
    EXPECT_EQ(arrTabelleTassi[13], QStringLiteral("Tas_MoraPagamento"));
    EXPECT_EQ(arrDescrizioniTassiEstese[17], QStringLiteral("Tasso convenzionale libero, variabile dall'utente"));
    EXPECT_EQ(arrMesiCapitalizzazione[1], 3);
    EXPECT_EQ(arrMesiCapitalizzazione[3], 12);
}

class InizializzaCostantiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keep the test's settings away from the user's own.
        sys::setSettingsFile(m_settingsDir.file(QStringLiteral("settings.ini")));
        strCartellaProgramma = m_programDir.path();
    }
    void TearDown() override
    {
        // bRete is a global that outlives the fixture; left true, it would put later tests in
        // network mode.
        bRete = false;
        sys::setSettingsFile(QString());
    }
    TempDir m_settingsDir;
    // Kept apart from the settings folder, so that a written settings.ini cannot spoil the check
    // that this one stays empty.
    TempDir m_programDir;
};

TEST_F(InizializzaCostantiTest, FoldersByMode)
{
    // Both are saved for both modes: local mode must ignore Server, and network mode must ignore
    // Modelli and use the server's own subfolder.
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Server"), QStringLiteral("/srv/studio"));
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Modelli"), QStringLiteral("/opt/modelli"));

    struct Case {
        bool rete;
        QString dati;
        QString modelli;
    } cases[] = {
        {false, CartellaDatiPredefinita(), QStringLiteral("/opt/modelli")},
        {true, QStringLiteral("/srv/studio"), QStringLiteral("/srv/studio/Modelli")},
    };
    for (const auto &c : cases) {
        bRete = c.rete;
        InizializzaCostanti();
        EXPECT_EQ(strCartellaDati, c.dati);
        EXPECT_EQ(strCartellaModelli, c.modelli);
        // Recorded only once an archive has been opened there.
        EXPECT_TRUE(GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Database")).isEmpty());
    }
}

TEST_F(InizializzaCostantiTest, NetworkWithoutServerGivesEmptyDataFolder)
{
    bRete = true;
    InizializzaCostanti();
    EXPECT_TRUE(strCartellaDati.isEmpty());
    EXPECT_EQ(strCartellaModelli, QStringLiteral("/Modelli"));
}

// The working folders are made where they are first needed: a home that
// cannot be written does not stop the start here.
TEST_F(InizializzaCostantiTest, MakesNoWorkingFolderAndResetsCurrency)
{
    // Starts from the opposite value, so the check below proves a reset.
    bEuro = false;
    InizializzaCostanti();
    EXPECT_TRUE(QDir(m_programDir.path()).isEmpty());
    EXPECT_TRUE(bEuro);
    EXPECT_EQ(strNomeValuta, QStringLiteral("Euro"));
}

TEST_F(InizializzaCostantiTest, DataAggiornamentoPlaceholderWhenAbsent)
{
    EXPECT_EQ(DataAggiornamentoIndici(), QStringLiteral("?\?-?\?-?\?\?\?"));
    SaveSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"), QStringLiteral("30-09-2010"));
    EXPECT_EQ(DataAggiornamentoIndici(), QStringLiteral("30-09-2010"));
}

} // namespace
