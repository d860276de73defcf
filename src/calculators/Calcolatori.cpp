/*
 * Opens the calculator windows, either as one modeless window of each kind or as a modal one over
 * its caller. The modeless functions keep their window in a static QPointer, which turns null when
 * the window is destroyed, so the next call builds a new one and otherwise shows the existing one.
 * The modal functions build a fresh window on the stack.
 */
#include "calculators/Calcolatori.h"

#include "calculators/converter/Conversione.h"
#include "calculators/devaluation/Devalutazione.h"
#include "calculators/loanplan/Ammortamento.h"
#include "calculators/revaluation/Rivalutazione.h"
#include "calculators/ui/SupportoFinestre.h"
#include "common/ui/Messaggi.h"
#include "common/ui/TastiFunzione.h"

#include <QApplication>
#include <QPointer>

using namespace calcolatori;

namespace
{

template <typename T> void apriUnica(QPointer<T> &aperta, QWidget *principale)
{
    if (!aperta)
        aperta = new T(nullptr);
    MostraFiglia(principale, aperta);
}

} // namespace

void ApriRivalutazioneRapida(QWidget *principale)
{
    static QPointer<Rivalutazione> aperta;
    if (!aperta) {
        // The main window is passed to the constructor and then dropped as parent, so Qt does not
        // delete this window along with it or keep it inside it.
        aperta = new Rivalutazione(principale, false); // the legend goes to the main window
        aperta->setParent(nullptr);
    }
    MostraFiglia(principale, aperta);
}

void ApriRivalutazioneModale(QWidget *chiamante)
{
    Rivalutazione w(chiamante, true);
    w.setWindowFlag(Qt::Window, true);
    // The window is a local object, so EseguiDialogo must be done with it before this function
    // returns.
    EseguiDialogo(w);
}

void ApriDevalutazione(QWidget *principale)
{
    static QPointer<Devalutazione> aperta;
    if (!aperta) {
        aperta = new Devalutazione(principale, false);
        aperta->setParent(nullptr);
    }
    MostraFiglia(principale, aperta);
}

void ApriDevalutazioneModale(QWidget *chiamante)
{
    Devalutazione w(chiamante, true);
    w.setWindowFlag(Qt::Window, true);
    EseguiDialogo(w);
}

void ApriAmmortamento(QWidget *principale)
{
    static QPointer<Ammortamento> aperta;
    if (!aperta) {
        aperta = new Ammortamento(principale);
        aperta->setParent(nullptr);
    }
    MostraFiglia(principale, aperta);
}

void ApriConversione(QWidget *principale)
{
    static QPointer<Conversione> aperta;
    apriUnica(aperta, principale);
}

void ApriConversioneModale(QWidget *chiamante)
{
    Conversione w(chiamante, true);
    w.setWindowFlag(Qt::Window, true);
    EseguiDialogo(w);
}

void RegistraConvertitore(QWidget *principale)
{
    // The callback can outlive the main window; a QPointer then reads as null instead of dangling.
    QPointer<QWidget> p = principale;
    RegistraConversione([p](const QString &modo) {
        if (modo == QLatin1String("Modeless"))
            ApriConversione(p);
        else // in front of the window that asked, the modal one on top first
            ApriConversioneModale(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                     : QApplication::activeWindow());
    });
}
