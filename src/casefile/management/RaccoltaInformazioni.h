#pragma once

// The table RaccoltaInformazioni holds, for every case of Dati, the answers of
// the case as 34 readable Italian texts (items 0 to 33). Nothing shows them:
// they travel with their case through copies, backups and restores. The
// rebuild rewrites the whole table from Dati; it runs at every start and
// after a restore.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QString>
#include <array>
#include <functional>

constexpr int NumeroVociRaccolta = 34;

// How far a rebuild has gone, when someone watches (the start): what it
// does now ("lettura delle pratiche: 10.000 su 60.053") and thousandths of
// the whole rebuild, never fewer than the last time.
using AvanzamentoRaccolta = std::function<void(const QString &dettaglio, int millesimi)>;

// Rebuilds the table on dbArchivio, with the hourglass shown, as one
// transaction: on any error the transaction is rolled back (the table keeps
// its former rows), the normal pointer comes back and the error goes on to
// the caller.
void RicostruisciRaccoltaInformazioni(const AvanzamentoRaccolta &avanzamento = {});
void RicostruisciRaccoltaInformazioni(dao::Database &db, const QString &simboloEuro,
                                      const AvanzamentoRaccolta &avanzamento = {});

// The 34 texts of the current row of a recordset over Dati (every column of
// the table); Null where an item has no text.
std::array<dao::Variant, NumeroVociRaccolta> VociRaccoltaInformazioni(const dao::Recordset &dati,
                                                                      const QString &simboloEuro);
