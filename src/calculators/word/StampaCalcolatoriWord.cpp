/*
 * Connects the calculators' windows to their word-processor reports. For each kind of calculator a
 * gathering function copies what the input and result windows show into a plain structure, adds
 * the program-wide settings and user data, and leaves defaults where a window is absent. The print
 * handler picks the gatherer and the writer by the kind of printout, runs them under a wait cursor
 * and then shows the outcome, with the preview as the alternative. Registration at the end hands
 * that handler to the printouts, which call it for the word-processor route.
 */
#include "calculators/word/StampaCalcolatoriWord.h"

#include "calculators/devaluation/Devalutazione.h"
#include "calculators/devaluation/RisultatoDevalutazione.h"
#include "calculators/loanplan/Ammortamento.h"
#include "calculators/loanplan/RisultatoAmmortamento.h"
#include "calculators/revaluation/RisultatoRivalutazione.h"
#include "calculators/revaluation/Rivalutazione.h"
#include "casefile/results/word/RegistraReportWord.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/sys/Desktop.h"
#include "printouts/calcolatori/FinestreStampeCalcolatori.h"
#include "printouts/cornice/CornicePagina.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/costanti/Costanti.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace calcolatori
{

namespace
{

// Returns -1 when no option is checked, unlike OpzioneScelta, which returns the number of options;
// the callers test for a negative index before using it on the list. Null entries are skipped but
// still count as positions.
int selezionata(const QList<QRadioButton *> &opzioni)
{
    for (int i = 0; i < opzioni.size(); ++i)
        if (opzioni[i] && opzioni[i]->isChecked())
            return i;
    return -1;
}

// A control that was never created reads as empty text, so the gatherers can pass their pointers
// unchecked.
QString testo(const QLineEdit *campo)
{
    return campo ? campo->text() : QString();
}

QString testo(const QLabel *etichetta)
{
    return etichetta ? etichetta->text() : QString();
}

} // namespace

DatiRivalutazioneWord DatiRivalutazioneDaFinestre(QWidget *finestraRisultato, QWidget *finestraIngresso)
{
    DatiRivalutazioneWord d;
    auto *r = qobject_cast<RisultatoRivalutazione *>(finestraRisultato);
    auto *in = qobject_cast<Rivalutazione *>(finestraIngresso);
    // The result window knows the input window it came from, so a caller may pass only the result.
    // When neither leads to an input window, the entered data keep the structure's defaults, such
    // as -1 for the two options.
    if (!in && r)
        in = r->ingresso();
    if (in) {
        d.txtDataInizio = testo(in->txtDataInizio);
        d.txtDataFine = testo(in->txtDataFine);
        d.txtSommaE = testo(in->txtSommaE);
        d.txtSomma = testo(in->txtSomma);
        d.opzioneInteressi = selezionata(in->optInteressi);
        d.opzioneIndice = selezionata(in->optIndice);
        // With nothing selected the index is -1, which must not reach the list; the caption then
        // stays empty.
        if (d.opzioneIndice >= 0)
            d.didascaliaIndice = in->optIndice[d.opzioneIndice]->text();
        d.modale = in->modale();
    }
    if (r) {
        d.txtIndiceInizio = testo(r->txtIndiceInizio);
        d.txtIndiceFine = testo(r->txtIndiceFine);
        d.txtCoeffCorrezione = testo(r->txtCoeffCorrezione);
        d.lblPeriodoInizio = testo(r->lblPeriodoInizio);
        d.lblPeriodoFine = testo(r->lblPeriodoFine);
        // The highlight is the only trace of this state read here: the flag is true when the
        // coefficient box's background equals lngColoreEvidenziato, so changing how the window
        // colours that box changes the report too.
        d.indiceNonAggiornato = r->txtCoeffCorrezione && r->txtCoeffCorrezione->palette().color(
                                                             QPalette::Base) == lngColoreEvidenziato;
        // The position in the array is the meaning: revaluation, revalued sum, 75% revaluation,
        // interest, capital plus interest. The lire array below must keep the same order, or a row
        // would pair different figures.
        d.euro = {testo(r->txtRivalutazioneE), testo(r->txtSommaRivalutataE),
                  testo(r->txtRivalutazioneEquoCanoneE), testo(r->txtIntLegSuCapitaleE),
                  testo(r->txtSommaCapitaleInteressiE)};
        d.lire = {testo(r->txtRivalutazione), testo(r->txtSommaRivalutata),
                  testo(r->txtRivalutazioneEquoCanone), testo(r->txtIntLegSuCapitale),
                  testo(r->txtSommaCapitaleInteressi)};
        d.lblPercRivalutazione = testo(r->lblPercRivalutazione);
        d.lblPercEC = testo(r->lblPercEC);
        d.lblPercInt = testo(r->lblPercInt);
        if (r->grdTassi) {
            for (int i = 0; i < r->grdTassi->rowCount(); ++i) {
                QStringList riga;
                for (int c = 0; c < 4; ++c) {
                    const QTableWidgetItem *cella = r->grdTassi->item(i, c);
                    // A grid cell without an item still adds an empty text, so each row keeps four
                    // entries and the later columns do not shift left.
                    riga << (cella ? cella->text() : QString());
                }
                d.tassi << riga;
            }
        }
    }
    // These settings come from the program and not from the windows, so they are filled in even
    // when both windows are missing.
    d.arrotondamentoISTAT = bytArrotondamentoISTAT;
    d.simboloEuro = strSimboloEuro.isEmpty() ? QStringLiteral("€") : strSimboloEuro;
    d.rigaProdotto = RigaProdotto();
    d.utente = LeggiDatiUtente();
    return d;
}

DatiDevalutazioneWord DatiDevalutazioneDaFinestre(QWidget *finestraRisultato, QWidget *finestraIngresso)
{
    DatiDevalutazioneWord d;
    auto *r = qobject_cast<RisultatoDevalutazione *>(finestraRisultato);
    auto *in = qobject_cast<Devalutazione *>(finestraIngresso);
    if (!in && r)
        in = r->ingresso();
    if (in) {
        d.txtDataInizio = testo(in->txtDataInizio);
        d.txtDataFine = testo(in->txtDataFine);
        d.txtSommaE = testo(in->txtSommaE);
        d.txtSomma = testo(in->txtSomma);
        const int indice = selezionata(in->optIndice);
        if (indice >= 0)
            d.didascaliaIndice = in->optIndice[indice]->text();
    }
    if (r) {
        d.txtIndiceInizio = testo(r->txtIndiceInizio);
        d.txtIndiceFine = testo(r->txtIndiceFine);
        d.txtCoeffCorrezione = testo(r->txtCoeffCorrezione);
        d.lblPeriodoInizio = testo(r->lblPeriodoInizio);
        d.lblPeriodoFine = testo(r->lblPeriodoFine);
        // Read from the box's background colour, as in the revaluation.
        d.indiceNonAggiornato = r->txtCoeffCorrezione && r->txtCoeffCorrezione->palette().color(
                                                             QPalette::Base) == lngColoreEvidenziato;
        d.txtValoreAttualeE = testo(r->txtValoreAttualeE);
        d.txtValoreAttuale = testo(r->txtValoreAttuale);
        d.txtValoreDevalutatoE = testo(r->txtValoreDevalutatoE);
        d.txtValoreDevalutato = testo(r->txtValoreDevalutato);
        d.lblPercDevalutazione = testo(r->lblPercDevalutazione);
    }
    d.arrotondamentoISTAT = bytArrotondamentoISTAT;
    d.simboloEuro = strSimboloEuro.isEmpty() ? QStringLiteral("€") : strSimboloEuro;
    d.rigaProdotto = RigaProdotto();
    d.utente = LeggiDatiUtente();
    return d;
}

DatiAmmortamentoWord DatiAmmortamentoDaFinestre(QWidget *finestraRisultato, QWidget *finestraIngresso)
{
    DatiAmmortamentoWord d;
    auto *r = qobject_cast<RisultatoAmmortamento *>(finestraRisultato);
    auto *in = qobject_cast<Ammortamento *>(finestraIngresso);
    if (in) {
        double v = 0;
        // LeggiNumero tells whether the text is a number; the shared variable is used only after a
        // success, so an unreadable euro figure gives 0 and cannot leak into the lire one.
        d.importoE = LeggiNumero(testo(in->txtSommaE), &v) ? v : 0;
        d.importoLire = LeggiNumero(testo(in->txtSomma), &v) ? v : 0;
        d.txtTasso = testo(in->txtTasso);
        d.frequenza = in->cboFrequenza ? in->cboFrequenza->currentText() : QString();
        // Only the first option is looked at: anything else, including no choice at all, counts as
        // payment in arrears ("posticipata").
        d.anticipata = !in->optModalita.isEmpty() && in->optModalita[0] && in->optModalita[0]->isChecked();
    }
    if (r) {
        // One flag picks the grid, the summary and later the number format of the report, so the
        // currency of the three cannot differ. It follows the currency shown in the result window,
        // not the one the loan was typed in.
        d.inLire = !r->optValuta.isEmpty() && r->optValuta[0] && r->optValuta[0]->isChecked();
        const QTableWidget *griglia = d.inLire ? r->grdRate : r->grdRateE;
        if (griglia) {
            for (int i = 0; i < griglia->rowCount(); ++i) {
                QStringList riga;
                for (int c = 0; c < 6; ++c) {
                    const QTableWidgetItem *cella = griglia->item(i, c);
                    riga << (cella ? cella->text() : QString());
                }
                d.righe << riga;
            }
        }
        d.riepilogo = testo(d.inLire ? r->lblTesto : r->lblTestoE);
    }
    d.simboloEuro = strSimboloEuro.isEmpty() ? QStringLiteral("€") : strSimboloEuro;
    d.rigaProdotto = RigaProdotto();
    d.utente = LeggiDatiUtente();
    return d;
}

GestoreStampaCalcolatori GestoreStampaCalcolatoriConWord(GestoreStampaCalcolatori altrimenti)
{
    // The fallback is captured by value because the handler is stored and called long after this
    // function has returned.
    return [altrimenti](StampaCalcolatore tipo, bool conWord, QWidget *risultato, QWidget *ingresso) {
        if (conWord) {
            // Declared outside the inner block because the outcome is shown after that block ends.
            reportword::EsitoReportWord esito;
            {
                // The guard lives only as long as this block, so the wait cursor is gone before
                // the outcome is shown and the user may have to answer.
                sys::WaitCursorGuard attesa;
                const reportword::AmbienteReportWord ambiente;
                switch (tipo) {
                case StampaCalcolatore::Rivalutazione:
                // The modal and non-modal windows share one report; what differs for the modal one
                // travels in the data, taken from the input window and not from this value.
                case StampaCalcolatore::RivalutazioneModale:
                    esito =
                        StampaRivalutazioneWord(DatiRivalutazioneDaFinestre(risultato, ingresso), ambiente);
                    break;
                case StampaCalcolatore::Devalutazione:
                case StampaCalcolatore::DevalutazioneModale:
                    esito =
                        StampaDevalutazioneWord(DatiDevalutazioneDaFinestre(risultato, ingresso), ambiente);
                    break;
                case StampaCalcolatore::Ammortamento:
                    esito = StampaAmmortamentoWord(DatiAmmortamentoDaFinestre(risultato, ingresso), ambiente);
                    break;
                }
            }
            // A failed run offers the same printout in the preview.
            MostraEsitoReportWord(esito, [&] { stampe::MostraStampaCalcolatore(tipo, risultato, ingresso); });
            return;
        }
        // Reached only when the word processor is not wanted. An empty std::function tests false,
        // and calling it would throw, so the user gets a message instead.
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
