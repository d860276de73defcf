#include "platform/sys/Processes.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace sys {

QString findProgram(const QString &program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

StartResult startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = findProgram(program);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Non trovo \"%1\"").arg(program);
        return StartResult::NotFound;
    }
    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    p.setStandardInputFile(QProcess::nullDevice());
    if (!p.startDetached()) {
        if (error)
            *error = p.errorString();
        return StartResult::Failed;
    }
    return StartResult::Ok;
}

StartResult runAndWait(const QString &program, const QStringList &arguments, QString *error)
{
    const QString path = findProgram(program);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Non trovo \"%1\"").arg(program);
        return StartResult::NotFound;
    }
    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(-1)) {
        if (error)
            *error = p.errorString();
        return StartResult::Failed;
    }
    p.waitForFinished(-1);
    return StartResult::Ok;
}

} // namespace sys
