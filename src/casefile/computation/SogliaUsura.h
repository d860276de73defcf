#pragma once

// Usury thresholds at a date (table Tas_Usura of the case database).

#include <QDate>
#include <QtGlobal>

struct ContestoCalcolo;

// The threshold rate of the category in force on the day after `dtData` for
// the absolute value of `dblImporto` (euro), rounded to four decimals; 0 when
// the table has none (also for the category -1, "none").
double TassiSogliaUsura(const QDate &dtData, double dblImporto, qint64 lngIDCategoriaOperazione);

// The same answer from the category's rows read once into the context (the
// computation asks for every row of the statement).
double TassiSogliaUsura(ContestoCalcolo &ctx, const QDate &dtData, double dblImporto,
                        qint64 lngIDCategoriaOperazione);

// Whether the operation category exists at `data` (CategorieOperazioni).
// A category that is not in the table raises ErroreCalcolo naming it.
bool CategoriaInVigore(qint64 lngIDCategoriaOperazione, const QDate &data);
