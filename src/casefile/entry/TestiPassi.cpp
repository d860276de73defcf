// Fixed texts of the guided data entry: summary captions, questions and
// option captions of the step panels.

#include "casefile/entry/GuidaInserimento.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleIndici.h"

namespace entry
{

// The position in the list is the step's index and the printed number is one higher: entry 15
// reads "16. Tasso creditore:". The 35 entries pair with the NUMERO_RIGHE summary rows, so an
// entry added, removed or moved shifts the caption of each row after it.
const QStringList &CaptionRiepilogo()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList c{
        QStringLiteral("1. Primo capitale puro originario:"),
        QStringLiteral("2. Importo lordo comprese le spese:"),
        QStringLiteral("3. Data da cui decorrono gli interessi:"),
        QStringLiteral("4. Data finale del calcolo degli interessi:"),
        QStringLiteral("5. Tipo di credito:"),
        QStringLiteral("6. Giorno iniziale produttivo di interessi:"),
        QStringLiteral("7. Solo interessi o maggior danno:"),
        QStringLiteral("8. Rivalutazione monetaria:"),
        QStringLiteral("9. Montante (base) del calcolo su:"),
        QStringLiteral("10. Indici per la rivalutazione:"),
        QStringLiteral("11. Rivalutazione ed interessi:"),
        QStringLiteral("12. Calcolo degli interessi:"),
        QStringLiteral("13. Tipo di rivalutazione:"),
        QStringLiteral("14. Metodo di rivalutazione:"),
        QStringLiteral("15. Capitale rivalutato via-via:"),
        QStringLiteral("16. Tasso creditore:"),
        QStringLiteral("17. Tasso cred. fisso/variabile:"),
        QStringLiteral("18. Tasso creditore (tipo):"),
        QStringLiteral("19. Decorrenza calcolo interessi:"),
        QStringLiteral("20. Tasso creditore va:"),
        QStringLiteral("21. Tasso creditore (di punti):"),
        QStringLiteral("22. Tasso creditore (minimo):"),
        QStringLiteral("23. Applica tasso debitore:"),
        QStringLiteral("24. Tasso debitore:"),
        QStringLiteral("25. Tasso debit. fisso/variabile:"),
        QStringLiteral("26. Tasso debitore (tipo):"),
        QStringLiteral("27. Tasso debitore va:"),
        QStringLiteral("28. Tasso debitore (di punti):"),
        QStringLiteral("29. Tasso debitore (minimo):"),
        QStringLiteral("30. Gg. annuali per il calcolo:"),
        QStringLiteral("31. N. di giorni nel mese:"),
        QStringLiteral("32. Capitalizzazione (anatocismo):"),
        QStringLiteral("33. Controllo tasso usura:"),
        QStringLiteral("34. Se supera:"),
        QStringLiteral("35. Categoria di operazioni:"),
    };
    return c;
}

