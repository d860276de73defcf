#pragma once

// A rate of the case as text and back, wherever the case shows or keeps one:
// the rate cells of the movements grid, the user rows written into the
// working statement and the stored movements, the grid filled again from
// them, the rate the statement offers at a movement date and the rates the
// guided entry shows. Tables keep rates with four decimals, so the text
// keeps four, and shows at least three ("5,000", "6,1875", "6,8358").
// The reference tables say the rates they work out (late payment, civil
// sanctions) the same way, hence its place below both.
//
// "No rate" is the empty text, and Null in `Scal` and `ScalTot`: the
// computation carries the rate of the row before. A rate of 0 is "0,000".

#include "platform/dao/Variant.h"

#include <QString>

#include <optional>

QString TestoTassoPratica(double tasso);

// A rate as the statements and the results print it, with four decimals and
// no percent sign ("8,0000"): the rate column and the descriptions that name
// a rate beside it say it the same way.
QString TestoTassoStampato(double tasso);
// Null (no rate) gives the empty text.
QString TestoTassoPratica(const dao::Variant &tasso);

// Where a rate is said. The window and the grid keep the case's own form
// ("10,400", TestoTassoPratica); a printed report, through the preview and
// the word processor alike, says every rate as its rate column does
// ("10,4000", TestoTassoStampato): the warnings it ends with and the answers
// of its heading too. A text that names a rate and is both shown and printed
// is made by one builder that takes the form.
enum class FormaTasso { Pratica, Stampata };
QString TestoTassoNellaForma(double tasso, FormaTasso forma);

// The rate a text holds: no value for an empty text (no rate). False when the
// text is neither empty nor a number.
bool LeggiTassoPratica(const QString &testo, std::optional<double> *tasso);

// The rate as a statement column holds it (a single): Null for no rate.
dao::Variant ValoreTassoPratica(const std::optional<double> &tasso);

// The rate a statement column holds (the working statement's, the stored
// movements', a copy's) as the figure it was written as: no value for Null
// (no rate). The columns keep a single, and a single is not the figure near
// a rate's fourth decimal (999,9999 is kept as 999,99988): read back to four
// decimals, as its cell shows it, it is that figure again whatever the rate
// up to what a rate cell takes. Every reader that applies, shows, carries or
// compares such a rate reads it here; the columns keep their type.
std::optional<double> TassoDellaColonna(const dao::Variant &valore);
