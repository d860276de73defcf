#pragma once

// The rate of the tiered band ("a scaglioni") of a case that applies to a
// capital residue at a date, read from the table Scaglioni of the case database.

#include "platform/dao/Database.h"

#include <QDate>
#include <QString>

namespace rivalutazione
{

// The rate of the band of the case `strChiave` in force at `dtData` whose
// range holds the absolute value of `curImporto`. A negative amount takes the
// debtor bands when the case has a debtor rate (`bTassoDebitorePratica`),
// every other amount the creditor bands. Without an exact band: the band in
// force with the largest upper limit; with no band in force at the date: the
// bands of the latest period, exact band first, then its top band.
// `bImportoInEuro` False reads the amount as lire.
// A side without bands, latest start and end dates that belong to different
// bands, or a band without a rate stop with ErroreCalcolo.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica, dao::Database *db = nullptr);

// The same for the open case (PraticaCorrente decides the debtor side).
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto);

} // namespace rivalutazione
