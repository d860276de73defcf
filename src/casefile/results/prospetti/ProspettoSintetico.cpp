/*
 * Lays out the synthetic statement, plain or with usury thresholds, through one shared routine
 * that a flag switches between the two. The case's figures are computed once, then feed both the
 * movement rows and the totals table, so the two agree. Column format, header and row cells come
 * from three separate functions that must yield the same columns in the same order for a given
 * variant and flag. Rows are lists of cells, joined with bars only when handed to the table.
 */
#include "casefile/results/prospetti/ProspettoSintetico.h"

#include "casefile/results/prospetti/CorniceCaso.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"

namespace prospetti
{

using namespace risultati;

namespace
{

const QString CRLF = QStringLiteral("\r\n");

// Whatever is not marked "L", an empty currency included, counts as euro.
QString lettera(const RisultatoMovimento &m)
{
    return m.ValutaOriginaria == QLatin1String("L") ? QStringLiteral("L") : QStringLiteral("E");
}

// The sign of the amount decides the wording. A zero amount gives an empty string, which still
// takes up the first line of the description cell.
QString descrizione(const RisultatoMovimento &m, bool conUsura, bool sanzioniCivili)
{
    if (m.ImportoMovimento > 0)
        return m.Accessorio ? QStringLiteral("nuova somma aggiunta (accessorio)")
                            : QStringLiteral("nuova somma aggiunta (capitale)");
    if (m.ImportoMovimento < 0)
        return (conUsura ? CRLF : QString()) + QStringLiteral("pagamento ") +
               ImputazionePagamento(m.ImputazioneACapitale, sanzioniCivili);
    return QString();
}

// Without movements CifreDelCaso assigns no final balance, so the cell is left empty instead of
// showing a figure nobody computed.
QString saldoFinale(const DatiProspetto &d, const CifreCaso &cifre)
{
    return cifre.movimenti.isEmpty() ? QString() : Coppia(d, cifre.saldoFinale);
}

void prepara(print::Document &doc, const DatiProspetto &d, bool conUsura)
{
    // Computed once and passed on: the lire of a row depend on those of the row before, and the
    // totals must be the sums of these same figures.
    const CifreCaso cifre = d.cifre();
    const CorniceCaso cornice = conUsura ? CorniceSinteticaConUsura() : CorniceSintetica();
    ApriDocumento(doc, cornice, d.intestazione);
    const VarianteSintetica variante = VarianteDi(d.pratica);
    const bool conRivalutazione = variante != VarianteSintetica::Capitale;

    // The movements table. Its border is set here: the totals table of an
    // earlier run (an export runs the layout again) leaves none behind.
    doc.setFontSize(6);
    const QString formato = FormatoSintetico(variante, conUsura);
    const QString intestazione = IntestazioneSintetica(variante, conUsura, d.bSanzioniCivili);
    doc.setTableBorder(7);
    doc.startTable();
    // Gives the header on its own, so that it is there even if no movement row follows.
    doc.addTable(formato, intestazione, QString());
    for (const QStringList &celle : RigheSintetiche(d, conUsura, cifre))
        doc.addTable(formato, intestazione, celle.join(QLatin1Char('|')));
    doc.setTableCell(print::TableCell::Align, 7, 0);
    doc.setTableCell(print::TableCell::FontSize, 8, 0);
    doc.setTableCell(print::TableCell::RowHeight,
                     conRivalutazione ? QStringLiteral("25mm") : QStringLiteral("20mm"));
    doc.endTable();

    doc.setSpaceBefore("5mm");
    // Takes the same flag as TassoSintetico does in the rows, so the note describes the rule by
    // which the rates above were chosen.
    doc.paragraph(RegolaDelTasso(d.bTas_Rimborsi));
    doc.setSpaceBefore("0mm");

    // Totals, under the columns they add up: the sums of their figures.
    const SommeMovimenti &somme = cifre.somme;
    // The payments are summed with the sign they have in the rows; new sums are kept in a separate
    // total and not netted against them.
    const QString pagamenti = Coppia(d, somme.pagamenti);
    doc.setTableBorder(0);
    doc.startTable();
    const QString vuota = QString();
    // Leaves a blank line between an amount and the caption below it in the same cell.
    const QString spazio = CRLF + CRLF;
    const QString interessi =
        QStringLiteral("(") + NomeInteressi(d.bSanzioniCivili).toLower() + QStringLiteral(" complessivi)");
    QString f, h;
    QStringList r1, r2, r3;
    if (!conUsura) {
        if (conRivalutazione) {
            // The widths keep each total under its column: here 43.5 + 20 + 22.5 + 20 + 22.5 =
            // 128.5 mm, which is where the movement column ends in the table above (7.5 + 14.5 +
            // 22.5 + 20 + 8 + 14 + 20 + 22). A width changed in FormatoSintetico has to be changed
            // here too.
            f = QStringLiteral(">+43.5mm|>+20mm|>+22.5mm|>+20mm|>+22.5mm|<+35mm|>+22.5mm");
            h = QStringLiteral("||||||");
            r1 = QStringList{QStringLiteral("TOTALI"),
                             Coppia(d, somme.rivalutazione) + spazio +
                                 QStringLiteral("(rivalutazione complessiva)"),
                             vuota,
                             Coppia(d, somme.interessi) + spazio + interessi,
                             pagamenti + spazio + QStringLiteral("(pagamenti complessivi)"),
                             vuota,
                             saldoFinale(d, cifre) + spazio + QStringLiteral("(saldo finale)")};
            // The movement column has two totals, payments and new capital, so they go in separate
            // rows with this empty one between them.
            r2 = QStringList{vuota, vuota, vuota, vuota, vuota, vuota, vuota};
            r3 = QStringList{vuota,
                             vuota,
                             vuota,
                             vuota,
                             Coppia(d, somme.nuoveSomme) + spazio +
                                 QStringLiteral("(nuovi capitali complessivi)"),
                             vuota,
                             vuota};
        } else {
            f = QStringLiteral(">+66mm|>+20mm|>+22.5mm|<+55mm|>+22.5mm");
            h = QStringLiteral("||||");
            r1 = QStringList{QStringLiteral("TOTALI"), Coppia(d, somme.interessi) + spazio + interessi,
                             pagamenti + spazio + QStringLiteral("(pagamenti complessivi)"), vuota,
                             saldoFinale(d, cifre) + spazio + QStringLiteral("(saldo finale)")};
            r2 = QStringList{vuota, vuota, vuota, vuota, vuota};
            r3 = QStringList{vuota, vuota,
                             Coppia(d, somme.nuoveSomme) + spazio +
                                 QStringLiteral("(nuovi capitali complessivi)"),
                             vuota, vuota};
        }
        doc.addTable(f, h, r1.join(QLatin1Char('|')));
        doc.addTable(f, h, r2.join(QLatin1Char('|')));
        doc.addTable(f, h, r3.join(QLatin1Char('|')));
        doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("3mm"), 2);
    } else {
        // With the thresholds the captions stand beside the amounts, in the description column, so
        // two rows are enough. The third width, 39.5 mm, spans days, rate and threshold rate (8 +
        // 16 + 15 = 39).
        if (conRivalutazione) {
            f = QStringLiteral(">+43.5mm|>+20mm|>+39.5mm|>+20mm|>+22.5mm|<+28mm|>+22.5mm");
            h = QStringLiteral("||||||");
            r1 = QStringList{QStringLiteral("TOTALI"),
                             Coppia(d, somme.rivalutazione),
                             vuota,
                             Coppia(d, somme.interessi),
                             pagamenti,
                             QStringLiteral("(pagamenti)"),
                             saldoFinale(d, cifre)};
            r2 = QStringList{vuota,
                             vuota,
                             vuota,
                             vuota,
                             Coppia(d, somme.nuoveSomme),
                             QStringLiteral("(nuovi crediti)"),
                             vuota};
        } else {
            // The first cell spans everything before the interest: 7.5 + 14.5 + 22.5 + 8 + 16 + 15
            // = 83.5 mm against 83 here.
            f = QStringLiteral(">+83mm|>+20mm|>+22.5mm|<+43mm|>+22.5mm");
            h = QStringLiteral("||||");
            r1 = QStringList{QStringLiteral("TOTALI"), Coppia(d, somme.interessi), pagamenti,
                             QStringLiteral("(pagamenti)"), saldoFinale(d, cifre)};
            r2 = QStringList{vuota, vuota, Coppia(d, somme.nuoveSomme),
                             QStringLiteral("(nuovi crediti)"), vuota};
        }
        doc.addTable(f, h, r1.join(QLatin1Char('|')));
        doc.addTable(f, h, r2.join(QLatin1Char('|')));
        doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("8mm"));
    }
    doc.endTable();

