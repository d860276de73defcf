/*
 * Drives the guided entry of a case as a state machine over numbered steps. Loading puts the
 * stored answers into the controls and shows step 0; moving forward confirms the step on screen,
 * records it, then tries the following steps until one declares itself applicable. The
 * visited-step history lets the user go back over the steps really shown, while the stored answers
 * outlive the cleared summary rows, so a step seen again can propose them. Controls, answer
 * members, flow state and the global PraticaCorrente change together, so the current step number
 * must be set before a step is shown.
 */
#include "casefile/entry/GuidaInserimento.h"

#include "casefile/entry/PassiComuni.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/LimiteDate.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"

#include <QScopedValueRollback>

namespace entry
{

using namespace comuni;

// --- The frame ----------------------------------------------------------------------

GuidaInserimento::GuidaInserimento(ServiziGuida &servizi) : m_servizi(servizi)
{
    // The enabled flags are sized from the option captions, one list per step including the
    // closing panel. A step without options gets an empty list, which the bounds checks in abilita
    // and abilitata then treat as having nothing to enable.
    for (int k = 0; k < 36; ++k) {
        const int n = NumeroOpzioni(k);
        c.abilitata[size_t(k)] = QList<bool>(n, true);
    }
    for (auto &s : c.statoVociTasso)
        s.fill(true);
}

int GuidaInserimento::NumeroOpzioni(int k)
{
    return int(CaptionOpzioni(k).size());
}

// Returns the option count, one past the last index, when the stored choice is not a real option.
// With three options, a choice of 1 gives 1, while -1 or 7 gives 3; a caller must therefore
// compare the result with the count before using it as an index.
int GuidaInserimento::OpzioneSelezionata(int k) const
{
    const int o = c.opzione[size_t(k)];
    const int n = NumeroOpzioni(k);
    return o >= 0 && o < n ? o : n;
}

void GuidaInserimento::abilita(int k, int opzione, bool stato)
{
    auto &a = c.abilitata[size_t(k)];
    if (opzione >= 0 && opzione < a.size())
        a[opzione] = stato;
}

bool GuidaInserimento::abilitata(int k, int opzione) const
{
    const auto &a = c.abilitata[size_t(k)];
    return opzione >= 0 && opzione < a.size() && a[opzione];
}

int GuidaInserimento::rispostaIntera(int k) const
{
    const QVariant &v = g.RispostePratica[size_t(k)];
    if (!v.isValid())
        return -1;
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        return LeggiNumero(v.toString(), &d) ? int(d) : -1;
    }
    return v.toInt();
}

// The date is read again from the box's text at each call, so it follows every edit. An empty or
// unreadable box has no usable date, which is why the checks below test isValid before comparing.
QDate GuidaInserimento::dataInizio() const
{
    return LeggiDataCampo(c.txtDataInizio).data;
}
QDate GuidaInserimento::dataFine() const
{
    return LeggiDataCampo(c.txtDataFine).data;
}

QString GuidaInserimento::Chiave() const
{
    // The key the case's row carries, as the header window or the loading
    // read it: the bands and the computation go by it, as the save does.
    if (!PraticaCorrente.Chiave.isEmpty())
        return PraticaCorrente.Chiave;
    return ChiavePratica(PraticaCorrente.Numero, PraticaCorrente.Anno, PraticaCorrente.ProgressivoPratica);
}

bool GuidaInserimento::DatiMinimi() const
{
    // The capital is rounded to four decimals before the test, so a residue such as 0.00004 counts
    // as zero and does not enable the end of the entry.
    return !DataVuota(c.txtDataInizio) && RoundHalfEven(c.txtCapitale, 4) > 0;
}

// Clears the stored answers as well as the rows, unlike rigaSenzaRisposta on its own. Carica must
// therefore call it before it copies the answers of the case, or they would be lost.
void GuidaInserimento::InizializzaRiepilogo()
{
    for (int k = 0; k < NUMERO_RIGHE; ++k) {
        rigaSenzaRisposta(k);
        g.RispostePratica[size_t(k)] = QVariant();
    }
}

void GuidaInserimento::rigaRisposta(int k)
{
    if (k >= 0 && k < NUMERO_RIGHE)
        g.righe[size_t(k)].risposta = true;
}

// Empties the summary row only. The answer in g.RispostePratica stays, and proponi relies on that
// to select it again when the user comes back to the step.
void GuidaInserimento::rigaSenzaRisposta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE)
        return;
    auto &r = g.righe[size_t(k)];
    r.risposta = false;
    r.valore.clear();
    r.tooltip.clear();
    r.stampa.clear();
}

