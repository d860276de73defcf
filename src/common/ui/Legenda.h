#pragma once

// The function-key legend in the key panel of the main window's status bar.
// A window that answers to function keys of its own writes its legend there
// while it is open and puts the main window's one back when it closes.

#include <QString>

class QWidget;

// The main window's own keys.
extern const QString LegendaPrincipale; // "F2 = Dottrina  |  F3 = Giurisprudenza  |  F6 = Blocco note"
// A window with help, rate and index viewers.
extern const QString LegendaFinestra; // "F1 = Help  |  F2 = ...  |  F9 = Visualizza indici"
// The same without help (F1).
extern const QString LegendaSenzaAiuto; // "F2 = Dottrina  |  ...  |  F9 = Visualizza indici"

// Writes the legend into the main window that holds `finestra` (the
// program's main window when `finestra` is none or stands on its own): its
// panel "Tasti", or its status bar's message when it has no such panel.
// Nothing happens without a main window.
void ScriviLegenda(const QString &testo, const QWidget *finestra = nullptr);
// What that panel shows (empty without a main window).
QString LegendaAttuale(const QWidget *finestra = nullptr);
