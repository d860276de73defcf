#pragma once

// A private folder of this run's own, for what the program cannot keep where
// it belongs: the working copy of an archive that cannot be written, and the
// work database of a workstation whose folder cannot be written. It is made
// when first asked, in the program folder or, when that cannot be written
// either (a read-only home, a locked-down profile), in the system's temporary
// space, and carries the run's lock (sys::CartellaLavoro): two runs never
// share one, and a later start removes only the folder of a run that was
// killed. It goes with all it holds when the program ends; by then Qt's own
// statics may be gone, so the standard library removes it.

#include <QString>

// The folder; made on the first call. Empty when it can be made nowhere.
QString CartellaDiQuestaEsecuzione();

// Why no folder of the run's own can be made, in the user's words: "non si
// può scrivere né nella cartella "…" né nella cartella temporanea "…"".
QString TestoNessunaCartellaDiEsecuzione();

// Removes the folder now, with all it holds (a loading again starts
// afresh); the work database, when it lies there, is closed first. The next
// call of CartellaDiQuestaEsecuzione makes a new one.
void TogliCartellaDiQuestaEsecuzione();

// Removes the folders that runs which have ended (killed, or on a computer
// switched off) left in the program folder and in the temporary space; the
// folders of runs still going stay.
void TogliCartelleDiEsecuzioniFinite();