void GuidaInserimento::righeSenzaRispostaDopo(int k)
{
    for (int j = k + 1; j < NUMERO_RIGHE; ++j) {
        rigaSenzaRisposta(j);
        // The usury result falls with row 31, both in the members and in PraticaCorrente. That
        // happens only when the walk returns to step 30 or earlier; from step 31 on the loop
        // starts past this row and the flags keep their value.
        if (j == 31) {
            m.bTassoUsura = false;
            PraticaCorrente.VerificaUsura = false;
        }
    }
}

// Also clears the printed form, so that no text from an earlier answer remains in it. For this
// reason valoreConTassi sets its own printed form after this call.
void GuidaInserimento::valore(int k, const QString &testo, const QString &tooltip)
{
    auto &r = g.righe[size_t(k)];
    r.valore = testo;
    r.tooltip = tooltip;
    r.stampa.clear();
}

void GuidaInserimento::valoreConTassi(int k, const std::function<QString(FormaTasso)> &testo)
{
    valore(k, testo(FormaTasso::Pratica));
    // The text is built a second time for the reports and kept apart only when it differs from the
    // one on screen; otherwise `stampa` stays empty.
    const QString stampato = testo(FormaTasso::Stampata);
    if (stampato != g.righe[size_t(k)].valore)
        g.righe[size_t(k)].stampa = stampato;
}

// Takes the first free slot, marked -1, so the history reads in the order the steps were shown. If
// no slot is free the step is not stored.
void GuidaInserimento::memorizzaPasso(int k)
{
    for (int &s : g.arrPassiVisitati)
        if (s == -1) {
            s = k;
            return;
        }
}

// The last entry is the step on screen, the one before it is where to go. Both are freed, because
// showing the target stores it again: from 0, 1, 2, 4 the entries 4 and 2 are removed, 2 is
// returned, and MostraPasso leaves 0, 1, 2. With a single entry, or none, the result is step 0.
int GuidaInserimento::passoPrecedente()
{
    for (int i = 35; i >= 0; --i) {
        if (g.arrPassiVisitati[size_t(i)] > -1) {
            g.arrPassiVisitati[size_t(i)] = -1;
            if (i == 0)
                return 0;
            const int v = g.arrPassiVisitati[size_t(i - 1)];
            g.arrPassiVisitati[size_t(i - 1)] = -1;
            return v;
        }
    }
    return 0;
}

// Brings the choices back to a plain starting point: legal interest on both sides, a 365-day year,
// no revaluation and no capitalisation. The rates themselves, the Euribor options, the currency
// and bTassoDebitore are not touched, so a caller that resets the members still finds them as they
// were.
void GuidaInserimento::AzzeraOpzioni()
{
    m.cred.bInteresseLegale = m.deb.bInteresseLegale = true;
    m.bCreditoDiValuta = true;
    m.bRivalutazioneEInteressi = true;
    m.intGiorniInAnno = 365;
    for (LatoRisposte *l : {&m.cred, &m.deb}) {
        l->intTassoDaUtilizzare = NESSUNA_SCELTA;
        l->bytTassoFisso = 0;
        l->sngVariazioneTasso = 0;
        l->sngTassoMinimo = 0;
        l->intTipoVariazioneTasso = 0;
        l->bTas_Libero = l->bTas_Uffi = l->bTas_Prim = l->bTas_INPS = l->bTas_OOPP = l->bTas_Mora =
            l->bTas_Euribor = l->bTas_Fondiario = false;
    }
    m.bRivalutazione = m.bRivalutazioneSoloCapitale = m.bMaggiorDanno = m.bMaggiorDannoRendistato =
        m.bMaggiorDannoBOT = m.bCapitaleRivalutato = m.bRivalutazioneViaVia = false;
    m.intPeriodoRivalutazione = m.intMetodo = 0;
    m.bCapitalizzazione = false;
    m.intAnatocismo = 0;
    m.dtFineCapitalizzazione = QDate();
    m.bMesiDi30GG = false;
    m.intIndiciDaUtilizzare = 0;
    m.bCreditoDiValore = m.bLavoro1 = m.bLavoro2 = m.bPrevid1 = m.bPrevid2 = m.bSenzaVincoli = false;
    m.bInteressi = false;
    m.bTassoUsura = false;
    m.intSuperamentoSoglia = 0;
    m.lngIDCategoriaOperazione = -1;
}

