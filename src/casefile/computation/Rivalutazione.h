#pragma once

// Revaluation of a period by the ISTAT indexes and the term with which the
// greater damage is measured; the decision itself is in Periodo.h.

#include <QDate>

struct ContestoCalcolo;

// The index change (scala mobile to cost of living after 31-12-1997), the
// indexes at the start and end of the period, the correction coefficient and
// the revaluation percentage (4 decimals, never negative).
void IndiciDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga);

// Greater damage: the indexes of the period and, on the Rendistato or BOT
// yields, the interest the capital would have earned (dblInteressiRendimenti).
void TermineConfrontoMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga);

// The revaluation of the period (dblRivalutazionePeriodo): on the revaluation
// accrued plus the capital (plus the accessories unless on capital alone), or
// on the bare capital when the case measures greater damage. A step-by-step
// case takes it from the sums revalued from their own dates (below).
void RivalutazioneDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga);

// --- Step-by-step revaluation ---------------------------------------------------
//
// Art. 429 c. 3 c.p.c. and art. 1224 c.c. make good the loss of value the
// index measures from each sum's due date. A case revalued step by step
// (without greater damage) therefore revalues each sum by the whole index
// change since that date, never below its nominal amount, and a period's
// revaluation is the change of that revalued total: a fall of the index takes
// back what earlier periods added (never more), a later rise is not counted
// twice, and cutting the statement monthly or yearly gives the same figures
// at the same dates. After a payment reaches the capital or the revaluation,
// what stays due is revalued from the payment's day.

// True when the case revalues that way.
bool RivalutazioneDallaScadenza(const ContestoCalcolo &ctx);
// The sums to revalue at the start of the case: the capital (with the
// accessories unless on capital alone) from the start date.
void AvviaQuoteRivalutate(ContestoCalcolo &ctx);
// After the row's movement (ctx's residues of the row at `dataRiga`): a new
// sum is revalued from its day; a payment that lowered what is revalued
// leaves what stays due revalued from its day.
void AggiornaQuoteRivalutate(ContestoCalcolo &ctx, const QDate &dataRiga);
