// Steps 15 to 28 of the guided data entry: the creditor rate (15 to 21) and
// the debtor rate (22 to 28), which repeats the creditor's steps on the other
// side. The family lists of steps 17 and 25 are in FamiglieTasso.cpp.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/computation/Euribor.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/entry/PassiComuni.h"
#include "tables/logica/SanzioniCivili.h"
#include "tables/logica/TassoMinimo.h"
#include "tables/logica/TassoMora.h"
#include "platform/dao/DaoError.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"

namespace entry
{

using namespace comuni;

// Shows step k of the rate questions, or returns false when it does not apply. The two sides share
// their methods, and the flag passed on says which one is meant: k = 26 calls mostraSegno(true), k
// = 19 calls mostraSegno(false).
bool GuidaInserimento::mostraTasso(int k)
{
    auto mostra = [&]() { mostraPannello(k); };
    switch (k) {
    // The distance between the steps of a pair is not constant: 15, 16 and 17 pair with 23, 24 and
    // 25, eight further on, but 19, 20 and 21 pair with 26, 27 and 28, seven further on, because
    // step 18 has no debtor counterpart. The shared methods therefore take their numbers from
    // passi(deb) and not from an offset.
    case 15:
    case 23:
        if (!mostraTipoTasso(k == 23))
            return false;
        return true;
    case 16:
    case 24:
        return mostraTassoVF(k == 24);
    case 17:
    case 25:
        return mostraFamiglia(k == 25);
    case 18:
        // The day on which a new rate takes effect matters only for a rate that varies, so a fixed
        // rate, a legal rate or a case without interest skips the question. The test looks at the
        // creditor side alone.
        if (!(m.cred.bytTassoFisso == 0 && m.bInteressi && !m.cred.bInteresseLegale))
            return false;
        mostra();
        proponi(18, 1);
        c.istruzioni =
            QStringLiteral("Selezionare la prima opzione per eseguire i conteggi con il nuovo tasso con "
                           "decorrenza dal giorno seguente la sua data ufficiale di pubblicazione.") +
            CR + CR +
            QStringLiteral("Selezionare la seconda opzione per modificare la regola e permettere il "
                           "calcolo dell'interesse al nuovo tasso anche nel medesimo giorno in cui è "
                           "pubblicato.");
        return true;
    case 19:
    case 26:
        return mostraSegno(k == 26);
    case 20:
    case 27:
        return mostraPunti(k == 27);
    case 21:
    case 28:
        return mostraMinimo(k == 28);
    case 22:
        // Put without any condition, with "No" proposed. The answer sets bTassoDebitore, without
        // which steps 23, 24 and 26 to 28 refuse to show.
        mostra();
        proponi(22, 1);
        c.istruzioni =
            QStringLiteral("Questo tasso (debitore) va utilizzato per la ipotesi che il capitale vada in "
                           "negativo.") +
            CR +
            QStringLiteral("Se il capitale torna in positivo il sistema Vestro riprende ad utilizzare "
                           "il tasso creditore.");
        return true;
    default:
        return false;
    }
}

// Shows the kind of rate for one side, makes sure the selected option is one the case still
// allows, and reads the rate at the start date. The reading leaves either a rate or a message in
// erroreTasso, which validaTasso later uses to accept or refuse the step.
bool GuidaInserimento::mostraTipoTasso(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    // Cleared before anything else, because a message left from an earlier start date would make
    // validaTasso refuse a rate that can now be read.
    c.erroreTasso[i].clear();
    if (!(m.bInteressi && (!deb || m.bTassoDebitore))) {
        // A side that bears no interest is left with rate 0 and not marked as legal, so nothing
        // remains of what it held before.
        l.impostaTasso(0);
        l.bInteresseLegale = false;
        return false;
    }
    memorizzaPasso(ps.tipo);
    c.pannello = ps.tipo;
    const QDate inizio = dataInizio();
    abilita(ps.tipo, 0, true);
    abilita(ps.tipo, 1, !m.bMaggiorDanno);
    // The late-payment rate needs a start date on or after the first day of its rules, and an
    // invalid date closes it. A greater damage closes this option and the conventional one, which
    // leaves the legal rate as the one open choice.
    abilita(ps.tipo, 2, inizio.isValid() && inizio >= tabelle::InizioDLgs231 && !m.bMaggiorDanno);
    // While the user walks through the steps, an unanswered question takes the legal rate as its
    // answer at once, slot included. In other modes the slot is left alone and the selection is
    // drawn from bInteresseLegale further down.
    if (m_modo == Modo::Cammino && !risposta(ps.tipo)) {
        seleziona(ps.tipo, 0);
        g.RispostePratica[size_t(ps.tipo)] = 0;
    }
    // Takes the rate over only if it could be read. On failure the side keeps the rate it had, and
    // the label shows the error in place of the percentage.
    auto etichettaConTasso = [&]() {
        double tasso = 0;
        QString testo;
        const bool letto = leggiTasso(deb, &tasso, &testo);
        if (letto)
            l.impostaTasso(tasso);
        c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": ") +
                               (letto ? testo : c.erroreTasso[i]);
    };
    if (risposta(ps.tipo)) {
        int r = rispostaIntera(ps.tipo);
        // An answer can be closed by a later change elsewhere: late payment recorded, then the
        // start date moved before its rules began. It falls back to legal, and the slot is
        // rewritten too, so that the closed answer does not return at the next showing.
        if (!abilitata(ps.tipo, r)) {
            r = 0;
            g.RispostePratica[size_t(ps.tipo)] = 0;
        }
        seleziona(ps.tipo, r);
        // The late-payment answer sets its family as a click on it does, so
        // that its rate, not the legal one, is read and shown.
        if (r == 2)
            clicTipoTasso(deb, r);
        // Legal and late-payment rates come from tables and can be shown for the start date. A
        // conventional rate is not known until the following steps, hence the dashes.
        if (r == 0 || r == 2)
            etichettaConTasso();
        else
            c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": --");
    } else if (l.bInteresseLegale) {
        seleziona(ps.tipo, 0);
        etichettaConTasso();
    } else {
        seleziona(ps.tipo, 1);
        c.lblTassoAnnuale[i] = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": --");
    }
    c.istruzioni =
        QStringLiteral("Indicare se il tasso di interesse è legale o convenzionale o di mora per crediti "
                       "commerciali (D.Lgs 231/2002 e D.Lgs 192/2012: successivi all'08-08-2002).") +
        CR + QStringLiteral("Se viene scelto il tasso legale, Vestro calcola automaticamente ") +
        (deb ? QStringLiteral("tutte le variazioni del tasso legale intervenute (5-10-5-2,5 %).")
             : QStringLiteral("tutte le variazioni del tasso legale intervenute con i D.M. "
                              "(5-10-5-2,5 %...)."));
    return true;
}

