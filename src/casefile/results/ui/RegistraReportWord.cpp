/*
 * Registers the three word-processor reports as functions of one StampaWord. Each wraps the report
 * data in a DatiReportWord and runs through esegui, which lends the report an Escape check and a
 * way to bring the case window back. The outcome then goes to MostraEsitoReportWord, which stays
 * silent on success, shows a message otherwise, and can open the preview of the same data after a
 * failure.
 */
#include "casefile/results/ui/RegistraReportWord.h"

#include "casefile/results/ui/StampaProspetti.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

using namespace reportword;

namespace
{

DatiReportWord datiReport(const prospetti::DatiProspetto &dati)
{
    DatiReportWord d;
    d.prospetto = dati;
    return d;
}

// Runs one report to its end on the calling thread. The environment refers to locals of this
// function, such as the Escape watch, so it must not be used after the return.
template <typename Report> void esegui(QWidget *finestra, Report report, const std::function<void()> &anteprima)
{
    AmbienteReportWord ambiente;
    SorveglianzaEsc esc;
    // The Escape check lets pending events run, and one of them may destroy the window. QPointer
    // then turns null and the reactivation does nothing.
    QPointer<QWidget> caso = finestra ? finestra->window() : nullptr;
    ambiente.interrompi = [&esc] { return esc.premuto(); };
    ambiente.riattivaFinestra = [caso] {
        if (caso) {
            caso->raise();
            caso->activateWindow();
        }
    };
    // The inner block ends the hourglass before the outcome's message opens; otherwise the message
    // would be shown under a wait pointer.
    EsitoReportWord esito;
    {
        sys::WaitCursorGuard attesa;
        esito = report(ambiente);
    }
    MostraEsitoReportWord(esito, anteprima);
}

} // namespace

QString DomandaAnteprima(const EsitoReportWord &esito)
{
    return esito.messaggio + QStringLiteral("\r\rSi può vedere lo stesso prospetto con il modello interno di "
                                            "visualizzazione, e stamparlo o salvarlo da lì.");
}

void MostraEsitoReportWord(const EsitoReportWord &esito, const std::function<void()> &anteprima)
{
    const bool fallito =
        esito.stato == EsitoReportWord::Stato::Errore || esito.stato == EsitoReportWord::Stato::NonDisponibile;
    // With a preview at hand the offer replaces the plain message, hence the return before the
    // switch. Button 0 is "&Anteprima"; the other choice just closes.
    if (fallito && anteprima) {
        const int scelta =
            Messaggio(DomandaAnteprima(esito), strTitoloMessaggi, esito.stato == EsitoReportWord::Stato::Errore ? 1 : 3,
                      false, 0, true, {QStringLiteral("&Anteprima"), QStringLiteral("&Chiudi")});
        if (scelta == 0)
            anteprima();
        return;
    }
    // Reached by a completed or interrupted run, and by a failed one that has no preview to offer.
    switch (esito.stato) {
    case EsitoReportWord::Stato::Completato:
        break;
    case EsitoReportWord::Stato::Errore:
        MsgErrore(esito.messaggio);
        break;
    case EsitoReportWord::Stato::Interrotto:
    case EsitoReportWord::Stato::NonDisponibile:
        MsgAttenzione(esito.messaggio);
        break;
    }
}

void RegistraReportWord()
{
    StampaWord stampa;
    // A failed run offers the same report in the preview.
    auto anteprima = [](Prospetto p, const prospetti::DatiProspetto &dati, QWidget *finestra) {
        // The report data are held by reference, not copied. This holds because esegui calls the
        // preview, if at all, before the registered function returns, while the caller's data
        // still exist.
        return [p, &dati, finestra] { MostraProspettoInAnteprima(p, dati, finestra); };
    };
    stampa.riepilogo = [anteprima](const prospetti::DatiProspetto &dati, QWidget *finestra) {
        esegui(
            finestra, [&](const AmbienteReportWord &a) { return StampaRiepilogoWord(datiReport(dati), a); },
            anteprima(Prospetto::Riepilogativo, dati, finestra));
    };
    stampa.sintetico = [anteprima](const prospetti::DatiProspetto &dati, QWidget *finestra, bool conRivalutazione,
                                   bool conUsura) {
        esegui(
            finestra,
            [&](const AmbienteReportWord &a) {
                return StampaSinteticoWord(datiReport(dati), conRivalutazione, conUsura, a);
            },
            anteprima(Prospetto::Sintetico, dati, finestra));
    };
    stampa.analitico = [anteprima](const prospetti::DatiProspetto &dati, QWidget *finestra) {
        esegui(
            finestra, [&](const AmbienteReportWord &a) { return StampaAnaliticoWord(datiReport(dati), a); },
            anteprima(Prospetto::Analitico, dati, finestra));
    };
    RegistraStampaWord(stampa);
}

SorveglianzaEsc::SorveglianzaEsc()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

SorveglianzaEsc::~SorveglianzaEsc()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool SorveglianzaEsc::premuto()
{
    // The report occupies the thread that delivers key events, so without this call the filter
    // would not see Escape until the run was over.
    QCoreApplication::processEvents();
    return m_premuto;
}

bool SorveglianzaEsc::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // A key held down repeats as release and press pairs marked as auto-repeat. Skipping them
        // keeps m_premuto true from the first real press to the real release.
        if (tasto->key() == Qt::Key_Escape && !tasto->isAutoRepeat())
            m_premuto = evento->type() == QEvent::KeyPress;
    }
    // Escape is only observed: the event still goes on to the widget it was meant for.
    return QObject::eventFilter(oggetto, evento);
}
