#pragma once

// Putting the working statement in order before the computation: the
// creditor rate in force before the start date, the rates of rows that have
// none, and the new sums of the statement.

#include <QDate>
#include <QString>

namespace dao
{
class Database;
}

struct ContestoCalcolo;

// The creditor rate of the latest row dated before `strData` ("dd-mm-yyyy"),
// on that date the lowest; `curTassoConvenzionale` when no row with a rate
// lies before it. A rate row stands on the last day before its rate runs,
// so this is the rate in force on the date itself: the rate of a first day
// that bears interest, in a case and in the quick calculators alike.
double TassoPrimaDellaData(const QString &strData, double curTassoConvenzionale);
// The same on the statement Scal of `db`.
double TassoPrimaDellaData(dao::Database &db, const QDate &data, double curTassoConvenzionale);

// Gives every row whose creditor (debtor) rate is Null the rate of the row
// before it in the order of date, rate descending, description, carrying it
// through any run of rows without one; a first row without a rate takes the
// conventional rate of its side. A rate of 0 or below is a rate and stays.
// Also loads arrTassiScal and arrTassiScal_Deb.
void CompletaTassiScal(ContestoCalcolo &ctx);

// Loads the new sums (rows with AnticipoE > 0) in date order into the
// context's arrays, with one last element 0, and their total into
// dblSommaNuoviCapitali.
void CaricaNuoviCapitali(ContestoCalcolo &ctx);
