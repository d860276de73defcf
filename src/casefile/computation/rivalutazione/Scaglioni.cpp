/*
 * Finds the interest rate for an amount from the bands stored under a key, trying four queries
 * from the most to the least exact. Bands in force at the date come first, then those of the
 * latest period; within each, the band that holds the amount is preferred to the one with the
 * highest upper limit. A query without rows passes control to the next, while a band found without
 * a rate stops the calculation.
 */
#include "casefile/computation/rivalutazione/Scaglioni.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

#include <cmath>
#include <optional>

namespace rivalutazione
{

namespace
{

QString lato(bool debitore)
{
    return debitore ? QStringLiteral("debitore") : QStringLiteral("creditore");
}

// The rate of the first row of a query, or nothing when it returns no row.
std::optional<double> primoTasso(dao::Database &db, const QString &sql, const dao::Params &parametri,
                                 bool debitore)
{
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, parametri);
    if (rs->eof()) {
        rs->Close();
        return std::nullopt;
    }
    const dao::Variant t = rs->Fields(0);
    rs->Close();
    // An empty rate is an error and not a missing row: returning nothing here would let the next
    // query apply the rate of a different band.
    if (t.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Uno scaglione del tasso %1 non ha il tasso").arg(lato(debitore)));
    return calcolo::ValoreValuta(t.toDouble());
}

} // namespace

// Both date limits and both amount limits are inclusive. When an amount sits on a limit shared by
// two bands in force, the lower IDScaglione decides.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica, dao::Database *db)
{
    if (!db)
        db = dbArchivio.get();
    if (!db)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    // The debtor bands need both a negative amount and the flag. With the flag off, -500 is looked
    // up as 500 in the creditor bands; an amount of 0 also goes to the creditor side.
    const bool debitore = curImporto < 0 && bTassoDebitorePratica;
    double importo = std::fabs(curImporto);
    // The band limits are compared in euro, so an amount in lire is converted first: 1936270 lire
    // become 1000 euro.
    if (!bImportoInEuro)
        importo /= LIRE_PER_EURO;
    const dao::Variant chiave(strChiave);
    const dao::Variant data(dtData);
    const dao::Variant ammontare = dao::Variant::currency(importo);
    // The side is chosen by the program, not typed by the user.
    const QString condLato =
        debitore ? QStringLiteral("TassoDebitore = True") : QStringLiteral("TassoDebitore = False");

    // Exact band in force, then the top band in force.
    if (auto t =
            primoTasso(*db,
                       QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And "
                                      "DataFine >= ? And ImportoMinimoE <= ? And ImportoMassimoE >= ? And %1 "
                                      "ORDER BY IDScaglione;")
                           .arg(condLato),
                       {chiave, data, data, ammontare, ammontare}, debitore))
        return *t;
    // Reached when no band in force holds the amount, whether it is above them all, below them all
    // or in a gap. With bands up to 1000 and up to 5000, an amount of 8000 takes the rate of the
    // second.
    if (auto t =
            primoTasso(*db,
                       QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And "
                                      "DataFine >= ? And %1 ORDER BY ImportoMassimoE DESC, IDScaglione;")
                           .arg(condLato),
                       {chiave, data, data}, debitore))
        return *t;

    // No band in force at the date: the latest period.
    auto rs =
        db->OpenRecordset(QStringLiteral("SELECT MAX(DataInizio) AS Dal, MAX(DataFine) AS Al FROM Scaglioni "
                                         "WHERE Chiave = ? And %1")
                              .arg(condLato),
                          dao::RecordsetType::Snapshot, {chiave});
    // An SQL MAX over no rows still returns one row, with nulls, so a key without bands on this
    // side shows up as null dates. From here on the requested date plays no part: one before the
    // first band gets the latest period too.
    const dao::Variant dal = rs->eof() ? dao::Variant() : rs->Fields(0);
    const dao::Variant al = rs->eof() ? dao::Variant() : rs->Fields(1);
    rs->Close();
    if (dal.isNull() || al.isNull())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("E' stato scelto di applicare il tasso %1 a scaglioni ma non è stato "
                           "indicato alcuno scaglione")
                .arg(lato(debitore)));
    // The two maxima are taken separately and may come from different rows. Bands for 2010-2030
    // and 2015-2020 give 2015 and 2030, a pair that neither band has, and the search then ends in
    // the last error below.
    const dao::Variant inizio(dal.toDate());
    const dao::Variant fine(al.toDate());
    if (auto t =
            primoTasso(*db,
                       QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And "
                                      "DataFine = ? And ImportoMinimoE <= ? And ImportoMassimoE >= ? And %1 "
                                      "ORDER BY ImportoMassimoE DESC, IDScaglione;")
                           .arg(condLato),
                       {chiave, inizio, fine, ammontare, ammontare}, debitore))
        return *t;
    // Same fallback as for the bands in force: the highest upper limit of this period serves an
    // amount that none of its bands holds.
    if (auto t =
            primoTasso(*db,
                       QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And "
                                      "DataFine = ? And %1 ORDER BY ImportoMassimoE DESC, IDScaglione;")
                           .arg(condLato),
                       {chiave, inizio, fine}, debitore))
        return *t;
    throw ErroreCalcolo(
        ErrDatiMancanti,
        QStringLiteral(
            "Gli scaglioni del tasso %1 non hanno un periodo comune: nessuno scaglione va dal %2 al %3, "
            "l'ultima data di inizio e l'ultima data di fine degli scaglioni")
            .arg(lato(debitore), calcolo::TestoData(dal.toDate()), calcolo::TestoData(al.toDate())));
}

// Takes the debtor flag from the current case, so the result depends on PraticaCorrente at the
// time of the call. Code working on another case must use the longer form.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto)
{
    return TassoScaglione(strChiave, dtData, bImportoInEuro, curImporto, PraticaCorrente.TassoDebitore);
}

} // namespace rivalutazione
