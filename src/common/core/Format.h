#pragma once

// Numbers and dates written and read as on an Italian desktop, whatever the
// machine's own locale: day before month, "," as decimal and "." as
// thousands separator, Italian month names.
//
// Format() follows the pattern language the program's texts use:
//   numbers  "#,##0.00", "#,##0", "##0.000", "0.00", "###,###,##0", "0%",
//            "##-##-####", sections "pos;neg;zero", the names "Standard",
//            "Fixed", "Percent", "General Number", "Currency";
//   dates    "dd-mm-yyyy", "dd/mm/yyyy hh:nn:ss", "d", "mmm", "mmmm",
//            "yy", "dddd", "hh:mm" (m after h means minutes).
// Format rounds half away from zero, as the formatting of the older system
// did; RoundHalfEven is the rounding of its Round().

#include "platform/dao/Variant.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Rounding on the decimal value as written with 15 significant digits, so
// that 2.675 counts as 2.675 and not as its binary neighbour.
double RoundHalfEven(double value, int decimals = 0);         // VB Round
double RoundHalfAwayFromZero(double value, int decimals = 0); // "half up" on magnitudes

QString Format(double value, const QString &pattern = QString());
QString Format(const QDate &value, const QString &pattern = QString());
QString Format(const QDateTime &value, const QString &pattern = QString());
// A text is formatted as the number or date it reads as; otherwise unchanged.
QString Format(const QString &value, const QString &pattern = QString());
QString Format(const char *value, const QString &pattern = QString());
// Null and Empty give the empty text; booleans "Vero"/"Falso".
QString Format(const dao::Variant &value, const QString &pattern = QString());

// Reads a number written the Italian way ("1.234,56", "-0,5", "12 345"),
// blanks around it allowed, by the one rule of a typed number
// (TypedNumber.h) as an amount box reads it: points or blanks separate
// thousands only between groups of three digits; a lone point that cannot
// be one ("3.5", no comma) is read as the decimal point. False when the text
// is no number ("5.5.", "1.2.3" and "12 3" are none).
bool LeggiNumero(const QString &text, double *out);

// Reads a date (and optional time) day first: "dd-mm-yyyy", "dd/mm/yyyy",
// "dd.mm.yyyy", one- or two-digit day and month, two-digit years (00-29 ->
// 2000s, 30-99 -> 1900s), "yyyy-mm-dd", an optional "hh:nn[:ss]". False when
// the text is no valid date.
bool LeggiDataOra(const QString &text, QDateTime *out);
bool LeggiData(const QString &text, QDate *out);

// VB's Val: the number formed by the text's leading characters (blanks
// skipped, "." as decimal point); 0 when there are no leading digits.
double Val(const QString &text);

// Italian month names, 1 = "Gennaio": the one list every window, report and
// message takes them from (small letters within a sentence).
QString NomeMese(int month);
// A month within a sentence: "novembre 2026".
QString TestoMeseAnno(const QDate &d);
// Months (first days, in order) in words, runs of consecutive months joined
// ("marzo 2005", "da marzo 2005 a dicembre 2010").
QString TestoMesi(const QList<QDate> &mesi);
