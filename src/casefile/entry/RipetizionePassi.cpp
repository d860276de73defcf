// The replay of the end of the data entry: every step walked again from reset
// answers, so that the members and PraticaCorrente hold exactly the answers of
// the steps that apply, and checked again, so that no refused answer reaches a
// complete case.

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
    try {
        while (g.intPassoCorrente < PASSO_FINALE) {
            const int k = g.intPassoCorrente;
            if (progresso)
                progresso(k);
            // A box emptied or changed after a jump back is checked as
            // "Avanti" checks it: the case is not complete until it passes.
            if (!ValidaPasso(k)) {
                bControlloInCorso = false;
                bFinestraAttivata = true;
                if (k == 0)
                    MostraPasso(0);
                g.avantiAbilitato = true;
                g.fineAbilitato = false;
                return false;
            }
            Avanza();
        }
    } catch (...) {
        bControlloInCorso = false;
        bFinestraAttivata = true;
        throw;
    }
    bControlloInCorso = false;
    if (progresso)
        progresso(34);
    bFinestraAttivata = true;
    return true;
}

} // namespace entry
