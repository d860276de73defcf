#pragma once

// Older case databases hold the four money columns of a case (Capitale,
// Precetto, CapitaleE, PrecettoE) as single-precision numbers; the current
// layout has them as double precision. These routines rebuild each such
// column of Dati or PraticheEsaurite in place, carrying every amount over at
// the precision it shows (whole lire, euro cents). A column already of
// double precision is left alone, so on an up-to-date file they only probe.
//
// Each column is rebuilt in one transaction: it is either still the old
// single-precision column with its amounts, or the new column with them.
// Scratch columns left by an older release that stopped half-way are used
// to finish that rebuild before they are dropped, so no amount is lost.

#include "platform/dao/Database.h"

#include <QString>

// On the program's case database dbArchivio.
void AllargaImportiDati();
void AllargaImportiPraticheEsaurite();

// The same on a given database; `tabella` is "Dati" or "PraticheEsaurite".
void AllargaImporti(dao::Database &db, const QString &tabella);

// A stored single-precision amount as its display format shows it: the value
// the user typed (the shortest decimal that reads back as the same single),
// rounded half away from zero to `decimali` places.
double ImportoComeMostrato(float valore, int decimali);
