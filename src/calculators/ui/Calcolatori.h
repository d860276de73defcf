#pragma once

// How the rest of the program opens the quick calculators. The main window
// passes itself (a QMainWindow with a QMdiArea, or the area): the plain
// windows open as its MDI children, one instance each, brought forward when
// already open. The case window opens the modal twins.

#include <QString>

class QWidget;

// "Rivalutazione rapida" / "Calcolo interessi legali e/o rivalutazione".
void ApriRivalutazioneRapida(QWidget *principale);
// F11 of the case window: modal. Its figures are the main window's: nothing
// of the open case goes into them.
void ApriRivalutazioneModale(QWidget *chiamante);
// "Calcolo devalutazione" / "Devalutazione rapida".
void ApriDevalutazione(QWidget *principale);
// F12 of the case window.
void ApriDevalutazioneModale(QWidget *chiamante);
// "Ammortamento di un debito a rata fissa" / "Ammortamento mutuo".
void ApriAmmortamento(QWidget *principale);
// "Conversione valuta": the converter as an MDI child.
void ApriConversione(QWidget *principale);
// The modal converter.
void ApriConversioneModale(QWidget *chiamante);
// Registers the converter for F5 and MostraConversione: "Modeless" opens it
// beside `principale`, any other mode modally over the active window.
void RegistraConvertitore(QWidget *principale);
