#pragma once

// A run of the program that cannot write its own folders works in a private
// folder of the system's temporary space, "<temp>/<prefisso>XXXXXX", marked
// by a lock that the run holds as long as it lives. A normal end removes the
// folder; a run that is killed, or a computer switched off, leaves it
// behind, and a later start removes the folders of the runs that have ended,
// never those of runs still going.

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace sys {

struct CartellaLavoro {
    QString percorso;                 // empty: none could be made
    std::unique_ptr<QLockFile> segno; // held while the run lives
};

// Makes a private folder "<temp>/<prefisso>XXXXXX" marked as this run's.
CartellaLavoro creaCartellaLavoro(const QString &prefisso);

// Removes the user's folders "<prefisso>XXXXXX" of the temporary space whose
// run has ended: the lock of the run is left by a program that is gone. A
// folder without a lock (made before runs marked theirs, or being made right
// now) goes only when it holds nothing but files that `propri` recognises and
// nothing in it changed for `etaSenzaSegno` seconds. Returns how many went.
int rimuoviCartelleLavoroFinite(const QString &prefisso, const std::function<bool(const QString &nome)> &propri,
                                int etaSenzaSegno = 3600);

} // namespace sys
