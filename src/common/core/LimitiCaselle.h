#pragma once

// What the program takes when a figure is typed, by the kind of box: the
// largest amount, band bound and rate a box accepts. The last date a
// computation accepts is UltimaDataDeiCalcoli (LimiteDate.h). A figure read
// from elsewhere (a backup copy, an archive recovered at start) beyond these
// is none a user typed: a disk damaged it (ValoriDanneggiati.h).

// An amount of a case or of a movement: twelve digits before the comma,
// two after.
inline constexpr double LimiteImporto = 999999999999.99;

// A bound of a band of tiered rates: thirteen digits before the comma.
inline constexpr double LimiteImportoScaglione = 9999999999999.99;

// The rate of a movement or of a band, in percent a year.
inline constexpr double LimiteTassoMovimento = 100.0;

// A rate, spread or floor of the case (and a usury threshold): three digits
// before the comma, four after.
inline constexpr double LimiteTassoPratica = 999.9999;
