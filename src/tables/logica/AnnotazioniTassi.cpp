/*
 * Fills a global array with the explanatory notes on the interest rates, each a single text with
 * CR LF between its lines. CaricaAnnotazioniTassi assigns every slot by number, and righe builds
 * the texts from UTF-8 literals. The entries are null strings until that call, so it has to run
 * before a note is read. The slot number is the only link between a note and its rate, so slots
 * can't be reordered without changing their readers.
 */
#include "tables/logica/AnnotazioniTassi.h"

#include <QStringList>

// Slots are not the old integer family codes of the archive: Euribor is slot 8 here, while
// CodiciFamigliaTasso gives it code 6.
std::array<QString, 15> arrAnnotazioniTassi;

namespace
{

// One note from its lines, joined by CR LF as the viewers expect.
QString righe(std::initializer_list<const char *> r)
{
    // The literals hold accented letters and the degree sign as UTF-8 bytes, hence fromUtf8;
    // reading them as Latin-1 would show two wrong characters for each. An empty literal becomes
    // an empty element, which the join turns into a blank line.
    QStringList l;
    for (const char *s : r)
        l << QString::fromUtf8(s);
    // The separator goes between lines only, so a note has no trailing line break: two lines give
    // one CR LF, and a single line would give none.
    return l.join(QStringLiteral("\r\n"));
}

} // namespace

