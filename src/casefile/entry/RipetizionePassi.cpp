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
    // What the user left on screen: the step shown was taken before the
    // replay (PrendiRisposta); what a step left by "Indietro" still shows
    // is no answer given. The replay records the answers given and leaves
    // the rest where the user left it, so that closing sees it as a change
    // not saved.
    const Controlli schermo = c;
    // Per step, whether the screen held anything beyond what was recorded.
    const Controlli schermoRisposte = Risposte();
    const Controlli confermatePrima = m_confermate;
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
    const Controlli ripetuti = c;
    c = schermo;
    c.pannello = ripetuti.pannello;
    c.istruzioni = ripetuti.istruzioni;
    // A step the case does not reach now, or one the user never answered on
    // screen (the entry ended before it), holds no choice of the user's: it
    // shows what the replay recorded, so that closing asks only about an
    // answer that really differs from it.
    const auto sceltaDellUtente = [&](int k, bool scelta) {
        return scelta && k < NUMERO_RIGHE && g.righe[size_t(k)].risposta;
    };
    for (int k = 0; k < int(c.opzione.size()); ++k)
        if (!sceltaDellUtente(k, schermo.opzione[size_t(k)] >= 0))
            c.opzione[size_t(k)] = ripetuti.opzione[size_t(k)];
    for (const int k : {17, 25}) {
        const size_t i = size_t(k == 25);
        if (!sceltaDellUtente(k, schermo.lstTasso[i] >= 0))
            c.lstTasso[i] = ripetuti.lstTasso[i];
    }
    if (!sceltaDellUtente(34, schermo.categoriaCorrente >= 0)) {
        c.categorie = ripetuti.categorie;
        c.categoriaCorrente = ripetuti.categoriaCorrente;
    }
    // Nor does a step whose screen held just what was recorded before: the
    // replay may have recorded another answer for it, because an earlier
    // step changed (another kind of rate gives another family, another
    // start date other categories), and the step now shows that one, so
    // that nothing reads as a choice left without "Avanti".
    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        Controlli prima, mostrata;
        copiaRisposta(k, confermatePrima, prima);
        copiaRisposta(k, schermoRisposte, mostrata);
        if (!(prima == mostrata))
            continue;
        copiaRisposta(k, ripetuti, c);
        if (k == 17 || k == 25) {
            // The list as the replay drew it for its family.
            const size_t i = size_t(k == 25);
            c.statoVociTasso[i] = ripetuti.statoVociTasso[i];
            c.lblFamiglia[i] = ripetuti.lblFamiglia[i];
            c.erroreTasso[i] = ripetuti.erroreTasso[i];
            c.txtTassoConvenzionaleVisibile[i] = ripetuti.txtTassoConvenzionaleVisibile[i];
            if (k == 17)
                c.sanzioniVisibili = ripetuti.sanzioniVisibili;
        }
    }
    return true;
}

} // namespace entry
