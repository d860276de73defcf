#pragma once

#include <QDate>

// What the main window and the case window call to open the reference-table
// windows. RegistraTabelle() connects the chooser (F8, F9) and the usury
// viewer (F10) with the common function-key handler.

class QWidget;
struct RecordOpzioniEuribor;

namespace tabelle
{

// The maintenance list of rate code 0..13 (not 8), as a child of the main
// window; one instance, which switches to the code asked for.
void ApriManutenzioneTassi(QWidget *principale, int codiceTasso);
// The chooser of tables to view: intFrame 1 rates, 0 indexes. Modal.
void ApriSceltaTabelle(QWidget *padre, int intFrame = 1);
// The viewer of all rate tables, modal.
void ApriVisualizzazioneTassi(QWidget *padre);
// The viewer of all index tables, modal.
void ApriVisualizzazioneIndici(QWidget *padre);
// The Euribor viewer on tab 0 (360 days) or 1 (365 days), modal.
void ApriVisualizzazioneEuribor(QWidget *padre, int intTab = 0);
// The usury-threshold viewer: modeless from the menu, modal from F10. While
// the modeless one is open a further request brings it forward.
void ApriVisTassoUsura(QWidget *padre, bool modale);
// The usury-threshold list, as a child of the main window (one instance).
void ApriManutenzioneUsura(QWidget *principale);
// The index value entry of index code 0..9, as a child of the main window (one instance).
void ApriInserimentoIndici(QWidget *principale, int codiceIndice = 0);
// The Euribor options of the creditor (false) or debtor (true) side of the
// open case, modal: the dialog edits `opzioni` (the case entry's options of
// that side); true when the user confirmed them with a maturity ("Chiudi"
// and Esc leave them as they were and give false).
bool ApriOpzioniEuribor(QWidget *padre, bool debitore, RecordOpzioniEuribor &opzioni,
                        const QDate &dataInizio = QDate());

// Registers the chooser and the usury viewer with GestisciTastiFunzione.
void RegistraTabelle();

} // namespace tabelle
