/*
 * Types the three case reports into word-processor templates. Each report builds an Esecuzione and
 * gives it a body; EseguiReportWord opens the template, types the product and user lines, runs the
 * body and shows the document. The bodies jump to named places and then step from cell to cell, so
 * the cursor position is state shared by consecutive statements. The step counts must therefore
 * agree with the tables of the templates: a text or a step added on one side needs the same change
 * on the other.
 */
#include "casefile/results/word/ReportWord.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "casefile/results/testi/NumeroInLettere.h"
#include "common/core/Format.h"
#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

#include <cmath>
#include <exception>
#include <initializer_list>

namespace reportword
{

using namespace risultati;
using wordproc::ObjWord;

const QString MessaggioInterruzione = QStringLiteral("Operazione di stampa interrotta dall'utente");

namespace
{

const QChar InterruzioneRiga(0x0B); // manual line break
const QString NotaPrime =
    QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate non è più rilevato "
                   "dall'A.B.I. e non è più calcolabile");

// Runs a report: the common opening, the body, then the document saved and
// shown; any failure becomes the cancellation message, and what was typed is
// still saved and shown.
class Esecuzione
{
  public:
    // `d` and `amb` refer to the caller's arguments, so the object must not outlive them.
    // `interessi` is initialised from the member `sanzioni`, which has to stay declared before it.
    // Without a word processor in the environment, the shared one is used.
    Esecuzione(const DatiReportWord &dati, const AmbienteReportWord &ambiente)
        : d(dati.prospetto), w(ambiente.word ? *ambiente.word : wordproc::objWord()), amb(ambiente),
          rimborsi(dati.prospetto.bTas_Rimborsi), sanzioni(dati.prospetto.bSanzioniCivili),
          interessi(NomeInteressi(sanzioni))
    {
    }

    template <typename Corpo>
    EsitoReportWord esegui(const QString &modello, const QString &nomeDocumento, Corpo corpo)
    {
        // The copy names the word processor explicitly, so that EseguiReportWord opens the
        // document on the same object the body types through.
        AmbienteReportWord a = amb;
        a.word = &w;
        return EseguiReportWord(a, modello, nomeDocumento, d.rigaProdotto, d.utente,
                                [&](ObjWord &, const QString &cartella) {
                                    // A body that returns false has been stopped: the warnings are
                                    // left out and the false result travels on to become the state
                                    // Interrotto.
                                    if (!corpo(cartella))
                                        return false;
                                    avvertenze();
                                    return true;
                                });
    }

    // The computation's warnings at the end of the document, as the preview
    // reports end with them.
    void avvertenze()
    {
        if (d.avvisi.isEmpty())
            return;
        // The body may have left the cursor inside a table, so the warnings first move to the end
        // of the document.
        w.WordFineDocumento();
        w.WordNuovoParagrafo();
        w.WordNuovoParagrafo();
        w.WordGrassetto(true);
        w.WordScrivi(TitoloAvvisiCalcolo + QStringLiteral(":"));
        w.WordGrassetto(false);
        for (const QString &a : d.avvisi) {
            w.WordNuovoParagrafo();
            w.WordScrivi(QStringLiteral("- ") + a);
        }
    }

    void destra(int n) { w.WordSpostaADestra(n); }
    void scrivi(const QString &t) { w.WordScrivi(t); }

    // €. x CR L. y, with a manual line break.
    QString coppia(const Cifra &cifra) const
    {
        return d.simboloEuro + QStringLiteral(". ") + TestoEuro(cifra.euro) + InterruzioneRiga +
               QStringLiteral("L. ") + TestoLire(cifra.lire);
    }

    // The euro cell, one cell on, the lire cell.
    void celle(const Cifra &cifra)
    {
        scrivi(TestoEuro(cifra.euro));
        destra(1);
        scrivi(TestoLire(cifra.lire));
    }

    const prospetti::DatiProspetto &d;
    ObjWord &w;
    const AmbienteReportWord &amb;
    bool rimborsi;
    bool sanzioni; // what accrues is named by the case's rule
    QString interessi;
};

} // namespace