void GuidaInserimento::Carica(const QString &stato, const RisposteInserimento &r)
{
    strStato = stato;
    bScalareCostruito = false;
    g = StatoGuida();
    // What steps of the previous case showed when they were left must not reappear in this one.
    m_tenute.fill(std::nullopt);
    InizializzaRiepilogo();
    g.RispostePratica = r.RispostePratica;
    g.arrPassiVisitati = r.arrPassiVisitati;
    m_modo = Modo::Cammino;

    auto opz = [this](int k, int v) { c.opzione[size_t(k)] = v; };
    // The currency is settled first because the amounts further down are fitted to its decimals. A
    // missing choice, stored as a negative number, becomes 1, the euro.
    c.optValuta = r.optValuta >= 0 ? r.optValuta : 1;
    m.intValuta = r.intValuta;
    opz(4, r.optCredito);
    opz(5, r.optProduttivo);
    opz(6, r.optSoloInteressi);
    opz(7, r.optRivSuCapitale);
    opz(8, r.optRivSuCosa);
    opz(9, r.optIndice);
    opz(10, r.optRivPiuInteressi);
    opz(11, r.optCapitalePuro);
    opz(12, r.optTipoRivalutazione);
    opz(13, r.optMetodo);
    opz(14, r.optMetodoRivalutazione);
    opz(15, r.optTipoTasso);
    opz(16, r.optTassoVF);
    opz(18, r.optDecorrenzaInteressi);
    opz(19, r.optSegnoTasso);
    // Step 22 takes its option from the stored answer itself, where the neighbouring steps have a
    // field of their own; -1 leaves it without a choice.
    opz(22, rispostaIntera(22));
    opz(23, r.optTipoTasso_Deb);
    opz(24, r.optTassoVF_Deb);
    opz(26, r.optSegnoTasso_Deb);
    opz(29, r.optGiorniInAnno);
    opz(30, r.optMesi30Giorni);
    opz(31, r.optCapit);
    opz(32, r.optTassoUsura);
    opz(33, r.optSuperamentoSoglia);

    // An amount stored with more decimals than its currency has is taken as
    // it shows.
    c.txtCapitale = ImportoNellaValuta(r.txtCapitale, c.optValuta != 0);
    c.txtPrecetto = ImportoNellaValuta(r.txtPrecetto, c.optValuta != 0);
    c.txtDataInizio = r.txtDataInizio.isEmpty() ? MascheraDataVuota : r.txtDataInizio;
    c.txtDataFine = r.txtDataFine.isEmpty() ? MascheraDataVuota : r.txtDataFine;
    c.txtFineCapitalizzazione = r.txtFineCapitalizzazione.isEmpty() ? MascheraDataVuota : r.txtFineCapitalizzazione;
    // Reads a stored points, floor or rate text as a magnitude: a blank or unreadable text gives 0
    // and a minus sign is dropped, so "-2" becomes 2. The sign choices of steps 19 and 26 are
    // loaded separately above.
    auto numero = [](const QString &t) {
        try {
            return t.trimmed().isEmpty() ? 0.0 : std::abs(ValoreCurrency(t));
        } catch (const std::exception &) {
            return 0.0;
        }
    };
    c.txtPunti = {numero(r.txtPunti), numero(r.txtPunti_Deb)};
    c.txtTassoMin = {numero(r.txtTassoMin), numero(r.txtTassoMin_Deb)};
    c.txtTassoConvenzionale = {numero(r.txtTassoConvenzionale), numero(r.txtTassoConvenzionale_Deb)};
    // The fixed-rate box holds a rate the user typed as fixed, never the
    // table rate a variable case stored at its start.
    c.txtTasso1 = {r.optTassoVF == 1 ? r.curTassoConvenzionale : 0.0,
                   r.optTassoVF_Deb == 1 ? r.curTassoConvenzionale_Deb : 0.0};
    c.lstTasso = {rispostaIntera(17), rispostaIntera(25)};

    m.cred.impostaTasso(r.curTassoConvenzionale);
    m.deb.impostaTasso(r.curTassoConvenzionale_Deb);
    m.cred.opzioniEuribor = r.euribor;
    m.deb.opzioniEuribor = r.euribor_Deb;
    m.bTassoDebitore = r.bTassoDebitore;
    m.intGiorniInAnno = r.intGiorniInAnno;
    // Only a case in the "Nuovo" state takes these members straight from the stored answers. A
    // "Modifica" case gets its answers recorded step by step, as MostraPasso shows each one.
    if (stato == QLatin1String("Nuovo")) {
        m.bCreditoDiValuta = r.bCreditoDiValuta;
        m.bCreditoDiValore = r.bCreditoDiValore;
        m.bLavoro1 = r.bLavoro1;
        m.bLavoro2 = r.bLavoro2;
        m.bPrevid1 = r.bPrevid1;
        m.bPrevid2 = r.bPrevid2;
        m.bSenzaVincoli = r.bSenzaVincoli;
        m.intIndiciDaUtilizzare = r.intIndiciDaUtilizzare;
        m.bMaggiorDanno = r.bMaggiorDanno;
        m.bRivalutazione = r.bRivalutazioneSuCapitale;
        m.bRivalutazioneSoloCapitale = r.bRivalutazioneSoloSuCapitale;
        m.bCapitaleRivalutato = r.bCalcoloSuCapitaleRivalutato;
        m.bRivalutazioneViaVia = r.bRivalutazioneViaVia;
        m.bRivalutazioneEInteressi = r.bRivalutazioneEInteressi;
        m.intMetodo = r.intMetodo;
        m.intPeriodoRivalutazione = r.intPeriodoRivalutazione;
        m.cred.bInteresseLegale = r.bInteresseLegale;
        m.deb.bInteresseLegale = r.bInteresseLegale_Deb;
        m.bInteressi = r.bInteressi;
        m.bPrimoGiornoProduttivo = r.bPrimoGiornoProduttivo;
        m.bDecorrenzaGiornoSuccessivoCambio = r.bDecorrenzaGiornoSuccessivoCambio;
        m.bSanzioniEvasione = r.bSanzioniEvasione;
        c.optSanzioni = r.bSanzioniEvasione ? 1 : 0;
    }
    g.intPassoCorrente = 0;
    MostraPasso(0);
    // Taken after step 0 is shown, since showing it can propose a value and, for a stored case,
    // records it. Taken earlier, the comparison base would differ from the screen before the user
    // had touched anything.
    m_registrate = Risposte();
    m_confermate = m_registrate;
}

