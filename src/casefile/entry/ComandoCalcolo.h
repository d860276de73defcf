#pragma once

// The compute command of the case window without the window: from the
// movements of the grid and the automatic rows of the last construction to
// the movement results and the totals.

#include "casefile/computation/Calcolo.h"
#include "casefile/record/MovimentiScal.h"

#include <QList>

namespace entry
{

// Scal holds the automatic rows built for this computation: a computation
// rewrites the statement (it completes rates, trims the period, and the
// civil-sanctions cap replaces rows from the day the cap is reached), so the
// caller builds it again from the answers before each one (Calcola). Then, in
// this order: the complete rows of `righe` (the grid's rows 2 on) as the user
// rows of Scal; every row without
// a rate of its own (an empty rate: 0 is a rate) given the rate of the row
// before it; the conventional rate in force before the start date
// (ctx.curTassoConvenzionale); the rows outside the case period deleted; the
// final row at the end date, without rates; the empty rates completed (but
// for the tax-refund family); the prime rate of each side that has it ended
// after 2004; the new sums loaded; the two passes. `ctx` holds the case's
// choices (ImpostaContestoCalcolo). An error of any step comes back in the
// result, with the case left open; warnings in ctx.avvisi.
EsitoCalcolo EseguiComandoCalcolo(ContestoCalcolo &ctx, const QList<RigaMovimento> &righe);

} // namespace entry