    Avvertenze(doc, d.avvisi);
    ChiudiDocumento(doc, cornice, d.utente, d.rigaProdotto);
}

} // namespace

// RivalutazioneSuCapitale counts only when the case computes one of the two; otherwise the variant
// is Capitale whatever that flag says.
VarianteSintetica VarianteDi(const RecordPratica &p)
{
    if (!ConRivalutazione(p))
        return VarianteSintetica::Capitale;
    return p.RivalutazioneSuCapitale ? VarianteSintetica::Rivalutazione : VarianteSintetica::MaggiorDanno;
}

// Gives 9 columns for capital alone and 10 with revaluation or greater damage; the thresholds add
// one more to either, making 10 and 11. IntestazioneSintetica and RigheSintetiche must produce the
// same counts.
QString FormatoSintetico(VarianteSintetica v, bool conUsura)
{
    if (!conUsura)
        return v == VarianteSintetica::Capitale
                   ? QStringLiteral(">+7.5mm|^+14.5mm|>+22.5mm|>+8mm|>+14mm|>+20mm|>+22mm|<+55mm|>+22.5mm")
                   : QStringLiteral(
                         ">+7.5mm|^+14.5mm|>+22.5mm|>+20mm|>+8mm|>+14mm|>+20mm|>+22mm|<+35mm|>+22.5mm");
    // The rate column holds the outcome of the usury check under the rate
    // ("Tasso convenzionale sostituito con tasso-soglia"): 16 mm keep its
    // longest word whole at 6 pt; the description column gives the 2 mm.
    return v == VarianteSintetica::Capitale
               ? QStringLiteral(">+7.5mm|^+14.5mm|^+22.5mm|>+8mm|>+16mm|>+15mm|>+20mm|>+22mm|>+43mm|>+22.5mm")
               : QStringLiteral(
                     ">+7.5mm|^+14.5mm|^+22.5mm|>+20mm|>+8mm|>+16mm|>+15mm|>+20mm|>+22mm|>+28mm|>+22.5mm");
}

