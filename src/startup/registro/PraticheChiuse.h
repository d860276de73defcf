#pragma once

// Part of the ledger of a copy (PerditePerPratica, PerditePratiche.h): the
// rows a closed case leaves. Closing a case moves its row of Dati into
// PraticheEsaurite and leaves its movements, bands and texts under its key;
// a backup copies Dati and those tables, not the closed cases. So every copy
// of an archive in which a case was ever closed holds rows under a key no
// case of the copy carries, and so did the earlier program's copies: they
// are the program's own writing, and witness nothing.
//
// Such rows stand beside damage only where another witness joins them:
// - a key the program cannot write (garbled, empty): a disk made it, and
//   any other key of no case in its table may be one a disk changed too;
// - the copy lost rows of Dati, or holds one whose key is not its
//   number's: a key of a number may be that case's;
// - a case short by its own count of movements past what the copy
//   otherwise explains: its movements may lie under such a key;
// - the order the program wrote bands in: every save writes a side of a
//   case's bands together, each band taking the next number; bands under
//   such a key that lie apart, another key's between, or within another
//   case's run, are not as the program left them.
// - bands alone under such a key (no movement, no text: a case the
//   program closed was saved with them) that continue a case's ladder
//   (continuaLaScala, Bande.h) beside which they lie in the order of the
//   band numbers, the key a character or two from that case's: a band a
//   disk moved out of the case's run. The case is named as one that may
//   hold it.
// Where none joins them, they are a closed case's. A copy that holds the
// closed cases themselves (the archive the start recovers) names them, and
// read whole, it names every one.
//
// A closed case's key may hold a band a disk moved there too: one lying out
// of the way its band editor writes a side (apart from the rest of the
// side, or out of their order), at an end of the run of a case of the copy
// whose ladder it continues, a character or two from its key. That band is
// named with that case; the closed case keeps its other rows, which weigh
// nowhere.

#include "startup/registro/Bande.h"
#include "startup/registro/RigheSenzaPratica.h"

namespace registro
{

// The rows of `db`'s movements and bands that are a closed case's.
struct PraticheChiuse {
    // Their keys (folded).
    QSet<QString> chiavi;
    // Of `chiavi`, those a shape alone gives (the copy does not hold them
    // among its closed cases) whose rows hold movements: a case short by its
    // count past what the copy explains without them joins them.
    QSet<QString> conMovimenti;
    // The copy holds the closed cases, read whole: a key of no case that is
    // not among them is no closed case's.
    bool note = false;
    // Keys of no case (folded) left out of `chiavi` for bands alone that
    // continue a case's ladder: the cases (folded keys) whose ladder they
    // continue.
    QHash<QString, QStringList> continuano;
    // Bands under a key of `chiavi` out of the way the closed case's band
    // editor wrote its bands, that continue the ladder of a case beside
    // them: by key, the cases (folded keys) and how many of its bands each
    // may hold.
    QHash<QString, QHash<QString, qint64>> altrui;
};

// The keys of no case of `casi` (folded keys of the rows of Dati) nor of
// `numeriLetti` (the keys the numbers of the rows read make) that are a
// closed case's: where the copy holds PraticheEsaurite read whole
// (`esauriteIntere`: it lost no row), its keys alone; otherwise its keys
// and those of a shape the program writes (a number's key, or a closed
// case's own) with no witness joined to them. `datiIncerti`: the copy lost
// rows of Dati, or a row of it carries a key not its number's (its case's
// rows may lie under any key of a number).
// `bande`: the copy's bands (leggiBande).
PraticheChiuse chiaviDiPraticheChiuse(dao::Database &db, const Lettura &bande, const QSet<QString> &casi,
                                      const QSet<QString> &numeriLetti, bool datiIncerti, bool esauriteIntere);

} // namespace registro