void GuidaInserimento::RiempiRiepilogo()
{
    if (strStato != QLatin1String("Modifica") || !PraticaCorrente.DatiCompleti)
        return;
    // Full copies, because the walk rewrites all four, including the global PraticaCorrente. On an
    // exception the temporary mode has already ended by the time the handler runs, so the entry is
    // put back with the user's walk in force.
    const StatoGuida gPrima = g;
    const Controlli cPrima = c;
    const Membri mPrima = m;
    const RecordPratica pPrima = PraticaCorrente;
    try {
        // Each answer is recorded as it was stored: no step proposes,
        // checks, asks or says anything on the way.
        ModoTemporaneo riempimento(*this, Modo::Riempimento);
        while (g.intPassoCorrente < PASSO_FINALE)
            Avanza();
    } catch (...) {
        g = gPrima;
        c = cPrima;
        m = mPrima;
        PraticaCorrente = pPrima;
        throw;
    }
    // The walk filled the history with every step it showed. It is emptied before step 0 is shown,
    // so that step 0 becomes its first entry and "Indietro" cannot lead into steps the user never
    // saw.
    g.arrPassiVisitati.fill(-1);
    g.intPassoCorrente = 0;
    MostraPasso(0);
    // The walk ended on the closing panel, which turned "Avanti" off and the end button on, and
    // showing step 0 set "Indietro" again. The states from before the walk are put back last for
    // that reason.
    g.indietroAbilitato = gPrima.indietroAbilitato;
    g.avantiAbilitato = gPrima.avantiAbilitato;
    g.fineAbilitato = gPrima.fineAbilitato;
    m_registrate = Risposte();
    m_confermate = m_registrate;
}

// Returns false when step k does not apply, after moving the current step to k + 1; the caller is
// expected to try again from there. On entry g.intPassoCorrente must already equal k, because the
// marker, the answered look and the recording below use that field and not the parameter.
bool GuidaInserimento::MostraPasso(int k)
{
    g.indietroAbilitato = k >= 1;
    if (!mostraPassoProprio(k)) {
        g.intPassoCorrente = k + 1;
        return false;
    }
    // Comes after the step has prepared its panel, so that what the user had typed before going
    // back wins over the step's proposal. The replay and the fill skip it and work on the answers
    // as they stand.
    if (m_modo == Modo::Cammino && k < NUMERO_RIGHE)
        riprendiRisposta(k);
    // Marker and answered look of the current row.
    g.marcatore = g.intPassoCorrente;
    if (g.intPassoCorrente < PASSO_FINALE)
        rigaRisposta(g.intPassoCorrente);
    if (strStato == QLatin1String("Modifica") && g.intPassoCorrente < PASSO_FINALE) {
        // A stored case records the step it shows, so that its summary row
        // holds the answer on screen; what the answer has to tell the user is
        // told once, when the step is left and recorded, as for a new case.
        const QScopedValueRollback<bool> inVista(m_registrazioneInVista, true);
        RegistraRisposta(g.intPassoCorrente);
    }
    return true;
}

