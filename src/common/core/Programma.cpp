#include "common/core/Programma.h"

#include "common/globals/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString CartellaProgramma()
{
    QString c = strCartellaProgramma;
    if (c.isEmpty() && QCoreApplication::instance())
        c = QCoreApplication::applicationDirPath();
    if (c.isEmpty())
        c = QDir::currentPath();
    while (c.size() > 1 && (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))))
        c.chop(1);
    return c;
}

QString NomeFileProgramma()
{
    if (QCoreApplication::instance()) {
        const QString n = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!n.isEmpty())
            return n;
    }
    return QStringLiteral("vestro");
}
