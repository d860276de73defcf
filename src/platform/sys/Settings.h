#pragma once

// The per-user settings store, addressed as the program always addressed it:
// application name (sys::setApplicationName), section and key. The values live in
// an INI file under the user's configuration folder; VESTRO_SETTINGS_FILE or
// setSettingsFile() moves the store to another file (tests, portable runs).
// Each change is made on the file as it stands, under a lock beside it that
// other runs on the same home take too: no run loses another's choices.

#include <QString>
#include <QStringList>

// Reads a value; the default when the section or key is absent.
QString GetSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
// Writes a value, creating section and key when absent.
void SaveSetting(const QString &section, const QString &key, const QString &value);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString &section, const QString &key = QString());

namespace sys {

// The application name the store is kept under ("Vestro Zuzovirez" unless
// the program names itself otherwise at start-up).
void setApplicationName(const QString &name);
QString applicationName();

// Keys of one section of the store, in the store's order.
QStringList settingKeys(const QString &section);
// Sections of the store.
QStringList settingSections();

// Keeps the store in this file from now on (empty: back to the default).
void setSettingsFile(const QString &path);
// The file that holds the store now.
QString settingsFile();

// Writes every key of this program's store into `path` as a registry-style
// text export ("Windows Registry Editor Version 5.00", one [key] block per
// section, "name"="value" lines). Keys named "Sezione/Chiave" in `excluded`
// are left out. False when the file cannot be written.
bool exportSettings(const QString &path, const QStringList &excluded = QStringList(),
                    QString *error = nullptr);

} // namespace sys
