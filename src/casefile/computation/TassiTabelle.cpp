/*
 * Finds the rate of a tiered band in Scaglioni with up to four queries, from the strictest to the
 * loosest: the band that holds both the day and the amount, the top band of that day, then the
 * same two searches on the period made of the latest start and latest end date. The first query
 * that yields a row decides, so their order is the rule of precedence. When none does, the
 * calculation stops with ErroreCalcolo naming the side.
 */
#include "casefile/computation/TassiTabelle.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

#include <cmath>

using namespace calcolo;

// --- Tiered bands -------------------------------------------------------------

namespace
{

QString lato(bool debitore)
{
    return debitore ? QStringLiteral("debitore") : QStringLiteral("creditore");
}

// Only the first row counts, so the ORDER BY of the query settles which band wins. False means no
// row and leaves `tasso` untouched, which sends the caller on to its next query. A row without a
// rate throws instead, so that a looser query can't hide an incomplete band.
bool primoTasso(const QString &sql, const dao::Params &p, bool debitore, double &tasso)
{
    auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
    if (rs->eof())
        return false;
    const dao::Variant v = rs->Fields(0);
    rs->Close();
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Uno scaglione del tasso %1 non ha il tasso").arg(lato(debitore)));
    tasso = ValoreCurrency(v.toDouble());
    return true;
}

} // namespace

double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica)
{
    dao::Database &archivio = ArchivioCalcolo();
    // A negative amount without a debtor rate in the case reads the creditor bands: -500 is then
    // looked up there as 500. Zero also counts as creditor here, while TassoScalAllaData puts it
    // on the debtor side.
    const bool debitore = curImporto < 0 && bTassoDebitorePratica;
    double ammontare = std::fabs(curImporto);
    if (!bImportoInEuro)
        ammontare /= LIRE_PER_EURO;
    const dao::Variant chiave(strChiave), data(dtData), importo = dao::Variant::currency(ammontare),
                                                        latoVariant(debitore);
    // Where the database leaves the order open, the band entered first.
    double tasso = 0;
    // Both limits are inclusive, so with bands 0-1000 and 1000-5000 an amount of 1000 fits both
    // and the lower IDScaglione wins.
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ? "
                       "ORDER BY IDScaglione;"),
                   {chiave, data, data, importo, importo, latoVariant}, debitore, tasso))
        return tasso;
    // The amount no longer matters here: with bands up to 1000 and up to 5000, a capital of 8000
    // takes the rate of the second.
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC, IDScaglione;"),
                   {chiave, data, data, latoVariant}, debitore, tasso))
        return tasso;
    // MAX over no rows still returns one row, holding Nulls, so a side without bands is caught by
    // the Null test below.
    auto rs = archivio.OpenRecordset(
        QStringLiteral(
            "SELECT MAX(DataInizio) AS Dal, MAX(DataFine) AS Al FROM Scaglioni WHERE Chiave = ? And "
            "TassoDebitore = ?"),
        dao::RecordsetType::Snapshot, {chiave, latoVariant});
    const dao::Variant dal = rs->eof() ? dao::Variant() : rs->Fields(0);
    const dao::Variant al = rs->eof() ? dao::Variant() : rs->Fields(1);
    rs->Close();
    if (dal.isNull() || al.isNull())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("E' stato scelto di applicare il tasso %1 a scaglioni ma non è stato "
                           "indicato alcuno scaglione")
                .arg(lato(debitore)));
    // The two maxima are taken separately and must meet in one band. Bands 2010-2020 and 2015-2018
    // give 2015 and 2020, which no band has, and the search ends in the last error. A day before
    // the first band also lands on this latest period.
    const dao::Variant inizio(dal.toDate()), fine(al.toDate());
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ? "
                           "ORDER BY ImportoMassimoE DESC, IDScaglione;"),
            {chiave, inizio, fine, importo, importo, latoVariant}, debitore, tasso))
        return tasso;
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC, IDScaglione;"),
            {chiave, inizio, fine, latoVariant}, debitore, tasso))
        return tasso;
    throw ErroreCalcolo(
        ErrDatiMancanti,
        QStringLiteral(
            "Gli scaglioni del tasso %1 non hanno un periodo comune: nessuno scaglione va dal %2 al %3, "
            "l'ultima data di inizio e l'ultima data di fine degli scaglioni")
            .arg(lato(debitore), TestoData(dal.toDate()), TestoData(al.toDate())));
}
