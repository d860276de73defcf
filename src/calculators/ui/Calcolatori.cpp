/*
 * Opens the calculators in two ways. The plain openers each hold a static QPointer to their
 * window, so a second call shows the same instance and a destroyed one is built anew. The modal
 * openers build the window on the stack and run it as a dialog over the caller.
 * RegistraConvertitore connects the converter to both ways through a callback that picks one by
 * mode.
 */
#include "calculators/ui/Calcolatori.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Conversione.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/Rivalutazione.h"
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

// Built over the main window, which its constructor reads, then taken off it
// so that it stands as a window of its own.
template <typename T, typename... Altri>
void apriUnicaDaPrincipale(QPointer<T> &aperta, QWidget *principale, Altri... altri)
{
    if (!aperta) {
        // T must accept the main window as its first argument; the extra arguments follow it, such
        // as the false that asks for the plain form.
        aperta = new T(principale, altri...);
        aperta->setParent(nullptr);
    }
    MostraFiglia(principale, aperta);
}

template <typename T> void apriModale(QWidget *chiamante)
{
    T w(chiamante, true);
    // A widget with a parent would normally be drawn inside it; the flag makes it a top-level
    // window that still belongs to chiamante.
    w.setWindowFlag(Qt::Window, true);
    EseguiDialogo(w);
}

} // namespace

void ApriRivalutazioneRapida(QWidget *principale)
{
    static QPointer<Rivalutazione> aperta;
    apriUnicaDaPrincipale(aperta, principale, false); // the legend goes to the main window
}

void ApriRivalutazioneModale(QWidget *chiamante)
{
    apriModale<Rivalutazione>(chiamante);
}

void ApriDevalutazione(QWidget *principale)
{
    static QPointer<Devalutazione> aperta;
    apriUnicaDaPrincipale(aperta, principale, false);
}

void ApriDevalutazioneModale(QWidget *chiamante)
{
    apriModale<Devalutazione>(chiamante);
}

void ApriAmmortamento(QWidget *principale)
{
    static QPointer<Ammortamento> aperta;
    apriUnicaDaPrincipale(aperta, principale);
}

void ApriConversione(QWidget *principale)
{
    static QPointer<Conversione> aperta;
    apriUnica(aperta, principale);
}

void ApriConversioneModale(QWidget *chiamante)
{
    apriModale<Conversione>(chiamante);
}

void RegistraConvertitore(QWidget *principale)
{
    // The callback stays registered after this function returns. Should the main window be
    // destroyed, the QPointer gives null rather than a dangling address.
    QPointer<QWidget> p = principale;
    RegistraConversione([p](const QString &modo) {
        if (modo == QLatin1String("Modeless"))
            ApriConversione(p);
        else // in front of the window that asked, the modal one on top first
            ApriConversioneModale(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                     : QApplication::activeWindow());
    });
}
