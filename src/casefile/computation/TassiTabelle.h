#pragma once

// Rates read from the tables of the case database: the tiered bands of a case
// here, the Euribor fixings in Euribor.h.

#include "casefile/computation/Euribor.h"

#include <QDate>
#include <QString>

// The rate of the band of the case `strChiave` in force at `dtData` for the
// capital `curImporto` (signed; its sign picks the debtor bands when the case
// has a debtor rate, `bTassoDebitorePratica`). Without an exact band the
// top band in force, then the bands of the latest period. `bImportoInEuro`
// False reads the amount as lire. A side without any band, or latest start
// and end dates that belong to different bands, stop with ErroreCalcolo.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica);
