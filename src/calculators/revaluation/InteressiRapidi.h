#pragma once

// Simple interest on one capital between two dates, at one rate or over the
// dated history of the legal rate (Tas_Lega) or of the commercial
// late-payment rate (Tas_Mora) plus some points, period by period. The year
// has 365 days; the interest of a period is capital × rate / 100 / 365 × days.
//
// The history procedures build their periods in the working statement Scal
// of dbLavoro(): they empty it, copy the whole rate history and the start and
// end rows into it, give those two rows the rate in force on their day (the
// case computation's rule for its first day: a day that bears interest, the
// start day included, runs at the rate in force on it, never at a rate that
// starts the next day), cut it to the span and read it back in date order. All of that runs in one transaction: when Scal
// held rows before the call (an open case's working statement) the
// transaction is rolled back at the end, so that the case finds its rows as
// they were; otherwise it is committed and Scal keeps the rows of the run.

#include "platform/dao/Database.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace calcolatori
{

// One element of the period arrays (rate, days, first and last day). The
// rate is the figure the interest was computed with, to its four decimals.
struct PeriodoInteressi {
    double tasso = 0;
    int giorni = 0;
    QDate inizio;
    QDate fine;
};

// The result of one interest procedure: the total and the period arrays,
// elements 0 to the upper bound. The periods stand at indexes 2 to the upper
// bound minus 1; the other elements are zero.
struct EsitoInteressi {
    double interessi = 0;
    QVector<PeriodoInteressi> periodi;
};

// At one rate: a single period at index 2 from the start to the end date;
// the interest rounded to five decimals, halves away from zero. An end date
// before the start gives negative days and interest.
EsitoInteressi InteresseSemplice(const QString &dataInizio, const QString &dataFine, double capitale,
                                 double tasso, bool primoGiornoProduttivo);

// Over the history of the rate table `tabellaTassi` (read from `dbTassi`),
// each rate raised by `punti`, with Scal on `dbScal`. The capital is used
// as whole units, never through single precision: past 16.777.216 a single
// no longer holds every unit. Every rate is read back to the four decimals
// it was written with (the rate columns keep a single). Rows on the same date
// and of the same kind keep the order in which they went into Scal. A first
// day of interest before the table's first rate (or an empty table) stops
// with ErroreCalcolo naming that date, before Scal is touched.
EsitoInteressi InteressiSuStorico(dao::Database &dbTassi, dao::Database &dbScal, const QString &tabellaTassi,
                                  const QString &dataInizio, const QString &dataFine, double capitale,
                                  int punti, bool primoGiornoProduttivo);

// The two history procedures on dbArchivio (rates) and dbLavoro() (Scal).
EsitoInteressi CalcolaInteressiTassoLegale(const QString &dataInizio, const QString &dataFine,
                                           double capitale, bool primoGiornoProduttivo);
EsitoInteressi CalcolaInteressiTassoMora(const QString &dataInizio, const QString &dataFine, double capitale,
                                         int punti, bool primoGiornoProduttivo);

} // namespace calcolatori
