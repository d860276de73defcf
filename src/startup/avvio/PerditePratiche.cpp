#include "startup/avvio/PerditePratiche.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QHash>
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
    if (letti == 0)
        return QStringLiteral("pratica %1: nessuno dei suoi movimenti si è potuto leggere").arg(n);
    return QStringLiteral("pratica %1: recuperati %2 movimenti, altri non si sono potuti leggere").arg(n).arg(letti);
}

namespace
{

// Keys are compared as the engine compares them: letter case aside.
QString piega(const QString &chiave)
{
    return chiave.toCaseFolded();
}

bool eTabella(const QString &tabella, const char *nome)
{
    return tabella.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

} // namespace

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

    // The movements each key holds in the copy.
    QHash<QString, qint64> letti;
    if (db.hasTable(QStringLiteral("ScalTot"))) {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM ScalTot GROUP BY Chiave"), dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            letti[piega(dao::nzString(rs->Fields(QStringLiteral("K"))))] +=
                rs->Fields(QStringLiteral("N")).toLong();
    }
    // Every case of the copy, with the count of movements its last save
    // stored; none where the copy keeps no count (0: an earlier release
    // kept none).
    struct Caso {
        QString chiave;
        std::optional<qint64> conto;
    };
    QMap<QString, Caso> casi;
    if (db.hasTable(QStringLiteral("Dati"))) {
        const bool conConto = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("Movimenti"));
        auto rs = db.OpenRecordset(conConto ? QStringLiteral("SELECT Chiave AS K, Movimenti AS M FROM Dati "
                                                             "WHERE Chiave IS NOT NULL")
                                            : QStringLiteral("SELECT Chiave AS K FROM Dati WHERE Chiave IS NOT NULL"),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            Caso c;
            c.chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
            if (c.chiave.trimmed().isEmpty())
                continue;
            if (conConto)
                if (const qint64 m = dao::nzLong(rs->Fields(QStringLiteral("M"))); m > 0)
                    c.conto = m;
            if (!casi.contains(piega(c.chiave)))
                casi.insert(piega(c.chiave), c);
        }
    }

    // The stretches of movements lost: how many rows in all (as the reader
    // counted them, or the gap between the row ids on either side, which
    // the copy keeps in order; a gap of nothing is no count), and, for each
    // case beside one, how many it lost there: those of a stretch that lies
    // within its own movements, or -1 where the stretch lies between two
    // cases and its rows cannot be shared out.
    qint64 persi = 0;
    bool persiContati = true;
    QMap<QString, qint64> neiTratti;
    bool datiPersi = false;
    QSet<QString> altre;
    for (const dao::LostRows &l : perse) {
        if (eTabella(l.table, "ScalTot")) {
            const qint64 varco = l.after >= 0 && l.before > 0 ? l.before - l.after - 1 : 0;
            const qint64 quanti = l.rows >= 0 ? l.rows : varco > 0 ? varco : -1;
            if (quanti == 0)
                continue;
            esito.movimentiPersi = true;
            if (quanti > 0)
                persi += quanti;
            else
                persiContati = false;
            const QString prima = piega(chiaveRiga(l.after)), dopo = piega(chiaveRiga(l.before));
            if (!prima.isEmpty() && prima == dopo) {
                qint64 &m = neiTratti[prima];
                m = m < 0 || quanti < 0 ? -1 : m + quanti;
            } else {
                for (const QString &k : {prima, dopo})
                    if (!k.isEmpty())
                        neiTratti[k] = -1;
            }
        } else if (eTabella(l.table, "Dati")) {
            datiPersi = true;
        } else {
            altre.insert(l.table);
        }
    }

    // The counts hold when they add up: what the cases count beyond the
    // movements they hold is exactly what the copy lost, and the movements
    // whose key is no case's (a key damaged in place). Movements of cases
    // whose row of Dati was lost count for those cases, not for the others.
    qint64 differenza = 0, orfani = 0;
    bool ogniCasoContato = true;
    for (auto it = letti.cbegin(); it != letti.cend(); ++it)
        if (!casi.contains(it.key()))
            orfani += it.value();
    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        const qint64 n = letti.value(it.key());
        if (it->conto)
            differenza += *it->conto - n;
        else if (n > 0)
            ogniCasoContato = false;
    }
    const bool contiCerti = ogniCasoContato && persiContati && differenza == persi + (datiPersi ? 0 : orfani);

    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        const qint64 n = letti.value(it.key());
        const bool corto = it->conto && n < *it->conto;
        qint64 mancanti = 0;
        if (contiCerti && it->conto)
            mancanti = corto ? *it->conto - n : 0; // beside a stretch and whole: it lost nothing
        else if (neiTratti.contains(it.key()))
            mancanti = neiTratti.value(it.key());
        else if (corto)
            mancanti = -1; // fewer than its count says, and the count cannot be vouched for
        if (mancanti == 0)
            continue;
        PerditaPratica p;
        p.chiave = it->chiave;
        p.letti = n;
        p.mancanti = mancanti;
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