bool GuidaInserimento::mostraTassoVF(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    // Fixed or variable is asked for conventional rates alone. The legal rate and late payment,
    // option 2 of the previous step, follow their own tables.
    if (!(m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          c.opzione[size_t(ps.tipo)] != 2))
        return false;
    memorizzaPasso(ps.vf);
    c.pannello = ps.vf;
    // Without a recorded answer the current bytTassoFisso is selected, which works because it uses
    // the same codes as the options: 0 variable, 1 fixed, 2 variable by brackets.
    const int r = rispostaIntera(ps.vf);
    clicTassoVF(deb, r >= 0 ? r : l.bytTassoFisso);
    // The rate so far is proposed as the fixed rate to the user; the end of
    // the entry and the fill of a stored case take the box as it stands.
    if (m_modo == Modo::Cammino)
        c.txtTasso1[i] = l.curTassoConvenzionale;
    c.istruzioni =
        QStringLiteral("Selezionare \"Tasso fisso\" nel caso in cui il tasso degli interessi "
                       "(convenzionale) rimanga fisso per tutto il periodo.") +
        CR +
        QStringLiteral("Selezionare \"Tassi variabili\" nel caso in cui per una qualche ragione il "
                       "tasso sia variabile (Euribor, T.U.R., prime-rate, tassi per tributi, INPS, "
                       "Credito fondiario, ecc...).") +
        CR +
        QStringLiteral("Selezionare \"Tassi variabili a scaglioni\" per consentire la variazione del "
                       "tasso in funzione del saldo.");
    return true;
}

