#include "startup/avvio/PerditePratiche.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QMap>
#include <QSet>
#include <optional>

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
    if (mancanti > 0 && letti == 0)
        return mancanti == 1
                   ? QStringLiteral("pratica %1: il suo unico movimento non si è potuto leggere").arg(n)
                   : QStringLiteral("pratica %1: nessuno dei suoi %2 movimenti si è potuto leggere")
                         .arg(n)
                         .arg(mancanti);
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
    // What each case's row of Dati says it had: the count of movements its
    // last save stored. A case that came in with fewer lost the others.
    QMap<QString, qint64> avuti;
    bool movimentiPersi = false, posizioneIgnota = false;
    for (const dao::LostRows &l : perse)
        if (l.table.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0) {
            movimentiPersi = true;
            posizioneIgnota = posizioneIgnota || (l.after <= 0 && l.before <= 0);
        }
    if (movimentiPersi && db.hasTable(QStringLiteral("Dati")) &&
        EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Movimenti"))) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K, Movimenti AS Avuti FROM Dati "
                                                  "WHERE Chiave IS NOT NULL AND Movimenti > 0"),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            avuti.insert(dao::nzString(rs->Fields(QStringLiteral("K"))),
                         dao::nzLong(rs->Fields(QStringLiteral("Avuti"))));
    }
    QMap<QString, qint64> mancanti; // -1: some, how many is not known
    const auto mancaNelConto = [&](const QString &k) {
        const auto it = avuti.constFind(k);
        return it == avuti.cend() ? std::optional<qint64>()
                                  : std::optional<qint64>(std::max<qint64>(*it - movimenti(k), 0));
    };
    // A case of the copy that came in with none of the movements it had, or
    // with fewer where the place of the loss is not known: its row of Dati
    // names it.
    for (auto it = avuti.cbegin(); it != avuti.cend(); ++it) {
        const qint64 letti = movimenti(it.key());
        if (letti < it.value() && (letti == 0 || posizioneIgnota))
            mancanti[it.key()] = it.value() - letti;
    }
    // Lost movements, where every loss was counted as it was read (a gap
    // between row ids is no count: ids freed by deletions lie in it too).
    qint64 contati = 0;
    bool tuttiContati = true;
    QList<QString> vicini; // cases on either side of a stretch that their row of Dati cannot account for
    bool datiPersi = false;
    QSet<QString> altre;
    for (const dao::LostRows &l : perse) {
        if (l.table.compare(QLatin1String("ScalTot"), Qt::CaseInsensitive) == 0) {
            const QString prima = chiaveRiga(l.after), dopo = chiaveRiga(l.before);
            // How many were lost: as the reader counted them, or the gap
            // between the row ids on either side (ids are given in order).
            const qint64 quanti = l.rows >= 0 ? l.rows : (l.after > 0 && l.before > 0 ? l.before - l.after - 1 : -1);
            if (l.rows >= 0)
                contati += l.rows;
            else
                tuttiContati = false;
            const QStringList lati = prima == dopo ? QStringList{prima} : QStringList{prima, dopo};
            for (const QString &k : lati) {
                if (k.isEmpty())
                    continue;
                // Its row of Dati says whether it lost any: a neighbour that
                // has all its movements lost nothing.
                if (const auto manca = mancaNelConto(k)) {
                    if (*manca > 0)
                        mancanti[k] = *manca;
                    else if (!vicini.contains(k))
                        vicini << k;
                } else if (prima == dopo && quanti > 0) {
                    if (mancanti.value(k, 0) >= 0)
                        mancanti[k] += quanti;
                } else {
                    mancanti[k] = -1;
                }
            }
        } else if (l.table.compare(QLatin1String("Dati"), Qt::CaseInsensitive) == 0) {
            datiPersi = true;
        } else {
            altre.insert(l.table);
        }
    }
    // The cases named account for fewer movements than were lost (a count
    // of Dati not kept up to date): the neighbours of the stretches may have
    // lost the rest.
    qint64 nominati = 0;
    for (const qint64 m : std::as_const(mancanti))
        nominati += std::max<qint64>(m, 0);
    if (!avuti.isEmpty() && tuttiContati && nominati < contati)
        for (const QString &k : std::as_const(vicini))
            if (!mancanti.contains(k))
                mancanti[k] = -1;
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
