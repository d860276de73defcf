#pragma once

// Number and date texts of the computation. Rounding has one home,
// common/core: RoundHalfAwayFromZero where the computation formats with a
// pattern and reads the text back, RoundHalfEven where it calls the rounding
// function, ValoreCurrency for a value held in a CURRENCY column; ValoreDouble
// reads a loosely typed value as a number.

#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "platform/dao/Variant.h"

#include <QDate>
#include <QString>

namespace dao
{
class Recordset;
}

namespace calcolo
{

// The amount of the statement row under the recordset's cursor, in euro, as
// the computation takes it: a row entered in lire ("L") is converted once from
// its lire amount and rounded to the cent (EuroDaLire), whatever its stored
// euro field holds; any other row is its euro field.
double ImportoRigaInEuro(dao::Recordset &rs);

// "#,##0.00" in the Italian form: "1.234,50", halves away from zero.
QString FormattaImporto(double valore);

// A number as the regional short number form writes it without a pattern:
// decimal comma, no thousands separator, no trailing zeros ("6,1875", "0").
QString TestoNumeroRegionale(double valore);

// AllineaTesto: the trimmed text cut to `lunghezza` or filled on the left.
QString AllineaTesto(const QString &testo, int lunghezza, QChar riempimento);

// "dd-mm-yyyy", the form of every date text of the case window.
QString TestoData(const QDate &data);
// The calendar quarter of a day as the warnings name it ("2° trimestre 2026").
QString TestoTrimestre(const QDate &giorno);
// The first day of that quarter.
QDate InizioTrimestre(const QDate &giorno);

// A date text as the program reads every stored date text (`::LeggiData`);
// an invalid QDate when it is no date.
QDate LeggiData(const QString &testo);

} // namespace calcolo
