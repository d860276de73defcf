#pragma once

// Rates read from the working statement Scal (in the work database,
// dbLavoro()): the rate in force at a date on either side, the rates of the
// rows in statement order, and the carry of the previous row's rate.

#include "platform/dao/Recordset.h"

#include <QDate>
#include <QVector>
#include <optional>

// Creditor and debtor rates of the statement rows in the order the
// computation walks them, each with a last element 0.
extern QVector<float> arrTassiScal;
extern QVector<float> arrTassiScal_Deb;

struct ContestoCalcolo;

// The rate in force at `dtData` on the side the sign of `curImporto` picks
// (creditor above 0, debtor at 0 or below): the rate of the latest row of
// that side dated on or before the date that carries one, capitalisation
// rows left out; none when there is no such row. A rate of 0 is a rate.
// The statement rows are read once into the context (the computation asks
// at every row) and again after ctx.InvalidaLetture().
std::optional<double> TassoScalAllaData(ContestoCalcolo &ctx, const QDate &dtData, double curImporto);

// The debtor rate in force after `dtData`: that of the latest row dated on
// or before it, in the order the computation walks them (OrdineScal.h), that
// carries one and is a debtor row of the case (TassoDebitore True) or a
// movement. None when there is no such row.
std::optional<double> TassoDebitoreScalAllaData(ContestoCalcolo &ctx, const QDate &dtData);

// Loads arrTassiScal and arrTassiScal_Deb (an empty rate as 0).
void CaricaTassiScal();

// The carry of empty rates: every row of Scal on `db` whose rate of a side
// is empty (Null; a rate of 0 is a rate) takes the rate of the row before it
// in the order the computation walks them (OrdineScal.h), the conventional
// rate of the side for the first row; the creditor side always, the debtor
// side when `debitore`.
void RiportaTassiVuoti(dao::Database &db, bool debitore, double curTassoConvenzionale,
                       double curTassoConvenzionale_Deb);

// Gives the current row of `rs` the rate of the row before it (the
// conventional rate of the side for the first row), writes it and returns it.
// `rs` stays on the row of the call. A Null rate of the previous row gives 0.
float TassoRigaPrecedente(dao::Recordset &rs, bool bDebitore, double curTassoConvenzionale,
                          double curTassoConvenzionale_Deb);
// The same value without writing it; a Null previous rate raises error 94.
float TassoRigaPrecedente2(dao::Recordset &rs, bool bDebitore, double curTassoConvenzionale,
                           double curTassoConvenzionale_Deb);
