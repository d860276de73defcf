#pragma once
// Backups made before July 2008 by the program generations 18 and 19: a set
// of removable media, each with "Backup.info" in its root; the database is
// "Bkp" + the case database's name on one medium, or piece k of it
// ("Bkp" + name + k) on medium k. The restore reads the media one after
// another into the work folder "Backup" under the program folder, joins the
// pieces, and merges the work copy into the case database as the restore
// from a current backup does (with the old-format family of operations).

#include "archive/restore/Ripristino.h"
#include "common/core/File.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace archivio
{

struct InterlocutoreVecchioFormato : Interlocutore {
    // The removable-drive picker: the chosen root, "" when given up.
    std::function<QString()> scegliUnita;
    // System boxes: true for Retry (Retry/Cancel) or OK (OK/Cancel).
    std::function<bool(const QString &testo)> riprovaAnnulla;
    std::function<bool(const QString &testo)> okAnnulla;
    // The join's own failure message.
    std::function<void(const QString &testo)> errore;
};

// The work folder (program folder + "/Backup") and the names kept in it.
QString CartellaLavoroBackup();
QString NomeCopiaSicurezza(); // "VestroRiv prima del ripristino.mdb"
QString NomeCopiaLavoro();    // "BkpVestroRiv.mdb"
QString NomeCartellaPezzi();  // "Splitted Files of BkpVestroRiv.mdb"

// True when the version's first part is 18 or 19; `generazione18` tells which.
bool VersioneRipristinabile(const QString &versione, bool *generazione18 = nullptr);

// The paths of the pieces of a backup of `totale` media on the drive `radice`.
QStringList ElencoPezzi(const QString &radice, int totale);

// The date written in "Backup.info" (day first); invalid when unreadable.
QDateTime LeggiDataSalvataggio(const QString &testo);

// The whole command. dbArchivio is closed while files are copied and open
// again on every way out.
EsitoRipristino RipristinaVecchiSalvataggi(const InterlocutoreVecchioFormato &interlocutore);

} // namespace archivio
