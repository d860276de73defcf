#pragma once

// Parts of the ledger of a copy (PerditePerPratica, PerditePratiche.h): the
// rows lost where nothing shows, and the rows read under a key no case of
// the copy carries, with the cases they may be of. Nothing here is meant for
// other callers.

#include "platform/dao/FileCheck.h"
#include "startup/registro/PerditePratiche.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace dao
{
class Database;
}

namespace registro
{

// Keys are compared as the engine compares them: letter case aside.
inline QString piega(const QString &chiave)
{
    return chiave.toCaseFolded();
}

inline bool eTabella(const QString &tabella, const char *nome)
{
    return tabella.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

// The row ids a stretch may have held, or -1 where one of its ends is unknown.
inline qint64 tra(const dao::LostRows &l)
{
    return l.after >= 0 && l.before > 0 ? l.before - l.after - 1 : -1;
}

// Whether `l` lost rows: a stretch of nothing is none.
inline bool trattoPerso(const dao::LostRows &l)
{
    return !(l.rows == 0 || (l.rows < 0 && tra(l) == 0));
}

// The keys of the rows on either side of the stretch `l` of `tabella`, where
// they read (folded; empty: none): the cases whose rows lie next to it.
struct Vicini {
    QString prima, dopo;
};
Vicini viciniDelTratto(dao::Database &db, const QString &tabella, const dao::LostRows &l);

// The cases of `db` that lost bands in the stretches `perse` of the band
// table `tabella`, or may hold a band under another's key beside a band
// under a key of no case (`diNessuno`), each under the key its row of Dati
// carries (ScaglioniPersi, PerditePratiche.h).
QList<PerditaPratica> perditeScaglioni(dao::Database &db, const QString &tabella, const QList<dao::LostRows> &perse,
                                       const QSet<QString> &diNessuno);

// A case of the copy as the ledger weighs it.
struct Caso {
    QString chiave;
    // The key its number makes (folded), where it reads: a row that carries
    // another key comes in under it, with the rows under it.
    QString delNumero;
    std::optional<qint64> conto;
    QDate inizio, fine; // the case's own dates, where they read
    // The count as the row stated it, where the judge found it damaged
    // (`conto` is then the movements the case holds).
    std::optional<qint64> danneggiato;
    // Of a damaged count above its movements: some may lie under the key of
    // a case that holds more than its count (ContiMovimenti::forseCeduti).
    bool forseCeduti = false;
    // Of a damaged count: it may hold a movement of a case short of its
    // count (ContiMovimenti::forseRicevuti).
    bool forseRicevuti = false;
    // Of a count short by a movement only a damaged count could have taken
    // (ContiMovimenti::perUnGuasto).
    bool perUnGuasto = false;
};

// The tables of a case's rows whose every row the ledger accounts for:
// those of TabelleFigliePratica (ChiaviPratiche.h) but the texts, which the
// program writes again from the case.
const QStringList &tabelleFiglie();

// The stretches lost, and, for each table whose structures say it holds
// more rows than were read and than its stretches count (`attese`), one
// stretch of the rest, lost where nothing shows. A table with a stretch of
// no count is placed by it already; one left out whole is named by its
// caller.
QList<dao::LostRows> conLePerditeSenzaPosto(dao::Database &db, const QList<dao::LostRows> &perse,
                                            const QHash<QString, qint64> &attese);

// The rows of the cases' other tables under a key no row of Dati carries
// (`casi`, folded), by key. A key of a case's number stands for the case
// whose row of Dati was lost, while Dati lost at least as many rows as there
// are such keys (`datiMancanti`: as its stretches count them, or bounded by
// the table's own count; none: a number neither tells); for the
// case whose number makes it, whose row carries another key; or for a case
// the copy does not hold (assente). The rows of the last kind, and those
// under a key that is no case's number (garbled, empty), are counted by
// table in `esito.senzaPratica`. Each key of a number gets one line, but a
// key whose owner is the row its number makes, where Dati lost no row (what
// becomes of that row names it: taken under this key, given it back by the
// start, or named as one whose rows the copy does not tell); such keys go
// to `proprietarie`; the keys of the rows counted in `esito.senzaPratica`
// (folded), by table, to `diNessuno`. Returns the lines of cases whose row
// is there or was lost.
// The rows under a key of `chiuse` (folded) are a closed case's, and weigh
// nowhere.
int righeSenzaPratica(dao::Database &db, const QSet<QString> &casi, const QSet<QString> &numeriLetti,
                      const QSet<QString> &chiuse, const std::optional<qint64> &datiMancanti, PerditePratiche &esito, QSet<QString> &proprietarie,
                      QHash<QString, QSet<QString>> &diNessuno);

// The cases the rows of `esito.senzaPratica` may be of, where nothing else
// tells: those whose rows lie on either side of them in their table (one
// case on both sides: theirs, most likely), those none of whose rows there
// was read (of those whose keys lie between the keys on either side, where
// the table's rows follow the order of their keys: a case's rows are
// written together), and those whose key is theirs but for one turned bit.
// Each is named as one that may have lost them (PerditaPratica::altrove),
// but a case of `contate`, whose own count of movements says it holds all
// of them, for the movements. The keys of `proprietarie` are cases' too:
// their owner is the row their number makes.
// The rows of a closed case (`chiuse`) are no one's to name, and no case's
// rows beside them. The bands under a key of `continuano` (folded) continue
// the ladder of the cases it gives (PraticheChiuse::continuano): those are
// the cases they may be of. So are those `altrui` gives for bands a closed
// case's key holds out of the way its editor wrote them
// (PraticheChiuse::altrui).
void chiDiRigheSenzaPratica(dao::Database &db, const QMap<QString, Caso> &casi, const QSet<QString> &contate,
                            QSet<QString> proprietarie, const QSet<QString> &chiuse,
                            const QHash<QString, QStringList> &continuano,
                            const QHash<QString, QHash<QString, qint64>> &altrui, PerditePratiche &esito);

} // namespace registro
