#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"

namespace statement {

using namespace detail;

void InserisciPeriodiUsura(const ContestoScalare &ctx)
{
    const QDate inizio = dataInizio(ctx);
    const QDate fine = dataFine(ctx);
    // One row per distinct period: the table repeats a period for every
    // category and amount band.
    auto periodi = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT DISTINCT PeriodoDal, PeriodoAl FROM Tas_Usura "
                       "WHERE (PeriodoDal >= ? Or PeriodoAl >= ?) And (PeriodoDal <= ? Or PeriodoAl <= ?) "
                       "ORDER BY PeriodoDal, PeriodoAl;"),
        dao::RecordsetType::Snapshot,
        {dao::Variant(inizio), dao::Variant(inizio), dao::Variant(fine), dao::Variant(fine)});
    QList<QDate> date;
    while (!periodi->eof()) {
        const dao::Variant dal = periodi->Fields(QStringLiteral("PeriodoDal"));
        if (!dal.isNull())
            date << dal.toDate().addDays(-1);
        periodi->MoveNext();
    }
    periodi->Close();
    for (const QDate &d : date) {
        inserisciInScal({QStringLiteral("Data"), QStringLiteral("Causale"), QStringLiteral("TassoAuto")},
                        {dao::Variant(d), dao::Variant(CAUSALE_USURA), dao::Variant(true)});
    }
}

} // namespace statement
