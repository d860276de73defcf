/*
 * Fills word-processor templates with the rows of the reference tables. Each print function first
 * asks VerificaWord and returns its notice, if there is one, before any document is started; then
 * it hands EseguiReportWord a template name and a function that types the contents. That function
 * goes to named places in the template and writes cell by cell, moving right between cells, so the
 * order of writes and moves decides where a text lands. The usury print differs: it groups the
 * rows by period and finds its places by searching for a mark.
 */
#include "printouts/tabelle/word/TabelleWord.h"

#include "common/core/Format.h"
#include "tables/logica/TabelleTassi.h"

namespace tabelle
{

using reportword::AmbienteReportWord;
using reportword::EsitoReportWord;
using wordproc::ObjWord;

namespace
{

// A text that LeggiNumero cannot read is returned as it is, so notes or blanks in a number column
// reach the paper unchanged.
QString numero(const QString &testo, const QString &formato)
{
    double v = 0;
    if (!LeggiNumero(testo, &v))
        return testo;
    return Format(v, formato);
}

// Lets callers pass a plain literal such as "##0.00"; the work is done by the overload above.
QString numero(const QString &testo, const char *formato)
{
    return numero(testo, QString::fromLatin1(formato));
}

// Also used by StampaUsuraWord to compare dates: two texts read as the same day give the same
// result, and a text that is no date stands for itself.
QString data(const QString &testo)
{
    QDate d;
    return LeggiData(testo, &d) ? Format(d, QStringLiteral("dd-mm-yyyy")) : testo;
}

// The stored value's plain text: dates in the short date form, numbers
// without fixed decimals.
QString dataBreve(const QString &testo)
{
    QDate d;
    return LeggiData(testo, &d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : testo;
}

QString numeroSemplice(const QString &testo)
{
    double v = 0;
    return LeggiNumero(testo, &v) ? Format(v, QStringLiteral("General Number")) : testo;
}

// Every cell of every row, one cell right after each but the last of its row,
// and after each row but the last.
void scriviTabella(ObjWord &w, const RigheTabella &righe, int colonne,
                   const std::function<QString(int colonna, const QString &)> &formato)
{
    // The cursor must already be in the first cell. Two rows of three columns take 2 + 1 + 2 = 5
    // moves, one less than the cells, so the cursor ends in the last cell and not beyond it.
    // `colonne` has to equal the number of columns in the template's table, or the texts shift
    // from the second row on.
    for (int r = 0; r < righe.size(); ++r) {
        for (int c = 0; c < colonne; ++c) {
            // value() gives an empty text for a missing column, so a short row still takes up all
            // its cells.
            w.WordScrivi(formato(c, righe[r].value(c)));
            if (c < colonne - 1)
                w.WordSpostaADestra(1);
        }
        if (r < righe.size() - 1)
            w.WordSpostaADestra(1);
    }
}

} // namespace

// Writes the title and the optional note at one place and the table at another. The typing
// function refers to the arguments by reference, so it is valid only while this call lasts.
EsitoReportWord StampaTassiWord(int codice, const QString &descrizione, const QString &annotazione,
                                const RigheTabella &righe, const IntestazioniWord &intestazioni,
                                const AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    const bool rendimento = codice == 2 || codice == 3;
    return reportword::EseguiReportWord(
        ambiente, rendimento ? QStringLiteral("Rendistato.dot") : QStringLiteral("Tassi.dot"),
        QStringLiteral("Tabella tassi"), intestazioni.rigaProdotto, intestazioni.utente,
        [&](ObjWord &w, const QString &) {
            w.WordVaiA(QStringLiteral("tasso"));
            w.WordScrivi(descrizione.toUpper());
            // The two new paragraphs leave the title's line before bold is switched off and the
            // font is set, so these changes meet the note and not the title. With no note, nothing
            // is added after the title.
            if (!annotazione.isEmpty()) {
                w.WordNuovoParagrafo();
                w.WordNuovoParagrafo();
                w.WordGrassetto(false);
                w.WordAllineamento();
                w.WordCarattere(QStringLiteral("Arial"), 10);
                w.WordScrivi(annotazione);
            }
            w.WordVaiA(QStringLiteral("inizio"));
            // The key column, last in the grid, is never printed.
            scriviTabella(w, righe, rendimento ? 4 : 3, [rendimento](int c, const QString &t) {
                if (c == 0)
                    return data(t);
                if (!rendimento)
                    return c == 1 ? numero(t, FormatoTassoStampa) : t;
                // Yield rows only: gross, tax and net each have their own pattern, the same ones
                // as in the printed report.
                return numero(t, c == 1 ? FormatoTassoStampa : c == 2 ? FormatoTasso : QStringLiteral("##0.000000"));
            });
            return true;
        });
}

// Fills two tables in one document, each with its own title place. The index table takes 13 cells
// a row and formats all but the year; the coefficient table takes 5 and writes the texts as they
// stand.
EsitoReportWord StampaIndiciWord(const QString &descrizione, const RigheTabella &indici,
                                 const RigheTabella &coefficienti, const IntestazioniWord &intestazioni,
                                 const AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    return reportword::EseguiReportWord(
        ambiente, QStringLiteral("Indici ISTAT.dot"), QStringLiteral("Indici ISTAT"),
        intestazioni.rigaProdotto, intestazioni.utente, [&](ObjWord &w, const QString &) {
            w.WordVaiA(QStringLiteral("indice"));
            w.WordScrivi(descrizione);
            w.WordVaiA(QStringLiteral("inizio"));
            scriviTabella(w, indici, 13,
                          [](int c, const QString &t) { return c == 0 ? t : numero(t, "##0.00"); });
            w.WordVaiA(QStringLiteral("indice2"));
            w.WordScrivi(descrizione);
            w.WordVaiA(QStringLiteral("inizio2"));
            scriviTabella(w, coefficienti, 5, [](int, const QString &t) { return t; });
            return true;
        });
}

// Writes 16 cells a row. The date is typed just as the grid shows it, and the fifteen rates get
// three decimals.
EsitoReportWord StampaEuriborWord(const QString &anno, const RigheTabella &righe,
                                  const IntestazioniWord &intestazioni, const AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    return reportword::EseguiReportWord(ambiente, QStringLiteral("Euribor.dot"), QStringLiteral("Euribor"),
                                        intestazioni.rigaProdotto, intestazioni.utente,
                                        [&](ObjWord &w, const QString &) {
                                            w.WordVaiA(QStringLiteral("anno"));
                                            w.WordScrivi(anno);
                                            w.WordVaiA(QStringLiteral("inizio"));
                                            scriviTabella(w, righe, 16, [](int c, const QString &t) {
                                                return c == 0 ? t : numero(t, "##0.000");
                                            });
                                            return true;
                                        });
}

// Works in two steps: the rows are first filtered and gathered into periods, then each period is
// typed by `compila`, either all into one document or each into its own.
EsitoReportWord StampaUsuraWord(const RigheTabella &righe, const QString &dal, const QString &al,
                                bool unDocumento, const IntestazioniWord &intestazioni,
                                const AmbienteReportWord &ambiente)
{
    if (const auto avviso = reportword::VerificaWord(ambiente))
        return *avviso;
    // The rows of the quarter asked for, grouped by period in grid order.
    QList<RigheTabella> periodi;
    const bool filtro = !dal.isEmpty() && !al.isEmpty();
    for (const QStringList &r : righe) {
        // Both sides pass through data(), so the comparison does not depend on how a date is
        // written, as long as LeggiData can read it.
        if (filtro && (data(r.value(1)) != data(dal) || data(r.value(2)) != data(al)))
            continue;
        // Only neighbouring rows are joined: periods A, A, B, A give three groups, so the grid has
        // to come sorted by period. The test for an empty list must stay first, because last()
        // needs an element; the inner last() has one, since a new group gets its row at once.
        if (periodi.isEmpty() || periodi.last().last().value(1) != r.value(1) ||
            periodi.last().last().value(2) != r.value(2))
            periodi.append(RigheTabella());
        periodi.last().append(r);
    }

    // Fills one period's table. It needs a period with at least one row, which the grouping above
    // ensures, and a table whose marks are still unfilled.
    auto compila = [](ObjWord &w, const RigheTabella &periodo) {
        const QString segno = QStringLiteral("_");
        // The searches depend on their order: the first mark takes the first day, the second the
        // last day and the third is the first table cell.
        if (w.WordTrova(segno))
            w.WordScrivi(dataBreve(periodo.first().value(1)));
        if (w.WordTrova(segno))
            w.WordScrivi(dataBreve(periodo.first().value(2)));
        w.WordTrova(segno); // the first cell of the table, left selected
        QString categoria;
        for (int i = 0; i < periodo.size(); ++i) {
            const QStringList &r = periodo[i];
            // A category is typed only on the first of its rows, and the cells below it stay blank
            // but are still stepped over. The test on i covers a first row with an empty category,
            // which would otherwise equal the starting value of `categoria`.
            if (i == 0 || r.value(3) != categoria)
                w.WordScrivi(r.value(3));
            categoria = r.value(3);
            w.WordSpostaADestra(1);
            w.WordScrivi(r.value(4));
            w.WordSpostaADestra(1);
            w.WordScrivi(numeroSemplice(r.value(5)));
            w.WordSpostaADestra(1);
            w.WordScrivi(numeroSemplice(r.value(6)));
            // Each row takes three moves inside it and one to the next row; the last row has none,
            // so the cursor stays in the last cell.
            if (i < periodo.size() - 1)
                w.WordSpostaADestra(1);
        }
    };

    const QString nome = QStringLiteral("Tassi soglia usura");
    // An empty selection comes here too: one document is made from the template with no period
    // typed in. The loop further down would make none and return an outcome that no run had set.
    if (unDocumento || periodi.isEmpty()) {
        return reportword::EseguiReportWord(ambiente, QStringLiteral("Usura.dot"), nome,
                                            intestazioni.rigaProdotto, intestazioni.utente,
                                            [&](ObjWord &w, const QString &) {
                                                for (int p = 0; p < periodi.size(); ++p) {
                                                    // The first period uses the table that the template
                                                    // brings. Each later one needs a break and a fresh
                                                    // "tabella" entry before `compila` runs, since the
                                                    // marks of the table before it have been typed over.
                                                    if (p > 0) {
                                                        w.WordFineRiga();
                                                        w.WordInterruzione();
                                                        w.WordInserisciGlossario(QStringLiteral("tabella"));
                                                        w.WordEstendiSu(5);
                                                    }
                                                    compila(w, periodi[p]);
                                                }
                                                return true;
                                            });
    }
    EsitoReportWord esito;
    for (const RigheTabella &periodo : periodi) {
        esito = reportword::EseguiReportWord(ambiente, QStringLiteral("Usura.dot"), nome,
                                             intestazioni.rigaProdotto, intestazioni.utente,
                                             [&](ObjWord &w, const QString &) {
                                                 compila(w, periodo);
                                                 return true;
                                             });
        // Stops at the first outcome that is not Completato, so that this one is returned and not
        // replaced by the next. Documents made before it are left as they are.
        if (esito.stato != EsitoReportWord::Stato::Completato)
            break;
    }
    return esito;
}

} // namespace tabelle
