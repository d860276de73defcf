// Steps 6 to 14 of the guided data entry: greater damage, revaluation, the
// base of the computation, the index series and how revaluation and interest
// combine.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/entry/PassiComuni.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"

namespace entry
{

using namespace comuni;

namespace
{

// Index series of step 9: first date both case dates must reach.
QDate indiceDisponibileDal(int i)
{
    return InizioSerieIndice(i);
}

// The series in the summary of the answers, by code: their short names.
const QStringList &riepilogoIndici()
{
    // Built on the first call and kept for the rest of the program, so the reference returned here
    // stays valid for callers that hold it.
    static const QStringList r = NomiBreviSerieIndici();
    return r;
}

} // namespace

// Shows step k and returns true, or returns false when earlier answers leave the step nothing to
// ask. The refusals of steps 6, 10 and 12 also reset the flags their answer would have set, so
// that an answer from an earlier pass does not go on steering the steps that follow.
bool GuidaInserimento::mostraRivalutazione(int k)
{
    const QDate inizio = dataInizio();
    // An invalid start date counts as too early, so options tied to a date stay closed until a
    // start date is entered. The limit itself is included: a case starting on 1 March 1988 opens
    // options 2 and 3 of step 6.
    auto dopo = [&](const QDate &d) { return inizio.isValid() && inizio >= d; };
    auto mostra = [&]() { mostraPannello(k); };
    // Common gate of steps 12 to 14, which ask how interest runs on a capital already revalued. It
    // is read once at entry, from the answers of steps 7, 10 and 11, so those must be recorded
    // before this call.
    const bool rivInt = m.bRivalutazione && m.bRivalutazioneEInteressi && m.bCapitaleRivalutato;

    switch (k) {
    case 6: {
        // The greater damage belongs to currency credits. For other credits the flag is cleared
        // here because steps 9 and 10 read it even when step 6 was not shown.
        if (!m.bCreditoDiValuta) {
            m.bMaggiorDanno = false;
            return false;
        }
        mostra();
        abilita(6, 0, c.opzione[4] != 3);
        abilita(6, 1, true);
        abilita(6, 2, dopo(QDate(1988, 3, 1)));
        abilita(6, 3, dopo(QDate(1988, 3, 1)));
        // A recorded answer is kept only while its option is still open, otherwise option 1 takes
        // its place, which is open in all cases. Example: answer 2 recorded, then the start date
        // moved to 1987: option 2 is closed, so r = 2 becomes a selection of 1.
        const int r = rispostaIntera(6);
        if (r >= 0)
            seleziona(6, abilitata(6, r) ? r : 1);
        else
            seleziona(6, m.bMaggiorDanno ? 1 : 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Solo interessi\" per calcolare il tasso legale o il tasso di "
                           "\"mora commerciale\" (D.Lgs.231/02) o quello convenzionale.") +
            CR +
            QStringLiteral("Selezionare \"Maggior danno\" per calcolare il differenziale tra interessi "
                           "legali ed altri tassi, ex art. 1224 2° comma cod. civ. (inflazione ISTAT, "
                           "BOT, Rendistato).");
        return true;
    }
    case 7: {
        // For a currency credit step 6 has already decided on revaluation, so the question is
        // skipped and bRivalutazione stays as step 6 recorded it. With bSenzaVincoli the question
        // is put all the same.
        if (m.bCreditoDiValuta && !m.bSenzaVincoli)
            return false;
        mostra();
        // Showing the step is enough to drop the greater damage, before an answer is recorded.
        // Steps 9 and 10 then treat the case as a plain revaluation.
        m.bMaggiorDanno = false;
        // Option 0 is "Si" and option 1 is "No", here and in steps 8 and 10, so the proposed index
        // runs opposite to the flag: a value credit proposes 0.
        proponi(7, m.bCreditoDiValore ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Rispondere \"Si\" per far calcolare all'elaboratore la rivalutazione "
                           "monetaria.") +
            CR + TestoIndiciInArchivio(m_servizi.UltimoMeseIndici());
        return true;
    }
    case 8:
        mostra();
        proponi(8, m.bCreditoDiValore ? 0 : 1);
        c.istruzioni =
            QStringLiteral("La rivalutazione e gli interessi possono essere calcolati a scelta degli "
                           "utenti solo sul \"capitale puro\" oppure sul \"capitale lordo\" (capitale "
                           "puro aumentato degli Accessori)");
        return true;
    case 9: {
        if (!m.bRivalutazione)
            return false;
        const QDate fine = dataFine();
        auto perDate = [&](int i) {
            const QDate d = indiceDisponibileDal(i);
            return inizio.isValid() && fine.isValid() && inizio >= d && fine >= d;
        };
        // Work and pension cases are tied to series 1 alone. Other cases have it closed and get
        // series 0 whatever their dates, plus those of series 2 to 9 that had begun by both dates.
        if (m.bLavoro1 || m.bLavoro2 || m.bPrevid1 || m.bPrevid2) {
            for (int i = 0; i < 10; ++i)
                abilita(9, i, i == 1);
        } else {
            abilita(9, 0, true);
            abilita(9, 1, false);
            for (int i = 2; i < 10; ++i)
                abilita(9, i, perDate(i));
        }
        // Must come after the choice above, since it overrides it: without constraints series 0
        // and 1 are both open, whatever the kind of credit, and the dates still limit the others.
        if (m.bSenzaVincoli) {
            abilita(9, 0, true);
            abilita(9, 1, true);
            for (int i = 2; i < 10; ++i)
                abilita(9, i, perDate(i));
        }
        // A recorded series that the case no longer allows gives way to the first open one.
        // Example: series 4 recorded, then the case becomes a work credit: only series 1 is open,
        // the loop stops at i = 1 and intIndiciDaUtilizzare becomes 1.
        const int r = rispostaIntera(9);
        if (r >= 0) {
            m.intIndiciDaUtilizzare = r;
            if (!abilitata(9, r)) {
                for (int i = 0; i < 10; ++i)
                    if (abilitata(9, i)) {
                        m.intIndiciDaUtilizzare = i;
                        break;
                    }
            }
        }
        mostra();
        // A greater damage measured on yields reads no series: the step says
        // what the case is measured on, and keeps the series' answer as it is.
        const auto rendimento =
            RendimentoDelCaso(m.bMaggiorDanno, m.bMaggiorDannoRendistato, m.bMaggiorDannoBOT);
        // Written on both paths, so that the measure shown for an earlier yield-based answer
        // disappears once the case no longer uses yields.
        c.misuraMaggiorDanno = rendimento ? SerieRendimenti(*rendimento) : QString();
        if (rendimento)
            c.istruzioni = QStringLiteral("Il maggior danno si misura, periodo per periodo, come la parte del "
                                          "rendimento netto ") +
                           NomeRendimenti(*rendimento) +
                           QStringLiteral(" che supera gli interessi legali: nessun indice ISTAT viene "
                                          "utilizzato.");
        // The proposal: the series of intIndiciDaUtilizzare when available.
        seleziona(9, abilitata(9, m.intIndiciDaUtilizzare) ? m.intIndiciDaUtilizzare : 0);
        // The fallback to series 0 just above can itself be closed. In a work case with no
        // recorded answer and intIndiciDaUtilizzare at 3, the proposal falls to 0, which is
        // closed, and this loop moves it to 1.
        if (!abilitata(9, c.opzione[9]))
            for (int i = 0; i < 10; ++i)
                if (abilitata(9, i)) {
                    seleziona(9, i);
                    break;
                }
        return true;
    }
    case 10:
        // The question applies to a revaluation that is not a greater damage. In other cases
        // bRivalutazioneEInteressi goes off, and since steps 11 to 14 all depend on it, they
        // refuse too. The via-via flag and its period go back to their defaults with it.
        if (!(m.bRivalutazione && !m.bMaggiorDanno)) {
            m.bRivalutazioneEInteressi = false;
            m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            return false;
        }
        mostra();
        proponi(10, m.bRivalutazioneEInteressi ? 0 : 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Si\" per far calcolare all'elaboratore gli interessi \"in "
                           "aggiunta\" alla rivalutazione monetaria.") +
            CR +
            QStringLiteral("Selezionare \"No\" se la rivalutazione monetaria assorbe completamente gli "
                           "interessi, che NON vengono computati.");
        return true;
    case 11:
        if (!(m.bRivalutazione && m.bRivalutazioneEInteressi))
            return false;
        mostra();
        proponi(11, 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Capitale puro\" nel caso in cui gli interessi vanno calcolati "
                           "sulla somma capitale puro non rivalutato (residuo).") +
            CR +
            QStringLiteral("Selezionare \"Capitale rivalutato\" nel caso in cui si vogliano calcolare "
                           "gli interessi ulteriori sulla somma capitale già rivalutata (è la regola "
                           "accolta dalla giurisprudenza nei crediti di valore e in quelli di lavoro: "
                           "vedi monografia dottrinale).");
        return true;
    case 12:
        // Without interest on revalued capital there is no via-via recalculation, so its flag and
        // period are reset rather than left over from an earlier answer.
        if (!rivInt) {
            m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            return false;
        }
        mostra();
        proponi(12, 1);
        c.istruzioni =
            QStringLiteral("Selezionare \"Integralmente\" se gli interessi vanno calcolati sulla somma "
                           "capitale interamente rivalutata (sull'intero periodo: Cass. S.U. 6.9.90 n. "
                           "9205).") +
            CR +
            QStringLiteral("Selezionare \"Rivalutato via-via\" nel caso che si vogliano calcolare gli "
                           "interessi sulla somma via-via rivalutata (Cass. Sez. Un. 17.2.95 n. "
                           "1712).");
        return true;
    case 13:
        if (!(rivInt && !m.bRivalutazioneViaVia))
            return false;
        mostra();
        proponi(13, 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Assoluto\" se gli interessi vanno calcolati sulla somma "
                           "capitale interamente rivalutata con il metodo assoluto (metodo normale).") +
            CR +
            QStringLiteral("Selezionare \"Frazionato\" nel caso in cui si vogliano calcolare gli "
                           "interessi col metodo del frazionamento sui singoli acconti.");
        return true;
    case 14:
        // Steps 13 and 14 exclude each other: the answer to step 12 sends an integral calculation
        // to the method of step 13 and a via-via one to the period asked here.
        if (!(rivInt && m.bRivalutazioneViaVia))
            return false;
        mostra();
        proponi(14, 0);
        c.istruzioni =
            QStringLiteral("Selezionare \"Annualmente\" se gli interessi vanno calcolati sulla somma "
                           "via via rivalutata annualmente al 31 dicembre di ogni anno.") +
            CR +
            QStringLiteral("Selezionare \"Mensilmente\" nel caso in cui si vogliano calcolare gli "
                           "interessi sulla somma via via rivalutata con periodicità mensile.") +
            CR +
            QStringLiteral("Selezionare \"Dopo 365 giorni\" se si sceglie il ricalcolo dopo ogni 365 "
                           "giorni dalla data di decorrenza del calcolo");
        return true;
    default:
        return false;
    }
}

// Checks the option selected in step k before it is recorded. False means the answer cannot stand,
// and the reason has already been shown to the user. Steps without a rule of their own are
// accepted.
bool GuidaInserimento::validaRivalutazione(int k)
{
    switch (k) {
    case 6: {
        // The greater damage on a yield table that lacks months of the case
        // is said now, with where the table is filled; the answer stands,
        // and the computation stops until the months are there.
        const int sel = c.opzione[6];
        // Options 2 and 3 are the two yield tables. The warning is given only while the user walks
        // through the steps, so other modes pass this point in silence, and in no mode does it
        // turn the answer down.
        if ((sel == 2 || sel == 3) && m_modo == Modo::Cammino) {
            const QString mancanti =
                m_servizi.RendimentiMancanti(sel == 2 ? RendimentoMaggiorDanno::Rendistato : RendimentoMaggiorDanno::BOT,
                                             dataInizio(), dataFine());
            if (!mancanti.isEmpty())
                m_servizi.MsgAttenzione(mancanti);
        }
        return true;
    }
    case 9: {
        const QDate inizio = dataInizio();
        // Compares the start date alone, and lets 1 January 1977 itself through. An invalid date
        // is not reported here, because this message quotes the date as typed.
        if (c.opzione[9] == 2 && inizio.isValid() && inizio < QDate(1977, 1, 1)) {
            m_servizi.MsgAttenzione(
                QStringLiteral(
                    "L'indice scelto (Prezzi al consumo) è entrato in vigore solo con decorrenza dal "
                    "01-01-1977. La data inserita come data da cui decorrono gli interessi (") +
                c.txtDataInizio +
                QStringLiteral(") deve essere modificata dall'utente, non potendo essere anteriore al "
                               "01-01-1977."));
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// Records the answer of step k in several places that must agree: the working flags in m, the
// summary text through valore, the slot that lets the step be shown again with its answer, and the
// record of the current case. A new answer needs all of them.
void GuidaInserimento::registraRivalutazione(int k)
{
    auto &slot = g.RispostePratica;
    RecordPratica &p = PraticaCorrente;
    const int sel = OpzioneSelezionata(k);

    switch (k) {
    case 6:
        if (sel == 0) {
            // With revaluation off, steps 9 to 14 refuse to show, unless step 7 is put to the user
            // and turns it on again.
            m.bMaggiorDanno = m.bRivalutazione = m.bRivalutazioneEInteressi = m.bCapitaleRivalutato = false;
            m.bInteressi = true;
            valore(6, QStringLiteral("Solo interessi"));
        } else if (sel >= 1 && sel <= 3) {
            // The options differ only in how the damage is measured: 1 leaves both yield flags off
            // and so uses the index series, 2 turns on Rendistato, 3 turns on BOT. Assigning both
            // flags each time keeps them from being on together.
            m.bMaggiorDanno = true;
            m.bMaggiorDannoRendistato = sel == 2;
            m.bMaggiorDannoBOT = sel == 3;
            m.bRivalutazione = m.bRivalutazioneSoloCapitale = m.bRivalutazioneEInteressi = m.bInteressi =
                true;
            m.bCapitaleRivalutato = m.bRivalutazioneViaVia = false;
            m.intPeriodoRivalutazione = 0;
            m.cred.sngVariazioneTasso = 0;
            // Indexed directly by the option, hence the empty entry at 0, which this branch never
            // reaches. The order must follow the options of step 6.
            static const char *const testi[] = {"", "Maggior danno (1224 c.c.) (rivalutazione)",
                                                "Maggior danno (1224 c.c.) (RENDISTATO)",
                                                "Maggior danno (1224 c.c.) (RENDIMENTO BOT)"};
            valore(6, QString::fromUtf8(testi[sel]));
        }
        slot[6] = sel;
        p.MaggiorDanno = m.bMaggiorDanno;
        p.Rendistato = m.bMaggiorDannoRendistato;
        p.Rendimento_BOT = m.bMaggiorDannoBOT;
        break;
    case 7:
        if (sel == 0) {
            m.bRivalutazione = true;
        } else if (sel == 1) {
            // Giving up revaluation turns interest on, and clears bCapitaleRivalutato, since no
            // revalued capital is left for interest to run on.
            m.bRivalutazione = false;
            m.bInteressi = true;
            m.bCapitaleRivalutato = false;
        }
        valore(7, m.bRivalutazione ? QStringLiteral("Si") : QStringLiteral("No"));
        // The slot holds an option index, not a truth value: true is stored as 0 in steps 7, 8 and
        // 10, but as 1 in steps 11 and 12, where the second option is the one that sets the flag.
        slot[7] = m.bRivalutazione ? 0 : 1;
        p.RivalutazioneSuCapitale = m.bRivalutazione;
        break;
    case 8:
        if (sel == 0 || sel == 1)
            m.bRivalutazioneSoloCapitale = sel == 0;
        valore(8, m.bRivalutazioneSoloCapitale ? QStringLiteral("Solo capitale")
                                               : QStringLiteral("Capitale + Accessori"));
        slot[8] = m.bRivalutazioneSoloCapitale ? 0 : 1;
        p.RivalutazioneSoloSuCapitale = m.bRivalutazioneSoloCapitale;
        break;
    case 9:
        // No option selected keeps the series already chosen (none to record).
        if (sel >= 0 && sel <= 9) {
            // The same number is the option index, the code of the series and the position in
            // riepilogoIndici, so the list of short names must keep the order of the options and
            // hold an entry for each of the ten.
            m.intIndiciDaUtilizzare = sel;
            // What the computation will use over the case's dates, which the
            // reports print under this line: a greater damage measured on
            // yields is measured by them, whatever series is chosen here.
            const auto rendimento =
                RendimentoDelCaso(m.bMaggiorDanno, m.bMaggiorDannoRendistato, m.bMaggiorDannoBOT);
            valore(9, rendimento ? SerieRendimenti(*rendimento)
                                 : IndiciUsati(sel, riepilogoIndici().at(sel), dataInizio(), dataFine()));
        }
        slot[9] = m.intIndiciDaUtilizzare;
        p.IndiciDaUtilizzare = qint16(m.intIndiciDaUtilizzare);
        break;
    case 10:
        if (sel == 0) {
            m.bRivalutazioneEInteressi = m.bInteressi = true;
        } else if (sel == 1) {
            // Without interest the creditor side is left as a fixed rate of 0 with these variable
            // families off and no compounding, so that no rate from an earlier answer remains.
            // With bInteressi off, steps 15, 16 and 18 to 21 also refuse to show.
            m.bRivalutazioneEInteressi = m.bInteressi = false;
            m.cred.impostaTasso(0);
            m.cred.bytTassoFisso = 1;
            m.cred.bTas_Prim = m.cred.bTas_Uffi = m.cred.bTas_INPS = m.cred.bTas_OOPP = m.cred.bTas_Mora =
                m.cred.bTas_Euribor = m.cred.bTas_Fondiario = false;
            m.intAnatocismo = 0;
        }
        valore(10, m.bRivalutazioneEInteressi
                       ? QStringLiteral("Rivalutazione + interessi")
                       : QStringLiteral("Solo rivalutazione monetaria, senza interessi"));
        slot[10] = m.bRivalutazioneEInteressi ? 0 : 1;
        p.RivalutazioneEInteressi = m.bRivalutazioneEInteressi;
        break;
    case 11:
        // With no option selected this falls to pure capital, unlike steps 7, 8, 10 and 12, which
        // leave their flag as it was.
        m.bCapitaleRivalutato = sel == 1;
        valore(11, m.bCapitaleRivalutato ? QStringLiteral("Sul capitale rivalutato")
                                         : QStringLiteral("Sul capitale puro"));
        slot[11] = m.bCapitaleRivalutato ? 1 : 0;
        p.CalcoloSuCapitaleRivalutato = m.bCapitaleRivalutato;
        break;
    case 12:
        if (sel == 0 || sel == 1)
            m.bRivalutazioneViaVia = sel == 1;
        valore(12, m.bRivalutazioneViaVia ? QStringLiteral("Via-via") : QStringLiteral("Integrale"));
        slot[12] = m.bRivalutazioneViaVia ? 1 : 0;
        p.RivalutazioneViaVia = m.bRivalutazioneViaVia;
        break;
    case 13:
        m.intMetodo = sel;
        valore(13, m.intMetodo == 0 ? QStringLiteral("Assoluto") : QStringLiteral("Frazionato"));
        slot[13] = m.intMetodo;
        p.Metodo = qint16(m.intMetodo);
        break;
    case 14:
        // The option index is itself the period code, kept unchanged in m, in the slot and in the
        // record: choosing "Mensilmente" stores 1 in all three. Steps 10 and 12 put the value in m
        // back to 0 when the via-via path closes.
        m.intPeriodoRivalutazione = sel;
        valore(14, sel == 0   ? QStringLiteral("Annualmente")
                   : sel == 1 ? QStringLiteral("Mensilmente")
                              : QStringLiteral("Dopo 365 giorni"));
        slot[14] = m.intPeriodoRivalutazione;
        p.PeriodoRivalutazione = qint16(m.intPeriodoRivalutazione);
        break;
    default:
        break;
    }
}

} // namespace entry