// Runs a report from opening to display and turns failures into an outcome. A DaoError keeps its
// own number and description, while another standard exception is reported with number 5 and its
// what() text. The caller reads `stato` to learn how it ended; `documento` can be filled after a
// stop or an error too.
EsitoReportWord EseguiReportWord(const AmbienteReportWord &amb, const QString &modello,
                                 const QString &nomeDocumento, const QString &rigaProdotto,
                                 const UtenteProgramma &utente, const CorpoReportWord &corpo)
{
    ObjWord &w = amb.word ? *amb.word : wordproc::objWord();
    EsitoReportWord esito;
    // Set once the template is open. An error before that point leaves nothing typed, so the
    // rescue at the end has nothing to show.
    bool aperto = false;
    bool mostrato = false; // the document was handed over once already
    try {
        // When the program does not start, the outcome goes back as it was constructed, with no
        // message and no document.
        if (!w.WordAvvia())
            return esito;
        const QString cartella =
            amb.cartellaModelli.isEmpty() ? CartellaModelli() : amb.cartellaModelli;
        w.WordNuovoDocumento(cartella + QLatin1Char('/') + modello);
        aperto = true;
        // Each view is switched on for a single line and off again before the body starts typing.
        w.WordVista(true);
        w.WordScrivi(rigaProdotto);
        w.WordVista(false);
        w.WordVistaPiePagina(true);
        w.WordScrivi(RigaUtente(utente));
        w.WordVistaPiePagina(false);
        if (!corpo(w, cartella)) {
            // A stop is not an exception: control goes on to WordMostra, so the pages typed so far
            // are still shown and the state stays Interrotto.
            esito.stato = EsitoReportWord::Stato::Interrotto;
            esito.messaggio = MessaggioInterruzione;
        }
        // Set before the call, not after it: if WordMostra itself throws, the rescue below must
        // not hand over the same document a second time.
        mostrato = true;
        esito.documento = w.WordMostra(nomeDocumento, CartellaEsportati());
    } catch (const dao::DaoError &e) {
        esito.stato = EsitoReportWord::Stato::Errore;
        esito.numeroErrore = e.number();
        esito.messaggio = MessaggioErrore(e.number(), e.description());
    } catch (const std::exception &e) {
        esito.stato = EsitoReportWord::Stato::Errore;
        esito.numeroErrore = 5;
        esito.messaggio = MessaggioErrore(5, QString::fromLocal8Bit(e.what()));
    }
    if (esito.stato == EsitoReportWord::Stato::Errore && aperto && !mostrato) {
        // What was typed stays with the user, as far as it can be shown.
        try {
            // A second failure here is swallowed on purpose, so that the outcome keeps the number
            // and message of the first error, the one that stopped the report.
            esito.documento = w.WordMostra(nomeDocumento, CartellaEsportati());
        } catch (...) {
        }
    }
    return esito;
}

QString MessaggioWordNonDisponibile()
{
    return QStringLiteral("In questo computer non risulta installato o non è disponibile") +
           QLatin1Char('\r') + QStringLiteral("un programma di videoscrittura per i documenti RTF; utilizzare") +
           QLatin1Char('\r') + QStringLiteral("la combinazione di tasti CTRL+S per impostare le preferenze") +
           QLatin1Char('\r') + QStringLiteral("di stampa su \"Utilizza modello interno\".");
}

// An empty optional means that the report can go ahead. Otherwise the outcome comes back complete
// with state and message, ready for MostraEsitoReportWord, which shows it as a warning.
std::optional<EsitoReportWord> VerificaWord(const AmbienteReportWord &ambiente)
{
    const ObjWord &w = ambiente.word ? *ambiente.word : wordproc::objWord();
    if (w.VersioneWord().bInstallato)
        return std::nullopt;
    EsitoReportWord esito;
    esito.stato = EsitoReportWord::Stato::NonDisponibile;
    esito.messaggio = MessaggioWordNonDisponibile();
    return esito;
}

// Number 5 with description "x" gives the fixed opening sentence, a carriage return and "Errore #5
// - x".
QString MessaggioErrore(int numero, const QString &descrizione)
{
    return QStringLiteral("La stampa sarà annullata a causa del seguente errore:") + QLatin1Char('\r') +
           QStringLiteral("Errore #") + QString::number(numero) + QStringLiteral(" - ") + descrizione;
}

