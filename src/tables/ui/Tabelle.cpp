/*
 * Opens the reference-table windows in two ways. The maintenance lists and the modeless usury
 * viewer are held in QPointers: each deletes itself on close, and a request that finds it open
 * reuses it. The other viewers, the chooser and the Euribor options are stack objects run by
 * EseguiDialogo, so their settings are assigned between construction and that call.
 * RegistraTabelle hands over callbacks that lead back into these same functions.
 */
#include "tables/ui/Tabelle.h"

#include "common/ui/Messaggi.h"
#include "common/ui/TastiFunzione.h"
#include "tables/logica/OpzioniEuribor.h"
#include "tables/ui/ManutenzioneTassi.h"
#include "tables/ui/SceltaTassiDaVisualizzare.h"
#include "tables/ui/TassiUsura.h"
#include "tables/ui/VisualizzazioneEuribor.h"
#include "tables/ui/VisualizzazioneIndici.h"
#include "tables/ui/VisualizzazioneTassi.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

namespace tabelle
{

namespace
{

// A QPointer turns null when its window deletes itself on close, so a null test is enough to
// decide whether to build a new one.
QPointer<AggTassi> g_aggTassi;
QPointer<AggTassoUsura> g_aggUsura;
QPointer<AggTassoUsura> g_visUsura;
QPointer<AggIndiciISTAT> g_aggIndici;
// True while the modal usury viewer runs. That one lives on the stack and has no pointer here, so
// this flag is what stops a second one.
bool g_visUsuraModale = false;

QWidget *finestraPrincipale(QWidget *w)
{
    // Without a widget the active window serves as parent; it may itself be null.
    return w ? w->window() : QApplication::activeWindow();
}

} // namespace

void ApriManutenzioneTassi(QWidget *principale, int codiceTasso)
{
    // A refused code also leaves a list that is already open on its present table.
    if (!CodiceTassoValido(codiceTasso))
        return;
    if (!g_aggTassi) {
        g_aggTassi = new AggTassi(nullptr);
        g_aggTassi->setAttribute(Qt::WA_DeleteOnClose);
        g_aggTassi->intElemento = codiceTasso;
    } else {
        g_aggTassi->ImpostaCodice(codiceTasso); // never act on one table while showing another
    }
    MostraFiglia(principale, g_aggTassi);
}

void ApriSceltaTabelle(QWidget *padre, int intFrame)
{
    SceltaTassiDaVisualizzare s(padre);
    s.intFrame = intFrame;
    EseguiDialogo(s);
}

void ApriVisualizzazioneTassi(QWidget *padre)
{
    VisualizzazioneTassi v(padre);
    EseguiDialogo(v);
}

void ApriVisualizzazioneIndici(QWidget *padre)
{
    VisualizzazioneIndici v(padre);
    EseguiDialogo(v);
}

void ApriVisualizzazioneEuribor(QWidget *padre, int intTab)
{
    VisualizzazioneEuribor v(padre);
    v.intTab = intTab;
    EseguiDialogo(v);
}

void ApriVisTassoUsura(QWidget *padre, bool modale)
{
    if (g_visUsura) { // already open: bring it forward rather than open a second one
        g_visUsura->raise();
        g_visUsura->activateWindow();
        return;
    }
    if (g_visUsuraModale)
        return;
    if (modale) {
        g_visUsuraModale = true;
        AggTassoUsura v(padre, true);
        EseguiDialogo(v);
        g_visUsuraModale = false;
        return;
    }
    g_visUsura = new AggTassoUsura(nullptr, true);
    g_visUsura->setAttribute(Qt::WA_DeleteOnClose);
    g_visUsura->setWindowFlag(Qt::Window, true);
    g_visUsura->show();
}

void ApriManutenzioneUsura(QWidget *principale)
{
    if (!g_aggUsura) {
        g_aggUsura = new AggTassoUsura(nullptr, false);
        g_aggUsura->setAttribute(Qt::WA_DeleteOnClose);
    }
    MostraFiglia(principale, g_aggUsura);
}

void ApriInserimentoIndici(QWidget *principale, int codiceIndice)
{
    if (codiceIndice < 0 || codiceIndice > 9)
        return;
    if (!g_aggIndici) {
        g_aggIndici = new AggIndiciISTAT(nullptr);
        g_aggIndici->setAttribute(Qt::WA_DeleteOnClose);
        g_aggIndici->intIndice = codiceIndice;
    } else {
        g_aggIndici->ImpostaIndice(codiceIndice);
    }
    MostraFiglia(principale, g_aggIndici);
}

bool ApriOpzioniEuribor(QWidget *padre, bool debitore, RecordOpzioniEuribor &opzioni, const QDate &dataInizio)
{
    OpzioniTassoEuribor o(opzioni, padre);
    o.bEuriborDebitore = debitore;
    o.dataInizio = dataInizio;
    EseguiDialogo(o);
    // Confirming is not enough: with Colonna empty the answer is still false.
    return o.result() == QDialog::Accepted && !opzioni.Colonna.isEmpty();
}

void RegistraTabelle()
{
    RegistraSceltaTassiDaVisualizzare(
        [](int intFrame, QWidget *finestra) { ApriSceltaTabelle(finestraPrincipale(finestra), intFrame); });
    RegistraVisTassoUsura([] { ApriVisTassoUsura(finestraPrincipale(nullptr), true); });
}

} // namespace tabelle
