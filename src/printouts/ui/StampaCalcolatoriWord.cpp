/*
 * Runs the calculators' word-processor reports from their result windows. The printer made by
 * GestoreStampaCalcolatoriConWord finds the kind of result by the window's class, reads its
 * figures with the preview's readers and passes them on with the data from ContestoWord. The
 * outcome is then shown with the preview as the way back.
 */
#include "printouts/ui/StampaCalcolatoriWord.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "casefile/results/cornice/CornicePagina.h"
#include "casefile/results/ui/RegistraReportWord.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"
#include "printouts/ui/FinestreStampeCalcolatori.h"

namespace calcolatori
{

ContestoWordCalcolatori ContestoWord()
{
    ContestoWordCalcolatori c;
    c.arrotondamentoISTAT = bytArrotondamentoISTAT;
    // A symbol missing from the settings falls back to the euro sign, so the reports always get a
    // non-empty one.
    c.simboloEuro = strSimboloEuro.isEmpty() ? QStringLiteral("€") : strSimboloEuro;
    c.rigaProdotto = RigaProdotto();
    c.utente = LeggiDatiUtente();
    return c;
}

GestoreStampaCalcolatori GestoreStampaCalcolatoriConWord(GestoreStampaCalcolatori altrimenti)
{
    return [altrimenti](StampaCalcolatore tipo, bool conWord, QWidget *risultato, QWidget *ingresso) {
        if (conWord) {
            reportword::EsitoReportWord esito;
            {
                // The guard ends with this block, before the outcome is shown, so the wait cursor
                // does not stay over a message or the preview.
                sys::WaitCursorGuard attesa;
                const reportword::AmbienteReportWord ambiente;
                // The same reader as the preview's: the result window's own computation.
                const ContestoWordCalcolatori contesto = ContestoWord();
                // The window's class decides the report, not `tipo`, which only serves the
                // preview. A null or different window matches no branch and leaves `esito` at its
                // default.
                if (auto *r = qobject_cast<RisultatoRivalutazione *>(risultato))
                    esito = StampaRivalutazioneWord(stampe::LeggiStampaRivalutazione(*r), contesto, ambiente);
                else if (auto *r = qobject_cast<RisultatoDevalutazione *>(risultato))
                    esito = StampaDevalutazioneWord(stampe::LeggiStampaDevalutazione(*r), contesto, ambiente);
                else if (auto *r = qobject_cast<RisultatoAmmortamento *>(risultato))
                    esito = StampaAmmortamentoWord(stampe::LeggiStampaAmmortamento(*r), contesto, ambiente);
            }
            // A failed run offers the same printout in the preview.
            MostraEsitoReportWord(esito, [&] { stampe::MostraStampaCalcolatore(tipo, risultato, ingresso); });
            return;
        }
        // Only requests without the word processor get here. `altrimenti` was captured by value,
        // so the printer stays usable after the function that made it has returned.
        if (altrimenti) {
            altrimenti(tipo, conWord, risultato, ingresso);
            return;
        }
        MsgInformazione(
            QStringLiteral("La stampa dei calcoli rapidi non è ancora disponibile in questa versione."));
    };
}

void RegistraStampaCalcolatoriWord()
{
    // The printouts' hook runs the preview without the word-processor
    // preference, and these reports with it, whichever is registered first.
    stampe::RegistraStampaWordCalcolatori(GestoreStampaCalcolatoriConWord());
    stampe::RegistraStampeCalcolatori();
}

} // namespace calcolatori
