/*
 * Connects the calculators' result windows with their printouts. RegistraStampeCalcolatori
 * installs one handler that sends a print request either to the Word handler, when it is wanted
 * and registered, or to MostraStampaCalcolatore. The latter picks a report name and a body
 * function and opens the report, and the body reads the figures from the result window each time
 * it runs. The Word handler is kept in one shared slot, filled by RegistraStampaWordCalcolatori.
 */
#include "printouts/ui/FinestreStampeCalcolatori.h"
#include "common/core/Agganci.h"

#include "calculators/ui/Ammortamento.h"
#include "calculators/ui/Devalutazione.h"
#include "calculators/ui/RisultatoAmmortamento.h"
#include "calculators/ui/RisultatoDevalutazione.h"
#include "calculators/ui/RisultatoRivalutazione.h"
#include "common/globals/StatoProgramma.h"
#include "printouts/ui/ReportStampa.h"
#include "startup/costanti/Costanti.h"

#include <QPointer>

namespace stampe
{

namespace
{

using calcolatori::StampaCalcolatore;

// The symbol set in the program's state comes first; the calculators' preferred one is used only
// while that is empty.
QString simboloEuro()
{
    return strSimboloEuro.isEmpty() ? calcolatori::SimboloEuroPreferito() : strSimboloEuro;
}

// The static inside the function is built on first use, so the slot is ready even for code that
// runs while other globals are still being set up.
calcolatori::GestoreStampaCalcolatori &stampaWord()
{
    static calcolatori::GestoreStampaCalcolatori s;
    return s;
}

// The hooks the start-up wiring fills.
[[maybe_unused]] const bool agganciDichiarati = agganci::Dichiara({
    {QStringLiteral("stampe dei calcolatori: Word"), [] { return bool(stampaWord()); }},
});

} // namespace

// Reads the window's present calculation. The modal flag is passed on here, while the devaluation
// reader below takes none.
DatiStampaRivalutazione LeggiStampaRivalutazione(const RisultatoRivalutazione &r)
{
    return DatiStampaDaCalcolo(r.datiCalcolo(), r.calcolo(), r.modale());
}

DatiStampaDevalutazione LeggiStampaDevalutazione(const RisultatoDevalutazione &r)
{
    return DatiStampaDaCalcolo(r.datiCalcolo(), r.calcolo());
}

DatiStampaAmmortamento LeggiStampaAmmortamento(const RisultatoAmmortamento &r)
{
    return DatiStampaDaCalcolo(r.datiCalcolo(), r.piano(), r.inEuro());
}

// These names are the keys that ParametriStampa knows the report windows by, so they must match it
// to the letter. The last name also serves a value outside the listed cases.
QString NomeStampaCalcolatore(StampaCalcolatore tipo)
{
    switch (tipo) {
    case StampaCalcolatore::Rivalutazione:
        return QStringLiteral("StampaRivalutazione");
    case StampaCalcolatore::RivalutazioneModale:
        return QStringLiteral("StampaRivalutazioneModale");
    case StampaCalcolatore::Devalutazione:
        return QStringLiteral("StampaDevalutazione");
    case StampaCalcolatore::DevalutazioneModale:
        return QStringLiteral("StampaDevalutazioneModale");
    case StampaCalcolatore::Ammortamento:
        break;
    }
    return QStringLiteral("StampaAmmortamento");
}

// The modal and the normal variant share a body and differ only in the report name. The result is
// what MostraReport returns.
int MostraStampaCalcolatore(StampaCalcolatore tipo, QWidget *risultato, QWidget *)
{
    // The body may run after the result window has been closed. The guarded pointer is then null,
    // qobject_cast gives null too, and the body writes nothing instead of reading a destroyed
    // window.
    QPointer<QWidget> r(risultato);
    CorpoReport corpo;
    switch (tipo) {
    case StampaCalcolatore::Rivalutazione:
    case StampaCalcolatore::RivalutazioneModale:
        corpo = [r](print::Document &doc, AnteprimaStampa &) {
            if (auto *ris = qobject_cast<RisultatoRivalutazione *>(r.data()))
                CorpoStampaRivalutazione(doc, LeggiStampaRivalutazione(*ris), simboloEuro(), bytArrotondamentoISTAT);
        };
        break;
    case StampaCalcolatore::Devalutazione:
    case StampaCalcolatore::DevalutazioneModale:
        corpo = [r](print::Document &doc, AnteprimaStampa &) {
            if (auto *ris = qobject_cast<RisultatoDevalutazione *>(r.data()))
                CorpoStampaDevalutazione(doc, LeggiStampaDevalutazione(*ris), simboloEuro(), bytArrotondamentoISTAT);
        };
        break;
    case StampaCalcolatore::Ammortamento:
        corpo = [r](print::Document &doc, AnteprimaStampa &) {
            if (auto *ris = qobject_cast<RisultatoAmmortamento *>(r.data()))
                CorpoStampaAmmortamento(doc, LeggiStampaAmmortamento(*ris), simboloEuro());
        };
        break;
    }
    return MostraReport(NomeStampaCalcolatore(tipo), corpo, risultato);
}

// Replaces any handler set before. An empty one switches the Word path off again, and requests for
// Word then open the report window.
void RegistraStampaWordCalcolatori(calcolatori::GestoreStampaCalcolatori stampa)
{
    stampaWord() = std::move(stampa);
}

void RegistraStampeCalcolatori()
{
    calcolatori::RegistraStampaCalcolatori(
        [](StampaCalcolatore tipo, bool conWord, QWidget *risultato, QWidget *ingresso) {
            // The slot is looked at on each request, not at registration, so the two registration
            // functions can be called in either order. A request for Word with no handler set
            // still prints, through the report window.
            if (conWord && stampaWord()) {
                stampaWord()(tipo, true, risultato, ingresso);
                return;
            }
            MostraStampaCalcolatore(tipo, risultato, ingresso);
        });
}

} // namespace stampe
