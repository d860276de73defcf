#include "common/core/Programma.h"

#include "common/globals/Globals.h"
#include "platform/sys/Cartelle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString CartellaProgramma()
{
    return sys::senzaSeparatoreFinale(strCartellaProgramma.isEmpty() ? sys::userDataDir() : strCartellaProgramma);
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
