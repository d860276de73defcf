/*
 * Picks where a case report opens and holds the word-processor functions registered at start-up.
 * StampaProspetto tries the registered function for the requested report and falls back to the
 * preview when there is none. The preview path chooses page settings and a layout function, then
 * hands both to MostraAnteprima as a callback that fills the window's document. The stored
 * preference is read by StampaConWord alone; StampaProspetto takes the choice as its `word`
 * argument and does not look at the setting itself.
 */
#include "casefile/results/ui/StampaProspetti.h"
#include "common/core/Agganci.h"

#include "casefile/results/prospetti/ProspettoAnalitico.h"
#include "casefile/results/prospetti/ProspettoRiepilogo.h"
#include "casefile/results/prospetti/ProspettoSintetico.h"
#include "casefile/results/ui/AnteprimaStampa.h"
#include "common/core/Cursore.h"
#include "platform/sys/Settings.h"
#include "platform/wordproc/ApplicazioniRtf.h"

namespace
{

// The one StampaWord, built on the first call with three empty functions. Being a function-local
// static, it exists in time for whoever asks first, whatever the order in which static objects are
// initialised.
StampaWord &registro()
{
    static StampaWord stampa;
    return stampa;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("prospetti della pratica: Word"), [] { return bool(registro().riepilogo) && bool(registro().sintetico) && bool(registro().analitico); }},
});

} // namespace

void RegistraStampaWord(const StampaWord &stampa)
{
    registro() = stampa;
}

const StampaWord &StampaWordRegistrata()
{
    return registro();
}

bool StampaConWord()
{
    const QString scelta = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"));
    if (scelta.isEmpty()) {
        // The first start: the word processor only where the desktop has an
        // application that opens RTF documents; the choice is kept from then on.
        const bool word = wordproc::ApplicazionePerRtf();
        ImpostaStampaConWord(word);
        return word;
    }
    // The comparison is exact: a stored value other than "Word" means the preview.
    return scelta == QLatin1String("Word");
}

void ImpostaStampaConWord(bool word)
{
    SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Stampa"),
                word ? QStringLiteral("Word") : QStringLiteral("VSPrint"));
}

int MostraProspettoInAnteprima(Prospetto prospetto, const prospetti::DatiProspetto &dati, QWidget *parent)
{
    // The window runs the layout when it loads and again for every export;
    // each run reads the same results, so an export gives the same document.
    using Layout = void (*)(print::Document &, const prospetti::DatiProspetto &);
    ImpostazioniAnteprima impostazioni;
    Layout layout = nullptr;
    switch (prospetto) {
    case Prospetto::Riepilogativo:
        impostazioni = ImpostazioniStampaRiepilogo();
        layout = prospetti::PreparaRiepilogo;
        break;
    case Prospetto::Sintetico:
        if (dati.pratica.VerificaUsura) {
            impostazioni = ImpostazioniStampaSinteticaConUsura();
            layout = prospetti::PreparaSinteticaConUsura;
        } else {
            impostazioni = ImpostazioniStampaSintetica();
            layout = prospetti::PreparaSintetica;
        }
        break;
    case Prospetto::Analitico:
        impostazioni = ImpostazioniStampaAnalitica();
        layout = prospetti::PreparaAnalitica;
        break;
    }
    // `dati` is captured by value, so a repeated layout run works on the window's own copy and
    // does not depend on the caller's object.
    return MostraAnteprima(
        impostazioni,
        [layout, dati](AnteprimaStampa &finestra) {
            CursoreAttesa();
            try {
                layout(finestra.documento(), dati);
            } catch (...) {
                // A layout that throws never reaches ConcludiPreparazione, so the pointer is put
                // back here before the exception goes on.
                CursoreNormale();
                throw;
            }
            finestra.ConcludiPreparazione();
        },
        parent);
}

void StampaProspetto(Prospetto prospetto, const prospetti::DatiProspetto &dati, bool word, QWidget *parent)
{
    if (word) {
        const StampaWord &w = registro();
        switch (prospetto) {
        case Prospetto::Riepilogativo:
            if (w.riepilogo) {
                w.riepilogo(dati, parent);
                return;
            }
            break;
        case Prospetto::Sintetico:
            if (w.sintetico) {
                // The synthetic report alone takes two flags, both derived here from the case so
                // that the registered function need not work them out.
                w.sintetico(dati, parent, prospetti::ConRivalutazione(dati.pratica),
                            dati.pratica.VerificaUsura);
                return;
            }
            break;
        case Prospetto::Analitico:
            if (w.analitico) {
                w.analitico(dati, parent);
                return;
            }
            break;
        }
    }
    // Reached when `word` is false or the matching function is empty; the branches above that
    // printed have already returned.
    MostraProspettoInAnteprima(prospetto, dati, parent);
}
