#pragma once
// Whether the desktop has an application that opens RTF documents, read from
// the freedesktop.org MIME associations (mimeapps.list and the desktop entries
// of the applications folders), as the desktop's "open" command reads them.
// The word-processor reports are only worth choosing where one exists.

#include <QString>
#include <QStringList>

namespace wordproc
{

// The desktop entries (ids such as "libreoffice-writer.desktop") that open
// "application/rtf" or "text/rtf": the default and added associations, and
// every installed entry that declares one of the two types, less the removed
// associations; only entries that exist, are not hidden and whose program is
// found. Folders from XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME and
// XDG_DATA_DIRS, with their standard defaults.
QStringList ApplicazioniPerRtf();
bool ApplicazionePerRtf();

} // namespace wordproc
