#pragma once

// Part of the ledger of a copy (PerditePerPratica, PerditePratiche.h): the
// bands of a case that cannot all be its own, told by what the copy itself
// witnesses of how the program wrote them, never by a ladder's shape (a
// gap between two rungs, a first rung above 0, two currencies, bands saved
// at different times are all sound).
//
// The witnesses:
// - the run of ids a save wrote. Every save of a case's side deletes its
//   bands and writes them again one after the other, each taking the
//   greatest IDScaglione plus one, in the order of the ladder; a restore,
//   the duplicate of a case and a change of its number append a case's
//   bands the same way. So in the order of their ids the bands of one side
//   of a case lie together, with none of another case between them. A side
//   whose bands lie apart, with another case's between, holds a band that
//   is not its own or has lost one under another case's key; the band out
//   of its run is one of the cases written next to it, the one whose
//   ladder it continues (or a case that holds no band of that side now);
// - two bands of one case over one range and period, side and currency,
//   which the program never writes.
//
// A key turned into that of a case whose bands were written just before or
// after, and that fits its ladder, is a sound copy of other bands: nothing
// in the copy tells it, unless the copy's bands show damage elsewhere (a
// band out of place, rows lost, a band under a key of no case): then a case
// whose bands, written next to another's, continue that case's ladder (the
// one rule of it, continuaLaScala in Bande.h) may hold that case's band,
// and both are named.
// Nothing here is meant for other callers.

#include "startup/registro/Bande.h"
#include "startup/registro/RigheSenzaPratica.h"

namespace registro
{

// Names, in `esito`, each case of `casi` (its bands read in `l`) some of whose bands may be another
// case's (PerditaPratica::fuoriPosto, ::sovrapposti) with the cases they may
// be of (forseDi), and each of those as one that may have lost a band under
// the key of the first (sottoAltre). A case already named for its bands gets
// the words added to its line.
// `numeri`: the keys the numbers of the cases' rows read make (a case
// whose row carries another key comes in under its number's); `danni`:
// the band table lost rows, or holds bands under a key of no case; `chiuse`:
// the keys of the closed cases' bands (PraticheChiuse.h), which show no damage.
void scaglioniAltrui(dao::Database &db, const Lettura &l, const QMap<QString, Caso> &casi, const QSet<QString> &numeri,
                     bool danni, const QSet<QString> &chiuse, PerditePratiche &esito);

} // namespace registro
