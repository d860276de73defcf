#pragma once

// The preferences that the main window's menu "&Preferenze" changes, read
// into the selections of their dialogs and written back from them, without
// widgets. The row of Preferenze is read and written through
// LeggiPreferenza / ScriviPreferenza; the program-wide copies
// (strSimboloEuro, bMemorizzaFinestre, bytArrotondamentoISTAT) are refreshed
// where the user changes them.

#include <QString>

// Pref_SimboloEuro: option 0 "€", 1 "E"; -1 when the stored value is empty
// or Null (the dialog keeps its default selection).
int OpzioneSimboloEuro();
void ScriviSimboloEuro(int opzione);
// strSimboloEuro read again (default "€").
void AggiornaSimboloEuro();

struct SceltePreferenzeFinestre {
    int allinea = 0;            // 0 "Allinea in alto", 1 "Allinea in basso"
    bool nonNovita = false;     // chkNovità
    bool nonChiusura = false;   // chkCopyright
    bool salvaPosizione = true; // chkSalvaPosizione
};
SceltePreferenzeFinestre LeggiPreferenzeFinestre();
void ScriviPreferenzeFinestre(const SceltePreferenzeFinestre &s);
// After the dialog, whatever closed it: the bar at the top (a Null counts as
// false) and bMemorizzaFinestre read again.
bool BarraInAlto();
void AggiornaMemorizzaFinestre();

// Pref_Stampe: 0 word processor, 1 the print preview.
int OpzioneStampe();
void ScriviStampe(int opzione);

// Pref_ArrotondamentoISTAT: 0 old method, 1 new; -1 for an empty or Null value.
int OpzioneArrotondamentoISTAT();
// Writes the field and bytArrotondamentoISTAT.
void ScriviArrotondamentoISTAT(int opzione);

// The check-mark items: the field flipped and stored; returns the new mark.
bool InvertiPreferenza(const QString &campo, bool spuntaAttuale);

// "&Ripristina posizione finestre": deletes "Finestre.ini" of the program
// folder; false when there was none (nothing done).
bool DimenticaPosizioniFinestre();

// The user's data of the status bar and the reports, scrambled in the store.
struct DatiUtenteMemorizzati {
    QString nome;
    QString societa;
};
DatiUtenteMemorizzati LeggiDatiUtenteMemorizzati();
// Both must hold text (blanks count as text); false, nothing written, otherwise.
bool ScriviDatiUtente(const QString &nome, const QString &societa);

// The privacy notice, CR LF line ends.
QString TestoInformativaPrivacy();
