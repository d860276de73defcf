#pragma once
// An amount written out in Italian words, all joined and in lower case, as on
// a cheque or in a court document: 1001 "milleuno", 21000 "ventunomila".

#include <QString>
#include <QtGlobal>

// The text returned when a value cannot be written.
extern const QString ValoreNonCalcolabile; // "** Valore non calcolabile **"

// `valore`: a whole, non-negative amount of at most 12 digits, possibly with
// "." thousands separators ("1.936.270"). `decimali`: the value is the
// digits after a decimal comma, so one or two leading zeros are spoken
// ("05" gives "zero cinque"). Language 1 (Italian) is the only one written;
// any other code gives the same Italian words. A value that is empty, not
// made of digits (signs and fractions included) or longer than 12 digits
// gives ValoreNonCalcolabile.
QString NumeroInLettere(const QString &valore, quint8 lingua = 1, bool decimali = false);
QString NumeroInLettere(qint64 valore, quint8 lingua = 1, bool decimali = false);
// A double must hold a whole number; otherwise ValoreNonCalcolabile.
QString NumeroInLettere(double valore, quint8 lingua = 1, bool decimali = false);

// A euro amount as the closing sentence of the synthetic report writes it:
// the words of the integer part, " e ", the words of the cents read as a
// whole number, " centesimi" (the sign is left out: 1234.05 gives
// "milleduecentotrentaquattro e cinque centesimi").
QString EuroInLettere(double euro);
// A lire amount in words, the sign left out, rounded to the lira.
QString LireInLettere(double lire);
