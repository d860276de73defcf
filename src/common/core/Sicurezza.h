#pragma once

// Scrambling of the values kept in the settings store (user name, company):
// printable text, a random element per byte, so the same text gives a
// different stored value each time it is written.
//
// Each byte b is one group: a count digit n, then n letters 'A'..'Z' writing
// in base 26 the six-digit number made of the first two digits of
// p = m * (400 - b), the two digits of a random m in 10..24, and the last two
// digits of p. The bytes are the text's UTF-8 encoding, and a leading "0"
// (a group no earlier value can start with) marks it as such; a value
// without the mark is of the earlier scheme, one group per character with the
// character's Latin-1 code, and still reads back.

#include <QString>

QString CodificaTesto(const QString &testo);
QString DecodificaTesto(const QString &testo);

// The value is a whole scrambled text of either scheme: every group well
// formed and restoring to a code from 0 to 255. Tells a stored value written
// by CodificaTesto from one that was damaged or typed by hand.
bool TestoCodificatoValido(const QString &testo);

// One group for byte or character code `codice` with multiplier
// `moltiplicatore`; empty when either is out of range. For tests of the
// stored format.
QString CodificaCarattere(int codice, int moltiplicatore);
