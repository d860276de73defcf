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
    // What the user left on screen, a choice not confirmed with "Avanti"
    // among it: the replay records the answers given, never a look at
    // another option, and leaves the look where the user left it, so that
    // closing sees it as a change not saved.
    const Controlli schermo = c;
    ModoTemporaneo ripetizione(*this, Modo::Ripetizione);
    g.intPassoCorrente = 0;
    AzzeraDatiPratica(true);
    g.arrPassiVisitati.fill(-1);
    for (auto &r : g.righe)
        r = RigaRiepilogo();
    AzzeraOpzioni();
    while (g.intPassoCorrente < PASSO_FINALE) {
        const int k = g.intPassoCorrente;
        if (progresso)
            progresso(k);
        // A box emptied or changed after a jump back is checked as
        // "Avanti" checks it: the case is not complete until it passes.
        if (!ValidaPasso(k)) {
            if (k == 0)
                MostraPasso(0);
            g.avantiAbilitato = true;
            g.fineAbilitato = false;
            return false;
        }
        Avanza();
    }
    if (progresso)
        progresso(34);
    m_registrate = Risposte();
    m_confermate = m_registrate;
    const int pannello = c.pannello;
    const QString istruzioni = c.istruzioni;
    c = schermo;
    c.pannello = pannello;
    c.istruzioni = istruzioni;
    return true;
}

} // namespace entry