// The two flags select one of four templates; revaluation without the usury check, for example,
// gives "Sintetico 2.dot". StampaSinteticoWord uses the same flags to decide how many cells a row
// has, so file and flags must change together.
QString ModelloSintetico(bool conRivalutazione, bool conUsura)
{
    if (conUsura)
        return conRivalutazione ? QStringLiteral("Sintetico con usura 2.dot")
                                : QStringLiteral("Sintetico con usura.dot");
    return conRivalutazione ? QStringLiteral("Sintetico 2.dot") : QStringLiteral("Sintetico.dot");
}

// --- Summary ----------------------------------------------------------------

EsitoReportWord StampaRiepilogoWord(const DatiReportWord &dati, const AmbienteReportWord &ambiente)
{
    // The summary copies the texts already prepared in `situazione` and then lists the movements
    // that carry an amount, without recomputing the totals.
    Esecuzione x(dati, ambiente);
    const prospetti::DatiProspetto &d = x.d;
    return x.esegui(
        QStringLiteral("Riepilogo.dot"), QStringLiteral("Prospetto riepilogativo"), [&](const QString &) {
            ObjWord &w = x.w;
            const auto &s = d.situazione;
            // E and L type the euro and the lire text with the same index, so one `k` stands for
            // one row of the situation.
            auto E = [&](int k) { w.WordScrivi(d.simboloEuro + QStringLiteral(". ") + s.txtImportoE[k]); };
            auto L = [&](int k) { w.WordScrivi(QStringLiteral("L. ") + s.txtImporto[k]); };

            w.WordVaiA(QStringLiteral("dati"));
            w.WordScrivi(d.intestazione);
            w.WordNuovoParagrafo();
            w.WordVaiA(QStringLiteral("datafinale"));
            w.WordScrivi(d.pratica.DataFine);
            // The template names the accrued amount as interest: a case that
            // accrues civil sanctions names it as the results tab does.
            if (x.sanzioni) {
                // Text is typed only after a successful search; a template without these words is
                // left as it is instead of receiving the text at the current cursor position.
                if (w.WordTrova(TestoInteressiTotali))
                    w.WordScrivi(s.lblInteressi);
                if (w.WordTrova(NomeInteressiE(false, QStringLiteral("rivalutazione totali:"))))
                    w.WordScrivi(NomeInteressiE(true, QStringLiteral("rivalutazione totali:")));
            }

            w.WordVaiA(QStringLiteral("inizio"));
            // The comma operator runs these calls from left to right: euro cell, one step, lire
            // cell, then two steps, which pass over one cell and reach the next row's euro cell.
            E(0), x.destra(1), L(0), x.destra(2);
            E(1), x.destra(1), L(1), x.destra(2);
            E(2), x.destra(1), L(2);
            // Both branches must leave the cursor on the euro cell for index 4. With revaluation,
            // the row's dates and amounts are filled and two steps follow. Without it, one step
            // enters the row, the row is deleted, and one more step reaches the same cell.
            if (prospetti::ConRivalutazione(d.pratica)) {
                w.WordVaiA(QStringLiteral("datainiziale"));
                w.WordScrivi(d.pratica.DataInizio);
                w.WordVaiA(QStringLiteral("datafinale2"));
                w.WordScrivi(d.pratica.DataFine);
                x.destra(1);
                E(3), x.destra(1), L(3), x.destra(2);
            } else {
                // No revaluation computed: its row goes.
                x.destra(1);
                w.WordEliminaRiga();
                x.destra(1);
            }
            E(4), x.destra(1), L(4), x.destra(2);
            E(5), x.destra(1), L(5), x.destra(5);
            E(6), x.destra(1), L(6);

            w.WordVaiA(QStringLiteral("capitale"));
            w.WordScrivi(s.lblDiCui);

            w.WordVaiA(QStringLiteral("inizio2"));
            const int n = d.numeroMovimenti();
            for (int i = 0; i < n; ++i) {
                const RisultatoMovimento &m = d.movimento(i);
                // Movements without an amount are not listed in the summary, so the sign test
                // further down has only two cases: positive is capital, negative is a payment.
                if (m.ImportoMovimento == 0)
                    continue;
                w.WordScrivi(TestoTasso(m.TassoApplicato));
                x.destra(1);
                w.WordScrivi(TestoData(m.DataMovimento));
                x.destra(1);
                w.WordScrivi(x.coppia(ImportoDelMovimento(m)));
                x.destra(1);
                w.WordScrivi(m.ImportoMovimento > 0 ? QStringLiteral("(capitale)")
                                                    : QStringLiteral("(pagamento)"));
                x.destra(1);
                QString nota;
                // Only a payment has a note on what it was set against. With a causale the note
                // goes on a line below it; without one the note stands alone, and for a new sum it
                // is empty.
                if (m.ImportoMovimento < 0)
                    nota = ImputazionePagamento(m.ImputazioneACapitale, x.sanzioni);
                const QString causale = m.CausaleMovimento;
                if (!causale.isEmpty())
                    w.WordScrivi(nota.isEmpty() ? causale : causale + InterruzioneRiga + nota);
                else
                    w.WordScrivi(nota);
                if (i < n - 1)
                    x.destra(1);
            }
            return true;
        });
}

