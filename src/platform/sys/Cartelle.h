#pragma once

// Where the program finds its own files and where it writes. The program's
// read-only files (pictures, icons, word-processor templates, the help
// folder, translations) lie beside the executable in a build tree and under
// the installation's share folder once installed; neither place need be
// writable. Everything the program writes lives under the user's data folder,
// whatever the working directory the program was started from.

#include <QString>

namespace sys {

// The folder of the read-only files, without a closing separator: the
// executable's folder when it holds them, otherwise the installation's
// "share/vestro" found from the executable's place (so an installed copy can
// be moved as a whole). setResourceDir() overrides it (tests).
QString resourceDir();
void setResourceDir(const QString &dir);

// The user's data folder "VestroDati" under the home folder (the old
// "C:\VestroDati" of the Windows releases): working folders, exports, the
// window geometry file, the error log, the default backups and, in its
// subfolder, the case archive.
QString userDataDir();
// The case archive's folder of a local installation, inside the user's data
// folder (the old "C:\VestroDati\VestroInteressiDati").
QString archiveDataDir();

// A folder without its closing separators ('/' or '\\'); the root "/" stays.
QString senzaSeparatoreFinale(QString cartella);

} // namespace sys