// Performs no checks: the user's walk goes through confermaPasso first, while the fill calls it
// directly. The step is recorded before the number changes, since whether a later step applies can
// depend on that answer.
void GuidaInserimento::Avanza()
{
    if (g.intPassoCorrente < PASSO_FINALE)
        RegistraRisposta(g.intPassoCorrente);
    g.intPassoCorrente += 1;
    g.fineAbilitato = DatiMinimi();
    // MostraPasso itself advances the number when a step is skipped. If 6 and 7 do not apply,
    // leaving 5 tries 6, then 7, and stops on 8.
    while (!MostraPasso(g.intPassoCorrente)) {
    }
    if (g.intPassoCorrente >= PASSO_FINALE) {
        g.avantiAbilitato = false;
        g.fineAbilitato = true;
    }
}

void GuidaInserimento::Avanti()
{
    if (m_modo != Modo::Cammino) {
        Avanza();
        return;
    }
    if (confermaPasso() == Conferma::Accettata)
        Avanza();
}

GuidaInserimento::Conferma GuidaInserimento::confermaPasso()
{
    const int p = g.intPassoCorrente;
    // The fixed rate is taken from its box before the step is checked, so a rate still being
    // edited counts even if the user never left the box.
    if (p == 16 || p == 24)
        ConvalidaTasso1(p == 24);
    if (!ValidaPasso(p))
        return Conferma::Rifiutata;
    // Both sides run through the same code, and their step numbers come from passi(deb), so a
    // given step matches one side at most.
    for (const bool deb : {false, true}) {
        const PassiLato &ps = passi(deb);
        if (p == ps.vf && c.opzione[size_t(ps.vf)] == 2) {
            m_servizi.ApriScaglioni(deb);
            // Option 2 needs bands stored under the case's key. With none after the window closes,
            // the choice is recorded but the walk does not move on.
            if (m_servizi.ContaScaglioni(Chiave(), deb) == 0) {
                RegistraRisposta(p);
                return Conferma::Ferma;
            }
        }
        if (p == ps.famiglia) {
            const int voce = c.lstTasso[size_t(lato(deb))];
            if (voce == FAMIGLIA_EURIBOR) {
                // The options are part of the answer: confirmed in their
                // window, or already the side's when its family was recorded
                // as Euribor. Closed without them, the step stays.
                const bool confermate = m_servizi.ApriOpzioniEuribor(deb, m.lato(deb).opzioniEuribor);
                if (m.lato(deb).opzioniEuribor.Colonna.isEmpty() ||
                    (!confermate && rispostaIntera(ps.famiglia) != FAMIGLIA_EURIBOR))
                    return Conferma::Rifiutata;
                // The rate of the options just chosen, which may be missing.
                SelezioneListaTasso(deb, voce);
                if (!c.erroreTasso[size_t(lato(deb))].isEmpty()) {
                    m_servizi.MsgAttenzione(c.erroreTasso[size_t(lato(deb))]);
                    return Conferma::Rifiutata;
                }
            }
            const QDate fine = dataFine();
            // Asked for entry 8 of the family list when the case ends after 31-12-2004. Answer 1
            // opens the help topic and then puts the message up again; another answer ends the
            // loop and lets the step pass.
            while (fine.isValid() && fine > QDate(2004, 12, 31) && c.lstTasso[size_t(lato(deb))] == 8) {
                if (m_servizi.Messaggio(
                        testoTassoPrime(),
                        {QStringLiteral("OK"), QStringLiteral("Informazioni supplementari")}) == 1)
                    m_servizi.MostraGuida(3409);
                else
                    break;
            }
        }
    }
    // Asked only when the usury check is on and a row of the grid is selected. Answer 1 keeps the
    // user on the step, before the capitalisation question is reached and before anything is
    // recorded.
    if (p == 34 && m.bTassoUsura && c.categoriaCorrente >= 0) {
        if (m_servizi.MessaggioCategoria(TestoCategoria()) == 1)
            return Conferma::Rifiutata;
        domandaAnatocismoBancario();
    }
    return Conferma::Accettata;
}