// A caption's position is the option's index within step k, so captions can be reworded freely but
// not reordered without changing what an index means. Steps answered in a box, a family list or
// the category grid, such as 0, 17 or 34, have no case here and get an empty list.
QStringList CaptionOpzioni(int k)
{
    const QStringList tipoTasso{QStringLiteral("Tasso legale"), QStringLiteral("Altri tassi"),
                                QStringLiteral("Tasso mora commerciale ex D.Lgs. n. 231/2002 e n. 192/2012")};
    // Same order as LatoRisposte::bytTassoFisso: 0 variable, 1 fixed, 2 bands.
    const QStringList tassoVF{
        QStringLiteral("Tassi variabili (liberi o fissati da Autorità terze)"), QStringLiteral("Tasso fisso"),
        QStringLiteral("Tassi variabili a scaglioni indicati da utente (tipo c/c bancario)")};
    const QStringList segno{QStringLiteral("Standard"), QStringLiteral("Aumentato"),
                            QStringLiteral("Diminuito")};
    // Yes is option 0 and No is option 1, so an index read directly as a boolean would mean the
    // opposite.
    const QStringList siNo{QStringLiteral("Si"), QStringLiteral("No")};
    switch (k) {
    case 4:
        return {QStringLiteral("di valuta (solo interessi, event. maggior danno e Tasso Mora BCE)"),
                QStringLiteral("di valore (con rivalutazione monetaria)"),
                QStringLiteral("di lavoro (rapporti pubblici) maturato entro il 31-12-1994"),
                QStringLiteral("di lavoro (rapp. pubblici) maturato dal 01-01-1995 (come di valuta)"),
                QStringLiteral("previdenziali o assistenziali maturati entro il 30-12-1991"),
                QStringLiteral("previdenziali o assistenziali maturati dal 31-12-1991"),
                QStringLiteral("Senza vincoli (tutte le scelte sono possibili)"),
                QStringLiteral("di lavoro derivante da rapporti privati")};
    case 5:
        return {QStringLiteral("Produttivo di interessi"), QStringLiteral("NON produttivo di interessi")};
    case 6:
        return {
            QStringLiteral("Solo interessi (legali - di mora commerciale - convenzionali - speciali)"),
            QStringLiteral("Maggior danno (tra interessi legali e svalutazione = ISTAT)"),
            QStringLiteral("Maggior danno (tra interessi legali e Titoli Stato ultrannuali = Rendistato)"),
            QStringLiteral("Maggior danno (tra interessi legali e Titoli Stato annuali = BOT)")};
    case 7:
    case 10:
    case 22:
    case 32:
        return siNo;
    case 8:
        return {QStringLiteral("Solo sul capitale puro"),
                QStringLiteral("Su capitale puro ed anche su accessori")};
    // The only options not fixed here: their number and order come from NomiSerieIndici, and a
    // series added there appears in step 9 without a change in this function.
    case 9:
    {
        // The series by code, each under its one name; the scala mobile
        // says what takes its place after it ends.
        QStringList serie = NomiSerieIndici();
        // The series' code serves as its position, so the names must stay ordered by code and
        // reach at least this one. The suffix goes into the local copy, and the shared names stay
        // as they are for other readers.
        serie[Valore(CodiceSerie::ScalaMobile)] += QStringLiteral(", ") + SeguitoScalaMobile();
        return serie;
    }
    case 11:
        return {QStringLiteral("Capitale puro"), QStringLiteral("Capitale rivalutato")};
    case 12:
        return {QStringLiteral("Integralmente"), QStringLiteral("Rivalutato via-via")};
    case 13:
        return {QStringLiteral("Assoluto"), QStringLiteral("Frazionato")};
    case 14:
        return {QStringLiteral("Annualmente"), QStringLiteral("Mensilmente"),
                QStringLiteral("Dopo 365 giorni")};
    // The creditor step and its debtor twin return the same list, so both sides offer identical
    // choices in identical order; 16 and 24, and 19 and 26, are paired in the same way.
    case 15:
    case 23:
        return tipoTasso;
    case 16:
    case 24:
        return tassoVF;
    case 18:
        return {QStringLiteral("dal giorno seguente alla data ufficiale del cambio"),
                QStringLiteral("nello stesso giorno")};
    case 19:
    case 26:
        return segno;
    case 29:
        return {QStringLiteral("365 (anno civile)"), QStringLiteral("360 (anno commerciale)")};
    case 30:
        return {QStringLiteral("Mesi convenzionali di 30 giorni"),
                QStringLiteral("Mesi con giorni effettivi")};
    case 31:
        return {QStringLiteral("Nessuna capitalizzazione degli interessi"),
                QStringLiteral("Capitalizzazione trimestrale: 31 mar/30 giu/30 set/31 dic"),
                QStringLiteral("Capitalizzazione semestrale: 30 giu/31 dic"),
                QStringLiteral("Capitalizzazione annuale: 31 dic")};
    // Same order as Membri::intSuperamentoSoglia: 0 a warning only, 1 the threshold replaces the
    // rate.
    case 33:
        return {QStringLiteral("Mostra solo un avviso"),
                QStringLiteral("Sostituisci il tasso convenzionale con il tasso-soglia "
                               "(solo se previsto dal contratto)")};
    default:
        return {};
    }
}

// Takes the last day of the latest month held, as ServiziGuida::UltimoMeseIndici gives it, where
// an invalid date means that the archive has no figure at all.
QString TestoIndiciInArchivio(const QDate &ultimoMese)
{
    // Tested first because an invalid date formats as an empty string, which would leave a gap
    // after "arrivano al".
    if (!ultimoMese.isValid())
        return QStringLiteral("Nell'archivio non ci sono indici ISTAT del c.d. \"costo della vita\": si inseriscono ") +
               tabelle::MenuInserimentoIndici() + QLatin1Char('.');
    // Upper-case MM is the month in Qt's date formats, where mm would be minutes: 31 March 2020
    // gives "31-03-2020". The date is filled in before the menu text is appended, so a percent
    // sign in that text could not be taken for a placeholder.
    return QStringLiteral("Gli indici ISTAT del c.d. \"costo della vita\" in archivio arrivano al %1; i mesi "
                          "successivi, e gli indici della c.d. \"scala mobile\", si inseriscono ")
               .arg(ultimoMese.toString(QStringLiteral("dd-MM-yyyy"))) +
           tabelle::MenuInserimentoIndici() + QLatin1Char('.');
}

// Bears the same number as entry 9 of CaptionRiepilogo, for a greater damage measured on yields,
// where no index series is read. If the summary is renumbered, this caption must follow.
QString CaptionRendimenti()
{
    return QStringLiteral("10. Rendimento per il maggior danno:");
}