// --- Synthetic statement ----------------------------------------------------

EsitoReportWord StampaSinteticoWord(const DatiReportWord &dati, bool conRivalutazione, bool conUsura,
                                    const AmbienteReportWord &ambiente)
{
    // After the headings, each movement fills one table row of nine cells, plus one with
    // revaluation and one with the usury check, so up to eleven. The totals, the closing sentence
    // and the rule of the rate follow.
    Esecuzione x(dati, ambiente);
    const prospetti::DatiProspetto &d = x.d;
    return x.esegui(
        ModelloSintetico(conRivalutazione, conUsura), QStringLiteral("Prospetto sintetico"),
        [&](const QString &) {
            ObjWord &w = x.w;
            const RecordPratica &p = d.pratica;
            const QChar br = InterruzioneRiga;

            w.WordVaiA(QStringLiteral("datipratica"));
            w.WordScrivi(d.intestazione);
            w.WordNuovoParagrafo();
            // Column headings the report words by the case. A template without
            // them keeps its own words.
            if (w.WordTrova(QStringLiteral("Capitale puro")))
                w.WordScrivi(QStringLiteral("Capitale"));
            // The search stands last in the condition, so it runs only when the heading really has
            // to change. A case with MaggiorDanno keeps the template's "Maggior danno".
            if (conRivalutazione && !p.MaggiorDanno && w.WordTrova(QStringLiteral("Maggior danno")))
                w.WordScrivi(QStringLiteral("Rivalutazione"));
            // This renames the heading of the movements table only. The same search is repeated
            // before the totals, after the rows are filled, for the heading there.
            if (x.sanzioni && w.WordTrova(NomeInteressi(false)))
                w.WordScrivi(x.interessi);

            const int n = d.numeroMovimenti();
            // Taken once and used for the rows, the totals and the closing sentence, so the
            // figures in the three places come from the same set.
            const CifreCaso cifre = d.cifre();
            // The final balance as the last row prints it; the closing sentence spells it.
            const Cifra saldoFinale = cifre.saldoFinale;

            w.WordVaiA(QStringLiteral("inizio"));
            // Lives outside the loop because the totals print the last row's residue again as the
            // final balance. With no movements it stays empty.
            QString residuo;
            for (int i = 0; i < n; ++i) {
                const RisultatoMovimento &m = d.movimento(i);
                const CifreMovimento &f = cifre.movimenti.at(i);
                w.WordScrivi(QString::number(i + 1));
                x.destra(1);
                w.WordScrivi(QStringLiteral("dal") + br + TestoData(InizioPeriodoMostrato(m, i == 0)) +
                             br + QStringLiteral("al") + br + TestoData(m.DataMovimento));
                x.destra(1);
                // The first row shows the opening capital with its original currency. Later rows
                // show the residual capital, to which a report with revaluation adds what the
                // previous row left unpaid of it: 100 left over and 1,000 of capital give 1,100.
                // Testing `i == 0` first also keeps `i - 1` from going below zero.
                if (i == 0)
                    w.WordScrivi(x.coppia(f.capitaleResiduo) + br + EtichettaValutaOriginaria(d.capitaleInLire));
                else if (!conRivalutazione)
                    w.WordScrivi(x.coppia(f.capitaleResiduo));
                else
                    w.WordScrivi(x.coppia(cifre.movimenti.at(i - 1).rivalutazioneResidua + f.capitaleResiduo));
                x.destra(1);
                if (conRivalutazione) {
                    w.WordScrivi(x.coppia(f.rivalutazionePeriodo));
                    x.destra(1);
                }
                w.WordScrivi(TestoGiorni(m.GiorniPeriodo));
                x.destra(1);
                QString tasso = TassoSintetico(m, x.rimborsi);
                // The usury note shares the cell of the rate, on its own line, and appears only in
                // the templates with the threshold column.
                if (conUsura && !m.NotaUsura.isEmpty())
                    tasso += br + m.NotaUsura;
                w.WordScrivi(tasso);
                x.destra(1);
                if (conUsura) {
                    // A missing threshold is printed as "n.d.", so that it is not read as a rate
                    // of zero.
                    w.WordScrivi(m.SogliaNonDisponibile ? QStringLiteral("n.d.")
                                                        : TestoTasso(m.TassoSoglia) + QStringLiteral("%"));
                    x.destra(1);
                }
                w.WordScrivi(x.coppia(InteressiDelPeriodo(m)));
                x.destra(1);
                QString movimento = x.coppia(f.movimento);
                // The original currency is stated only for a real amount. A value other than "L"
                // is treated as euro.
                if (m.ImportoMovimento != 0)
                    movimento += br + EtichettaValutaOriginaria2(m.ValutaOriginaria == QLatin1String("L")
                                                                     ? QStringLiteral("L")
                                                                     : QStringLiteral("E"),
                                                                 m.ImportoMovimento);
                w.WordScrivi(movimento);
                x.destra(1);

                // Stays empty for a movement with amount zero, which is neither a new sum nor a
                // payment.
                QString tipo;
                if (m.ImportoMovimento > 0)
                    tipo = m.Accessorio ? QStringLiteral("nuova somma aggiunta (accessorio)")
                                        : QStringLiteral("nuova somma aggiunta (capitale)");
                else if (m.ImportoMovimento < 0)
                    tipo = QStringLiteral("pagamento ") +
                           ImputazionePagamento(m.ImputazioneACapitale, x.sanzioni);
                QString resto;
                if (!m.NotaMovimento.isEmpty())
                    resto += br + m.NotaMovimento;
                // The strict comparison with 31 December 2004 makes 1 January 2005 the first date
                // that gets the note, the same day its text names. It concerns only cases that use
                // the prime rate.
                if (m.DataMovimento > QDate(2004, 12, 31) && d.usaTassoPrime)
                    resto += br + NotaPrime;
                if (m.CapitaleAzzerato)
                    resto += br + QStringLiteral("Il capitale si è azzerato");
                const QString causale = m.CausaleMovimento;
                // Each piece of `resto` already begins with its own line break, so it is appended
                // directly. `tipo` has none, hence the test: a causale without a type would
                // otherwise be followed by a blank line.
                if (!causale.isEmpty())
                    w.WordScrivi(causale + (tipo.isEmpty() ? QString() : br + tipo) + resto);
                else
                    w.WordScrivi(tipo + resto);
                x.destra(1);

                residuo = x.coppia(f.residuoComplessivo);
                w.WordScrivi(residuo);
                // No step after the last movement: the cursor stays in the final cell of the
                // table, and the totals are reached by name.
                if (i < n - 1)
                    x.destra(1);
            }

            // Totals under their columns: the sums of the figures above. The
            // totals table repeats the interest heading.
            if (x.sanzioni && w.WordTrova(NomeInteressi(false)))
                w.WordScrivi(x.interessi);
            const SommeMovimenti &somme = cifre.somme;
            if (conRivalutazione) {
                // Visited only with revaluation, the same flag that chose a template with that
                // column.
                w.WordVaiA(QStringLiteral("totalerivalutazione"));
                w.WordScrivi(x.coppia(somme.rivalutazione) + br + br + QStringLiteral("(rivalutazione complessiva)"));
            }
            // The place named "totalepagamenti" receives the interest total; the payments go one
            // cell further on and the final balance two cells after them.
            w.WordVaiA(QStringLiteral("totalepagamenti"));
            w.WordScrivi(x.coppia(somme.interessi) + br + br + QStringLiteral("(") + x.interessi.toLower() +
                         QStringLiteral(" complessivi)"));
            x.destra(1);
            w.WordScrivi(x.coppia(somme.pagamenti) + br + br + QStringLiteral("(pagamenti complessivi)"));
            x.destra(2);
            w.WordScrivi(residuo + br + br + QStringLiteral("(saldo finale)"));

            w.WordVaiA(QStringLiteral("totalecrediti"));
            w.WordScrivi(x.coppia(somme.nuoveSomme) + br + br + QStringLiteral("(nuovi capitali complessivi)"));

            // Closing sentence: the final balance in figures and in words.
            w.WordVaiA(QStringLiteral("saldo"));
            // Figures and words are both made from `saldoFinale`, for euro and lire separately, so
            // the spelled amount cannot differ from the printed one.
            w.WordScrivi(QStringLiteral("Il saldo complessivo alla data del ") + p.DataFine +
                         QStringLiteral(" è pari a:") + br + d.simboloEuro + QStringLiteral(". ") +
                         TestoEuro(saldoFinale.euro) + QStringLiteral(" (euro ") + EuroInLettere(saldoFinale.euro) +
                         QStringLiteral(")") + br + QStringLiteral("L. ") + TestoLire(saldoFinale.lire) +
                         QStringLiteral(" (lire ") + LireInLettere(saldoFinale.lire) + QStringLiteral(")"));

            // Under the statement, as the preview has it: the rule of the rate.
            const QString regola = RegolaDelTasso(x.rimborsi);
            // An empty rule adds nothing, not even the blank paragraphs. The computation's
            // warnings are appended after the body returns, so they come below this text.
            if (!regola.isEmpty()) {
                w.WordFineDocumento();
                w.WordNuovoParagrafo();
                w.WordNuovoParagrafo();
                w.WordScrivi(regola);
            }
            return true;
        });
}