bool GuidaInserimento::mostraSegno(bool deb)
{
    const PassiLato &ps = passi(deb);
    const LatoRisposte &l = m.lato(deb);
    // Raising or lowering a rate makes sense for a variable conventional rate whose family admits
    // points. A fixed, bracketed or legal rate has no family rate to shift.
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConPunti()))
        return false;
    memorizzaPasso(ps.segno);
    c.pannello = ps.segno;
    // A recorded answer comes first, then whatever is already selected on the panel, and
    // "Standard" only if there is neither.
    const int r = rispostaIntera(ps.segno);
    if (r >= 0)
        seleziona(ps.segno, r);
    else if (c.opzione[size_t(ps.segno)] < 0)
        seleziona(ps.segno, 0);
    c.istruzioni =
        QStringLiteral("Questa opzione permette di aumentare o diminuire di un certo numero di punti "
                       "percentuali i tassi speciali variabili.") +
        CR + QStringLiteral("Selezionare \"Standard\" per utilizzare il tasso originale.");
    return true;
}

bool GuidaInserimento::mostraPunti(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    // The points come off again: the rate is the family's, at the case's
    // floor, until step 20 is recorded.
    l.applicaPuntiEMinimo(false);
    // Besides the conditions of the previous step, this one needs a direction: type 1 raises, type
    // 2 lowers. "Standard" is type 0 and has no points to ask for, so the variation goes back to 0
    // and a figure from an earlier answer cannot come back into the rate.
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConPunti() && (l.intTipoVariazioneTasso == 1 || l.intTipoVariazioneTasso == 2))) {
        l.sngVariazioneTasso = 0;
        return false;
    }
    memorizzaPasso(ps.punti);
    c.pannello = ps.punti;
    c.istruzioni =
        QStringLiteral("Indicare le variazioni percentuali annue sul tasso speciale applicabile.") + CR +
        QStringLiteral("[N.B.: per inserire i decimali usare la virgola e non il punto.]");
    return true;
}

bool GuidaInserimento::mostraMinimo(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    // The family is tested with famigliaConMinimo here, not with the test used for points, and the
    // direction chosen before plays no part: a rate left at "Standard" can still have a floor.
    if (!(l.bytTassoFisso == 0 && m.bInteressi && (!deb || m.bTassoDebitore) && !l.bInteresseLegale &&
          l.famigliaConMinimo())) {
        // No floor applies: the rate loses the one recorded before.
        l.sngTassoMinimo = 0;
        // Has to follow the reset of sngTassoMinimo, so that the rate is worked out again without
        // the old floor.
        l.applicaPuntiEMinimo();
        return false;
    }
    memorizzaPasso(ps.minimo);
    c.pannello = ps.minimo;
    c.istruzioni =
        QStringLiteral("Inserire il tasso minimo (eventuale) al di sotto del quale non si può ") +
        (deb ? QStringLiteral("mai scendere, anche in ipotesi di diminuzione del T.U.R. o prime-rate.")
             : QStringLiteral("mai scendere, anche in ipotesi di diminuzione sollo tale soglia del "
                              "T.U.R. o prime-rate.")) +
        CR + QStringLiteral("[N.B.: per inserire i decimali usare la virgola e non il punto.") + CR +
        QStringLiteral("-- lasciare 0 (zero) se NON si vuole utilizzare un tasso \"minimo\" --]");
    return true;
}


