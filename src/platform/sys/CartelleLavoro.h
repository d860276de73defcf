#pragma once

// A run of the program that works on a copy of something it cannot write
// keeps the copy in a private folder "<dove>/<prefisso>XXXXXX" (the system's
// temporary space unless told otherwise), marked by a lock that the run holds
// as long as it lives. A normal end removes the folder; a run that is killed,
// or a computer switched off, leaves it behind, and a later start removes the
// folders of the runs that have ended, never those of runs still going.

#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace sys {

struct CartellaLavoro {
    QString percorso;                 // empty: none could be made
    std::unique_ptr<QLockFile> segno; // held while the run lives
};

// Whether `percorso` (a folder or a file, as found, links not followed) is
// the user's: what another user left in a shared place is never removed.
bool dellUtente(const QFileInfo &percorso);

// Makes a private folder "<dove>/<prefisso>XXXXXX" marked as this run's;
// `dove` empty: the system's temporary space.
CartellaLavoro creaCartellaLavoro(const QString &prefisso, const QString &dove = QString());

// Removes the user's folders "<prefisso>XXXXXX" of `dove` (empty: the
// system's temporary space) whose run has ended: the lock of the run is left
// by a program that is gone. A folder without a lock (made before runs marked
// theirs, or being made right now) goes only when it holds nothing but files
// that `propri` recognises and nothing in it changed for `etaSenzaSegno`
// seconds. `primaDiTogliere`, when given, is handed each such folder just
// before it goes, for what the ended run left elsewhere that its folder
// names. Returns how many went.
int rimuoviCartelleLavoroFinite(const QString &prefisso,
                                const std::function<bool(const QString &nome)> &propri,
                                int etaSenzaSegno = 3600, const QString &dove = QString(),
                                const std::function<void(const QString &cartella)> &primaDiTogliere = {});

// A restore reads a backup it cannot read as it is (a copy of the earlier
// Windows program, the rows of a damaged copy that can be read) through a
// copy in the program's own format, which holds every case of the backup.
// Each such copy lies in a private folder "<temp>/vestro-copia-XXXXXX" of its
// own, marked as this run's, as the file that fileCopiaDiLettura names. The
// folder goes with the copy when the restore is done with it; a run that is
// killed leaves it behind, and a later start removes it
// (rimuoviCopieDiLetturaFinite), never the copy of a run still going.
CartellaLavoro creaCartellaCopiaDiLettura();
QString fileCopiaDiLettura(const QString &cartella);
// Removes the copies of the runs that have ended, as rimuoviCartelleLavoroFinite
// does, and the copies "<temp>/vestro-copia-XXXXXX.db" that earlier versions
// made without a folder or a mark, once untouched for `etaSenzaSegno`
// seconds. Returns how many went.
int rimuoviCopieDiLetturaFinite(int etaSenzaSegno = 3600);

} // namespace sys
