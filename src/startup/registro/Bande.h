#pragma once

// Part of the ledger of a copy (PerditePerPratica, PerditePratiche.h): the
// bands of the copy as the witnesses weigh them, read once, and the rules of
// a ladder as the band editor writes it. Every judge of the ledger that
// looks at a ladder (bands in doubt, ScaglioniAltrui.h; the rows a closed
// case leaves, PraticheChiuse.h) asks these, so that one rule says what a
// ladder the program wrote looks like.

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace dao
{
class Database;
}

namespace registro
{

// A band as the witnesses weigh it: its case, its id, its side and, where
// they read, its period and range of amounts in its own currency.
struct Banda {
    QString k; // the key, folded
    std::optional<qint64> id;
    bool debitore = false;
    bool scala = false; // period and range read
    QDate dal, al;
    double minimo = 0, massimo = 0;
    bool lire = false; // its bounds in lire (Valuta "L")
};

struct Lettura {
    // Every band whose key is not blank.
    QList<Banda> bande;
    // Bands whose key is blank: what a disk left of a key.
    qsizetype senzaChiave = 0;
    // Every band, the blank-keyed ones too, carries an id of its own (a
    // whole number above 0 no other band carries): the order a save
    // wrote them in is known.
    bool numerate = true;
    // By case (folded key): whether its rate goes by bands, creditor side
    // and debtor side, where Dati tells.
    QHash<QString, std::pair<bool, bool>> aScaglioni;
};

// The bands of `db`'s Scaglioni, with the rate types of Dati's cases; none
// where the copy has no Scaglioni.
Lettura leggiBande(dao::Database &db);

// A side of a case's ladder (folded key `k`), as the witnesses group bands:
// a save writes each side together.
inline QString latoDi(const QString &k, bool debitore)
{
    return k + (debitore ? QStringLiteral("|D") : QStringLiteral("|C"));
}

// Two bands over one range of amounts and one period, side and currency:
// the program never writes them (a period's rungs follow one another).
// Ladders that merely touch or overlap in part are left alone: earlier
// releases and other currencies write them so.
bool suUnoStessoGradino(const Banda &a, const Banda &b);

// Whether band `b` finds room in the ladder `loro`: none of its bands lies
// over the same range in the same period. A case never holds two such
// bands, so one that has such a band cannot have lost `b`.
bool haPosto(const Banda &b, const QList<const Banda *> &loro);

// Whether `a` comes before `b` in the order a save writes a side's ladder:
// by period, then by the lowest amount of the rung. Unknown (false) where
// either does not read.
bool primaNellaScala(const Banda &a, const Banda &b);

// Whether `sopra` is the rung right above `sotto` in one ladder: the same
// side, period and currency, its lowest amount the highest of `sotto` or
// up to one unit more (the band editor proposes one cent, or one lira,
// more; users type the same figure, or one euro more). Unknown (false)
// where either does not read.
bool gradinoSeguente(const Banda &sotto, const Banda &sopra);

} // namespace registro
