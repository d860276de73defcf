#pragma once
// The words for the two ways of rounding the ISTAT revaluation, one text for
// every window, report and printout. The former method (the preference at 0)
// keeps the coefficient to six decimals, so the percentage it stands for to
// four (1,123456 is +12,3456%); the current one keeps the coefficient to three
// decimals, the percentage to one (1,123 is +12,3%).

#include <QString>

// "arrotondamento alla 4° cifra decimale" (former) or "arrotondamento alla 1°
// cifra decimale" (current), by the preference's value.
QString FraseArrotondamentoISTAT(int arrotondamentoISTAT);
// The preference's choices: "arrotondamento della percentuale alla 4° cifra
// decimale (vecchio metodo ISTAT)" for 0, "... 1° ... (nuovo metodo ISTAT)" otherwise.
QString DescrizioneMetodoISTAT(int arrotondamentoISTAT);
