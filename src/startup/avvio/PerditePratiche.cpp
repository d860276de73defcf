#include "startup/avvio/PerditePratiche.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QMap>
#include <QSet>

QString NumeroDaChiave(const QString &chiave)
{
    // Numero (7) + Anno (4) + ProgressivoPratica (4).
    bool n = false, a = false, p = false;
    const qint32 numero = chiave.left(7).toInt(&n);
    const qint16 anno = qint16(chiave.mid(7, 4).toInt(&a));
    const qint16 progressivo = qint16(chiave.mid(11, 4).toInt(&p));
    if (!n || !a || !p)
        return chiave.trimmed();
    return NumeroPraticaVisualizzato(numero, anno, progressivo);
}

QString PerditaPratica::testo(const QString &numero) const
{
    const QString n = numero.isEmpty() ? NumeroDaChiave(chiave) : numero;
    if (senzaDati)
        return QStringLiteral("pratica %1: i dati della pratica non si sono potuti leggere").arg(n);
    if (mancanti > 0)
        return QStringLiteral("pratica %1: recuperati %2 movimenti su %3").arg(n).arg(letti).arg(letti + mancanti);
    return QStringLiteral("pratica %1: recuperati %2 movimenti, altri non si sono potuti leggere").arg(n).arg(letti);
}

PerditePratiche PerditePerPratica(dao::Database &db, const QList<dao::LostRows> &perse)
{
    PerditePratiche esito;
    const auto chiaveRiga = [&db](qint64 riga) -> QString {
        if (riga <= 0)
            return QString();
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave FROM ScalTot WHERE rowid = ?"),
                                   dao::RecordsetType::Snapshot, dao::Params{dao::Variant(riga)});
        return rs->eof() ? QString() : dao::nzString(rs->Fields(QStringLiteral("Chiave")));
    };
    const auto movimenti = [&db](const QString &k) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ScalTot WHERE Chiave = ?"),
                                   dao::RecordsetType::Snapshot, dao::Params{dao::Variant(k)});
        return qint64(rs->Fields(QStringLiteral("N")).toLong());
    };
    QMap<QString, qint64> mancanti; // -1: some, how many is not known
    bool datiPersi = false;
    QSet<QString> altre;
    for (const dao::LostRows &l : perse) {
        if (l.table.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0) {
            const QString prima = chiaveRiga(l.after), dopo = chiaveRiga(l.before);
            // How many were lost: as the reader counted them, or the gap
            // between the row ids on either side (ids are given in order).
            const qint64 quanti = l.rows >= 0 ? l.rows : (l.after > 0 && l.before > 0 ? l.before - l.after - 1 : -1);
            if (!prima.isEmpty() && prima == dopo && quanti > 0) {
                if (mancanti.value(prima, 0) >= 0)
                    mancanti[prima] += quanti;
                continue;
            }
            for (const QString &k : {prima, dopo})
                if (!k.isEmpty())
                    mancanti[k] = -1;
        } else if (l.table.compare(QLatin1String("Dati"), Qt::CaseInsensitive) == 0) {
            datiPersi = true;
        } else {
            altre.insert(l.table);
        }
    }
    for (auto it = mancanti.cbegin(); it != mancanti.cend(); ++it) {
        PerditaPratica p;
        p.chiave = it.key();
        p.letti = movimenti(it.key());
        p.mancanti = it.value();
        esito.pratiche << p;
    }
    if (datiPersi) {
        // Movements whose case row was lost: the case is named from them.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT DISTINCT Chiave FROM ScalTot AS M WHERE Chiave IS NOT NULL "
                                                  "AND NOT EXISTS (SELECT * FROM Dati AS D WHERE D.Chiave = M.Chiave) "
                                                  "ORDER BY Chiave"),
                                   dao::RecordsetType::Snapshot);
        int nominate = 0;
        for (; !rs->eof(); rs->MoveNext(), ++nominate) {
            PerditaPratica p;
            p.chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
            p.senzaDati = true;
            esito.pratiche << p;
        }
        if (nominate == 0)
            altre.insert(QStringLiteral("Dati"));
    }
    esito.tabelle = QStringList(altre.cbegin(), altre.cend());
    esito.tabelle.sort();
    return esito;
}
