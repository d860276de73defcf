#pragma once

// The main window as main() leaves it for the user: loaded, every part of the
// program connected to its menus and buttons, on the screen; the window tests'
// home and archive beneath it. It lives beside the wiring's own tests because
// it needs the wiring: a test program that uses it links vestro_app.

#include "mainwindow/Ambiente.h"

#include "app/Collegamenti.h"
#include "mainwindow/ui/MDIMain.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>

class FinestraPrincipaleCollegata : public AmbienteFinestre
{
  protected:
    // Called by the test's SetUp once its runner and switches are in place,
    // so that whatever the window asks at its start already finds them.
    void ApriFinestraPrincipale()
    {
        // The rounding notice of the first activation only where a test asks for it.
        ScriviPreferenza("InfoCambioArrotondamentoCoefficienti", dao::Variant(conInformazioni));
        finestra = new MDIMain;
        finestra->Carica();
        CollegaFinestre(finestra);
        finestra->show();
    }
    void TearDown() override
    {
        ScriviPreferenza("MostraCopyRight", dao::Variant(false));
        risposta = [](QDialog &) { return int(QMessageBox::Yes); };
        if (finestra) {
            finestra->areaMdi()->closeAllSubWindows();
            finestra->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteFinestre::TearDown();
    }

    bool conInformazioni = false;
    QPointer<MDIMain> finestra;
};