// Each piece ends with its own bar, so an optional column can be left out without leaving an empty
// heading.
QString IntestazioneSintetica(VarianteSintetica v, bool conUsura, bool sanzioniCivili)
{
    QString capitale = QStringLiteral("Capitale|");
    switch (v) {
    case VarianteSintetica::Rivalutazione:
        capitale += QStringLiteral("Rivalutazione|");
        break;
    case VarianteSintetica::MaggiorDanno:
        capitale += QStringLiteral("Maggior danno|");
        break;
    case VarianteSintetica::Capitale:
        // Replaces the heading instead of extending it: this variant has no second capital column.
        if (!conUsura)
            capitale = QStringLiteral("Capitale puro|");
        break;
    }
    // The heading breaks after its hyphen: the word is wider than its column.
    const QString soglia = conUsura ? QStringLiteral("Tasso-\r\nsoglia\r\n(L.108/96)|") : QString();
    return QStringLiteral("N.|Dal - Al|") + capitale + QStringLiteral("gg.|Tasso|") + soglia +
           NomeInteressi(sanzioniCivili) + QStringLiteral("|Movimento|Causale|Saldo");
}

QList<QStringList> RigheSintetiche(const DatiProspetto &d, bool conUsura)
{
    return RigheSintetiche(d, conUsura, d.cifre());
}

