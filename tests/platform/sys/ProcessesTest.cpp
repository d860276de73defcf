/*
 * Starts programs both detached and waited for, checking the result code and message for a missing
 * program and that an argument arrives unsplit and unexpanded.
 */
#include "platform/sys/Processes.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace sys;

TEST(Processes, MissingProgramIsNamedAndNothingRuns)
{
    const QString nome = QStringLiteral("programma-che-non-esiste-vestro");
    // Both functions share one signature, so the same checks run on each through a pointer.
    for (auto avvia : {&startDetached, &runAndWait}) {
        QString errore;
        EXPECT_EQ(avvia(nome, {}, &errore), StartResult::NotFound);
        EXPECT_EQ(errore, QStringLiteral("Non trovo \"programma-che-non-esiste-vestro\""));
        EXPECT_EQ(avvia(nome, {}, nullptr), StartResult::NotFound); // no message wanted
    }
}

TEST(Processes, ArgumentsReachTheProgramAsTheyAre)
{
    // An argument with blanks and shell signs is one argument, never a command.
    TempDir dir;
    const QString file = dir.path() + QStringLiteral("/a b;$(x).txt");
    QString errore;
    // runAndWait is needed here: the file is looked for right after it returns.
    ASSERT_EQ(runAndWait(QStringLiteral("touch"), {file}, &errore), StartResult::Ok) << errore.toStdString();
    EXPECT_TRUE(QFile::exists(file));
}