// --- Analytic statement -----------------------------------------------------

EsitoReportWord StampaAnaliticoWord(const DatiReportWord &dati, const AmbienteReportWord &ambiente)
{
    // The analytic statement has no growing table: each movement gets its own copy of a block
    // file, filled from top to bottom in one pass. Every empty cell still has to be stepped over,
    // or the rest of the block would shift.
    Esecuzione x(dati, ambiente);
    const prospetti::DatiProspetto &d = x.d;
    return x.esegui(
        QStringLiteral("Analitico.dot"), QStringLiteral("Prospetto analitico"), [&](const QString &cartella) {
            ObjWord &w = x.w;
            const RecordPratica &p = d.pratica;
            // The block is read from the same folder as the template, so a folder given in the
            // environment must hold both.
            const QString blocco = cartella + QStringLiteral("/Analitico2.doc");
            auto destra = [&](int n) { x.destra(n); };
            auto scrivi = [&](const QString &t) { w.WordScrivi(t); };
            // Caption cell, then the euro and lire cells, one row per entry; the
            // last row moves on by `dopoUltimo` cells.
            struct Voce
            {
                QString etichetta;
                Cifra importo;
            };
            auto voci = [&](std::initializer_list<Voce> elenco, int dopoUltimo) {
                int resto = int(elenco.size());
                for (const Voce &v : elenco) {
                    scrivi(v.etichetta);
                    destra(1);
                    x.celle(v.importo);
                    // `resto` counts the rows still to come. Four entries with `dopoUltimo` 2 give
                    // steps of 1, 1, 1 and 2, so the caller decides only where the cursor lands
                    // after the list.
                    destra(--resto == 0 ? dopoUltimo : 1);
                }
            };

            w.WordVaiA(QStringLiteral("dati"));
            scrivi(d.intestazione);
            w.WordNuovoParagrafo();
            w.WordFineDocumento();
            w.WordInserisciFile(blocco);
            // Brings the cursor from the end of the inserted block back up to its heading. The
            // count depends on the layout of Analitico2.doc and is repeated where the next block
            // is inserted; the two must stay equal.
            w.WordSpostaSu(26);

            const QString W =
                DicituraCapitale(p.CalcoloSuCapitaleRivalutato, p.RivalutazioneViaVia, p.Metodo, x.rimborsi);
            // The wording for a residue that is not positive is derived from the normal one. Both
            // are fixed for the whole case, and each movement picks one of them in section C.
            const QString W2 = DicituraCapitaleNegativo(W);

            const int n = d.numeroMovimenti();
            const CifreCaso cifre = d.cifre();
            for (int i = 0; i < n; ++i) {
                const RisultatoMovimento &m = d.movimento(i);
                const CifreMovimento &c = cifre.movimenti.at(i);
                // 1. Heading.
                const QDate inizio = InizioPeriodoMostrato(m, i == 0);
                // The number printed is the movement's own NumeroMovimento, whereas the synthetic
                // statement numbers its rows by position, from 1.
                scrivi(QStringLiteral("Movimento n. ") + QString::number(m.NumeroMovimento) +
                       QStringLiteral(": dal ") + TestoData(inizio) + QStringLiteral(" al ") +
                       TestoData(m.DataMovimento) + QStringLiteral(" (gg. ") + TestoGiorni(m.GiorniPeriodo) +
                       QStringLiteral(")"));
                destra(3);
                // 2.-6. Section A.
                scrivi(QStringLiteral("A) SOMMA DOVUTA"));
                destra(1);
                // Only the first block names the currency of the opening capital. In later blocks
                // the cell stays empty, but the step after it is still made.
                if (i == 0)
                    scrivi(d.capitaleInLire ? QStringLiteral("Valuta originaria in Lire")
                                            : QStringLiteral("Valuta originaria in Euro"));
                destra(1);
                x.celle(c.sommaDovuta);
                destra(1);
                voci({{QStringLiteral("     di cui:\tCapitale residuo"), c.capitaleResiduo},
                      {QStringLiteral("     Accessori"), c.accessoriDovuti},
                      {QStringLiteral("     ") + NomeRivalutazione(p.MaggiorDanno), c.rivalutazioneMaturata},
                      {QStringLiteral("     ") + x.interessi, c.interessiMaturati}},
                     2);
                // 7. Section B.
                scrivi(p.MaggiorDanno ? QStringLiteral("B) MAGGIOR DANNO")
                                      : QStringLiteral("B) RIVALUTAZIONE"));
                destra(1);
                // The revaluation or the greater damage of the period (0 when
                // neither is computed), which D adds.
                x.celle(c.rivalutazionePeriodo);
                destra(1);
                scrivi(RigaIstat(m, p.RivalutazioneSuCapitale));
                destra(3);
                // 9. Section C.
                const bool positivo = m.CapitaleResiduo > 0;
                // `positivo` is false for a residue of exactly zero as well, so that case takes
                // the wording W2. The label is C1 when a C2 section follows, otherwise plain C.
                scrivi((p.VerificaUsura ? QStringLiteral("C1) ") : QStringLiteral("C) ")) + VoceInteressi(m, true) +
                       QStringLiteral(" al ") + TestoTasso(m.TassoApplicato) + QStringLiteral("% ") +
                       (positivo ? W : W2));
                destra(1);
                x.celle(c.interessiPeriodo);
                destra(1);
                // 10. Section C2, or the cell cleared and the note.
                if (p.VerificaUsura) {
                    // A threshold of zero counts as not available and changes the caption only;
                    // the amounts are typed in either case.
                    if (m.TassoSoglia != 0)
                        scrivi((positivo ? QStringLiteral("C2) INTERESSI al ")
                                         : QStringLiteral("C2) INT. PASSIVI al ")) +
                               TestoTasso(m.TassoSoglia) +
                               QStringLiteral("% calcolati con il tasso-soglia ") + (positivo ? W : W2));
                    else
                        scrivi(QStringLiteral("C2) TASSO-SOGLIA n.d."));
                    destra(1);
                    x.celle(c.interessiTassoSoglia);
                    // The usury note is shown only if the period has positive interest, at the
                    // applied or at the threshold rate. The three branches all advance two cells
                    // in total, with or without a note in the middle.
                    if (!(m.InteressiPeriodo > 0) && !(m.InteressiTassoSoglia > 0)) {
                        destra(2);
                    } else if (!m.NotaUsura.isEmpty()) {
                        destra(1);
                        scrivi(QStringLiteral("* * * ") + m.NotaUsura + QStringLiteral(" * * *"));
                        destra(1);
                    } else {
                        destra(2);
                    }
                } else {
                    // Without the usury check the C2 caption is cleared. From here both branches
                    // move four cells, 3 + 1 with a note or 4 at once, as the usury path does with
                    // 1 + 1 inside celle + 2. Section D therefore starts in the same cell on every
                    // path.
                    w.WordCancella();
                    if (!m.NotaMovimento.isEmpty()) {
                        destra(3);
                        scrivi(QStringLiteral("N.B.: ") + m.NotaMovimento);
                        destra(1);
                    } else {
                        destra(4);
                    }
                }
                // 11. Section D, with the interest the period bears: the residue
                // below is this total plus the movement.
                scrivi(prospetti::ConRivalutazione(p)
                           ? QStringLiteral("D) TOTALE (residuo + rivalutazione + ") + x.interessi.toLower() +
                                 QStringLiteral(") A) + B) + C)")
                           : QStringLiteral("D) TOTALE (residuo + ") + x.interessi.toLower() +
                                 QStringLiteral(") A) + C)"));
                destra(1);
                x.celle(c.totale);
                destra(1);
                // 12. Section E.
                QString e = QStringLiteral("E) --\t");
                // The sign of the amount chooses the wording, and the date is added to all of
                // them. A payment also states what it was set against, so the line reads
                // "Pagamento eseguito il", the date, then the imputation.
                if (m.ImportoMovimento < 0)
                    e += QStringLiteral("Pagamento eseguito il ");
                else if (m.ImportoMovimento > 0)
                    e += m.Accessorio ? QStringLiteral("Nuova somma aggiunta (accessorio) maturata il ")
                                      : QStringLiteral("Nuova somma aggiunta (capitale) maturata il ");
                else
                    e += QStringLiteral("Movimento contabile (senza importo) del ");
                e += TestoData(m.DataMovimento);
                if (m.ImportoMovimento < 0)
                    e += QLatin1Char(' ') + ImputazionePagamento(m.ImputazioneACapitale, x.sanzioni);
                scrivi(e);
                destra(1);
                x.celle(c.movimento);
                destra(1);
                // 13. Causale.
                scrivi(QStringLiteral("Causale movimento: ") + m.CausaleMovimento);
                destra(1);
                // Without an amount there is no currency to state; the cell stays blank and the
                // step below still passes it.
                if (m.ImportoMovimento != 0)
                    scrivi(m.ValutaOriginaria == QLatin1String("L")
                               ? QStringLiteral("Valuta originaria in Lire")
                               : QStringLiteral("Valuta originaria in Euro"));
                destra(1);
                // 14. Residues.
                voci({{QStringLiteral("RESIDUO COMPLESSIVO D) + E)"), c.residuoComplessivo},
                      {QStringLiteral("     di cui:\tCapitale residuo"), c.capitaleResiduoDopo},
                      {QStringLiteral("     Accessori residui"), c.accessoriResidui},
                      {QStringLiteral("     ") + NomeRivalutazioneResidua(p.MaggiorDanno),
                       c.rivalutazioneResidua},
                      {QStringLiteral("     ") + x.interessi + QStringLiteral(" residui"),
                       c.interessiResidui}},
                     1);
                // 15. Notes.
                if (m.CapitaleAzzerato) {
                    destra(2);
                    scrivi(QStringLiteral("Il capitale si è azzerato"));
                } else {
                    destra(1);
                }
                destra(1);
                QString note = NotaIndiciNonAggiornati(m, p.RivalutazioneSuCapitale);
                if (m.DataMovimento > QDate(2004, 12, 31) && d.usaTassoPrime)
                    note += NotaPrime;
                if (!note.isEmpty())
                    scrivi(note);
                // 16. The next block, two to a page.
                if (i < n - 1) {
                    w.WordFineDocumento();
                    // The break comes before the third, fifth and following odd blocks: after `i`
                    // = 1 the first page holds movements 0 and 1, and the next page takes 2 and 3.
                    if (i % 2 == 1)
                        w.WordInterruzione();
                    w.WordInserisciFile(blocco);
                    w.WordSpostaSu(26);
                }
                // 17. Escape held down stops after the block.
                if (x.amb.interrompi && x.amb.interrompi()) {
                    if (x.amb.riattivaFinestra)
                        x.amb.riattivaFinestra();
                    return false;
                }
            }
            return true;
        });
}

} // namespace reportword
