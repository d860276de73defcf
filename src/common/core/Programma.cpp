#include "common/core/Programma.h"

#include "common/globals/Globals.h"
#include "platform/sys/Cartelle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString CartellaProgramma()
{
    QString c = strCartellaProgramma.isEmpty() ? sys::userDataDir() : strCartellaProgramma;
    while (c.size() > 1 && (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))))
        c.chop(1);
    return c;
}

QString CartellaRisorse()
{
    return sys::resourceDir();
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
