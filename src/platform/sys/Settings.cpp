#include "platform/sys/Settings.h"

#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {

QString &overrideFile()
{
    static QString path;
    return path;
}

QString &nomeApplicazione()
{
    static QString nome;
    return nome;
}

std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(sys::settingsFile(), QSettings::IniFormat);
}

// The store may hold a key of the user's own and the password's digest: the
// file, and the program's own folder of it, are the user's alone.
void keepPrivate(QSettings &s)
{
    s.sync();
    const QString file = s.fileName();
    if (overrideFile().isEmpty() && qEnvironmentVariable("VESTRO_SETTINGS_FILE").isEmpty())
        sys::rendiPrivato(QFileInfo(file).absolutePath());
    sys::rendiPrivato(file);
}

// The store writes its file by name, and would write it where a link in its
// place points. Such a link goes aside before a write (sys::scriviFile), and
// the settings it led to are written in its place first, so that none is
// lost: read through it, never written there.
void keepInPlace(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isSymLink())
        return;
    QByteArray lines;
    QFile f(file);
    if (info.isFile() && f.open(QIODevice::ReadOnly))
        lines = f.read(1 << 20);
    f.close();
    sys::scriviFile(file, lines);
}

std::unique_ptr<QSettings> openStoreForWriting()
{
    sys::creaCartellaPrivata(QFileInfo(sys::settingsFile()).absolutePath());
    keepInPlace(sys::settingsFile());
    return openStore();
}

// QSettings keeps a few group names for itself; a section named "General"
// would collide with keys outside any group, so it is stored under a prefix.
QString groupName(const QString &section)
{
    return section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("_") + section
               : section;
}

QString regEscape(const QString &s)
{
    QString out = s;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return out;
}

} // namespace

QString GetSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    auto s = openStore();
    s->beginGroup(groupName(section));
    if (!s->contains(key))
        return defaultValue;
    return s->value(key).toString();
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    auto s = openStoreForWriting();
    s->beginGroup(groupName(section));
    s->setValue(key, value);
    s->endGroup();
    keepPrivate(*s);
}

void DeleteSetting(const QString &section, const QString &key)
{
    auto s = openStoreForWriting();
    if (key.isEmpty()) {
        s->remove(groupName(section));
    } else {
        s->beginGroup(groupName(section));
        s->remove(key);
        s->endGroup();
    }
    keepPrivate(*s);
}

namespace sys {

QStringList settingKeys(const QString &section)
{
    auto s = openStore();
    s->beginGroup(groupName(section));
    return s->childKeys();
}

QStringList settingSections()
{
    auto s = openStore();
    QStringList out;
    for (const QString &g : s->childGroups())
        out << (g.startsWith(QLatin1Char('_')) ? g.mid(1) : g);
    return out;
}

void setSettingsFile(const QString &path)
{
    overrideFile() = path;
}

QString settingsFile()
{
    if (!overrideFile().isEmpty())
        return overrideFile();
    const QString fromEnv = qEnvironmentVariable("VESTRO_SETTINGS_FILE");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vestro/") + sys::applicationName() + QStringLiteral(".ini");
}

bool exportSettings(const QString &path, const QStringList &excluded, QString *error)
{
    const QString root = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\")
                         + sys::applicationName();
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[") + root + QStringLiteral("]\r\n\r\n");
    auto s = openStore();
    for (const QString &group : s->childGroups()) {
        const QString section = group.startsWith(QLatin1Char('_')) ? group.mid(1) : group;
        text += QStringLiteral("[") + root + QLatin1Char('\\') + section + QStringLiteral("]\r\n");
        s->beginGroup(group);
        for (const QString &key : s->childKeys()) {
            if (excluded.contains(section + QLatin1Char('/') + key, Qt::CaseInsensitive))
                continue;
            text += QLatin1Char('"') + regEscape(key) + QStringLiteral("\"=\"")
                    + regEscape(s->value(key).toString()) + QStringLiteral("\"\r\n");
        }
        s->endGroup();
        text += QStringLiteral("\r\n");
    }
    return sys::scriviFile(path, text.toUtf8(), error);
}

} // namespace sys

namespace sys {

void setApplicationName(const QString &name)
{
    nomeApplicazione() = name;
}

QString applicationName()
{
    return nomeApplicazione().isEmpty() ? QStringLiteral("Vestro Zuzovirez") : nomeApplicazione();
}

} // namespace sys
