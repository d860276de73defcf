#pragma once

// The making of the case archive at a first start.

#include <QString>

// Makes the archive at `percorso` (CreaArchivioIniziale) unless it is there.
// Two workstations may make their first start on one empty shared folder in
// the same second: the first to mark the folder makes the archive and holds
// the others until it is made; they then find it there and open it. The mark
// is a lock file beside the archive ("<archivio>.creazione"), which its maker
// removes; a mark left by a maker stopped midway (killed, its workstation
// switched off) holds no one once it is old. Throws when the archive cannot
// be made, or another workstation is still making it after a long wait.
void CreaArchivioCondiviso(const QString &percorso);
