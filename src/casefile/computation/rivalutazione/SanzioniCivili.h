#pragma once

// The 200% cap of the civil sanctions for the social-security late-payment
// family ("Mora previdenziale"): when the interest residue reaches twice the
// capital base, the row just computed becomes the cap row, dated the day the
// cap was reached; Scal is rebuilt from that day with the legal rates of
// Tas_Lega; the pass goes on from the cap row with capital and sanctions
// merged into one capital of three times the capital.

#include "casefile/computation/ContestoCalcolo.h"

#include <QDate>
#include <QString>

namespace rivalutazione
{

extern const QString CausaleLimiteSanzioni; // "raggiunto 200% sanzioni civili"
extern const QString ChiaveLimiteSanzioni;  // "xxxxxxxxxxxxxxx", marks the cap row

// The capital base of the cap: the case capital in euro (lire divided by
// 1936.27 and rounded to 5 decimals, halves to even) plus the new sums.
double BaseSanzioniCivili(double capitale, bool capitaleInLire, double sommaNuoviCapitali);

// The days between the day the cap was reached and the row's date: the excess
// over the threshold divided by the period's daily interest, rounded to the
// nearest day (halves to even), within 0 and the period's days. A period
// without days or without interest gives 0.
int GiorniIndietroSanzioni(double eccedenza, double interessiPeriodo, int giorniPeriodo);

// The description of a legal-rate row: in the final pass "#", the counter in
// two characters ("00", "09", "10"; "100" is cut to "10") and then the text;
// in the provisional pass the text alone. The text is the rate row's
// description, " dal " and its date; a long description is shortened so that
// the whole fits `lunghezzaMassima` characters.
QString CausaleTassoLegale(int contatore, const QString &causale, const QDate &data, bool provvisorio,
                           int lunghezzaMassima = 255);

// The cap, called by the pass after the imputation of each row with the
// row's absolute position in the pass's recordset. `bTas_INPS` is the
// creditor family. May replace ctx.rsScal (ctx.rsScalProvvisorio when
// `provvisorio`) with a recordset on the cap row. The rewrite of Scal is one
// transaction.
void LimitaSanzioniCivili(ContestoCalcolo &ctx, long lngPosizione, bool provvisorio, bool bTas_INPS);

} // namespace rivalutazione
