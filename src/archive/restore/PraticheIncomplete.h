#pragma once
// The one rule for every table that holds a case's rows besides its row of
// Dati (its movements in ScalTot, its bands in Scaglioni or, in an older
// copy, TassiDebitori): a case of a copy read in part never replaces the
// archive's when some of its rows in any of them could not be read. The
// merge would delete the archive's rows and bring in fewer.

#include "archive/restore/CopiaSalvata.h"
#include "archive/restore/EsitoPratiche.h"

#include <QDateTime>
#include <optional>

namespace archivio
{

// Takes out of `elenchi.daSostituire` every case that lost rows of one of
// its tables in the copy: named with them (`perdite.pratiche`), or holding
// fewer there than the archive's case where the copy's table lost rows that
// no case's own word accounts for. The archive keeps it, and it goes to the
// cases not restored, with the table (MovimentiPersi, MenoMovimenti,
// ScaglioniPersi, MenoScaglioni). A case added or renumbered comes in with
// what reads, and the closing message names it by its lines of `perdite`.
// A case taken under a new key is weighed under that key, and its losses go
// to `perdite`. `dataBackup` stands in for a copy's case without
// UltimaModifica.
void TrattieniPraticheIncomplete(dao::Database &archivio, dao::Database &backup, PerditeCopia &perdite,
                                 const std::optional<QDateTime> &dataBackup, ElenchiPratiche &elenchi);

} // namespace archivio
