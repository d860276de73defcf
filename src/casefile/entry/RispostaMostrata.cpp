// The answer a step shows, taken by every road that leaves the step to go on,
// compute or save, as "Avanti" takes it (PrendiRisposta); and what a step
// showed when "Indietro" left it, back on screen when the user returns.

#include "casefile/entry/GuidaInserimento.h"

namespace entry
{

bool GuidaInserimento::PrendiRisposta()
{
    const int p = g.intPassoCorrente;
    if (m_modo != Modo::Cammino || p < 0 || p >= NUMERO_RIGHE || c.pannello != p)
        return true;
    // Recorded as it shows (walked past and come back to, a stored case's
    // step as it opened): nothing to take, nothing to ask again.
    Controlli registrata, mostrata;
    copiaRisposta(p, m_confermate, registrata);
    copiaRisposta(p, Risposte(), mostrata);
    if (risposta(p) && g.righe[size_t(p)].risposta && registrata == mostrata)
        return true;
    switch (confermaPasso()) {
    case Conferma::Rifiutata:
        return false;
    case Conferma::Ferma:
        return true;
    case Conferma::Accettata:
        RegistraRisposta(p);
        return true;
    }
    return true;
}

void GuidaInserimento::copiaRisposta(int k, const Controlli &da, Controlli &a)
{
    if (k < 0 || k >= NUMERO_RIGHE)
        return;
    a.opzione[size_t(k)] = da.opzione[size_t(k)];
    switch (k) {
    case 0:
        a.txtCapitale = da.txtCapitale;
        a.optValuta = da.optValuta;
        break;
    case 1:
        a.txtPrecetto = da.txtPrecetto;
        break;
    case 2:
        a.txtDataInizio = da.txtDataInizio;
        break;
    case 3:
        a.txtDataFine = da.txtDataFine;
        break;
    case 16:
    case 24:
        a.txtTasso1[size_t(k == 24)] = da.txtTasso1[size_t(k == 24)];
        break;
    case 17:
    case 25: {
        const size_t i = size_t(k == 25);
        a.lstTasso[i] = da.lstTasso[i];
        a.txtTassoConvenzionale[i] = da.txtTassoConvenzionale[i];
        if (k == 17)
            a.optSanzioni = da.optSanzioni;
        break;
    }
    case 20:
    case 27:
        a.txtPunti[size_t(k == 27)] = da.txtPunti[size_t(k == 27)];
        break;
    case 21:
    case 28:
        a.txtTassoMin[size_t(k == 28)] = da.txtTassoMin[size_t(k == 28)];
        break;
    case 31:
        a.txtFineCapitalizzazione = da.txtFineCapitalizzazione;
        break;
    case 34:
        a.categorie = da.categorie;
        a.categoriaCorrente = da.categoriaCorrente;
        break;
    default:
        break;
    }
}

void GuidaInserimento::riprendiRisposta(int k)
{
    std::optional<Controlli> &tenuta = m_tenute[size_t(k)];
    if (!tenuta)
        return;
    const Controlli t = *tenuta;
    tenuta.reset();
    switch (k) {
    case 17:
    case 25: {
        const size_t i = size_t(k == 25);
        const int voce = t.lstTasso[i];
        // A family the list no longer offers (the start date moved) is not
        // the user's any more: the step's own proposal stays.
        if (voce < 0 || voce >= NUMERO_FAMIGLIE || !c.statoVociTasso[i][size_t(voce)])
            return;
        c.txtTassoConvenzionale[i] = t.txtTassoConvenzionale[i];
        if (k == 17)
            c.optSanzioni = t.optSanzioni;
        SelezioneListaTasso(k == 25, voce);
        return;
    }
    case 34: {
        if (t.categoriaCorrente < 0 || t.categoriaCorrente >= t.categorie.size())
            return;
        const QString nome = t.categorie.at(t.categoriaCorrente).nome;
        for (int i = 0; i < c.categorie.size(); ++i)
            if (c.categorie.at(i).nome == nome)
                c.categoriaCorrente = i;
        return;
    }
    default:
        break;
    }
    const int proposta = c.opzione[size_t(k)];
    copiaRisposta(k, t, c);
    const int o = t.opzione[size_t(k)];
    if (NumeroOpzioni(k) == 0)
        return;
    // An option the step no longer offers leaves the step's proposal.
    if (o < 0 || !abilitata(k, o)) {
        c.opzione[size_t(k)] = proposta;
        return;
    }
    ClicOpzione(k, o);
    if (k == 16 || k == 24)
        c.txtTasso1[size_t(k == 24)] = t.txtTasso1[size_t(k == 24)];
}

} // namespace entry
