#pragma once

#include <QString>
#include <QtGlobal>

// The 15-character case key from its three parts: the one way a case's key
// is made of its number, for the start as for the case file.
QString ChiavePratica(qint32 numero, qint16 anno, qint16 progressivo);

// Whether a case row that carries the key of another number (a key a disk may
// have changed) is taken under the key of its own number, with the movements
// that carry that key: `suoNumero` movements carry its own number's key,
// `chiaveCheHa` the key it carries, and `chiaveDiUnAltra` tells whether a row
// whose number is that key's holds it. When no movement carries the key it
// has, nothing of it is left behind. When some do, they are its own unless
// another case answers for them, and its number may be what the disk
// changed: the row is taken under its number only where its number's key
// has movements and the key it has is another case's; otherwise which
// movements are its own the copy does not say.
bool PresaSottoIlSuoNumero(qint64 suoNumero, qint64 chiaveCheHa, bool chiaveDiUnAltra);
