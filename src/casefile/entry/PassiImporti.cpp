// Steps 0 to 5 of the guided data entry: the capital and its currency, the
// gross amount, the start and end dates, the credit type and the first day.

#include "casefile/entry/GuidaInserimento.h"

#include "casefile/entry/PassiComuni.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/LimiteDate.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "startup/costanti/Costanti.h"

namespace entry
{

using namespace comuni;

namespace
{


// Handles the opening questions of the entry, from the capital to the first day. mostraImporti
// prepares each panel, validaImporti checks amounts and dates, and registraImporti copies the
// accepted answer to the working state m, the answers in g.RispostePratica and the record
// PraticaCorrente. Later steps lean on earlier ones: the gross amount is compared with the
// capital, and the start date decides which credit types can be chosen. Registering the credit
// type sets a whole group of flags at once and, for two of the types, shows one of the legal
// notices built by the first two functions.
QString avvisoCreditoLavoro()
{
    return QStringLiteral(
               "Per i crediti da lavoro subordinato derivante da rapporti di \"pubblico impiego\"  "
               "maturati dal 1-1-1995 in poi si applica la regola del computo della rivalutazione "
               "solo se ecceda la misura degli interessi legali maturati (Legge 23 dicembre 1994, "
               "n. 724, art. 22, 36° comma).") +
           CR +
           QStringLiteral(
               "La norma non si applica più ai \"dipendenti privati\" in seguito alla dichiarazione "
               "di incostituzionalità della legge (Corte Cost., sent. 2 novembre 2000, n. 459) per "
               "i quali si applica il regime ordinario ex art. 429 c.p.c..") +
           CR + CR +
           QStringLiteral(
               "Alla domanda successiva impostare, poi, con calcolo dell'eventuale maggior danno.") +
           CR + CR +
           QStringLiteral(
               "Se si volesse, invece, calcolare gli interessi e rivalutazione con le regole ex ") +
           CR +
           QStringLiteral(
               "art. 429 c.p.c. occorre reimpostare la scelta del tipo di credito come \"senza "
               "vincoli - tutte le scelte sono possibili\"; in tal modo saranno possibili tutte le "
               "opzioni di rivalutazione ed interessi.");
}

// Notice for credit type 5, shown by registraImporti. It ends by pointing to the type without
// constraints for users who want the other rules.
QString avvisoCreditoPrevidenziale()
{
    return QStringLiteral(
               "Per i crediti previdenziali e assistenziali maturati dal 31-12-1991 in poi si applica "
               "la regola giuridica del divieto di cumulo tra interessi e rivalutazione (legge 30 "
               "dicembre 1991, n. 412 art. 16, 6° comma).") +
           CR +
           QStringLiteral("In pratica il regime è quello di cui all'art. 1224, secondo comma cod. civ.") +
           CR + CR +
           QStringLiteral(
               "Alla domanda successiva impostare, poi, con calcolo dell'eventuale maggior danno.") +
           CR + CR +
           QStringLiteral(
               "Se si volesse, invece, calcolare gli interessi e rivalutazione con le regole ex "
               "art. 429 c.p.c. occorre reimpostare la scelta del tipo di credito come \"senza "
               "vincoli - tutte le scelte sono possibili\". in tal modo saranno possibili tutte le "
               "opzioni di rivalutazione ed interessi.");
}

} // namespace

// Returns true when the step has a panel to show. Unlike the later steps, none of these six is
// skipped because of an earlier answer.
bool GuidaInserimento::mostraImporti(int k)
{
    const QDate inizio = dataInizio();
    auto mostra = [&]() { mostraPannello(k); };
    switch (k) {
    case 0:
        mostra();
        c.istruzioni =
            QStringLiteral("Importo del capitale puro sul quale conteggiare gli interessi e/o la "
                           "rivalutazione monetaria. Se vi sono più capitali con varie decorrenze "
                           "(es. cambiali,) inserire qui il credito più antico. Gli altri crediti "
                           "verranno inseriti in una successiva scheda (nuovi capitali aggiunti).") +
            CR +
            QStringLiteral("[N.B.: per \"capitale puro\" si intende quello base (esclusi gli "
                           "Accessori)]");
        return true;
    case 1:
        mostra();
        c.istruzioni = QStringLiteral("Lasciare vuoto per far decorrere il calcolo sul capitale se non è "
                                      "stato ancora redatto il precetto. "
                                      "Se il precetto è già compilato immettere l'importo complessivo lordo "
                                      "del precetto, comprese tutte le "
                                      "voci Accessorie (spese, diritti, onorari, imposte) ed anche interessi "
                                      "e rivalutazione calcolati in "
                                      "precetto. Rivalutazione e interessi ulteriori vengono calcolati sul "
                                      "capitale puro, oppure a scelta "
                                      "dell'utente (vedi scelta n. 8) anche sugli Accessori");
        return true;
    case 2:
    case 3: {
        mostra();
        // Today is proposed to the user; the end of the entry checks the box as it is.
        if (k == 3 && DataVuota(c.txtDataFine) && m_modo == Modo::Cammino)
            c.txtDataFine = Format(QDate::currentDate(), QStringLiteral("dd-mm-yyyy"));
        const QString formato =
            QStringLiteral(
                "Scrivere i giorni ed i mesi sempre su 2 cifre e l'anno su 4 cifre (es. 3 marzo 2006 "
                "va scritto 03032006; l'anno può essere scritto solo \"06\").") +
            CR;
        const QString barrette =
            CR + QStringLiteral("N.B.: Le barrette della data (  -  -    ) sono inserite automaticamente.");
        c.istruzioni =
            formato +
            (k == 2 ? QStringLiteral("La data deve essere quella da cui si vuole far decorrere il "
                                     "calcolo degli interessi e/o rivalutazione (dies a quo).")
                    : QStringLiteral("Il computer propone la data odierna (dell'orologio interno del "
                                     "sistema) come data finale del conteggio; l'utente può "
                                     "modificarla, indicando un'altra data.")) +
            barrette;
        return true;
    }
    case 4: {
        mostra();
        // Options 2 and 3 split the labour credits by start date, and 4 and 5 the social security
        // ones. A start on 31-12-1994 enables 2 and disables 3, one on 01-01-1995 the reverse.
        // Without a valid start date all four are disabled.
        abilita(4, 2, inizio.isValid() && inizio <= QDate(1994, 12, 31));
        abilita(4, 3, inizio.isValid() && inizio > QDate(1994, 12, 31));
        abilita(4, 4, inizio.isValid() && inizio <= QDate(1991, 12, 30));
        abilita(4, 5, inizio.isValid() && inizio > QDate(1991, 12, 30));
        // This must follow the calls to abilita, since the recorded answer is kept only if its
        // option is still enabled. Type 2 recorded with a start in 1994 falls back to option 0
        // once the start moves to 1996.
        const int r = rispostaIntera(4);
        if (r >= 0)
            seleziona(4, abilitata(4, r) ? r : 0);
        else
            seleziona(4, m.intTipoCredito);
        // With no recorded answer the selection comes from the working state, which
        // registraImporti updates with the type.
        return true;
    }
    case 5:
        mostra();
        // Option 0, the first day bearing interest, is what registraImporti stores as
        // bPrimoGiornoProduttivo true.
        proponi(5, 0);
        c.istruzioni =
            QStringLiteral("Nel conteggio degli interessi si ritiene generalmente che sia produttivo di "
                           "interessi e non vada applicata la regola dei \"termini\" per la quale il "
                           "giorno iniziale non si computa.") +
            CR + CR +
            QStringLiteral("L'opinione contraria (minoritaria) sostiene che la regola dei termini è "
                           "un principio generale e si applica anche al calcolo degli interessi.");
        return true;
    default:
        return false;
    }
}

// Shared by the capital and the gross amount. The limit itself is accepted, and it applies to the
// figure as typed, in lire or in euro, with no conversion. Only the upper bound is checked here.
bool GuidaInserimento::importoNeiLimiti(double importo)
{
    if (importo <= IMPORTO_MASSIMO)
        return true;
    m_servizi.MsgAttenzione(QStringLiteral("L'importo non può superare 999.999.999.999"));
    return false;
}

// Returning false refuses the answer. Steps 4 and 5 have nothing to check here and pass through
// the default branch.
bool GuidaInserimento::validaImporti(int k)
{
    switch (k) {
    case 0:
        // The box takes no sign; an amount that reached the state some other
        // way is refused all the same.
        if (c.txtCapitale <= 0) {
            m_servizi.MsgAttenzione(QStringLiteral("L'importo deve essere maggiore di 0"));
            return false;
        }
        return importoNeiLimiti(c.txtCapitale);
    case 1:
        // A gross amount of 0 stands for "no precetto yet" and becomes the capital. This comes
        // before the comparison below, which would otherwise refuse the 0. With a capital of
        // 10000, an empty box becomes 10000, 12000 passes and 9000 is refused.
        if (c.txtPrecetto == 0)
            c.txtPrecetto = c.txtCapitale;
        if (!importoNeiLimiti(c.txtPrecetto))
            return false;
        // Equal amounts are accepted, which is what lets the value copied from the capital
        // through.
        if (c.txtPrecetto < c.txtCapitale) {
            m_servizi.MsgAttenzione(QStringLiteral("Il capitale puro non può essere superiore al precetto"));
            return false;
        }
        return true;
    case 2:
        return controllaData(CampoData::Inizio, false);
    case 3:
        return controllaData(CampoData::Fine, false);
    default:
        return true;
    }
}

// Stores one accepted answer. The slots keep what the user gave, amounts unconverted and dates as
// the text of the box, while the text shown is formatted from it.
void GuidaInserimento::registraImporti(int k)
{
    auto &slot = g.RispostePratica;
    RecordPratica &p = PraticaCorrente;
    const int sel = OpzioneSelezionata(k);
    // The currency chosen with the capital holds for the gross amount too: both are formatted and
    // converted according to this flag.
    const bool euro = c.optValuta != 0;
    auto importo = [&](double v) {
        return (euro ? strSimboloEuro + QStringLiteral(". ") : QStringLiteral("L. ")) + TestoImporto(v, euro);
    };
    // Converts lire at the fixed rate of 1936.27 to the euro and keeps five decimals: 1,000,000
    // lire become 516.4569 euro.
    auto lire = [](double v) { return RoundHalfEven(v / 1936.27, 5); };

    switch (k) {
    case 0:
        valore(0, importo(c.txtCapitale));
        slot[0] = c.txtCapitale;
        p.Euro = euro;
        // The lira field is 0 for a case in euro, while the euro field is filled in both
        // currencies, so it can be read without looking at p.Euro. The gross amount follows the
        // same scheme.
        p.Capitale = euro ? 0 : c.txtCapitale;
        p.CapitaleE = euro ? c.txtCapitale : lire(c.txtCapitale);
        break;
    case 1:
        valore(1, importo(c.txtPrecetto));
        slot[1] = c.txtPrecetto;
        p.Precetto = euro ? 0 : c.txtPrecetto;
        p.PrecettoE = euro ? c.txtPrecetto : lire(c.txtPrecetto);
        break;
    case 2:
        // The text shown comes from the parsed date, so a year typed with two digits appears in
        // full, while the slot and the record take the text of the box.
        valore(2, Format(dataInizio(), QStringLiteral("dd-mm-yyyy")));
        slot[2] = c.txtDataInizio;
        p.DataInizio = c.txtDataInizio;
        break;
    case 3:
        valore(3, Format(dataFine(), QStringLiteral("dd-mm-yyyy")));
        slot[3] = c.txtDataFine;
        p.DataFine = c.txtDataFine;
        break;
    case 4: {
        const int codice = sel;
        m.intTipoCredito = codice;
        // Sets all the flags of the credit type together, so that none survives from a type chosen
        // before. The arguments are positional, and bSenzaVincoli is always cleared. Inside the
        // lambda the parameter valore hides the method of the same name, so the text has to be
        // registered outside it.
        auto flag = [&](bool valuta, bool valore, bool l1, bool l2, bool p1, bool p2, int indice) {
            m.bCreditoDiValuta = valuta;
            m.bCreditoDiValore = valore;
            m.bLavoro1 = l1;
            m.bLavoro2 = l2;
            m.bPrevid1 = p1;
            m.bPrevid2 = p2;
            m.bSenzaVincoli = false;
            m.intIndiciDaUtilizzare = indice;
        };
        // The short text goes to the summary and the longer one, when set, carries the date that
        // the short one leaves out.
        QString testo, tooltip;
        switch (codice) {
        case 0:
            flag(true, false, false, false, false, false, 0);
            testo = QStringLiteral("Credito di valuta");
            break;
        case 1:
            flag(false, true, false, false, false, false, 0);
            testo = QStringLiteral("Credito di valore");
            break;
        case 2:
            // The types tied to labour or social security use index 1, where the plain types 0 and
            // 1 use 0, and they also switch on legal interest on the credit side.
            flag(false, true, true, false, false, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato...");
            tooltip = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato entro il 31-12-1994");
            break;
        case 3:
            // From here the credit counts as one of valuta and no longer of valore, and the
            // greater damage is switched on, in line with the notice. Type 5 does the same for
            // social security credits.
            flag(true, false, false, true, false, false, 1);
            m.cred.bInteresseLegale = true;
            m.bMaggiorDanno = true;
            // The notice is held back when m_registrazioneInVista is set, while the flags are set
            // either way.
            if (!m_registrazioneInVista)
                m_servizi.Avviso(avvisoCreditoLavoro());
            testo = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato...");
            tooltip = QStringLiteral("Credito di lavoro (rapporti pubblici) maturato dal 1-1-1995");
            break;
        case 4:
            flag(false, true, false, false, true, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito previdenziale maturato entro...");
            tooltip = QStringLiteral("Credito previdenziale maturato entro il 31-12-1991");
            break;
        case 5:
            flag(true, false, false, false, false, true, 1);
            m.cred.bInteresseLegale = true;
            m.bMaggiorDanno = true;
            if (!m_registrazioneInVista)
                m_servizi.Avviso(avvisoCreditoPrevidenziale());
            testo = QStringLiteral("Credito previdenziale maturato dal 31-12-1991");
            tooltip = testo;
            break;
        case 6:
            // The only type that turns bSenzaVincoli on. It does not go through flag, which would
            // clear it, and so resets the four labour and social security flags itself.
            m.bLavoro1 = m.bLavoro2 = m.bPrevid1 = m.bPrevid2 = false;
            m.bSenzaVincoli = true;
            testo = QStringLiteral("Senza vincoli");
            break;
        case 7:
            // Takes the same flags as type 2, but mostraImporti does not tie this option to the
            // start date.
            flag(false, true, true, false, false, false, 1);
            m.cred.bInteresseLegale = true;
            testo = QStringLiteral("Credito di lavoro derivante da rapporti privati");
            break;
        default:
            break;
        }
        // A code outside 0 to 7 matches no case and has no text, so the summary, the slot and the
        // record keep their previous answer.
        if (codice >= 0 && codice <= 7) {
            valore(4, testo, tooltip);
            slot[4] = codice;
            p.TipoCredito = qint16(codice);
        }
        break;
    }
    case 5:
        m.bPrimoGiornoProduttivo = sel == 0;
        valore(5, m.bPrimoGiornoProduttivo ? QStringLiteral("Produttivo di interessi")
                                           : QStringLiteral("NON produttivo di interessi"));
        // The slot holds the option number, where 0 means yes, while the record holds the boolean;
        // the two read in opposite ways.
        slot[5] = m.bPrimoGiornoProduttivo ? 0 : 1;
        p.PrimoGiornoProduttivo = m.bPrimoGiornoProduttivo;
        break;
    default:
        break;
    }
}

} // namespace entry
