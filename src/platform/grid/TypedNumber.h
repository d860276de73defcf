#pragma once

// The one rule of a number a user types into a box or a grid cell, without
// widgets: what a box of given limits takes while it is typed, the value its
// text holds, the text it shows once left, and the words of a refusal.
//
// Italian separators ("1.234,56"). A comma is the decimal comma. Thousands
// are separated by points, or by blanks ("12 345"), and only between groups
// of three digits: a point or a blank anywhere else is no separator and the
// text is no figure ("5.5.", "1..5", "12.34.56"), never one read with that
// character dropped. A group still being typed ("1.234.5", "12 3") is on its
// way to a figure and holds none yet. Without a comma, a single point is the
// decimal point (the numeric keypad's, which an Italian keyboard gives as
// the decimal comma: "3.5" is 3,5), except where it stands between groups of
// three digits in a box of fewer than three decimals ("1.234" is 1234 in an
// amount box, 1,234 in a rate box). A box of three decimals or more (a rate)
// has no thousands: its one decimal separator is the comma or the point. A
// box of whole numbers (a count, which neither has decimals nor rounds them
// off) takes no comma, and a point only between groups of three digits
// ("1.500" is 1500, "1.5" no number). A first group of thousands never
// begins with 0: "0.500" and "0 500" are no figure, never 500. A currency
// mark before the number ("€ ", "L ", "€. ") is allowed, as the boxes that
// show one keep it in their text.

#include <QString>

// What a box takes: its range, its decimals, and how it shows its figure.
struct NumberLimits {
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    // A box without decimals (lire) that takes decimals to round them off,
    // up to RoundedDecimals of them: "1000,5" is 1.001, never 10.005.
    bool roundsDecimals = false;
    // An amount shows its thousands ("1.000.000,00"); a rate or an index none.
    bool grouped = true;
};

namespace typednumber
{

constexpr int RoundedDecimals = 4;

// The decimals a box takes while it is typed (a rounding box takes
// RoundedDecimals).
int decimalsTaken(const NumberLimits &limits);

// Digits without sign and comma holding one point: whether that point is the
// decimal point in a box of `decimals` decimals (see above). In a box that
// takes no decimals at all (whole lire, a count) a point only separates
// thousands.
bool pointIsDecimal(const QString &digits, int decimals, bool takesDecimals = true);

// The value of a text as a box of these limits reads it (mark and thousands
// separators dropped); false when it holds no number. The one reading of a
// typed figure: every box and cell reads by its own limits.
bool read(const QString &text, const NumberLimits &limits, double *value);

enum class Verdict {
    Acceptable,      // a number within the limits, or nothing
    Intermediate,    // on the way to one (a lone sign or comma, a figure under a minimum above 0)
    Invalid,         // a character or a sign the box does not take
    TooLarge,        // over the maximum, or digits no number holds
    TooSmall,        // under a minimum that runs below zero
    NotWhole,        // a comma or a decimal point in a box of whole numbers (a count)
    Misgrouped,      // a point or a blank where no separator of thousands can stand ("5.5.")
    ThousandsAfterZero, // a separator of thousands after a first group that begins with 0 ("0.500", "0 ")
    TooManyDecimals, // more decimals than the box keeps ("1,234" in an amount box)
};
Verdict check(const QString &text, const NumberLimits &limits);

// A text left on its way to a figure that it does not hold yet: a group of
// thousands still being typed ("1.234.5"), a lone comma or sign. A box left
// so keeps the figure it held before and says why.
bool unfinished(const QString &text, const NumberLimits &limits);

// The text a box shows for a value: rounded (halves away from zero) to its
// decimals, amounts grouped and with all their decimals ("1.234,50"), rates
// and indexes with at least three of them where they take more
// ("7,000", "6,1875", "103,10").
QString text(double value, const NumberLimits &limits);

// "Il numero inserito è troppo grande: il massimo è 999.999.999.999", and
// the twin for a figure under a minimum below zero.
QString tooLargeMessage(const NumberLimits &limits);
QString tooSmallMessage(const NumberLimits &limits);
// "Il numero inserito deve essere intero, senza decimali".
QString notWholeMessage();
// "Il numero inserito ha troppi decimali: al massimo 2 dopo la virgola":
// a decimal the box does not keep is refused in words, never dropped.
QString tooManyDecimalsMessage(const NumberLimits &limits);
// A point or a blank out of its place: "Il numero inserito non è valido: il
// punto e lo spazio separano le migliaia solo fra gruppi di tre cifre, come
// in 1.234.567,89" (a rate's box: its decimals are separated once).
QString misgroupedMessage(const NumberLimits &limits);
// The same of a point or a blank after a first group that begins with 0,
// where a group of three follows it or may still follow it ("0.500", "0 500",
// "0 "; "0." in a box of whole numbers up to thousands): no one writes five
// hundred as "0.500", and a user who types a point for the decimals means
// 0,5, so it is never read as thousands. "...come in 1.234.567,89, mai dopo
// uno 0 iniziale", and where the box takes decimals "; i decimali vanno dopo
// la virgola, come in 0,5". Where a point may still be the decimal point
// ("0." and "0.5" in an amount box, which are 0 and 0,5) nothing is refused.
QString thousandsAfterZeroMessage(const NumberLimits &limits);
// A box left with `typed` unfinished: what it was, why, and the figure the
// box went back to (`kept`, as the box shows it; empty: the box is empty).
QString unfinishedMessage(const QString &typed, const QString &kept, const NumberLimits &limits);

// The widest figure a box must show whole: an amount of 1.000.000.000,00
// (whole lire: that amount in lire, 1.936.270.000.000), a rate's or an
// index's largest figure with all its decimals.
QString widestText(const NumberLimits &limits);

} // namespace typednumber
