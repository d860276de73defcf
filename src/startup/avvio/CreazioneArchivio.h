#pragma once

// The making of the case archive at a first start.

#include <QString>

// Makes the archive at `percorso` (CreaArchivioIniziale) unless it is there.
// Two workstations may make their first start on one empty shared folder in
// the same second: the first to mark the folder makes the archive and holds
// the others until it is made; they then find it there and open it. The mark
// is a lock file beside the archive ("<archivio>.creazione", sys::SegnoCondiviso)
// that its maker keeps fresh while it works and removes at the end; a mark
// whose maker shows no sign of life for a while (killed, its workstation
// switched off) is taken over, one of a program gone from this workstation
// at once. While it waits the start tells so (SegnalaAvanzamento): who makes
// the archive, how long it has waited, when it will take over a silent
// maker; the user may stop it there (AvvioInterrotto, nothing written).
// Throws when the archive cannot be made.
void CreaArchivioCondiviso(const QString &percorso);
