// The replay of the end of the data entry: every step walked again from reset
// answers, so that the members and PraticaCorrente hold exactly the answers of
// the steps that apply.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/record/RecordPratica.h"

namespace entry
{

bool GuidaInserimento::Ripeti(const std::function<void(int)> &progresso)
{
    bControlloInCorso = true;
    bFinestraAttivata = false;
    g.intPassoCorrente = 0;
    AzzeraDatiPratica(true);
    g.arrPassiVisitati.fill(-1);
    for (auto &r : g.righe)
        r = RigaRiepilogo();
    AzzeraOpzioni();
    while (g.intPassoCorrente < PASSO_FINALE) {
        if (progresso)
            progresso(g.intPassoCorrente);
        Avanti();
    }
    bControlloInCorso = false;
    if (progresso)
        progresso(34);
    bFinestraAttivata = true;
    return true;
}

} // namespace entry
