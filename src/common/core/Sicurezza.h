#pragma once

// Scrambling of the values kept in the settings store (user name, company,
// archive password): printable text, a random element per character, so the
// same text gives a different stored value each time it is written.
//
// Each character c (its Latin-1 code; other characters become '?') is one
// group: a count digit n, then n letters 'A'..'Z' writing in base 26 the
// six-digit number made of the first two digits of p = m * (400 - c), the
// two digits of a random m in 10..24, and the last two digits of p.

#include <QString>

QString CodificaTesto(const QString &testo);
QString DecodificaTesto(const QString &testo);

// One group for character code `codice` with multiplier `moltiplicatore`;
// empty when either is out of range. For tests of the stored format.
QString CodificaCarattere(int codice, int moltiplicatore);