// Every slot is assigned outright, so a second call simply restores the same texts and would drop
// anything written into the array in between.
void CaricaAnnotazioniTassi()
{
    // A comma ends a line of the note; neighbouring literals without a comma are one line, split
    // just to keep the source narrow. This note has eight lines joined by seven separators,
    // although it takes more rows here. When editing, keep the space that closes the first half of
    // a split line, or two words run together, and don't lose a comma, or two lines merge.
    arrAnnotazioniTassi[0] = righe({
        "Tasso Legale",
        "Art. 1284 del Codice Civile, come modificato dall'art. 2, comma 185, della legge 23 dicembre 1996, "
        "n. 662.",
        "Il saggio degli interessi legali è determinato nella misura indicata dalla norma e può essere "
        "modificato",
        "annualmente con decreto del Ministro del Tesoro (ora dell'Economia e delle Finanze), pubblicato "
        "nella",
        "Gazzetta Ufficiale entro il 15 dicembre dell'anno precedente a quello cui il saggio si riferisce.",
        "",
        "Il tasso legale è stato del 5% annuo dal 21.4.1942, del 10% dal 16.12.1990 (legge 26 novembre 1990, "
        "n. 353)",
        "e di nuovo del 5% dal 1.1.1997 (legge 23 dicembre 1996, n. 662); dal 1999 è fissato ogni anno con "
        "decreto.",
    });
    // The closing sentence describes the contents of the rate table, naming 8.10.2008 as its last
    // change. It is fixed text, not read from the table, so it must be edited by hand if later
    // rows are supplied.
    arrAnnotazioniTassi[1] = righe({
        "Tasso Ufficiale di Riferimento (ex Tasso di Sconto).",
        "Con il D.Lgs. 24 giugno 1998, n. 213, il tasso ufficiale di sconto è stato sostituito dal tasso",
        "ufficiale di riferimento (T.U.R.), fissato dalla Banca d'Italia.",
        "",
        "Dal 1° gennaio 2004 il tasso è quello delle operazioni di rifinanziamento principali della Banca",
        "Centrale Europea, al quale la Banca d'Italia rinvia.",
        "",
        "L'ultima variazione riportata in tabella è quella dell'8.10.2008; le successive si inseriscono a "
        "mano.",
    });
    // The opening line is also that of slot 3, written out in both places, so a change of wording
    // has to be made twice. The leading hyphens are plain text: righe adds no list marks of its
    // own.
    arrAnnotazioniTassi[2] = righe({
        "La Banca d'Italia effettua varie elaborazioni finanziarie. In particolare l'Istituto provvede:",
        "- alla rilevazione dei rendimenti lordi all'emissione dei Buoni Ordinari del Tesoro (BOT) a un "
        "anno;",
        "- al calcolo dei rendimenti al netto delle imposte sui medesimi titoli.",
        "Tali rendimenti sono utilizzati: per la misura del tasso legale in alcuni periodi;",
        "per la liquidazione del maggior danno da svalutazione monetaria (art. 1224, 2° comma, c.c.);",
        "come tasso dei contratti privi di una valida clausola sugli interessi.",
    });
    // Two lines only, the second split over two literals, so the finished text holds a single CR
    // LF.
    arrAnnotazioniTassi[3] = righe({
        "La Banca d'Italia effettua varie elaborazioni finanziarie. In particolare l'Istituto provvede:",
        "alla rilevazione mensile del rendimento medio ponderato di un paniere di titoli di Stato "
        "(Rendistato).",
    });
    // The note tells the user that values after 31.12.2004 may be typed in, so it depends on the
    // table staying open to the user's own rows.
    arrAnnotazioniTassi[4] = righe({
        "Fino al 31 dicembre 2004 l'A.B.I. ha rilevato ogni quindici giorni il tasso prime-rate medio "
        "praticato dalle banche.",
        "",
        "Dal 1° gennaio 2005 la rilevazione è cessata: il prime-rate A.B.I. non viene più pubblicato.",
        "In sua vece i contratti fanno riferimento ad altri tassi del mercato interbancario,",
        "in primo luogo all'Euribor (Euro Interbank Offered Rate).",
        "",
        "I valori successivi al 31.12.2004 possono essere inseriti dall'utente.",
    });
    // The text explains how the rate is formed and gives no percentages, so a new rate needs a
    // table row and no change here.
    arrAnnotazioniTassi[5] = righe({
        "Tasso di mora per debiti nei confronti di Enti Previdenziali per omesso versamento di contributi "
        "obbligatori.",
        "Legge 23 dicembre 1996, n. 662, art. 1, commi 217 e seguenti.",
        "Legge 23 dicembre 2000, n. 388, art. 116, commi 8 e seguenti.",
        "",
        "Le sanzioni civili e gli interessi di differimento e di dilazione sono calcolati",
        "in ragione del tasso ufficiale di riferimento maggiorato dei punti stabiliti dalla legge,",
        "come comunicato periodicamente dagli Enti con proprie circolari.",
        "I decreti ministeriali di attuazione fissano le decorrenze delle singole misure.",
    });
    // Which decree applies depends on when the contract was made, so the note names the sources in
    // order of time instead of just the latest one.
    arrAnnotazioniTassi[6] = righe({
        "Tasso di mora per il ritardo nei pagamenti del prezzo di appalto.",
        "D.P.R. 16 luglio 1962, n. 1063 (capitolato generale per gli appalti delle opere pubbliche) e",
        "D.M. 19 aprile 2000, n. 145, art. 30, per i contratti successivi.",
        "Il saggio è fissato ogni anno con decreto del Ministro delle Infrastrutture di concerto con quello "
        "dell'Economia;",
        "il D.P.R. 5 ottobre 2010, n. 207, ha aggiornato la disciplina a decorrere dal 2012.",
    });
    // The points follow the date of the transaction, not the half-year. With a reference rate of
    // 1%, an ordinary transaction of 2012 pays 8% and one of 2013 pays 9%, even over the same
    // half-year. The paragraph on the Tasso column describes what the table displays, so the two
    // have to be changed together.
    arrAnnotazioniTassi[7] = righe({
        "Tasso di mora per crediti commerciali (ordinari)",
        "D.Lgs. 9 ottobre 2002, n. 231, attuazione della direttiva 2000/35/CE",
        "relativa alla lotta contro i ritardi di pagamento nelle transazioni commerciali.",
        "",
        "Il saggio degli interessi è pari al tasso di riferimento della Banca Centrale Europea",
        "applicato alle sue più recenti operazioni di rifinanziamento principali,",
        "in vigore il primo giorno di calendario del semestre, maggiorato di:",
        "- 8 punti percentuali per le transazioni concluse dal 1° gennaio 2013",
        "  (D.Lgs. 9 novembre 2012, n. 192, art. 3);",
        "- 7 punti percentuali per le transazioni concluse fino al 31 dicembre 2012",
        "  (9 punti per i prodotti alimentari deteriorabili, art. 4 D.Lgs. 231/2002).",
        "I punti dipendono dalla data della transazione, non da quella del semestre:",
        "una transazione del 2012 paga 7 punti anche sui semestri successivi.",
        "",
        "La colonna Tasso riporta il tasso di riferimento con i punti e il saggio che ne risulta",
        "per una transazione conclusa alla data della riga.",
        "",
        "Il Ministero dell'Economia pubblica il saggio nella Gazzetta Ufficiale ogni semestre.",
    });
    // A null string keeps the slot in place, so reading index 8 is valid and yields no text, and
    // the later notes keep their numbers.
    arrAnnotazioniTassi[8] = QString(); // Euribor: the tables carry no note
    // The two spaces that open some lines are part of the text: they align the continuation of a
    // hyphenated item under its first line. righe doesn't trim, so they reach the reader as typed.
    arrAnnotazioniTassi[9] = righe({
        "D.M. 21 dicembre 1994: determinazione dei tassi di riferimento per il credito agevolato e "
        "fondiario.",
        "",
        "Il tasso di riferimento per le operazioni di credito fondiario ed edilizio è fissato",
        "periodicamente con decreto del Ministro del Tesoro, sentita la Banca d'Italia.",
        "",
        "Disciplina degli interessi di mora in vigore dall'1/1/1984:",
        "- in caso di ritardato pagamento delle rate di mutuo sono dovuti interessi di mora",
        "  nella misura stabilita dal contratto;",
        "- in mancanza di pattuizione, gli interessi di mora sono pari al tasso di riferimento",
        "  vigente al momento della scadenza della rata;",
        "- gli interessi di mora decorrono dalla scadenza della rata fino al giorno del pagamento;",
        "- gli interessi di mora non producono a loro volta interessi.",
        "",
        "I tassi di riferimento sono distinti per il credito agevolato al settore industriale,",
        "commerciale, artigiano, agrario ed edilizio e per le operazioni di credito fondiario.",
        "",
        "La tabella riporta i tassi di riferimento per le operazioni di credito fondiario",
        "pubblicati nella Gazzetta Ufficiale.",
        "",
        "Il testo unico delle leggi in materia bancaria e creditizia (D.Lgs. 1° settembre 1993, n. 385)",
        "disciplina il credito fondiario agli artt. 38 e seguenti.",
        "I valori successivi possono essere inseriti dall'utente.",
    });
    // Slots 10 to 13 open with the same two lines and a blank one, repeated in each note because
    // righe has no shared heading. A correction to that heading has to be made in all four.
    arrAnnotazioniTassi[10] = righe({
        "D.P.R. 29 settembre 1973, n. 602",
        "(G.U., 16 ottobre 1973, n. 268, suppl. ord.).",
        "",
        "Art. 44 - Interessi per ritardato rimborso di imposte pagate.",
        "Il contribuente che ha diritto al rimborso di imposte pagate ha diritto",
        "all'interesse per ogni semestre intero, escluso il primo,",
        "compreso tra la data del versamento e quella dell'emissione del titolo di spesa.",
        "La misura dell'interesse è stabilita dalla legge e aggiornata con decreto",
        "del Ministro dell'Economia e delle Finanze.",
    });
    // The articles don't follow the slot order: 44 is in slot 10, then come 20, 21 and 30. Sorting
    // the notes by article would attach them to the wrong rates.
    arrAnnotazioniTassi[11] = righe({
        "D.P.R. 29 settembre 1973, n. 602",
        "(G.U., 16 ottobre 1973, n. 268, suppl. ord.).",
        "",
        "Art. 20 - Interessi per ritardata iscrizione a ruolo.",
        "Sulle imposte o sulle maggiori imposte dovute in base alle dichiarazioni",
        "e agli accertamenti degli uffici si applicano, a partire dal giorno successivo",
        "a quello di scadenza del pagamento e fino alla data di consegna del ruolo",
        "all'agente della riscossione, gli interessi al tasso stabilito.",
        "",
        "Gli interessi sono calcolati sull'imposta o maggiore imposta",
        "al netto dei versamenti e delle ritenute.",
        "",
        "La misura del tasso è fissata con decreto del Ministro dell'Economia",
        "e delle Finanze, con riferimento alla media dei tassi bancari attivi.",
    });
    // This note covers payment by instalments or suspended payment, and the one before it late
    // entry on the roll. Their wording is close, so check the article number before editing
    // either.
    arrAnnotazioniTassi[12] = righe({
        "D.P.R. 29 settembre 1973, n. 602",
        "(G.U., 16 ottobre 1973, n. 268, suppl. ord.).",
        "",
        "Art. 21 - Interessi per dilazione del pagamento.",
        "Sulle somme il cui pagamento è stato rateizzato o sospeso",
        "si applicano gli interessi al tasso stabilito,",
        "a partire dal giorno successivo alla scadenza del termine previsto per il versamento.",
        "",
        "Gli interessi sono calcolati fino alla scadenza di ciascuna rata",
        "e sono riscossi unitamente all'importo della rata.",
        "La misura del tasso è fissata con decreto del Ministro dell'Economia e delle Finanze.",
    });
    // The note states that the rate is set yearly but quotes none, so it stays valid when new rows
    // enter the table.
    arrAnnotazioniTassi[13] = righe({
        "D.P.R. 29 settembre 1973, n. 602",
        "(G.U., 16 ottobre 1973, n. 268, suppl. ord.).",
        "",
        "Art. 30 - Interessi di mora.",
        "Decorso inutilmente il termine previsto dall'art. 25, comma 2,",
        "sulle somme iscritte a ruolo, esclusi le sanzioni pecuniarie tributarie e gli interessi,",
        "si applicano, a partire dalla data della notifica della cartella e fino alla data del pagamento,",
        "gli interessi di mora al tasso determinato annualmente",
        "con riguardo alla media dei tassi bancari attivi.",
        "",
        "Il tasso è fissato con provvedimento del Direttore dell'Agenzia delle Entrate.",
    });
    // The last slot has no text either; assigning it keeps the function covering the whole array,
    // so nothing from an earlier load or another writer survives.
    arrAnnotazioniTassi[14] = QString();
}
