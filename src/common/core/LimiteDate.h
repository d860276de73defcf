#pragma once

// How far a date of a computation may go. A case and the quick calculators
// run to the end date the user types; a date after this one is a slip of the
// keys (3011 for 2011), which no rate or index table reaches and which would
// compute centuries of interest without a word.

#include <QDate>
#include <QString>

// 31-12-2099, the last day of limiti::UltimoAnnoUtilizzabile (LimitiCampi.h).
QDate UltimaDataDeiCalcoli();

// The refusal of a date after the last one, naming both; empty for an
// invalid date or one within.
QString MessaggioDataOltreIlLimite(const QDate &data);

// The refusal of a year after that of the last date (a case numbered in
// 5000 is the same slip of the keys), naming both; empty for a year within.
QString MessaggioAnnoOltreIlLimite(int anno);
