#pragma once
// The catalogue work of the restore window that goes beyond the Backup
// class: whether a folder is catalogued, the search for backup copies under
// a folder and their registration, and the deletion of a catalogue row
// (the copy's files stay on disk).

#include "platform/dao/Database.h"
#include "platform/jet/LettoreJet.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace archivio
{

// True when Salvataggi has a row whose Percorso equals the folder (letter
// case aside).
bool EsisteSalvataggio(dao::Database &archivio, const QString &cartella);

// The copies in a backup folder: the newest (strNomeDatabase) first when it
// is there, then the older ones a later backup renamed (the stem, a number
// and the extension: VestroRiv1.mdb, VestroRiv2.mdb...) by their number,
// letter case aside.
QStringList CopieNellaCartella(const QString &cartellaBackup);

// The folders under `base` (itself included) that hold a backup folder with
// a copy in it (CopieNellaCartella), depth first: a folder's own match before
// those beneath it, subfolders in name order, symbolic links not followed. A
// folder whose path joined with the sought relative path reaches 251
// characters is neither searched nor descended into. `continua` is called
// after every folder entry (the window lets events run there); false stops
// the search.
QStringList CercaCopieSalvate(const QString &base, const std::function<bool()> &continua = {});

struct CopiaIlleggibile {
    QString file;
    QString motivo;
};
struct EsitoRegistrazione {
    int registrate = 0;
    // Copies that were found but whose cases cannot be counted (unreadable,
    // another key, no Dati): they cannot be restored, so they get no row, and
    // the user is told of them.
    QList<CopiaIlleggibile> illeggibili;
    // Copies registered with the cases that can be read only, with what they
    // lack: a restore of one of them asks first and names the loss.
    QList<CopiaIlleggibile> danneggiate;
};

// Registers every copy of the found folders' backup folders that the
// catalogue lacks: the newest under its folder, an older one under its own
// file (as a backup leaves the row of a copy it renames); the file's date,
// the number of its cases, version 0.0.0. The copies of the earlier Windows
// program are registered as ours are. Their files are read by the reader
// process, which calls `continua` meanwhile: false stops the registration
// (jet::LetturaInterrotta) before any row is written.
EsitoRegistrazione RegistraCopieTrovate(dao::Database &archivio, const QStringList &trovate,
                                        const jet::Continua &continua = {});

// The message that names the copies found but not registered, one a line
// with its reason, then those registered in part; empty when there are none.
QString TestoCopieIlleggibili(const QList<CopiaIlleggibile> &illeggibili,
                              const QList<CopiaIlleggibile> &danneggiate = {});

// Deletes the catalogue row with that key.
void EliminaRigaCatalogo(dao::Database &archivio, long idBackup);

} // namespace archivio