void GuidaInserimento::Indietro()
{
    const int lasciato = g.intPassoCorrente;
    // The whole set of controls is put aside before another step can alter it. The panel must be
    // the one of the step being left, otherwise the copy would hold the answer of a different
    // step.
    if (m_modo == Modo::Cammino && lasciato >= 0 && lasciato < NUMERO_RIGHE && c.pannello == lasciato)
        m_tenute[size_t(lasciato)] = c;
    g.intPassoCorrente = passoPrecedente();
    MostraPasso(g.intPassoCorrente);
    // Runs after the target step is shown, so its own row keeps its answer and only the later ones
    // are cleared. "Avanti" is turned on again because the user may come from the closing panel,
    // and the end button waits for the next forward move to be judged again.
    righeSenzaRispostaDopo(g.intPassoCorrente);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

void GuidaInserimento::Salta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE || !g.righe[size_t(k)].risposta)
        return;
    // The answer on screen is taken while the current step is still the old one. If it is refused,
    // the history, rows and step number are all left as they were.
    if (!PrendiRisposta())
        return;
    // Removes the target too, because showing it stores it again. With 0, 1, 2, 4, 9 in the
    // history, a jump to 2 leaves 0, 1 and then adds 2.
    for (int &s : g.arrPassiVisitati)
        if (s >= k)
            s = -1;
    g.intPassoCorrente = k;
    MostraPasso(k);
    righeSenzaRispostaDopo(k);
    g.avantiAbilitato = true;
    g.fineAbilitato = false;
}

// Reduces the controls to a form that can be compared with ==. Whatever only describes the
// display, such as enabled flags, labels, error texts and the panel number, is set to its default,
// so two screens with the same answers come out equal. A new display-only field of Controlli has
// to be reset here as well, or it would count as a changed answer.
Controlli RisposteDeiControlli(const Controlli &c, const QString &categoria)
{
    Controlli r = c;
    const Controlli vuoti;
    r.abilitata = vuoti.abilitata;
    r.statoVociTasso = vuoti.statoVociTasso;
    r.lblTassoAnnuale = vuoti.lblTassoAnnuale;
    r.lblTasso1 = vuoti.lblTasso1;
    r.lblFamiglia = vuoti.lblFamiglia;
    r.erroreTasso = vuoti.erroreTasso;
    r.txtTasso1Visibile = vuoti.txtTasso1Visibile;
    r.txtTassoConvenzionaleVisibile = vuoti.txtTassoConvenzionaleVisibile;
    r.misuraMaggiorDanno = vuoti.misuraMaggiorDanno;
    r.istruzioni = vuoti.istruzioni;
    r.pannello = vuoti.pannello;
    // The fixed-rate box is an answer only while the fixed rate is chosen.
    for (const int k : {16, 24})
        if (r.opzione[size_t(k)] != 1)
            r.txtTasso1[size_t(k == 24)] = 0;
    // The grid lists the categories of the case's dates; the answer is the one chosen.
    r.categorie.clear();
    r.categoriaCorrente = -1;
    // The category is kept by name alone, as a single row with id 0, so the same choice compares
    // equal even when the grid lists other rows or another order.
    if (!categoria.isEmpty()) {
        r.categorie << Categoria{0, categoria, QString(), QString()};
        r.categoriaCorrente = 0;
    }
    return r;
}

// Copies the confirmed options, rate lists and category over the screen's and compares the rest.
// True therefore means that no amount, date or typed rate differs; it is also true when nothing
// differs at all.
bool SoloScelteDiverse(const Controlli &confermate, const Controlli &schermo)
{
    Controlli s = schermo;
    s.opzione = confermate.opzione;
    s.lstTasso = confermate.lstTasso;
    s.categorie = confermate.categorie;
    s.categoriaCorrente = confermate.categoriaCorrente;
    return s == confermate;
}

QString GuidaInserimento::DidascaliaRiepilogo(int k) const
{
    if (k == 9 && RendimentoDelCaso(m.bMaggiorDanno, m.bMaggiorDannoRendistato, m.bMaggiorDannoBOT))
        return CaptionRendimenti();
    return CaptionRiepilogo().value(k);
}

