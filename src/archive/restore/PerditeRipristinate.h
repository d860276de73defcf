#pragma once

// What the closing message of a restore says of the cases that came in from
// a copy read in part, and what the restore mends in them after the merge:
// the figures a disk damaged, emptied, and the counts of movements, written
// again from the movements each case came in with.

#include "archive/restore/CopiaSalvata.h"
#include "archive/restore/EsitoPratiche.h"
#include "platform/dao/Database.h"

#include <QStringList>

namespace archivio
{

// The closing message's lines on the cases of a copy read in part.
QStringList righePerdite(const PerditeCopia &perdite, const ElenchiPratiche &elenchi);
// Empties the damaged figures of the cases that came in and keeps their words in `elenchi`.
void svuotaValoriDanneggiati(dao::Database &archivio, ElenchiPratiche &elenchi);
// Writes the count of the movements they came in with for every case that came in.
void riscriviContiMovimenti(dao::Database &archivio, const ElenchiPratiche &elenchi);

} // namespace archivio
