#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"

#include <algorithm>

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
    // A row before every later quarter of the case as well, thresholds or
    // not: a quarter the table does not reach yet starts a period of its own,
    // which the computation marks "n.d." and names in its warning, rather
    // than running on the threshold of the quarter before. The quarter of the
    // start takes its threshold at the start date.
    for (QDate trimestre(inizio.year(), ((inizio.month() - 1) / 3) * 3 + 1, 1); trimestre <= fine;
         trimestre = trimestre.addMonths(3)) {
        const QDate giorno = trimestre.addDays(-1);
        if (giorno >= inizio && !date.contains(giorno))
            date << giorno;
    }
    std::sort(date.begin(), date.end());
    for (const QDate &d : date) {
        inserisciInScal({QStringLiteral("Data"), QStringLiteral("Causale"), QStringLiteral("TassoAuto")},
                        {dao::Variant(d), dao::Variant(CAUSALE_USURA), dao::Variant(true)});
    }
}

} // namespace statement
