#pragma once

// "Finestre.ini" in the program folder: one section per window (named after
// the window) with Width, Height, Top, Left in twips and WindowState
// (0 normal, 1 minimised, 2 maximised).

#include <QString>

// Twips per pixel at 96 dots per inch, the unit of the stored geometry.
constexpr int TwipsPerPixel = 15;

QString PercorsoFinestreIni();

// The stored value, or -1 when the file, section or key is missing, the value
// is empty, or it is not a number (a hand-damaged file must not stop a window
// from opening).
float LeggiPosizioneFinestra(const QString &nomeFinestra, const QString &chiave);

// Writes Width, Height, Top, Left and WindowState in that order.
void SalvaPosizioneFinestra(const QString &nomeFinestra, float larghezza, float altezza, float alto,
                            float sinistra, int statoFinestra);

// Rescales every stored Left and Width by nuovaLarghezza / sngLarghezzaSchermo
// and every Top and Height by nuovaAltezza / sngAltezzaSchermo, rounding half
// to even; other keys and lines are left as they are. Values that are no
// number are left alone. Nothing happens when the file does not exist.
void RiscalaPosizioniFinestre(float nuovaLarghezza, float nuovaAltezza);

// A single-precision value as the store writes it (Italian decimal comma).
QString TestoSingle(float valore);
