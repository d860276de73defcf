/*
 * Connects the word-processor reports to the print tab and handles the window side of a run.
 * RegistraReportWord registers three functions that go through esegui, which sets up the Escape
 * watch and hourglass, runs the report and shows its outcome.
 */
#include "casefile/results/word/RegistraReportWord.h"

#include "casefile/results/ui/StampaProspetti.h"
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

template <typename Report> void esegui(QWidget *finestra, Report report)
{
    AmbienteReportWord ambiente;
    SorveglianzaEsc esc;
    // A guarded pointer, because the Escape check runs pending events during the report and the
    // window may be destroyed meanwhile.
    QPointer<QWidget> caso = finestra ? finestra->window() : nullptr;
    ambiente.interrompi = [&esc] { return esc.premuto(); };
    ambiente.riattivaFinestra = [caso] {
        if (caso) {
            caso->raise();
            caso->activateWindow();
        }
    };
    EsitoReportWord esito;
    {
        // The inner block ends the guard's life before the outcome is shown, so a message does not
        // appear under the hourglass.
        sys::WaitCursorGuard attesa;
        esito = report(ambiente);
    }
    MostraEsitoReportWord(esito);
}

} // namespace

void MostraEsitoReportWord(const EsitoReportWord &esito)
{
    // A completed report is silent.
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
    stampa.riepilogo = [](const prospetti::DatiProspetto &dati, QWidget *finestra) {
        esegui(finestra,
               [&](const AmbienteReportWord &a) { return StampaRiepilogoWord(datiReport(dati), a); });
    };
    stampa.sintetico = [](const prospetti::DatiProspetto &dati, QWidget *finestra, bool conRivalutazione,
                          bool conUsura) {
        esegui(finestra, [&](const AmbienteReportWord &a) {
            return StampaSinteticoWord(datiReport(dati), conRivalutazione, conUsura, a);
        });
    };
    stampa.analitico = [](const prospetti::DatiProspetto &dati, QWidget *finestra) {
        esegui(finestra,
               [&](const AmbienteReportWord &a) { return StampaAnaliticoWord(datiReport(dati), a); });
    };
    RegistraStampaWord(stampa);
}

SorveglianzaEsc::SorveglianzaEsc()
{
    // Filtering on the application object shows key events whichever window has the focus; without
    // an application there is nothing to watch.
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
    // Key events still queued must pass through eventFilter first, otherwise the flag read below
    // would be out of date during a long report.
    QCoreApplication::processEvents();
    return m_premuto;
}

bool SorveglianzaEsc::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        const auto *tasto = static_cast<QKeyEvent *>(evento);
        // Auto-repeat is ignored because a held key can send repeated releases, which would clear
        // the flag while Escape is still down. The event is not consumed.
        if (tasto->key() == Qt::Key_Escape && !tasto->isAutoRepeat())
            m_premuto = evento->type() == QEvent::KeyPress;
    }
    return QObject::eventFilter(oggetto, evento);
}
