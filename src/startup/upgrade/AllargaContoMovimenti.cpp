/*
 * Widens the 16-bit count column of two tables and, inside the same unit, rewrites the counts that
 * had wrapped. The repair also works when called by itself: it collects from ScalTot the keys with
 * more than 32767 rows, then looks up the case under each key and writes only where the repaired
 * value differs from the stored one.
 */
#include "startup/upgrade/AllargaContoMovimenti.h"

#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/StrutturaPrecedente.h"
#include "startup/upgrade/UnitaAggiornamento.h"

using namespace upgrade::detail;
using dao::Variant;

namespace
{

const QString kCampo = QStringLiteral("Movimenti");

void allarga(dao::Database &db, const QString &tabella)
{
    // The existence test comes first, so the type is asked only of a column that is there. Once
    // the column is LONG this returns early, and the repair is skipped with it.
    if (!EsisteCampo(db, tabella, kCampo) || tipoCampo(db, tabella, kCampo) != dao::JetType::Integer)
        return;
    unita(db, QStringLiteral("Allarga %1.%2").arg(tabella, kCampo), [&] {
        // The column keeps its place and its values.
        esegui(db, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 LONG;").arg(tabella, kCampo));
        // Has to follow the widening: a restored count such as 33000 does not fit a 16-bit column.
        azione(QStringLiteral("RiparaContiMovimenti %1").arg(tabella));
        RiparaContiMovimenti(db, tabella);
    });
}

} // namespace

void AllargaContoMovimenti(dao::Database &db)
{
    allarga(db, QStringLiteral("Dati"));
    allarga(db, QStringLiteral("PraticheEsaurite"));
}

int RiparaContiMovimenti(dao::Database &db, const QString &tabella)
{
    if (!EsisteCampo(db, tabella, kCampo) || !EsisteCampo(db, tabella, QStringLiteral("Chiave")) ||
        !EsisteCampo(db, QStringLiteral("ScalTot"), QStringLiteral("Chiave")))
        return 0;
    // Only a case of more movements than a 16-bit count holds can have had
    // its count wrapped.
    QList<std::pair<QString, qint64>> grandi;
    {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM ScalTot WHERE Chiave Is Not "
                           "Null GROUP BY Chiave HAVING Count(*) > 32767;"),
            dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            grandi.append(
                {dao::nzString(rs->Fields(QStringLiteral("K"))), rs->Fields(QStringLiteral("N")).toLong()});
    }
    int scritti = 0;
    for (const auto &[chiave, righe] : grandi) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 WHERE Chiave = ?;").arg(kCampo, tabella),
                                   dao::RecordsetType::Snapshot, {Variant(chiave)});
        if (rs->eof())
            continue;
        // Taken before MoveNext, which leaves the only row that is read.
        const Variant conto = rs->Fields(kCampo);
        rs->MoveNext();
        if (!rs->eof())
            continue; // two cases under one key
        const Variant riparato = ContoMovimentiRiparato(conto, righe);
        // A missing count stays missing, and an equal one is not written, so the result counts
        // real changes only.
        if (conto.isNull() || conto.isEmpty() || riparato.toLong() == conto.toLong())
            continue;
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Chiave = ?;").arg(tabella, kCampo),
                   {riparato, Variant(chiave)}, true);
        ++scritti;
    }
    return scritti;
}
