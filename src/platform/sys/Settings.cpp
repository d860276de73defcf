#include "platform/sys/Settings.h"

#include "platform/sys/FilePrivati.h"
#include "platform/sys/TestoImpostazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <functional>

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

// One reading and writing of the file at a time in this run: a change is
// read, made and written whole, so that two changes never lose one another.
QMutex &accessoStore()
{
    static QMutex m;
    return m;
}

// The store as its file holds it now. A link in the file's place is read
// through, as earlier releases read it: its settings are the user's, and
// the next write keeps them in a file of the store's own (scriviFile).
sys::TestoImpostazioni leggiStore(const QString &file = sys::settingsFile())
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return sys::TestoImpostazioni::leggi(f.readAll());
}

// The store may hold a key of the user's own and the password's digest: the
// file, and the program's own folder of it, are the user's alone.
void keepPrivate(const QString &file)
{
    if (overrideFile().isEmpty() && qEnvironmentVariable("VESTRO_SETTINGS_FILE").isEmpty())
        sys::rendiPrivato(QFileInfo(file).absolutePath());
    sys::rendiPrivato(file);
}

// Every change of the store, and nothing else, writes its file: under the
// lock, the file read as it is now (with what other runs saved since this
// one last read it), this one change made over it (`cambia`: false, nothing
// to change) and the store written whole by the program's one maker of
// files: built under a scratch name of this run beside it (a later start
// removes one that a run stopped midway left) and given its name once
// whole, never through a link in its place (set aside first).
void cambiaStore(const std::function<bool(sys::TestoImpostazioni &)> &cambia)
{
    QMutexLocker chiuso(&accessoStore());
    const QString file = sys::settingsFile();
    sys::creaCartellaPrivata(QFileInfo(file).absolutePath());
    // Two runs on one home (a home two workstations share) save as one run
    // does: one at a time, under the lock beside the file.
    const sys::BloccoDelFile blocco(file);
    sys::TestoImpostazioni store = leggiStore(file);
    if (!cambia(store))
        return;
    sys::scriviFile(file, store.testo());
    keepPrivate(file);
}

// A section named "General" would stand for the keys outside any section in
// the file: it is stored under a prefix, as earlier releases stored it.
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
    QMutexLocker chiuso(&accessoStore());
    return leggiStore().valore(groupName(section), key).value_or(defaultValue);
}

void SaveSetting(const QString &section, const QString &key, const QString &value)
{
    cambiaStore([&](sys::TestoImpostazioni &store) {
        store.imposta(groupName(section), key, value);
        return true;
    });
}

void DeleteSetting(const QString &section, const QString &key)
{
    // No file, nothing to remove: no folder made, no lock taken for it.
    if (!QFileInfo::exists(sys::settingsFile()))
        return;
    cambiaStore([&](sys::TestoImpostazioni &store) { return store.togli(groupName(section), key); });
}

namespace sys {

QStringList settingKeys(const QString &section)
{
    QMutexLocker chiuso(&accessoStore());
    return leggiStore().chiavi(groupName(section));
}

QStringList settingSections()
{
    QMutexLocker chiuso(&accessoStore());
    QStringList out;
    for (const QString &g : leggiStore().sezioni())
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
    TestoImpostazioni store;
    {
        QMutexLocker chiuso(&accessoStore());
        store = leggiStore();
    }
    for (const QString &group : store.sezioni()) {
        const QString section = group.startsWith(QLatin1Char('_')) ? group.mid(1) : group;
        text += QStringLiteral("[") + root + QLatin1Char('\\') + section + QStringLiteral("]\r\n");
        for (const QString &key : store.chiavi(group)) {
            if (excluded.contains(section + QLatin1Char('/') + key, Qt::CaseInsensitive))
                continue;
            text += QLatin1Char('"') + regEscape(key) + QStringLiteral("\"=\"")
                    + regEscape(store.valore(group, key).value_or(QString())) + QStringLiteral("\"\r\n");
        }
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