// The counterpart of the question of step 9 in DomandaPasso, asking for a yield instead of an
// index series.
QString DomandaRendimenti()
{
    return QStringLiteral("Rendimento su cui si misura il maggior danno:");
}

// Covers steps 0 to 35, one more than the summary captions, since the closing panel has a text
// too. Creditor and debtor steps share their question, but not at a constant distance: 15 to 17
// pair with 23 to 25, eight further on, while 19 to 21 pair with 26 to 28, seven further on,
// because step 18 has no debtor twin.
QString DomandaPasso(int k)
{
    switch (k) {
    case 0:
        return QStringLiteral("Primo capitale puro originario");
    case 1:
        return QStringLiteral("Importo lordo (con eventuali spese già comprese)");
    case 2:
        return QStringLiteral("Data da cui decorrono interessi e/o rivalutazione");
    case 3:
        return QStringLiteral("Data finale del calcolo interessi e/o rivalutazione");
    case 4:
        return QStringLiteral("Indicare il tipo (natura giuridica) dei crediti:");
    case 5:
        return QStringLiteral(
            "Scegliere se il giorno iniziale del conteggio debba essere o non produttivo di "
            "interessi:");
    case 6:
        return QStringLiteral("Solo interessi o anche maggior danno?");
    case 7:
        return QStringLiteral("Si applica la rivalutazione monetaria?");
    case 8:
        return QStringLiteral("Calcolare gli interessi e/o la rivalutazione");
    case 9:
        return QStringLiteral("Indicare il tipo di indici da utilizzare per la rivalutazione:");
    case 10:
        return QStringLiteral("Alla rivalutazione si aggiungono anche gli interessi?");
    case 11:
        return QStringLiteral("Interessi calcolati sul capitale puro o rivalutato?");
    case 12:
        return QStringLiteral("Su capitale rivalutato integralmente o via-via?");
    case 13:
        return QStringLiteral("Integralmente con metodo assoluto o frazionato?");
    case 14:
        return QStringLiteral("Via via rivalutata annualmente, mensilmente o dopo 365 giorni?");
    case 15:
    case 23:
        return QStringLiteral("Tasso di interessi legale o altri tassi?");
    case 16:
    case 24:
        return QStringLiteral("Il tasso d'interesse convenzionale è variabile o fisso?");
    case 17:
    case 25:
        return QStringLiteral(
            "Indicare il tipo di tasso da utilizzare:\r(non utilizzabili i tassi non in vigore "
            "alle date selezionate)");
    case 18:
        return QStringLiteral("Calcolo interessi alla decorrenza del cambio del tasso");
    case 19:
    case 26:
        return QStringLiteral("Il tasso va aumentato, diminuito o deve essere standard?");
    case 20:
    case 27:
        return QStringLiteral("Di quanti punti percentuali è la variazione?");
    case 21:
    case 28:
        return QStringLiteral("Inserire il tasso minimo");
    case 22:
        return QStringLiteral("Inserire un tasso debitore?");
    case 29:
        return QStringLiteral("Indicare il numero di giorni annuali per il calcolo degli interessi");
    case 30:
        return QStringLiteral(
            "Scegliere se nei calcoli i mesi vadano calcolati in giorni effettivi, oppure tutti "
            "convenzionalmente sempre di 30 giorni");
    case 31:
        return QStringLiteral("Vi è capitalizzazione degli interessi (anatocismo)?");
    case 32:
        return QStringLiteral(
            "Si vuole controllare il livello del tasso-soglia (legge anti usura 108/1996)?");
    case 33:
        return QStringLiteral("In caso di superamento del tasso-soglia");
    case 34:
        return QStringLiteral("Categorie di operazioni creditizie (selezionarne una):");
    // This is PASSO_FINALE, which asks nothing and has neither options nor a summary row.
    case 35:
        return QStringLiteral("L'inserimento dei dati della pratica è terminato");
    default:
        return {};
    }
}

// Looks the step up in a table, where 0 means that the step has no help context of its own. The
// debtor steps 23 to 28 and step 30 give 0.
int ContestoGuidaPasso(int k)
{
    // One entry for each step from 0 to 34, by position. The numbers can't be computed from k:
    // step 8 has 3398 and step 9 has 3396, while steps 32 and 33 share 3425.
    static const int contesti[35] = {3384, 3385, 3386, 3387, 3388, 3393, 3394, 3395, 3398, 3396, 3399, 3400,
                                     3401, 3402, 3403, 3404, 3405, 3406, 3418, 3419, 3420, 3421, 3422, 0,
                                     0,    0,    0,    0,    0,    3423, 0,    3376, 3425, 3425, 3428};
    // The range is tested before the table is read, so the closing panel (35) and a negative step
    // give 0 too.
    return k >= 0 && k < 35 ? contesti[k] : 0;
}

} // namespace entry
