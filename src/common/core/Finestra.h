#pragma once

// The protocol every window of the program shares: the caller that opened a
// dialog (frmChiamante) and the members into which a dialog writes its outcome
// for that caller. A window class derives from its Qt class and from Finestra.

#include <QString>

class Finestra
{
  public:
    virtual ~Finestra();

    // The window that opened this one; a dialog writes its outcome there.
    Finestra *frmChiamante = nullptr;

    QString strAzione; // "OK", "Annulla", "Aggiorna"...
    int intAzione = 0;
    bool bLoginOK = false;
    QString strNumero;
    QString strAnno;
    QString strProgressivo;
    QString strNomeFile;
    QString strUnità;
};
