#pragma once

// Keeps the newest period of the correction coefficients open-ended: every
// row whose DataFineMax, and every row whose DataInizioMax, equals the
// greatest DataFineMax of the table gets the open-end date, so that the
// newest coefficient of an index applies to any later end date.

#include "platform/dao/Database.h"

#include <QDate>

// The open end: 31-12-9999, the greatest date the database's date columns
// hold and the greatest that a date field ("99-99-9999") can take, so no case
// or calculator date lies beyond it; the look-up compares with both bounds
// included. The same at every start.
QDate DataFineCoefficienti();

// On dbArchivio.
void AggiornaDateCoefficienti(const QDate &dataFineAperta);
void AggiornaDateCoefficienti(dao::Database &db, const QDate &dataFineAperta);
