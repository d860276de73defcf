#include "platform/sys/Cartelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VESTRO_RISORSE_RELATIVE
#define VESTRO_RISORSE_RELATIVE "../share/vestro"
#endif

namespace sys {

namespace {

QString &risorseImposte()
{
    static QString c;
    return c;
}

// A folder holds the program's files when the window icon is there: every
// layout ships it, and nothing else has a file of that name.
bool holdsResources(const QString &cartella)
{
    return QFileInfo::exists(QDir(cartella).filePath(QStringLiteral("iconaRiv.ico")));
}

} // namespace

QString resourceDir()
{
    if (!risorseImposte().isEmpty())
        return senzaSeparatoreFinale(risorseImposte());
    const QString eseguibile =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (eseguibile.isEmpty())
        return QString();
    if (holdsResources(eseguibile))
        return eseguibile;
    const QString installata =
        QDir::cleanPath(QDir(eseguibile).filePath(QStringLiteral(VESTRO_RISORSE_RELATIVE)));
    if (holdsResources(installata))
        return installata;
    // Neither layout: the executable's folder, so that a missing file is
    // reported under a path the user can recognise.
    return eseguibile;
}

void setResourceDir(const QString &dir)
{
    risorseImposte() = dir;
}

QString senzaSeparatoreFinale(QString cartella)
{
    while (cartella.size() > 1 && (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\'))))
        cartella.chop(1);
    return cartella;
}

QString userDataDir()
{
    return senzaSeparatoreFinale(QDir::homePath()) + QStringLiteral("/VestroDati");
}

QString archiveDataDir()
{
    return userDataDir() + QStringLiteral("/VestroInteressiDati");
}

} // namespace sys
