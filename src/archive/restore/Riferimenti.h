#pragma once
// The reference rows the office typed itself (indices of the months the
// supplied data lacks, rates and yields of its own) travel with a backup: a
// backup keeps the reference tables, and a restore brings into the archive
// the figures of the copy that the archive lacks. A figure the archive holds
// differently for the same month or date is never overwritten: it is named.

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace archivio
{

// The reference tables a backup keeps beside the case tables.
const QStringList &TabelleRiferimentoSalvate();

struct EsitoRiferimenti {
    int ripresi = 0;      // figures brought into the archive
    QStringList diversi;  // "Indici ..., settembre 2026: nella copia 120,5, nell'archivio 120,3"
    bool costoVita = false; // a figure of the cost-of-living table was brought in
};

// Brings the copy's figures into the archive: every month of an index table
// that the copy fills and the archive leaves empty (0 or missing year), and
// every row of a rate or yield table typed by the user (key other than the
// supplied one) whose date the archive lacks. Tables the copy lacks (older
// copies, the Windows program's) are passed over. Runs in the caller's
// transaction.
EsitoRiferimenti UnisciRiferimenti(dao::Database &archivio, dao::Database &copia);

// The lines of the closing message: how many figures came in and which were
// not taken; empty when there is nothing to say.
QString ResocontoRiferimenti(const EsitoRiferimenti &esito);

} // namespace archivio
