#pragma once

// Rounding and number texts of the computation. Two rules exist and each use
// says which: the one that formats with a pattern and reads the text back
// (halves away from zero), and the rounding function (halves to even). Both
// work on the decimal value of the double as printed with 15 significant
// digits, so that 1.005 rounds as the 1.005 the user sees, not as the binary
// 1.00499999... below it.

#include "platform/dao/Variant.h"

#include <QDate>
#include <QString>

namespace calcolo
{

// Halves away from zero, as formatting with "##0.0000" / "#,##0.00000" and
// reading the text back does.
double ArrotondaFormato(double valore, int decimali);

// Halves to the even digit, as the rounding function to n decimals does.
double ArrotondaPari(double valore, int decimali);

// A value stored in a CURRENCY column or converted to currency: four decimals.
inline double ValoreValuta(double valore)
{
    return ArrotondaPari(valore, 4);
}

// "#,##0.00" in the Italian form: "1.234,50", halves away from zero.
QString FormattaImporto(double valore);

// A number as the regional short number form writes it without a pattern:
// decimal comma, no thousands separator, no trailing zeros ("6,1875", "0").
QString TestoNumeroRegionale(double valore);

// AllineaTesto: the trimmed text cut to `lunghezza` or filled on the left.
QString AllineaTesto(const QString &testo, int lunghezza, QChar riempimento);

// ValoreDouble: a number as it is, a text read as a number in the regional
// form (the empty text 0; anything else raises error 13), every other value 0.
double ValoreDouble(const dao::Variant &valore);

// "dd-mm-yyyy", the form of every date text of the case window.
QString TestoData(const QDate &data);
// Reads "dd-mm-yyyy" or "dd/mm/yyyy"; an invalid QDate when it is no date.
QDate LeggiData(const QString &testo);

} // namespace calcolo
