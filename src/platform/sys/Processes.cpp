/*
 * Resolves a program's name to an executable file, then launches it either detached or with the
 * caller waiting. Both launches go through the same preparation, so a program that can't be found
 * gives NotFound before any process is tried, and a refused start gives Failed. The error text is
 * written only on those two results.
 */
#include "platform/sys/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sys {

QString findProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    // A separator makes it a path: "tools/x" is looked up from the current folder, never on the
    // PATH.
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

namespace
{

// The process for the program found on the path (or given with its folder),
// its input closed; false, with the message, when there is no such program.
bool prepara(QProcess &p, const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = findProgram(program);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Non trovo \"%1\"").arg(program);
        return false;
    }
    p.setProgram(path);
    p.setArguments(arguments);
    // A child that reads its input meets the end at once instead of waiting for the caller's.
    p.setStandardInputFile(QProcess::nullDevice());
    return true;
}

} // namespace

StartResult startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess p;
    if (!prepara(p, program, arguments, error))
        return StartResult::NotFound;
    if (!p.startDetached()) {
        if (error)
            *error = p.errorString();
        return StartResult::Failed;
    }
    return StartResult::Ok;
}

StartResult runAndWait(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess p;
    if (!prepara(p, program, arguments, error))
        return StartResult::NotFound;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1)) {
        if (error)
            *error = p.errorString();
        return StartResult::Failed;
    }
    // -1 lifts Qt's default limit of 30 seconds. The exit code is not looked at, so Ok means only
    // that the program started.
    p.waitForFinished(-1);
    return StartResult::Ok;
}

} // namespace sys
