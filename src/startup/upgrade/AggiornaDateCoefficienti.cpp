#include "startup/upgrade/AggiornaDateCoefficienti.h"

#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/upgrade/UnitaAggiornamento.h"

using namespace upgrade::detail;

namespace
{
QString dataSql(const QDate &d)
{
    return QStringLiteral("CDate(\"") + d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\")");
}
} // namespace

QDate DataFineCoefficienti()
{
    return QDate(9999, 12, 31);
}

void AggiornaDateCoefficienti(const QDate &dataFineAperta)
{
    AggiornaDateCoefficienti(*dbArchivio, dataFineAperta);
}

void AggiornaDateCoefficienti(dao::Database &db, const QDate &dataFineAperta)
{
    // Both bounds move in one unit: were the end side moved alone, the next
    // start would read the new date as the open end and no longer find the
    // start-side bounds that still carry the old one.
    unita(db, QStringLiteral("DateCoefficienti"), [&] {
        dao::Variant fineAttuale;
        {
            auto rs = db.OpenRecordset(
                QStringLiteral("SELECT * FROM CoefficientiDiCorrezione ORDER BY DataFineMax DESC;"),
                dao::RecordsetType::Snapshot);
            // A table with no row, or with no end date at all, has no period
            // to keep open: nothing to do, and nothing to stop the start for.
            if (rs->eof())
                return;
            fineAttuale = rs->Fields(QStringLiteral("DataFineMax"));
            rs->Close();
        }
        if (fineAttuale.isNull() || fineAttuale.isEmpty())
            return;
        const QDate attuale = fineAttuale.toDate();
        if (attuale == dataFineAperta)
            return; // every later start: already open-ended
        esegui(db, QStringLiteral("UPDATE CoefficientiDiCorrezione SET DataFineMax = ") +
                       dataSql(dataFineAperta) + QStringLiteral(" WHERE DataFineMax = ") + dataSql(attuale) +
                       QStringLiteral(";"));
        esegui(db, QStringLiteral("UPDATE CoefficientiDiCorrezione SET DataInizioMax = ") +
                       dataSql(dataFineAperta) + QStringLiteral(" WHERE DataInizioMax = ") +
                       dataSql(attuale) + QStringLiteral(";"));
    });
}
