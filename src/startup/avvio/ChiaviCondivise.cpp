#include "startup/avvio/ChiaviCondivise.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace
{

QString numero(const NumeroPratica &n)
{
    return NumeroPraticaVisualizzato(n.numero, n.anno, n.progressivo);
}

QString chiaveDi(const NumeroPratica &n)
{
    return ChiavePratica(n.numero, n.anno, n.progressivo);
}

QList<ChiaveCondivisa> condivise(const QList<RigaChiave> &righe)
{
    QHash<QString, QList<RigaChiave>> perChiave;
    QStringList ordine;
    for (const RigaChiave &r : righe) {
        const QString k = RegolaChiavi::piega(r.chiave);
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

QList<RigaChiave> RigheChiaviDati(dao::Database &db)
{
    QList<RigaChiave> righe;
    for (auto rs = db.OpenRecordset(QStringLiteral("SELECT Anno, Numero, ProgressivoPratica, Chiave FROM Dati WHERE "
                                                   "Chiave Is Not Null ORDER BY Anno, Numero, ProgressivoPratica;"),
                                    dao::RecordsetType::Snapshot);
         !rs->eof(); rs->MoveNext()) {
        try {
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

QString DomandaChiaviCondivise(const QList<ChiaveCondivisa> &condivise)
{
    QStringList righe, altre;
    for (const ChiaveCondivisa &c : condivise) {
        QStringList nomi;
        for (const NumeroPratica &n : c.altre) {
            nomi << numero(n);
            altre << numero(n);
        }
        const bool propria = RegolaChiavi::piega(chiaveDi(c.tiene)) == RegolaChiavi::piega(c.chiave);
        righe << QStringLiteral("le pratiche %1 e %2 hanno la stessa chiave (%3): i movimenti con quella chiave "
                                "sono della pratica %1, %4")
                     .arg(numero(c.tiene), nomi.join(QStringLiteral(", ")), c.chiave.trimmed(),
                          propria ? QStringLiteral("la cui chiave è fatta del suo numero")
                                  : QStringLiteral("la prima per numero"));
    }
    return QStringLiteral("Nell'archivio %1.\n\nFinché due pratiche hanno la stessa chiave, aprirne una può mostrare "
                          "l'altra e registrarne una riscriverebbe i movimenti dell'altra: nessuna delle due si può "
                          "registrare.\n\nSi vuole dare %2 la chiave del suo numero (o un nuovo numero, se la chiave "
                          "del suo numero è già di un'altra pratica)? I movimenti restano alla pratica che ha la "
                          "chiave e nulla viene cancellato.")
        .arg(righe.join(QStringLiteral("; ")),
             altre.size() == 1 ? QStringLiteral("alla pratica ") + altre.first()
                               : QStringLiteral("alle pratiche ") + altre.join(QStringLiteral(", ")));
}

QStringList SeparaChiaviCondivise(dao::Database &db)
{
    const QList<RigaChiave> righe = RigheChiaviDati(db);
    QSet<QString> chiavi;
    QHash<qint16, qint32> ultimo; // year -> highest number
    for (const RigaChiave &r : righe) {
        chiavi.insert(RegolaChiavi::piega(r.chiave));
        ultimo[r.numero.anno] = std::max(ultimo.value(r.numero.anno), r.numero.numero);
    }
    QStringList nominate;
    for (const ChiaveCondivisa &c : condivise(righe)) {
        for (const NumeroPratica &n : c.altre) {
            NumeroPratica nuovo = n;
            if (chiavi.contains(RegolaChiavi::piega(chiaveDi(nuovo))))
                nuovo = NumeroPratica{++ultimo[n.anno], n.anno, 1};
            db.Execute(QStringLiteral("UPDATE Dati SET Anno = ?, Numero = ?, ProgressivoPratica = ?, Chiave = ? "
                                      "WHERE Anno = ? AND Numero = ? AND ProgressivoPratica = ? AND Chiave = ?;"),
                       {dao::Variant::integer(nuovo.anno), dao::Variant(qint64(nuovo.numero)),
                        dao::Variant::integer(nuovo.progressivo), dao::Variant(chiaveDi(nuovo)),
                        dao::Variant::integer(n.anno), dao::Variant(qint64(n.numero)),
                        dao::Variant::integer(n.progressivo), dao::Variant(c.chiave)},
                       true);
            chiavi.insert(RegolaChiavi::piega(chiaveDi(nuovo)));
            nominate << QStringLiteral("pratica %1: aveva la stessa chiave della pratica %2, che tiene i movimenti "
                                       "con quella chiave; %3")
                            .arg(numero(n), numero(c.tiene),
                                 nuovo == n ? QStringLiteral("ora ha la chiave del suo numero")
                                            : QStringLiteral("ora ha il numero %1").arg(numero(nuovo)));
        }
    }
    return nominate;
}
