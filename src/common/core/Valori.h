#pragma once

// Loosely typed values (database fields, grid cells, input boxes) read as
// numbers, formatted by a pattern, compared; and the current currency.

#include "platform/dao/Variant.h"

#include <QString>

// 0 for Empty, Null, dates, booleans and the empty text; a number converted;
// a text read the Italian way ("1.234,56"). A text that is no number raises
// error 13, a number beyond the result's range error 6.
double ValoreCurrency(const dao::Variant &valore); // rounded to four decimals (half even)
float ValoreSingle(const dao::Variant &valore);
double ValoreDouble(const dao::Variant &valore);
double ValoreCurrency(const QString &valore);
float ValoreSingle(const QString &valore);
double ValoreDouble(const QString &valore);
inline double ValoreDouble(double valore) { return valore; }
// A Double held in a CURRENCY column: four decimals, halves to even (error 6
// beyond the currency range). The one rounding to four decimals of the program.
double ValoreCurrency(double valore);

// "0" for a numeric zero and for the text "0"; the empty text for the empty
// text, Null, Empty, dates and booleans; otherwise the value formatted by the
// pattern (a text that reads as no number comes back unchanged).
QString FormattaValore(const dao::Variant &valore, const QString &formato);
QString FormattaValore(double valore, const QString &formato);

// a when a < b (Minimo) or a > b (Massimo), otherwise b; also when either is Null.
dao::Variant Minimo(const dao::Variant &a, const dao::Variant &b);
dao::Variant Massimo(const dao::Variant &a, const dao::Variant &b);
inline double Minimo(double a, double b) { return a < b ? a : b; }
inline double Massimo(double a, double b) { return a > b ? a : b; }

// Lire and euro at 1936.27 lire for one euro. A lire amount becomes euro once,
// where it enters a computation: divided and rounded to the cent, halves away
// from zero, as the law converts it. A euro amount shown in lire is its cent
// figure (the one printed beside it) times 1936.27, rounded to the lira.
double EuroDaLire(double lire);
double LireDaEuro(double euro);

// Current currency: bEuro, strFormatoValuta and strNomeValuta together.
void ImpostaEuro();
void ImpostaLire();
