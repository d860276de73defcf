#pragma once
// The three case reports written into word-processor documents made from our
// templates in the templates folder: the summary ("Riepilogo.dot"), the
// synthetic statement (one of the four "Sintetico….dot") and the analytic
// statement ("Analitico.dot" with one block "Analitico2.doc" a movement).
// They read what the last computation left (the same data as the preview
// reports) and leave the document saved and opened on the desktop. No widgets:
// the caller shows the outcome's message.

#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/wordproc/ObjWord.h"

#include <QString>
#include <functional>
#include <optional>

namespace reportword
{

// What the reports read besides the report data.
struct DatiReportWord {
    prospetti::DatiProspetto prospetto;
};

// Where and how the reports run.
struct AmbienteReportWord {
    wordproc::ObjWord *word = nullptr; // nullptr: wordproc::objWord()
    QString cartellaModelli;           // empty: CartellaModelli()
    // Between two blocks of the analytic report: lets pending events run and
    // tells whether the user holds Escape down.
    std::function<bool()> interrompi;
    // Brings the case window back to the front after a stop.
    std::function<void()> riattivaFinestra;
};

struct EsitoReportWord {
    // NonDisponibile: no document can be made here (a warning, not an error).
    enum class Stato { Completato, Errore, Interrotto, NonDisponibile };
    Stato stato = Stato::Completato;
    QString messaggio; // the error message or the stop warning; empty when completed
    QString documento; // the document saved, empty when none was made
    int numeroErrore = 0;
};

// "La stampa sarà annullata a causa del seguente errore:", CR, "Errore #n - descrizione".
QString MessaggioErrore(int numero, const QString &descrizione);
extern const QString MessaggioInterruzione; // "Operazione di stampa interrotta dall'utente"
// The four-line warning of the printouts that check for the word processor
// first: "In questo computer non risulta installato o non è disponibile"...
QString MessaggioWordNonDisponibile();
// That warning as an outcome when no document can be made with `ambiente`'s
// session; nothing otherwise.
std::optional<EsitoReportWord> VerificaWord(const AmbienteReportWord &ambiente);

// The run every word-processor report shares: the session started, a new
// document from `modello` in the templates folder, the product line in the
// page header and the user in the page footer, then `corpo` (false: stopped
// by the user), and the document saved and shown. A failure becomes the
// cancellation message; what was typed is still saved and shown.
using CorpoReportWord = std::function<bool(wordproc::ObjWord &word, const QString &cartellaModelli)>;
EsitoReportWord EseguiReportWord(const AmbienteReportWord &ambiente, const QString &modello,
                                 const QString &nomeDocumento, const QString &rigaProdotto,
                                 const UtenteProgramma &utente, const CorpoReportWord &corpo);

// Template of the synthetic statement by its two switches.
QString ModelloSintetico(bool conRivalutazione, bool conUsura);

EsitoReportWord StampaRiepilogoWord(const DatiReportWord &dati, const AmbienteReportWord &ambiente);
// `conRivalutazione`: MaggiorDanno or RivalutazioneSuCapitale; `conUsura`: VerificaUsura.
EsitoReportWord StampaSinteticoWord(const DatiReportWord &dati, bool conRivalutazione, bool conUsura,
                                    const AmbienteReportWord &ambiente);
EsitoReportWord StampaAnaliticoWord(const DatiReportWord &dati, const AmbienteReportWord &ambiente);

} // namespace reportword