// Accepts or refuses the selection of step k before it is recorded. A refusal has already told the
// user why.
bool GuidaInserimento::validaTasso(int k)
{
    switch (k) {
    case 15:
    case 23: {
        // The legal and late-payment rates are read at the start date.
        const size_t i = size_t(k == 23);
        // Works on what the showing of the step or a click on it left in erroreTasso, without
        // reading the tables again. Option 1 is not checked, as a conventional rate is not read
        // from a table. In the arrays with an entry per side, 0 is the creditor and 1 the debtor.
        if ((c.opzione[size_t(k)] == 0 || c.opzione[size_t(k)] == 2) && !c.erroreTasso[i].isEmpty()) {
            m_servizi.MsgAttenzione(c.erroreTasso[i]);
            return false;
        }
        return true;
    }
    case 16:
    case 24:
        // The percentage matters only for the fixed rate, option 1. With the other two the box is
        // not used and may hold anything.
        if (c.opzione[size_t(k)] == 1 && c.txtTasso1[size_t(k == 24)] <= 0) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario indicare una percentuale maggiore di 0"));
            return false;
        }
        return true;
    case 17:
    case 25:
        return validaFamiglia(k == 25);
    case 20:
    case 27:
        // Points are entered as a positive amount, and their sign comes from the step before.
        // Typing -1 to lower a rate is refused: the user chooses "Diminuito" and types 1.
        if (c.txtPunti[size_t(k == 27)] <= 0) {
            m_servizi.MsgAttenzione(QStringLiteral("E' necessario indicare una percentuale maggiore di 0"));
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Records step k for either side in m, in the summary, in the answer slot and in the case record.
// The slots of steps 20, 21, 27 and 28 hold a percentage, while the others handled directly here
// hold an option index.
void GuidaInserimento::registraTasso(int k)
{
    auto &slot = g.RispostePratica;
    RecordPratica &p = PraticaCorrente;
    const int sel = OpzioneSelezionata(k);

    switch (k) {
    case 15:
    case 23:
        registraTipoTasso(k == 23);
        break;
    case 16:
    case 24:
        registraTassoVF(k == 24);
        break;
    case 17:
    case 25:
        registraFamiglia(k == 25);
        break;
    case 18:
        // Option 0 means the day after the change. Any other state, an empty selection included,
        // gives the same day.
        m.bDecorrenzaGiornoSuccessivoCambio = c.opzione[18] == 0;
        valore(18, m.bDecorrenzaGiornoSuccessivoCambio
                       ? QStringLiteral("Giorno successivo al cambio del tasso")
                       : QStringLiteral("Stesso giorno del cambio del tasso"));
        slot[18] = m.bDecorrenzaGiornoSuccessivoCambio ? 0 : 1;
        p.DecorrenzaGiornoSuccessivoCambio = m.bDecorrenzaGiornoSuccessivoCambio;
        break;
    case 19:
    case 26: {
        LatoRisposte &l = m.lato(k == 26);
        // Kept as a code, 0 unchanged, 1 raised, 2 lowered, because the points step reads it
        // twice: to decide whether to show itself and to give the points their sign.
        l.intTipoVariazioneTasso = sel;
        valore(k, sel == 0   ? QStringLiteral("Standard")
                  : sel == 1 ? QStringLiteral("Aumentato")
                             : QStringLiteral("Diminuito"));
        slot[size_t(k)] = sel;
        (k == 26 ? p.TipoVariazioneTasso_Deb : p.TipoVariazioneTasso) = qint16(sel);
        break;
    }
    case 20:
    case 27: {
        const bool deb = k == 27;
        LatoRisposte &l = m.lato(deb);
        const double punti = c.txtPunti[size_t(deb)];
        // Turns the positive amount typed by the user into a signed variation. With 1.5 typed,
        // type 1 gives 1.5, type 2 gives -1.5, and type 0 gives 0 whatever the box holds.
        l.sngVariazioneTasso = l.intTipoVariazioneTasso == 1   ? float(punti)
                               : l.intTipoVariazioneTasso == 2 ? -float(punti)
                                                               : 0.0f;
        valoreConTassi(k, [&](FormaTasso forma) { return tasso2(double(l.sngVariazioneTasso), forma); });
        // Comes after the variation is stored, because showing the step had taken the points off
        // the rate and they have to count again from here.
        registraTassoLato(deb);
        slot[size_t(k)] = double(l.sngVariazioneTasso);
        (deb ? p.VariazioneTasso_Deb : p.VariazioneTasso) = ValoreCurrency(double(l.sngVariazioneTasso));
        break;
    }
    case 21:
    case 28: {
        const bool deb = k == 28;
        LatoRisposte &l = m.lato(deb);
        l.sngTassoMinimo = float(c.txtTassoMin[size_t(deb)]);
        valoreConTassi(k, [&](FormaTasso forma) { return tasso2(double(l.sngTassoMinimo), forma); });
        registraTassoLato(deb);
        // The value has passed through a float, so the slot may differ slightly from the number
        // typed: 0.1 comes back as about 0.1000000015. Compare it with a tolerance, not for
        // equality.
        slot[size_t(k)] = double(l.sngTassoMinimo);
        (deb ? p.TassoMinimo_Deb : p.TassoMinimo) = ValoreCurrency(double(l.sngTassoMinimo));
        break;
    }
    case 22:
        // Option 0 is "Si". Anything else, including no selection, leaves the case without a
        // debtor rate.
        m.bTassoDebitore = c.opzione[22] == 0;
        valore(22, m.bTassoDebitore ? QStringLiteral("Si") : QStringLiteral("No"));
        slot[22] = m.bTassoDebitore ? 0 : 1;
        p.TassoDebitore = m.bTassoDebitore;
        break;
    default:
        break;
    }
}

void GuidaInserimento::registraTipoTasso(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const int sel = c.opzione[size_t(ps.tipo)];
    // Leaves bTas_Mora out on purpose of its callers: both turn these families off, but the legal
    // rate then clears bTas_Mora while late payment sets it.
    auto azzeraFamiglie = [&]() {
        l.bTas_Prim = l.bTas_Uffi = l.bTas_INPS = l.bTas_Libero = l.bTas_OOPP = l.bTas_Euribor =
            l.bTas_Fondiario = false;
    };
    if (sel == 0) {
        l.bInteresseLegale = true;
        azzeraFamiglie();
        l.bTas_Mora = false;
        // Points and floor belong to the variable families. Left in place, they would remain
        // attached to a rate that takes neither.
        l.sngVariazioneTasso = 0;
        l.sngTassoMinimo = 0;
        valore(ps.tipo, QStringLiteral("Legale"));
    } else if (sel == 1) {
        l.bInteresseLegale = false;
        valore(ps.tipo, QStringLiteral("Convenzionale"));
    } else if (sel == 2) {
        l.bInteresseLegale = false;
        azzeraFamiglie();
        l.bTas_Mora = true;
        // Late payment skips the question between fixed and variable, so the variable code is set
        // here. Otherwise a side once recorded as fixed would keep its 1, and the steps that test
        // for a variable rate would misread it.
        l.bytTassoFisso = 0;
        valore(ps.tipo, QStringLiteral("Tasso di mora (D.Lgs. 231/2002 e D.Lgs 192/2012)"));
    }
    if (sel >= 0 && sel <= 2)
        g.RispostePratica[size_t(ps.tipo)] = sel;
    RecordPratica &p = PraticaCorrente;
    (deb ? p.InteresseLegale_Deb : p.InteresseLegale) = l.bInteresseLegale;
    (deb ? p.TipoTasso_Deb : p.TipoTasso) = qint16(sel >= 0 ? sel : 0);
}

void GuidaInserimento::registraTassoVF(bool deb)
{
    const PassiLato &ps = passi(deb);
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    const int sel = c.opzione[size_t(ps.vf)];
    RecordPratica &p = PraticaCorrente;
    if (sel == 0) {
        // Sets the code and leaves the family flags alone, since the family is the subject of the
        // next step.
        l.bytTassoFisso = 0;
        valore(ps.vf, QStringLiteral("Variabile"));
    } else if (sel == 1 || sel == 2) {
        // Fixed and bracketed rates do not follow a family, so the flags listed below are cleared
        // for both, while the rate itself is taken from the box for the fixed one alone.
        l.bytTassoFisso = sel;
        l.bTas_Uffi = l.bTas_Prim = l.bTas_INPS = l.bTas_Libero = l.bTas_Mora = false;
        // The fixed rate is the one the step's box shows and its check
        // accepted; the case's rate and its record follow from it.
        if (sel == 1)
            l.impostaTasso(ValoreCurrency(c.txtTasso1[i]));
        (deb ? p.TassoConvenzionale_Deb : p.TassoConvenzionale) = l.curTassoConvenzionale;
        if (sel == 1)
            valoreConTassi(ps.vf, [&](FormaTasso forma) {
                return QStringLiteral("Fisso (") + TestoTassoNellaForma(l.curTassoConvenzionale, forma) +
                       QStringLiteral(")");
            });
        else
            valore(ps.vf, QStringLiteral("Variabile a scaglioni"));
    }
    // Stored from bytTassoFisso and not from the selection, so with nothing selected the code
    // already held is recorded again, never a negative index.
    g.RispostePratica[size_t(ps.vf)] = l.bytTassoFisso;
    (deb ? p.TassoFisso_Deb : p.TassoFisso) = quint8(l.bytTassoFisso);
}



// --- Control events ------------------------------------------------------------------

void GuidaInserimento::clicTassoVF(bool deb, int indice)
{
    // Serves the user's click and mostraTassoVF alike, so it does not write the side's answers in
    // m directly. The percentage box appears for the fixed rate alone, option 1.
    const PassiLato &ps = passi(deb);
    seleziona(ps.vf, indice);
    const size_t i = size_t(lato(deb));
    c.lblTasso1[i] = QStringLiteral("Tasso annuale di interesse dal ") +
                     Format(dataInizio(), QStringLiteral("dd-mm-yyyy"));
    c.txtTasso1Visibile[i] = indice == 1;
}

void GuidaInserimento::ConvalidaTasso1(bool deb)
{
    const size_t i = size_t(lato(deb));
    // A hidden box may still hold a number from an earlier choice, which must not overwrite the
    // rate of a variable or bracketed side.
    if (!c.txtTasso1Visibile[i])
        return;
    m.lato(deb).impostaTasso(ValoreCurrency(c.txtTasso1[i]));
}

// Applies a choice of the kind of rate to the side at once, before it is recorded: it resets the
// flags, raises the one chosen and reads the rate. The flags must be set before leggiTasso is
// called, because it decides from them which table to read and how to adjust the figure.
void GuidaInserimento::clicTipoTasso(bool deb, int indice)
{
    LatoRisposte &l = m.lato(deb);
    const size_t i = size_t(lato(deb));
    // The yield families and the usury check keep their values.
    l.bInteresseLegale = false;
    l.bTas_Prim = l.bTas_Uffi = l.bTas_INPS = l.bTas_OOPP = l.bTas_Mora = l.bTas_Euribor = l.bTas_Fondiario =
        l.bTas_Rimborsi = l.bTas_Ritardo = l.bTas_Dilazioni = l.bTas_MoraPagamento = false;
    // Needed for option 1 above all: it reads no rate, so nothing further down would remove the
    // message of an earlier failed reading.
    c.erroreTasso[i].clear();
    const QString etichetta = etichettaTassoAnnuale(deb) + c.txtDataInizio + QStringLiteral(": ");
    double tasso = 0;
    QString testo;
    switch (indice) {
    case 0:
        l.bInteresseLegale = true;
        if (leggiTasso(deb, &tasso, &testo)) {
            l.impostaTasso(tasso);
            c.lblTassoAnnuale[i] = etichetta + testo;
        } else {
            c.lblTassoAnnuale[i] = etichetta + c.erroreTasso[i];
        }
        break;
    case 1:
        c.lblTassoAnnuale[i] = etichetta + QStringLiteral("--");
        // The debtor side restarts from 0, while the creditor side keeps its rate, which the next
        // step can then propose as the fixed one.
        if (deb)
            l.impostaTasso(0);
        break;
    case 2:
        l.bTas_Mora = true;
        if (leggiTasso(deb, &tasso, &testo)) {
            // The creditor's rate follows only when the step is recorded.
            if (deb)
                l.impostaTasso(tasso);
            c.lblTassoAnnuale[i] = etichetta + testo;
        } else {
            c.lblTassoAnnuale[i] = etichetta + c.erroreTasso[i];
        }
        break;
    default:
        break;
    }
}

// Reads the rate of one side at the start date from the answers in mm, which need not be the
// current ones, and adjusts it to what the case applies. It returns true with the rate in tasso.
// On failure it returns false, leaves the reason in erroreTasso, and tasso must not be used. testo
// may be null, tasso may not.
bool GuidaInserimento::leggiTasso(const Membri &mm, bool deb, double *tasso, QString *testo)
{
    const size_t i = size_t(lato(deb));
    const LatoRisposte &l = mm.lato(deb);
    try {
        const double letto = l.bTas_Euribor ? m_servizi.TassoEuribor(c, l.opzioniEuribor, deb)
                                            : m_servizi.TassoAllaDataIniziale(mm, c, deb);
        // The late-payment table holds the reference rate; the rate the case
        // applies, and shows, has the points of its family on top.
        if (l.bTas_Mora && !l.bInteresseLegale) {
            const int punti = tabelle::PuntiMora(famigliaMora(deb), dataInizio());
            *tasso = tabelle::TassoMoraApplicato(letto, punti);
            if (testo)
                *testo = tabelle::TestoTassoMora(letto, punti);
        } else if (sanzioniL388(mm, deb)) {
            // The deferral rate of the table less half a point, or the 30 %
            // of an evasion: the civil sanction the case accrues.
            const bool evasione = c.optSanzioni == 1;
            *tasso = tabelle::TassoSanzione(letto, evasione);
            if (testo)
                *testo = tabelle::TestoTassoSanzione(letto, evasione, FormaTasso::Pratica);
        } else {
            *tasso = letto;
            if (testo)
                *testo = TestoTassoPratica(letto) +
                         (l.bTas_Euribor ? NotaQuotazioneEuribor(c.txtDataInizio, l.opzioniEuribor)
                                         : QString());
        }
        // A successful reading removes the message of an earlier failure, so validaTasso lets the
        // step pass.
        c.erroreTasso[i].clear();
        return true;
    } catch (const ErroreCalcolo &e) {
        // Calculation and database errors end as text for the label and the check of the step, not
        // as exceptions for the caller. Exceptions of other types still pass through.
        c.erroreTasso[i] = testoErrore(e.numero(), e.descrizione());
    } catch (const dao::DaoError &e) {
        c.erroreTasso[i] = testoErrore(e.number(), e.description());
    }
    return false;
}

bool GuidaInserimento::sanzioniL388(const Membri &mm, bool deb) const
{
    // The civil sanctions concern the creditor side alone, with the INPS family chosen, and depend
    // on the start date. leggiTasso asks this after the late-payment test, so a side marked as
    // late payment never gets here.
    return !deb && mm.cred.bTas_INPS && !mm.cred.bInteresseLegale && tabelle::SanzioniL388(dataInizio());
}

int GuidaInserimento::famigliaMora(bool deb) const
{
    // A late-payment family picked from the list of the side wins. With any other entry there, as
    // when option 2 has just been clicked and no such family picked, the start date decides. The
    // range test relies on the codes from Mora7 to Mora8 being consecutive late-payment families.
    const int scelta = c.lstTasso[size_t(lato(deb))];
    if (scelta >= tabelle::Mora7 && scelta <= tabelle::Mora8)
        return scelta;
    return tabelle::FamigliaMoraDellaData(dataInizio());
}

QString GuidaInserimento::etichettaTassoAnnuale(bool deb) const
{
    // Both texts end with a space because the callers append the start date, a colon and then the
    // rate, the dashes or the error.
    return deb ? QStringLiteral("Tasso annuale di interesse debitore al ")
               : QStringLiteral("Tasso annuale di interesse al ");
}

} // namespace entry
