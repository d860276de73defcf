/*
 * Finds the cases of table Dati that carry the same key, words the question or the read-only
 * notice about them, and gives the cases that do not keep a shared key one of their own. Rows are
 * read in number order and grouped by folded key; in each group one case keeps the key and the
 * others are listed beside it, and both the texts and the separation work from that result. The
 * separation reads the table afresh instead of taking the list the user was shown, and returns
 * facts that can be gathered into one line per case.
 */
#include "startup/avvio/ChiaviCondivise.h"

#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/upgrade/AllargaContoMovimenti.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace
{

// The displayed form of a case number. It also goes into FattoPratica::numero, so
// UnaRigaPerPratica groups facts by this text.
QString numero(const NumeroPratica &n)
{
    return NumeroPraticaVisualizzato(n.numero, n.anno, n.progressivo);
}

// The key that a case's own number makes, which may differ from the key stored in its row.
// Comparing the two, both folded, tells whether a case owns the key it carries.
QString chiaveDi(const NumeroPratica &n)
{
    return ChiavePratica(n.numero, n.anno, n.progressivo);
}

// Expects the rows sorted by number: the order of the groups, and the choice of the first case
// when no number matches the key, follow the order of the input.
QList<ChiaveCondivisa> condivise(const QList<RigaChiave> &righe)
{
    QHash<QString, QList<RigaChiave>> perChiave;
    QStringList ordine;
    for (const RigaChiave &r : righe) {
        // Grouping goes by the folded key, so spellings that fold alike count as one key, while
        // each row keeps its key as stored.
        const QString k = RegolaChiavi::piega(r.chiave);
        // Checked before the operator[] below, which creates the entry; a QHash has no order of
        // its own, so `ordine` keeps that of first appearance.
        if (!perChiave.contains(k))
            ordine << k;
        perChiave[k] << r;
    }
    QList<ChiaveCondivisa> esito;
    for (const QString &k : std::as_const(ordine)) {
        const QList<RigaChiave> &stessa = perChiave[k];
        if (stessa.size() < 2)
            continue;
        // The case whose number's key it is, else the first.
        RigaChiave tiene = stessa.first();
        // Example: 3/2019 and 7/2020 both carry the key made from 7/2020. The first row is 3/2019,
        // but 7/2020 matches and keeps the key, and 3/2019 goes into `altre`.
        for (const RigaChiave &s : stessa)
            if (RegolaChiavi::piega(chiaveDi(s.numero)) == k) {
                tiene = s;
                break;
            }
        ChiaveCondivisa c{tiene.chiave, tiene.numero, {}};
        for (const RigaChiave &s : stessa)
            if (!(s.numero == tiene.numero))
                c.altre << s.numero;
        esito << c;
    }
    return esito;
}

} // namespace

// Rows without a key are left out, since they can share none. The sort by year, number and
// progressive is what `condivise` relies on.
QList<RigaChiave> RigheChiaviDati(dao::Database &db)
{
    QList<RigaChiave> righe;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno, Numero, ProgressivoPratica, Chiave FROM Dati WHERE "
                                                   "Chiave Is Not Null ORDER BY Anno, Numero, ProgressivoPratica;"),
                                    dao::RecordsetType::Snapshot);
         !rs->eof(); rs->MoveNext()) {
        try {
            // The query gives the year first, but the case number takes the number first, hence
            // field 1 before field 0. A row that raises DaoError is skipped and the loop goes on
            // with the next.
            righe << RigaChiave{{qint32(dao::nzLong(rs->Fields(1))), qint16(dao::nzLong(rs->Fields(0))),
                                 qint16(dao::nzLong(rs->Fields(2)))},
                                dao::nzString(rs->Fields(3))};
        } catch (const dao::DaoError &) {
            // A number that is no number: no key can be made of it.
        }
    }
    return righe;
}

QList<ChiaveCondivisa> ChiaviCondivise(dao::Database &db)
{
    return condivise(RigheChiaviDati(db));
}

namespace
{

// The cases under one key, and what that means for them.
QString cheCosaSuccede(const QList<ChiaveCondivisa> &condivise)
{
    QStringList righe;
    for (const ChiaveCondivisa &c : condivise) {
        QStringList nomi;
        for (const NumeroPratica &n : c.altre)
            nomi << numero(n);
        // Repeats the test by which `condivise` chose the keeper, to tell the user whether it won
        // by its own number or only by coming first.
        const bool propria = RegolaChiavi::piega(chiaveDi(c.tiene)) == RegolaChiavi::piega(c.chiave);
        righe << QStringLiteral("le pratiche %1 e %2 hanno la stessa chiave (%3): i movimenti con quella chiave "
                                "sono della pratica %1, %4")
                     .arg(numero(c.tiene), nomi.join(QStringLiteral(", ")), c.chiave.trimmed(),
                          propria ? QStringLiteral("la cui chiave è fatta del suo numero")
                                  : QStringLiteral("la prima per numero"));
    }
    return QStringLiteral("Nell'archivio %1.\n\nFinché due pratiche hanno la stessa chiave, i movimenti con quella "
                          "chiave si vedono in entrambe, e nessuna delle due si può registrare, modificare, "
                          "duplicare, chiudere o cancellare.")
        .arg(righe.join(QStringLiteral("; ")));
}

QStringList altreDi(const QList<ChiaveCondivisa> &condivise)
{
    QStringList altre;
    for (const ChiaveCondivisa &c : condivise)
        for (const NumeroPratica &n : c.altre)
            altre << numero(n);
    return altre;
}

} // namespace

