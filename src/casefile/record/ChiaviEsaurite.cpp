/*
 * Frees a case key before it is given out again. If no closed case holds it, the rows under it in
 * the three child tables are deleted; otherwise the closed case and those rows move together to a
 * new prefixed key.
 */
#include "casefile/record/ChiaviEsaurite.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Recordset.h"

using dao::Variant;

void LiberaChiave(dao::Database &db, const QString &chiave)
{
    const QStringList figlie = {QStringLiteral("ScalTot"), QStringLiteral("Scaglioni"),
                                QStringLiteral("RaccoltaInformazioni")};
    if (ContaRecord(db, QStringLiteral("PraticheEsaurite"), QStringLiteral("Chiave = ?"), {Variant(chiave)}) ==
        0) {
        for (const QString &tabella : figlie)
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE Chiave = ?;").arg(tabella), {Variant(chiave)});
        return;
    }
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Max(Chiave) AS Ultima FROM PraticheEsaurite "
                                              "WHERE Left(Chiave, 1) = ?;"),
                               dao::RecordsetType::Snapshot, {Variant(PrefissoChiaveEsaurita)});
    // The counter goes on from the highest prefixed key: one ending in 7 is followed by 8, and
    // with none the first is 1. The padding to 14 digits makes the text order used by Max agree
    // with the numeric order.
    const qint64 ultima = rs->eof() ? 0 : dao::nzString(rs->Fields(0)).mid(1).toLongLong();
    rs->Close();
    const QString nuova = PrefissoChiaveEsaurita + QString::number(ultima + 1).rightJustified(14, QLatin1Char('0'));
    for (const QString &tabella : QStringList{QStringLiteral("PraticheEsaurite")} + figlie)
        db.Execute(QStringLiteral("UPDATE %1 SET Chiave = ? WHERE Chiave = ?;").arg(tabella),
                   {Variant(nuova), Variant(chiave)});
}
