#pragma once

// Part of the ledger of a copy (PerditePerPratica, PerditePratiche.h): the
// bands of a case that cannot all be its own. The program writes a case's
// bands as a ladder for each period: no two over one range of amounts in
// one period, no range left out between the lowest and the highest. A band
// whose key a disk turned into another case's key the copy holds passes as
// that case's, and nothing in the rows says so but this: the case that took
// it holds two bands over one range and period, or its ladder breaks, and
// the case it came from lacks it. Nothing is meant for other callers.

#include "startup/registro/RigheSenzaPratica.h"

namespace registro
{

// Names, in `esito`, each case of `casi` whose bands (Scaglioni) overlap or
// whose ladder breaks, with the cases they may belong to: those whose key is
// its own but for one character and whose ladder the band fits (it overlaps
// none of theirs). Each of those is named as one that may have lost the band
// (PerditaPratica::forse, with the key it may lie under). A case already
// named for its bands gets the words added to its line.
void scaglioniSovrapposti(dao::Database &db, const QMap<QString, Caso> &casi, PerditePratiche &esito);

} // namespace registro
