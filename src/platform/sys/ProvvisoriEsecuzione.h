#pragma once

// The scratch files of the one maker of files (scriviFile): each is made
// beside its file under a name that says it is the program's and which run
// made it, "<file>.vestro-<run>.<8 hex digits>.tmp", and is renamed into
// place once whole. A run stopped in between (killed, a power cut as a
// window closes) leaves it. Every run holds a mark of its own in the user's
// data folder ("VestroDati/.esecuzioni/esecuzione-<run>", a folder of
// creaCartellaLavoro, with its lock), and writes into it, before its first
// scratch file in a folder, the name of that folder: a later start tells by
// the mark's lock that the run has ended, and removes what it left in those
// folders, and nothing else: no file of the user's, whatever its name, no
// scratch file of a run still going (another one, or the start's own), no
// link, nothing in a folder the run never wrote into.

#include <QString>

namespace sys
{

// The scratch name under which the maker writes `percorso`, for this run.
// Where no mark can be made or the folder cannot be recorded (a home that
// cannot be written), the plain name of nomeProvvisorio: written all the
// same, never taken for another run's.
QString nomeProvvisorioDiScrittura(const QString &percorso);

// Removes, for every run that has ended, the scratch files it left in the
// folders its mark names, then its mark. Returns how many files went.
int rimuoviProvvisoriDiEsecuzioniFinite();

} // namespace sys
