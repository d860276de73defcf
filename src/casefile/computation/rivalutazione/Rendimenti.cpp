/*
 * Adds up simple interest period by period, holding the net yield constant from one table row to
 * the next. The two public functions differ only in the table they name; interessi loads the rows
 * that cover the span, then walks them with a running rate and start day. Periods are rounded one
 * by one before they are summed, so merging two of them can change the last decimals.
 */
#include "casefile/computation/rivalutazione/Rendimenti.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/rivalutazione/IndiciIstat.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <QList>

namespace rivalutazione
{

namespace
{

struct Rendimento {
    QDate data;
    double netto = 0;
};

double interessi(const QString &tabella, const QString &strDataInizio, const QString &strDataFine,
                 double capitale, bool primoGiornoProduttivo, int giorniInAnno, dao::Database *db)
{
    const QDate inizio = DataDaTesto(strDataInizio);
    const QDate fine = DataDaTesto(strDataFine);
    // The range is widened to whole months so that the row of the starting month and the closing
    // row are both read. From 15-01-2020 to 20-03-2020 it runs from 01-01-2020 to 01-04-2020.
    const QDate primo = inizio.day() == 1 ? inizio : QDate(inizio.year(), inizio.month(), 1);
    const QDate ultimo = fine.day() == 1 ? fine : QDate(fine.year(), fine.month(), 1).addMonths(1);
    if (!db)
        db = dbArchivio.get();
    if (!db)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    // Keeps the divisor positive when the caller gives no usable year length.
    if (giorniInAnno <= 0)
        giorniInAnno = 365;

    QList<Rendimento> righe;
    auto rs = db->OpenRecordset(QStringLiteral("SELECT Data, Netto FROM %1 WHERE Data >= ? And Data <= ? "
                                               "ORDER BY Data;")
                                    .arg(tabella),
                                dao::RecordsetType::Snapshot, {dao::Variant(primo), dao::Variant(ultimo)});
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant netto = rs->Fields(1);
        const QDate data = rs->Fields(0).toDate();
        if (netto.isNull())
            throw ErroreCalcolo(ErrDatiMancanti,
                                QStringLiteral("Nella tabella %1 manca il rendimento netto del %2")
                                    .arg(tabella, calcolo::TestoData(data)));
        righe.append({data, netto.toDouble()});
    }
    rs->Close();
    // No yields at all in the range gives 0 interest, not an error.
    if (righe.isEmpty())
        return 0.0;

    // A row on the first day of the month after the end closes the last
    // period; without it (yields not yet published) the last row's own yield
    // runs to the end date.
    const bool chiusa = righe.size() > 1 && righe.last().data == ultimo;
    double totale = 0;
    double tasso = righe.first().netto;
    // The first yield counts from the start date, whatever the date of its row.
    QDate da = inizio;
    bool primoPeriodo = true;
    // The day count leaves out the starting day, which the flag adds back once, in the first
    // period. For 10000 at 3% over 365 days, 15 January to 1 February is 17 days and gives
    // 13.9726027; with the first day, 18 days give 14.7945205.
    auto periodo = [&](const QDate &a) {
        qint64 giorni = da.daysTo(a);
        if (primoPeriodo && primoGiornoProduttivo)
            giorni += 1;
        primoPeriodo = false;
        totale += calcolo::ArrotondaPari(tasso * capitale / 100.0 / giorniInAnno * double(giorni), 7);
    };
    // Row k ends the period of the row before it and then supplies the next rate. A closing row
    // only marks the end: its period stops at the end date and its own yield is not used.
    for (int k = 1; k < righe.size(); ++k) {
        const bool ultimaRiga = k == righe.size() - 1;
        periodo(ultimaRiga && chiusa ? fine : righe.at(k).data);
        tasso = righe.at(k).netto;
        da = righe.at(k).data;
    }
    // Also handles a single row, for which the loop never runs.
    if (!chiusa)
        periodo(fine);
    return calcolo::ArrotondaPari(totale, 6);
}

} // namespace

double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno, dao::Database *db)
{
    return interessi(QStringLiteral("Rendistato"), strDataInizio, strDataFine, dblCapitale,
                     bPrimoGiornoProduttivo, giorniInAnno, db);
}

double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno, dao::Database *db)
{
    return interessi(QStringLiteral("Rendimento_BOT"), strDataInizio, strDataFine, dblCapitale,
                     bPrimoGiornoProduttivo, giorniInAnno, db);
}

} // namespace rivalutazione
