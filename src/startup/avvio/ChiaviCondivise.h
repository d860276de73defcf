#pragma once

// Cases of the archive that share one key: an archive written before one key
// could belong to one case only, or one whose keys a disk changed. Of two
// cases under one key the one whose number's key it is owns the movements
// that carry it (else the first by number); the other can be given its own
// number's key, or a new number where another case holds that key. Nothing
// is deleted.

#include "common/dbhelpers/ChiavePratica.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dao
{
class Database;
}

struct ChiaveCondivisa {
    QString chiave;
    NumeroPratica tiene;         // owns the key and the movements that carry it
    QList<NumeroPratica> altre;  // the others under the same key
};

// The rows of Dati that carry a key, by number, as the rule of the keys
// reads them (a number that is no number is left aside: no key is made of it).
QList<RigaChiave> RigheChiaviDati(dao::Database &db);

// Every key of Dati that more than one case holds (letter case aside).
QList<ChiaveCondivisa> ChiaviCondivise(dao::Database &db);

// One thing said of a case, told with the others said of the same case on
// one line: the case as the user knows it ("12/2024") and what is said.
struct FattoPratica {
    QString numero;
    QString fatto;
};

// "pratica 12/2024: …; …": one line a case, the cases in the order of the
// first thing said of each, each thing once.
QStringList UnaRigaPerPratica(const QList<FattoPratica> &fatti);

// The question the start asks: the cases, the key, who owns the movements,
// what that means for them, and the way out.
QString DomandaChiaviCondivise(const QList<ChiaveCondivisa> &condivise);

// What the start says in place of the question when the archive is open
// read-only: the cases can be separated only once the archive can be written.
QString AvvisoChiaviCondiviseSolaLettura(const QList<ChiaveCondivisa> &condivise);

// Gives every case but the owner of each shared key its own number's key
// where no other case of Dati carries it (a closed case holding it moves
// aside with its rows first: PrendiChiaveDelNumero), or else a new number of
// its year (progressive 1) whose key nothing holds (NuovoNumeroLibero): rows
// of another case, a lost case's among them, are never taken over. A count
// of movements an earlier release wrapped, which no case could be given back
// while two shared its key, is given back then (RiparaContiMovimenti).
// Inside the caller's transaction; what is
// said of each case moved ("aveva la stessa chiave della pratica 5/2020, ...").
QList<FattoPratica> SeparaChiaviCondivise(dao::Database &db);
