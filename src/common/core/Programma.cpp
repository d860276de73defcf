/*
 * Works out the folders and file name that paths are built from. The folder settings are read from
 * the globals at each call, so a change to them shows at the next one.
 */
#include "common/core/Programma.h"

#include "common/globals/Globals.h"
#include "platform/sys/Cartelle.h"

#include <QCoreApplication>
#include <QDir>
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
    // Qt can tell the executable's path only once the application object exists.
    if (QCoreApplication::instance()) {
        const QString n = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!n.isEmpty())
            return n;
    }
    return QStringLiteral("vestro");
}

QString CartellaModelli()
{
    if (strCartellaModelli.trimmed().isEmpty())
        return CartellaRisorse() + QStringLiteral("/Modelli");
    // Folders in the settings may be written with backslashes.
    QString p = strCartellaModelli;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Also drops a closing separator: "Modelli\Lettere\" ends as "Modelli/Lettere".
    return QDir::cleanPath(p);
}

QString CartellaEsportati()
{
    return CartellaProgramma() + QStringLiteral("/Prospetti/Esportati");
}