Controlli GuidaInserimento::Risposte() const
{
    QString categoria;
    // A row selected in the grid comes first. Without one, the answer stored for step 34 stands
    // in, so a category already chosen is not seen as removed while the grid is empty or has no
    // selection.
    if (c.categoriaCorrente >= 0 && c.categoriaCorrente < c.categorie.size())
        categoria = c.categorie.at(c.categoriaCorrente).nome;
    else if (risposta(34))
        categoria = g.RispostePratica[34].toString();
    return RisposteDeiControlli(c, categoria);
}

void GuidaInserimento::mostraPannello(int k)
{
    memorizzaPasso(k);
    c.pannello = k;
    c.istruzioni.clear();
}

void GuidaInserimento::proponi(int k, int predefinita)
{
    const int r = rispostaIntera(k);
    seleziona(k, r >= 0 ? r : predefinita);
}

// The group limits 5, 14 and 28 are repeated in ValidaPasso and RegistraRisposta; a step moved to
// another group must move in all three, or it would be shown by one group and checked or recorded
// by another.
bool GuidaInserimento::mostraPassoProprio(int k)
{
    if (k <= 5)
        return mostraImporti(k);
    if (k <= 14)
        return mostraRivalutazione(k);
    if (k <= 28)
        return mostraTasso(k);
    return mostraConteggio(k);
}

bool GuidaInserimento::ValidaPasso(int k)
{
    if (k <= 5)
        return validaImporti(k);
    if (k <= 14)
        return validaRivalutazione(k);
    if (k <= 28)
        return validaTasso(k);
    return validaConteggio(k);
}

// The closing panel has no row, so step 35 is ignored. The confirmed answers are read again at the
// end, once the group's code has written the stored answer, because Risposte may take the category
// from it.
void GuidaInserimento::RegistraRisposta(int k)
{
    if (k < 0 || k >= NUMERO_RIGHE)
        return;
    rigaRisposta(k);
    // The answer the user gives the step replaces what it showed when left;
    // the replay records the answers given, and leaves that alone.
    if (m_modo == Modo::Cammino)
        m_tenute[size_t(k)].reset();
    if (k <= 5)
        registraImporti(k);
    else if (k <= 14)
        registraRivalutazione(k);
    else if (k <= 28)
        registraTasso(k);
    else
        registraConteggio(k);
    m_confermate = Risposte();
}

// --- Edits of the step controls ----------------------------------------------------

void GuidaInserimento::ScriviImporto(Casella casella, bool debitore, double valore)
{
    const size_t i = size_t(lato(debitore));
    // The side selects a slot only for the rate, points and floor boxes. Capital and Precetto
    // exist once per case, so `debitore` has no effect on them.
    double *campo = nullptr;
    switch (casella) {
    case Casella::Capitale:
        campo = &c.txtCapitale;
        break;
    case Casella::Precetto:
        campo = &c.txtPrecetto;
        break;
    case Casella::Tasso1:
        campo = &c.txtTasso1[i];
        break;
    case Casella::TassoConvenzionale:
        campo = &c.txtTassoConvenzionale[i];
        break;
    case Casella::Punti:
        campo = &c.txtPunti[i];
        break;
    case Casella::TassoMinimo:
        campo = &c.txtTassoMin[i];
        break;
    }
    // What is kept is what the box shows: the currency's decimals for an
    // amount, four for a rate, points and floors.
    const bool importo = casella == Casella::Capitale || casella == Casella::Precetto;
    // For a rate, 2.34567 is kept as 2.3457.
    valore = importo ? ImportoNellaValuta(valore, c.optValuta != 0) : RoundHalfAwayFromZero(valore, 4);
    *campo = valore;
}

QString &GuidaInserimento::casellaData(CampoData campo)
{
    switch (campo) {
    case CampoData::Inizio:
        return c.txtDataInizio;
    case CampoData::Fine:
        return c.txtDataFine;
    case CampoData::FineCapitalizzazione:
        break;
    }
    return c.txtFineCapitalizzazione;
}

void GuidaInserimento::ScriviData(CampoData campo, const QString &testo)
{
    // Each text that counts as empty is stored as the same mask, so two empty boxes compare equal
    // in SoloScelteDiverse.
    casellaData(campo) = DataVuota(testo) ? MascheraDataVuota : testo;
}

bool GuidaInserimento::LasciaData(CampoData campo, const QString &testo)
{
    // Written first because controllaData works on the stored box and not on a text passed to it.
    ScriviData(campo, testo);
    return controllaData(campo, true);
}

