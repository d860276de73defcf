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
    // The copy has a table of bands (Scaglioni).
    bool letta = false;
    // Every band whose key is not blank.
    QList<Banda> bande;
    // Bands whose key is blank: what a disk left of a key.
    qsizetype senzaChiave = 0;
    // Every band, the blank-keyed ones too, carries an id of its own (a
    // whole number above 0 no other band carries): the order a save
    // wrote them in is known.
    bool numerate = true;
    // The copy tells each band's side (Scaglioni has TassoDebitore): where
    // it does not, every band reads as the creditor side's.
    bool conLati = false;
    // By case (folded key): whether its rate goes by bands, creditor side
    // and debtor side, where Dati tells.
    QHash<QString, std::pair<bool, bool>> aScaglioni;
    bool vaAScaglioni(const QString &k, bool debitore) const
    {
        const auto tipo = aScaglioni.value(k);
        return debitore ? tipo.second : tipo.first;
    }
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

// The bands of `l` by case and side (latoDi), in the order they were read.
QHash<QString, QList<const Banda *>> perLato(const Lettura &l);

// Where a band lies beside the bands of a case in the order of the
// numbers a save gives them: right after them (Sopra), right before them
// (Sotto), or between them, or where the copy keeps no such order
// (Ovunque).
enum class Capo { Sopra, Sotto, Ovunque };

// The one rule of "band `b` continues the ladder `scala`" (the bands one
// case holds of `b`'s side) at its end `capo`, for every judge of the
// ledger: where it stands in the ladder, whether or not the ladder has room
// for it (haPosto, a witness of its own). The band editor writes a side's
// ladder period after period, each period's rungs from the lowest up, and
// proposes each next period from the day after the last. So `b` is
// - a rung of one of the ladder's periods, in its currency: above the rung
//   `accanto` numbered right before it (Sopra) or below the one right after
//   it (Sotto), where that rung is of its period, else above (below) every
//   rung of the period: the next rung, one past a gap, one below the first;
//   anywhere (a gap between two) where it lies between the case's bands or
//   the numbers do not tell (Ovunque);
// - a period of its own (none of its days another period's) that begins
//   the day after one of the ladder's periods ends, or ends the day before
//   one begins, wherever it lies (a period changed in the band editor is
//   written again after the others), in either currency (the user chooses
//   one for each period);
// - any band, where the ladder is empty and the case's rate on that side
//   goes by bands (`aScaglioni`): a side the case goes by and holds none of.
// A band whose period or amounts do not read continues only an empty side.
bool continuaLaScala(const Banda &b, const QList<const Banda *> &scala, bool aScaglioni, Capo capo,
                     const Banda *accanto = nullptr);

// Of the bands `loro`, those that continue the ladders of case `caso` (its
// bands by side in `lati`, perLato) at its end `capo` and find room in them,
// each by the rule above, one after the other in any order (two rungs
// moved, or two periods, continue it together). A copy that does not tell
// the sides says nothing of the debtor's.
QList<const Banda *> cheContinuano(const Lettura &l, const QHash<QString, QList<const Banda *>> &lati,
                                   const QList<const Banda *> &loro, const QString &caso, Capo capo);

// Whether the bands of one side of a case, in the order of their numbers
// (`lato`), lie as the band editor writes them: the rungs of each period
// together, each above the one before it (its highest amount higher; the
// periods in any order, as a period changed is written again after the
// others). Bands whose period or amounts do not read say nothing.
bool comeLiScriveLEditor(const QList<const Banda *> &lato);

} // namespace registro
