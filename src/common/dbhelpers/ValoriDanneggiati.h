#pragma once

// The one judge of a figure of a case's tables (Dati, ScalTot, Scaglioni)
// that no box of the program takes when it is typed (LimitiCampi.h,
// UltimaDataDeiCalcoli): an amount past its digits, a rate past its limit, a
// date past the last usable one. Such a figure is one a disk damaged (an
// exponent bit of a Double turned makes 2,5 into 3,4·10^154), which the
// field's type holds all the same. The restore of a copy and the start's
// recovery of an archive judge by it alike and name it in the same words.

#include "platform/dao/Variant.h"

#include <QString>

// Whether the field's figure `valore` is past what a box of the program
// takes (an empty one never is). Fields whose figures are not typed that way
// (keys, counts, codes, texts) are never.
bool ValoreDanneggiato(const QString &tabella, const QString &campo, const dao::Variant &valore);

// "il campo AnticipoE di un movimento ha un valore danneggiato, oltre il
// limite che il programma accetta (un importo fino a 999.999.999.999,99)":
// never the figure itself. `nome`, when given, names the field in its place
// (the field of an older copy the figure was read from).
QString TestoValoreDanneggiato(const QString &tabella, const QString &campo, const QString &nome = {});