// The closing `.arg` applies to the last literal alone, so a percent sign in a key already placed
// in the first part is not taken for a placeholder.
QString DomandaChiaviCondivise(const QList<ChiaveCondivisa> &condivise)
{
    const QStringList altre = altreDi(condivise);
    return cheCosaSuccede(condivise) +
           QStringLiteral("\n\nSi vuole dare %1 la chiave del suo numero (o un nuovo numero, se la chiave del suo "
                          "numero è già di un'altra pratica)? I movimenti restano alla pratica che ha la chiave e "
                          "nulla viene cancellato.")
               .arg(altre.size() == 1 ? QStringLiteral("alla pratica ") + altre.first()
                                      : QStringLiteral("alle pratiche ") + altre.join(QStringLiteral(", ")));
}

QString AvvisoChiaviCondiviseSolaLettura(const QList<ChiaveCondivisa> &condivise)
{
    return cheCosaSuccede(condivise) +
           QStringLiteral("\n\nL'archivio è aperto in sola lettura: le pratiche si potranno separare, dando a "
                          "ciascuna la sua chiave, solo quando l'archivio si potrà scrivere. Allora il programma lo "
                          "proporrà all'avvio.");
}

// The groups are complete before the first update, so rows changed in the loop do not alter the
// list being walked. Returns one fact for each case handled, and an empty list when no key is
// shared.
QList<FattoPratica> SeparaChiaviCondivise(dao::Database &db)
{
    QSet<QString> date; // keys given in this run
    QList<FattoPratica> fatti;
    for (const ChiaveCondivisa &c : condivise(RigheChiaviDati(db))) {
        for (const NumeroPratica &n : c.altre) {
            // Its number's key where no other case carries it (a closed case
            // holding it moves aside with its rows first), else a new number
            // whose key nothing holds: rows of another case, a lost one's
            // among them, are never taken over.
            NumeroPratica nuovo = n;
            // The test on `date` comes first: a key already given in this run is not asked for
            // again, and the case goes straight to a new number in its own year. `date` is passed
            // on so that the new number's key avoids those given as well.
            if (date.contains(RegolaChiavi::piega(chiaveDi(n))) || !PrendiChiaveDelNumero(db, chiaveDi(n)))
                nuovo = NuovoNumeroLibero(db, n.anno, 0, date);
            // Number and key are written together, so that the stored key is again the one its
            // number makes; when the case keeps its number, only the key changes. The old number
            // and the shared key in the WHERE pick out the row.
            db.Execute(QStringLiteral("UPDATE Dati SET Anno = ?, Numero = ?, ProgressivoPratica = ?, Chiave = ? "
                                      "WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ? AND Chiave = ?;"),
                       {dao::Variant::integer(nuovo.anno), dao::Variant(qint64(nuovo.numero)),
                        dao::Variant::integer(nuovo.progressivo), dao::Variant(chiaveDi(nuovo)),
                        dao::Variant::integer(n.anno), dao::Variant(qint64(n.numero)),
                        dao::Variant::integer(n.progressivo), dao::Variant(c.chiave)},
                       true);
            date.insert(RegolaChiavi::piega(chiaveDi(nuovo)));
            fatti << FattoPratica{numero(n),
                                  QStringLiteral("aveva la stessa chiave della pratica %1, che tiene i movimenti con "
                                                 "quella chiave; %2")
                                      .arg(numero(c.tiene),
                                           nuovo == n ? QStringLiteral("ora ha la chiave del suo numero")
                                                      : QStringLiteral("ora ha il numero %1").arg(numero(nuovo)))};
        }
    }
    // Each key has one owner now: a count an earlier release wrapped past
    // 32.767 movements, which the widening could give no case while two
    // shared its key, is given back from the rows.
    if (!fatti.isEmpty())
        RiparaContiMovimenti(db, QStringLiteral("Dati"));
    return fatti;
}

// Facts (A, x), (B, y), (A, z), (A, x) give two lines, "pratica A: x; z" and "pratica B: y": cases
// stay in order of first appearance and a repeated fact is told once.
QStringList UnaRigaPerPratica(const QList<FattoPratica> &fatti)
{
    QStringList ordine;
    QHash<QString, QStringList> perPratica;
    for (const FattoPratica &f : fatti) {
        if (!perPratica.contains(f.numero))
            ordine << f.numero;
        QStringList &detti = perPratica[f.numero];
        if (!detti.contains(f.fatto))
            detti << f.fatto;
    }
    QStringList righe;
    for (const QString &n : std::as_const(ordine))
        righe << QStringLiteral("pratica %1: %2").arg(n, perPratica[n].join(QStringLiteral("; ")));
    return righe;
}