bool GuidaInserimento::controllaData(CampoData campo, bool uscita)
{
    // The last day of capitalisation counts only when interest is capitalised.
    if (campo == CampoData::FineCapitalizzazione && c.opzione[31] <= 0)
        return true;
    // A reference into the controls: emptying or rewriting it here at once changes what dataInizio
    // and dataFine return.
    QString &testo = casellaData(campo);
    auto rifiuta = [&](const QString &messaggio) {
        m_servizi.MsgAttenzione(messaggio);
        if (uscita)
            testo = MascheraDataVuota;
        return false;
    };
    const DataLetta letta = LeggiDataCampo(testo);
    if (DataVuota(testo) || letta.esito == EsitoData::Vuota) {
        if (uscita)
            testo = MascheraDataVuota;
        // A box may be left empty; a step needs its date, but for the last
        // day of capitalisation, whose empty box means the case's end.
        if (uscita || campo == CampoData::FineCapitalizzazione)
            return true;
        return rifiuta(campo == CampoData::Inizio ? QStringLiteral("La data iniziale non può essere vuota")
                                                  : QStringLiteral("La data finale non può essere vuota"));
    }
    if (!letta.valida())
        return rifiuta(MessaggioData(letta));
    // The text is rewritten in its normal form only as the user leaves the box. The check made by
    // the step leaves the text as typed.
    if (uscita)
        testo = letta.testo;
    const QDate d = letta.data;
    if (const QString oltre = MessaggioDataOltreIlLimite(d); !oltre.isEmpty())
        return rifiuta(oltre);
    switch (campo) {
    case CampoData::Inizio: {
        // The date service shows its own message, so this refusal does not go through rifiuta. In
        // the step check the start date passes after the notice; during the replay it passes
        // silently.
        if (d < dtInizioIndici) {
            // The box refuses a start the indexes do not reach; a step
            // reached by another road only says which dates they reach.
            if (uscita || m_modo == Modo::Cammino)
                m_servizi.AvvisoDateRivalutazione();
            if (!uscita)
                return true;
            testo = MascheraDataVuota;
            return false;
        }
        const QDate f = dataFine();
        // The order of the two dates is tested here only on leaving the box. In the step check it
        // is the end date, in the next case, that compares them, when both have been entered.
        // Equal dates are accepted.
        if (uscita && f.isValid() && f < d)
            return rifiuta(QStringLiteral("La data iniziale non può essere\rsuccessiva alla data finale"));
        return true;
    }
    case CampoData::Fine: {
        if (d < dtInizioIndici && !uscita && m_modo == Modo::Cammino)
            m_servizi.AvvisoDateRivalutazione();
        const QDate i = dataInizio();
        if (i.isValid() && i > d)
            return rifiuta(
                uscita ? QStringLiteral("La data finale non può essere\rantecedente alla data iniziale")
                       : QStringLiteral("La data iniziale non può essere più recente di quella finale"));
        return true;
    }
    case CampoData::FineCapitalizzazione:
        // Both ends are included: for a case from 01-03-2010 to 30-06-2010, either of those two
        // days is accepted and 01-07-2010 is refused.
        if (d < dataInizio() || d > dataFine())
            return rifiuta(
                QStringLiteral("La capitalizzazione può terminare solo tra la data iniziale e la data "
                               "finale del calcolo"));
        return true;
    }
    return true;
}

void GuidaInserimento::ClicOpzione(int k, int indice)
{
    if (k < 0 || k > PASSO_FINALE)
        return;
    // The choice is stored before the handlers run, so they already find the new option in the
    // controls.
    seleziona(k, indice);
    if (k == 15 || k == 23)
        clicTipoTasso(k == 23, indice);
    if (k == 16 || k == 24)
        clicTassoVF(k == 24, indice);
}

void GuidaInserimento::ClicValuta(int indice)
{
    // Every index except 0 is taken as the euro, in line with the default used at loading. The
    // member is updated at once, without waiting for the step to be recorded, so that amounts and
    // currency settings change together.
    const int v = indice == 0 ? 0 : 1;
    c.optValuta = v;
    m.intValuta = c.optValuta;
    // The amounts typed so far become amounts of the new currency as they now show.
    c.txtCapitale = ImportoNellaValuta(c.txtCapitale, v != 0);
    c.txtPrecetto = ImportoNellaValuta(c.txtPrecetto, v != 0);
    if (c.optValuta == 1)
        ImpostaEuro();
    else
        ImpostaLire();
}

} // namespace entry
