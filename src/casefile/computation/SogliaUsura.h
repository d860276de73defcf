#pragma once

// Usury thresholds at a date (table Tas_Usura of the case database).

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>

struct ContestoCalcolo;

// The threshold rate of the category in force on the day after `dtData` for
// the absolute value of `dblImporto` (euro), rounded to four decimals. None
// when the table has no row of the category for that day and amount (the
// quarters after the latest decree supplied, a category -1 "none"). The
// category's rows are read once into the context and again when the
// category changes.
std::optional<double> TassiSogliaUsura(ContestoCalcolo &ctx, const QDate &dtData, double dblImporto,
                                       qint64 lngIDCategoriaOperazione);

// The life of an operation category in CategorieOperazioni, by the rule the
// usury table's entry and the guided entry offer the categories with.
enum class VigenzaCategoria {
    InVigore,    // the category exists at the date
    FuoriVigore, // it begins after the date or ends before it, or has no period
    Assente,     // the table has no such category
};
VigenzaCategoria CategoriaInVigore(qint64 lngIDCategoriaOperazione, const QDate &data);

// The name of a category for the messages ("n. 12" when the table lacks it).
QString NomeCategoria(qint64 lngIDCategoriaOperazione);
