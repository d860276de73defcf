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
// on the bare capital when the case measures greater damage.
void RivalutazioneDelPeriodo(ContestoCalcolo &ctx, const QDate &dataRiga);
