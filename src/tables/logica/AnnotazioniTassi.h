#pragma once

// The legal notes of the rate tables, by rate code (the code of
// arrTabelleTassi): the statute or authority that fixes each rate. Lines are
// joined by CR LF; the rate viewer shows a note and its printout types it.

#include <QString>
#include <array>

// Indexes 0 to 13 filled by CaricaAnnotazioniTassi (8, Euribor, is empty);
// index 14 stays empty.
extern std::array<QString, 15> arrAnnotazioniTassi;

void CaricaAnnotazioniTassi();
