#pragma once
// Opening a case report: the word-processor report when the setting "Stampa"
// of section "Preferenze" asks for it and a word-processor printer has been
// registered, otherwise the program's own print preview, shown modally.

#include "casefile/results/prospetti/DatiProspetto.h"

#include <QString>
#include <functional>

class QWidget;

// The three report buttons of the print tab.
enum class Prospetto { Riepilogativo = 0, Sintetico = 1, Analitico = 2 };

// The word-processor reports. `conRivalutazione` (the synthetic statement has
// a revaluation column) is MaggiorDanno or RivalutazioneSuCapitale,
// `conUsura` the case's usury check.
struct StampaWord {
    std::function<void(const prospetti::DatiProspetto &, QWidget *)> riepilogo;
    std::function<void(const prospetti::DatiProspetto &, QWidget *, bool conRivalutazione, bool conUsura)>
        sintetico;
    std::function<void(const prospetti::DatiProspetto &, QWidget *)> analitico;
};
// Registered once at start by the word-processor reports; a report without
// its function opens in the preview.
void RegistraStampaWord(const StampaWord &stampa);
const StampaWord &StampaWordRegistrata();

// The setting "Stampa" reads "Word". Missing (the first start), it is set
// here: "Word" only when an application of the desktop opens RTF documents.
bool StampaConWord();
// Stores the choice: "Word" or "VSPrint".
void ImpostaStampaConWord(bool word);

// The button's report: with the word processor when `word` is true and its
// report is registered, otherwise in the preview (with the usury thresholds
// for a synthetic statement of a case with the usury check).
void StampaProspetto(Prospetto prospetto, const prospetti::DatiProspetto &dati, bool word,
                     QWidget *parent = nullptr);

// The preview window of a report, shown modally and released on closing.
int MostraProspettoInAnteprima(Prospetto prospetto, const prospetti::DatiProspetto &dati,
                               QWidget *parent = nullptr);
