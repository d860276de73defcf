/*
 * Entry points through which the rest of the program opens the windows of case-file management.
 * The two list windows exist at most once each: a static QPointer remembers the open one, and a
 * second request brings it forward instead of building another. New lists are loaded first and
 * then placed in the main window's MDI area. The dialogs are local objects, run to their end and
 * then asked for their result.
 */
#include "casefile/management/ui/Gestione.h"

#include "casefile/management/ui/Annotazioni.h"
#include "casefile/management/ui/DatiTestataPratica.h"
#include "casefile/management/ui/EliminaPratiche.h"
#include "casefile/management/ui/Informazioni.h"
#include "casefile/management/ui/RiepilogoDatiPratica.h"
#include "casefile/management/ui/RisultatoRicerca.h"
#include "casefile/management/ui/SelezionaPratica.h"
#include "casefile/management/ui/SupportoGestione.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace gestione
{

namespace
{

// A QPointer turns null by itself when the window is destroyed, so closing the list needs no call
// here to forget it.
QPointer<RisultatoRicerca> &elenco()
{
    static QPointer<RisultatoRicerca> p;
    return p;
}

QPointer<EliminaPratiche> &chiusura()
{
    static QPointer<EliminaPratiche> p;
    return p;
}

// Tries the central widget itself first, then searches the children at any depth. Returns null
// without a main window or an area, and mostraFiglia then shows a top-level window.
QMdiArea *areaDi(QWidget *principale)
{
    if (auto *m = qobject_cast<QMainWindow *>(principale))
        if (auto *a = qobject_cast<QMdiArea *>(m->centralWidget()))
            return a;
    // The main window keeps its area inside the central widget, beside the button bar.
    return principale ? principale->findChild<QMdiArea *>() : nullptr;
}

// Shows a list window inside the main window's MDI area (top-level without one).
void mostraFiglia(QWidget *principale, QWidget *finestra)
{
    if (QMdiArea *area = areaDi(principale)) {
        // The frame becomes the parent of the list window, so deleting the frame on close deletes
        // the list too.
        QMdiSubWindow *sub = area->addSubWindow(finestra);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(finestra->windowIcon());
        sub->show();
    } else {
        finestra->show();
    }
}

void inPrimoPiano(QWidget *finestra)
{
    // Raising the inner widget alone would not bring its frame forward, so the frame is used when
    // there is one.
    QWidget *f =
        qobject_cast<QMdiSubWindow *>(finestra->parentWidget()) ? finestra->parentWidget() : finestra;
    f->show();
    f->raise();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(f))
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
    f->activateWindow();
}

void chiudiElenco()
{
    if (RisultatoRicerca *l = elenco())
        l->Comando(4);
}

} // namespace

RisultatoRicerca *ApriRicercaPratiche(QWidget *principale)
{
    // The record is reset even when the list is already open; the criterion is then ignored, since
    // the other overload returns the existing window.
    AzzeraDatiPratica(false);
    return ApriRicercaPratiche(principale, QStringLiteral("CalcoloTassoUsura = False"));
}

RisultatoRicerca *ApriRicercaPratiche(QWidget *principale, const QString &criterio)
{
    if (RisultatoRicerca *l = elenco()) {
        inPrimoPiano(l);
        return l;
    }
    auto *l = new RisultatoRicerca;
    l->strCriterio = criterio;
    // Recorded before loading, so ElencoAperto already finds the window while Carica runs.
    elenco() = l;
    try {
        l->Carica();
    } catch (const std::exception &e) {
        // A failed load is reported, but the window is still shown and returned.
        MostraErroreArchivio(e);
    }
    mostraFiglia(principale, l);
    return l;
}

RisultatoRicerca *ElencoAperto()
{
    return elenco();
}

void ChiudiRicercaPratiche()
{
    chiudiElenco();
}

QString MostraTestataPratica(QWidget *padre, Finestra &chiamante, const QString &stato, const QString &chiave,
                             const QString &numero, const QString &anno, const QString &progressivo)
{
    DatiTestataPratica testata(padre);
    testata.frmChiamante = &chiamante;
    testata.strStato = stato;
    testata.strChiavePratica = chiave;
    testata.Carica();
    // The texts go in after Carica, so they replace whatever it put into these fields. An empty
    // progressive becomes 1.
    if (stato == QLatin1String("Nuovo")) {
        testata.txtNumero->setText(numero);
        testata.txtAnno->setText(anno);
        testata.txtProgressivo->setText(progressivo.isEmpty() ? QStringLiteral("1") : progressivo);
    }
    EseguiTestata(testata);
    // The caller's strAzione is read only now because the header window writes its outcome there
    // while it runs.
    return chiamante.strAzione == QLatin1String("Annulla") ? QString() : testata.strChiavePratica;
}

void ApriSelezionaPratica(QWidget *padre, Finestra *chiamante)
{
    SelezionaPratica dialogo(chiamante, padre);
    EseguiDialogo(dialogo);
}

EliminaPratiche *ApriEliminaPratiche(QWidget *principale)
{
    if (EliminaPratiche *e = chiusura()) {
        inPrimoPiano(e);
        return e;
    }
    auto *e = new EliminaPratiche;
    e->strCriterio = QString();
    // No try block here, unlike the case list: EliminaPratiche::Carica catches its own read
    // errors.
    chiusura() = e;
    e->Carica();
    mostraFiglia(principale, e);
    return e;
}

bool MostraAnnotazioni(QWidget *padre)
{
    Annotazioni dialogo(PraticaCorrente.Annotazioni, padre);
    EseguiDialogo(dialogo);
    return dialogo.Modificate();
}

void MostraRiepilogoDatiPratica(QWidget *padre, const QList<VoceRiepilogo> &voci, bool arrotondamentoAttuale,
                                const ServiziDescrizione &servizi)
{
    RiepilogoDatiPratica dialogo(voci, arrotondamentoAttuale, servizi, padre);
    EseguiDialogo(dialogo);
}

void MostraInformazioniCambioArrotondamento(QWidget *padre)
{
    DialogoInformazioni d(InformazioniCambioArrotondamentoCoefficienti(), padre);
    EseguiDialogo(d);
}

void MostraInformazioniInserimentoDatiGiuridici(QWidget *padre)
{
    DialogoInformazioni d(InformazioniInserimentoDatiGiuridici(), padre);
    EseguiDialogo(d);
}

void MostraInformazioniInserimentoPagamenti(QWidget *padre)
{
    DialogoInformazioni d(InformazioniInserimentoPagamenti(), padre);
    EseguiDialogo(d);
}

int MostraMessaggioCategorieUsura(QWidget *padre, const QString &strMsg)
{
    MessaggioCategorieUsura d(strMsg, padre);
    EseguiDialogo(d);
    // Still -1 when neither button was pressed.
    return d.intAzioneSceltaCategoria;
}

} // namespace gestione
