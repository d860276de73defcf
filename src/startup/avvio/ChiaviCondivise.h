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

// The question the start asks: the cases, the key, who owns the movements,
// and the way out.
QString DomandaChiaviCondivise(const QList<ChiaveCondivisa> &condivise);

// Gives every case but the owner of each shared key its own number's key, or
// a new number of its year (progressive 1) where another case holds that
// key, inside the caller's transaction; one line per case moved, naming it
// ("pratica 4/2020: aveva la stessa chiave della pratica 5/2020, ...").
QStringList SeparaChiaviCondivise(dao::Database &db);
