#pragma once
// The archive commands that the main window hangs on its menu items.

class QWidget;

namespace archivio
{

// "&Salva l'archivio delle pratiche con nome..." (Ctrl+B), and its twin in
// the pop-up menu of the button "Salvataggio pratiche".
void EseguiBackup(QWidget *parent);

// "Ripristina da salvataggi dopo luglio 2008": the restore window, when at
// most one user is connected.
void ApriRipristino(QWidget *parent);

// "Ripristina da vecchi salvataggi ante luglio 2008".
void RipristinaDaVecchiSalvataggi(QWidget *parent);

} // namespace archivio