// The figures must come from the same case: movement k and its figures are read by the same index,
// so cifre needs an entry for each movement.
QList<QStringList> RigheSintetiche(const DatiProspetto &d, bool conUsura, const CifreCaso &cifre)
{
    const VarianteSintetica variante = VarianteDi(d.pratica);
    const bool conRivalutazione = variante != VarianteSintetica::Capitale;
    QList<QStringList> righe;
    for (int k = 0; k < d.numeroMovimenti(); ++k) {
        const RisultatoMovimento &m = d.movimento(k);
        const CifreMovimento &f = cifre.movimenti.at(k);
        QStringList c;
        c << QString::number(k + 1);
        c << QStringLiteral("dal") + CRLF + TestoData(InizioPeriodoMostrato(m, k == 0)) +
                 CRLF + QStringLiteral("al") + CRLF + TestoData(m.DataMovimento);

        // The capital shown includes revaluation, taken from a different row in each layout. If
        // rows 1 and 2 leave 30 and 50 of revaluation and the capital of row 2 is 1000, the plain
        // layout shows 1030, with what row 1 left, and the usury layout 1050, with its own
        // residue. In the plain layout the first row has no row before it and adds nothing.
        Cifra capitale = f.capitaleResiduo;
        if (conRivalutazione) {
            if (conUsura)
                capitale += f.rivalutazioneResidua;
            else if (k > 0)
                capitale += cifre.movimenti.at(k - 1).rivalutazioneResidua;
        }
        QString cella = Coppia(d, capitale);
        // Only the first row says in which currency the capital was given.
        if (k == 0)
            cella += CRLF + EtichettaValutaOriginaria(d.capitaleInLire);
        c << cella;

        // This cell exists only in the variants whose header has the column. The usury layout puts
        // the percentage above the amount; zero is printed with a plus.
        if (conRivalutazione) {
            if (conUsura)
                // A step-by-step case shows a fall that took back revaluation with its own sign.
                c << (m.PercentualeRivalutazione < 0 ? QStringLiteral("(") : QStringLiteral("(+")) +
                         TestoTasso(m.PercentualeRivalutazione) + QStringLiteral("%)") +
                         CRLF + Coppia(d, f.rivalutazionePeriodo);
            else
                c << Coppia(d, f.rivalutazionePeriodo);
        }

        c << (conUsura ? TestoGiorni(m.GiorniPeriodo)
                       : Format(double(m.GiorniPeriodo), QStringLiteral("#,##0")));

        // The outcome of the usury check goes under the rate, and only in the layout whose rate
        // column was widened for it.
        QString tasso = TassoSintetico(m, d.bTas_Rimborsi);
        if (conUsura && !m.NotaUsura.isEmpty())
            tasso += CRLF + m.NotaUsura;
        c << tasso;
        if (conUsura) // a period without a published threshold: "n.d.", never 0%
            c << (m.SogliaNonDisponibile ? QStringLiteral("n.d.") : TestoTasso(m.TassoSoglia) + QStringLiteral("%"));

        // The same figure that CifreDelCaso adds to somme.interessi, so the column adds up to the
        // total printed below.
        c << Coppia(d, InteressiDelPeriodo(m));

        QString movimento = Coppia(d, f.movimento);
        // Below the euro and lire pair goes the amount as entered, in its original currency; a row
        // without a movement has no such line.
        if (m.ImportoMovimento != 0)
            movimento += CRLF + EtichettaValutaOriginaria2(lettera(m), m.ImportoMovimento);
        c << movimento;

        QStringList righeCausale;
        righeCausale << descrizione(m, conUsura, d.bSanzioniCivili);
        // Breaks the line before a period: "Interessi dal 01-01-2010" becomes "Interessi" with
        // "dal 01-01-2010" beneath. Each " dal " in the text is replaced.
        righeCausale
            << TestoCella(m.CausaleMovimento).replace(QStringLiteral(" dal "), CRLF + QStringLiteral("dal "));
        // Tested first, because an empty note would still add a blank line to the cell.
        if (!m.NotaMovimento.isEmpty())
            righeCausale << TestoCella(m.NotaMovimento);
        if (!conUsura) {
            // The comparison is strict, so 1 January 2005 is the first date to get the note. It is
            // repeated on each later row of a case that uses the prime rate.
            if (m.DataMovimento > QDate(2004, 12, 31) && d.usaTassoPrime)
                righeCausale << QStringLiteral("Dalla data del 1° gennaio 2005 il tasso prime-rate non è più "
                                               "rilevato dall'A.B.I. e non è più calcolabile");
            if (m.CapitaleAzzerato)
                righeCausale << QStringLiteral("Il capitale si è azzerato");
        }
        c << righeCausale.join(CRLF);

        // On the last row this is the balance that the totals table repeats as the final one.
        c << Coppia(d, f.residuoComplessivo);
        righe << c;
    }
    return righe;
}

void PreparaSintetica(print::Document &doc, const DatiProspetto &dati)
{
    prepara(doc, dati, false);
}

// Goes through the same routine as PreparaSintetica; the flag changes the frame, the columns, the
// notes and the shape of the totals.
void PreparaSinteticaConUsura(print::Document &doc, const DatiProspetto &dati)
{
    prepara(doc, dati, true);
}

} // namespace prospetti
