/*
 * Prints the analytic statement, one table of 23 rows and 5 columns for each movement.
 * RigheAnalitiche builds the rows as texts with "|" between the cells, and `formati` then styles
 * them by fixed row number, so the two must change together. PreparaAnalitica opens the document,
 * lays out the tables two to a page, adds the warnings and closes with the frame.
 */
#include "casefile/results/prospetti/ProspettoAnalitico.h"

#include "casefile/results/prospetti/CorniceCaso.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"

#include <QColor>

namespace prospetti
{

using namespace risultati;

namespace
{

// Four separators make five empty cells. It serves both as the blank row and as the header text
// given to addTable.
const QString Vuota = QStringLiteral("||||");
// One description column of 72.5 mm and four of 27.5 mm, 182.5 mm in all.
const QString Formato = QStringLiteral("<+72.5mm|>+27.5mm|>+27.5mm|>+27.5mm|>+27.5mm");

// Fills the last two cells, euro in column 4 and lire in column 5, so the text before it must
// already hold three separators.
QString coppia(const Cifra &cifra)
{
    return TestoEuro(cifra.euro) + QLatin1Char('|') + TestoLire(cifra.lire);
}

// The numbers after the value are first row, first column, last row, last column, counted from 1:
// 3, 4, 6, 5 shades the amounts of rows 3 to 6. The rows must already be in the table, and their
// numbers are those of RigheAnalitiche.
void formati(print::Document &doc, bool conUsura)
{
    using print::TableCell;
    const QColor rosso(255, 0, 0), grigioChiaro(224, 224, 224), grigio(192, 192, 192);
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("4mm"));
    doc.setTableCell(TableCell::FontSize, 6, 1, 1);
    doc.setTableCell(TableCell::FontBold, true, 1, 2, 1, 5);
    doc.setTableCell(TableCell::Align, 7, 1, 2, 1, 5);
    // The note on the original currency runs over columns 2 and 3, which is why row 2 leaves its
    // third cell empty.
    doc.setTableCell(TableCell::ColSpan, 2, 2, 2);
    doc.setTableCell(TableCell::ForeColor, rosso, 2, 2, 2, 3);
    doc.setTableCell(TableCell::BackColor, grigioChiaro, 2, 4, 2, 5);
    doc.setTableCell(TableCell::BackColor, grigio, 3, 4, 6, 5);
    // The description of section B is long, so it takes the two empty cells beside it; the amounts
    // stay in columns 4 and 5.
    doc.setTableCell(TableCell::ColSpan, 3, 8, 1);
    doc.setTableCell(TableCell::BackColor, grigioChiaro, 8, 4, 8, 5);
    doc.setTableCell(TableCell::ColSpan, 5, 9, 1);
    doc.setTableCell(TableCell::ColSpan, 3, 10, 1, 11, 1);
    doc.setTableCell(TableCell::BackColor, grigioChiaro, 10, 4, 10, 5);
    // Row 11 carries amounts only with the usury check; otherwise it is blank and stays unshaded.
    if (conUsura)
        doc.setTableCell(TableCell::BackColor, grigioChiaro, 11, 4, 11, 5);
    doc.setTableCell(TableCell::ColSpan, 5, 12, 1);
    doc.setTableCell(TableCell::ForeColor, rosso, 12, 1, 12, 5);
    doc.setTableCell(TableCell::FontBold, true, 12, 1, 12, 5);
    doc.setTableCell(TableCell::Align, 7, 12, 1, 12, 5);
    doc.setTableCell(TableCell::ColSpan, 5, 13, 1);
    doc.setTableCell(TableCell::ColSpan, 3, 14, 1, 16, 1);
    doc.setTableCell(TableCell::BackColor, grigioChiaro, 14, 4, 15, 5);
    // Row 16 has no amounts: its currency note takes both of their columns.
    doc.setTableCell(TableCell::ColSpan, 2, 16, 4);
    doc.setTableCell(TableCell::Align, 7, 16, 4);
    doc.setTableCell(TableCell::ForeColor, rosso, 16, 4, 16, 5);
    doc.setTableCell(TableCell::BackColor, grigioChiaro, 17, 4, 17, 5);
    doc.setTableCell(TableCell::BackColor, grigio, 18, 4, 21, 5);
    doc.setTableCell(TableCell::ColSpan, 5, 22, 1, 23, 1);
    doc.setTableCell(TableCell::ForeColor, rosso, 22, 1, 23, 1);
    doc.setTableCell(TableCell::FontBold, true, 22, 1, 23, 5);
    doc.setTableCell(TableCell::Align, 7, 22, 1, 23, 5);
}

} // namespace

// Builds the figures of the whole case for a single movement. A loop over the movements should
// build them once and call the other overload.
QStringList RigheAnalitiche(const DatiProspetto &d, int i)
{
    return RigheAnalitiche(d, i, d.cifre());
}

// `i` counts from 0 and must be below numeroMovimenti(), as it indexes both the movements and
// their figures. Every branch appends exactly one row, blank if need be, because a missing one
// would shift the styles of all the rows after it.
QStringList RigheAnalitiche(const DatiProspetto &d, int i, const CifreCaso &cifre)
{
    const RisultatoMovimento &m = d.movimento(i);
    const CifreMovimento &c = cifre.movimenti.at(i);
    const RecordPratica &p = d.pratica;
    QStringList r;

    // 1. Period.
    const QDate inizio = InizioPeriodoMostrato(m, i == 0);
    r << QStringLiteral("Movimento n. ") + QString::number(m.NumeroMovimento) + QStringLiteral(": dal ") +
             TestoData(inizio) + QStringLiteral(" al ") + TestoData(m.DataMovimento) +
             QStringLiteral(" (gg. ") + TestoGiorni(m.GiorniPeriodo) + QStringLiteral(")|||EURO|LIRE");

    // 2.-6. Section A.
    QString nota;
    // Only the first movement states the currency of the case; on the others the cell stays empty.
    if (i == 0)
        nota = d.capitaleInLire ? QStringLiteral("Valuta originaria in Lire")
                                : QStringLiteral("Valuta originaria in Euro");
    r << QStringLiteral("A) SOMMA DOVUTA|") + nota + QStringLiteral("||") + coppia(c.sommaDovuta);
    r << QStringLiteral("     di cui: Capitale residuo|||") + coppia(c.capitaleResiduo);
    r << QStringLiteral("     Accessori|||") + coppia(c.accessoriDovuti);
    r << QStringLiteral("     ") + NomeRivalutazione(p.MaggiorDanno) + QStringLiteral("|||") +
             coppia(c.rivalutazioneMaturata);
    r << QStringLiteral("     ") + NomeInteressi(d.bSanzioniCivili) + QStringLiteral("|||") +
             coppia(c.interessiMaturati);
    r << Vuota;

    // 8., 9. Section B: the revaluation or the greater damage of the period
    // (0 when neither is computed), which D adds.
    r << (p.MaggiorDanno ? QStringLiteral("B) MAGGIOR DANNO") : QStringLiteral("B) RIVALUTAZIONE")) +
             QStringLiteral("|||") + coppia(c.rivalutazionePeriodo);
    r << RigaIstat(m, p.RivalutazioneSuCapitale);

    // 10., 11. Section C.
    const QString testoBase =
        DicituraCapitale(p.CalcoloSuCapitaleRivalutato, p.RivalutazioneViaVia, p.Metodo, d.bTas_Rimborsi);
    // The interest is numbered C1 only when the usury check puts a C2 beside it.
    const QString prefisso = p.VerificaUsura ? QStringLiteral("C1) ") : QStringLiteral("C) ");
    // A residual capital of 0 or less takes the negative wording, while the threshold line below
    // keeps the plain one.
    r << prefisso + VoceInteressi(m, true) + QStringLiteral(" al ") + TestoTasso(m.TassoApplicato) +
             QStringLiteral("% ") + (m.CapitaleResiduo > 0 ? testoBase : DicituraCapitaleNegativo(testoBase)) +
             QStringLiteral("|||") + coppia(c.interessiPeriodo);
    // A threshold rate of 0 means that none is available: the row then says "n.d." instead of
    // quoting 0%.
    if (!p.VerificaUsura)
        r << Vuota;
    else if (m.TassoSoglia != 0)
        r << QStringLiteral("C2) INTERESSI al ") + TestoTasso(m.TassoSoglia) +
                 QStringLiteral("% calcolati con il tasso-soglia ") + testoBase + QStringLiteral("|||") +
                 coppia(c.interessiTassoSoglia);
    else
        r << QStringLiteral("C2) TASSO-SOGLIA n.d.|||") + coppia(c.interessiTassoSoglia);

    // 12., 13. Note of the period.
    if (!p.VerificaUsura)
        r << (m.NotaMovimento.isEmpty()
                  ? Vuota
                  : QStringLiteral("N.B.: ") + TestoCella(m.NotaMovimento) + QStringLiteral("||||"));
    else
        r << ((m.InteressiPeriodo > 0 || m.InteressiTassoSoglia > 0) && !m.NotaUsura.isEmpty()
                  ? QStringLiteral("* * * ") + m.NotaUsura + QStringLiteral(" * * *||||")
                  : Vuota);
    r << Vuota;

    // 14. Section D, with the interest the period bears: the residue below
    // is this total plus the movement.
    const QString interessi = NomeInteressi(d.bSanzioniCivili).toLower();
    // The label names B) only if the case computes revaluation or greater damage, although row 8
    // is printed in either case.
    r << (ConRivalutazione(p)
              ? QStringLiteral("D) TOTALE (residuo + rivalutazione + ") + interessi +
                    QStringLiteral(") A) + B) + C)|||")
              : QStringLiteral("D) TOTALE (residuo + ") + interessi + QStringLiteral(") A) + C)|||")) +
             coppia(c.totale);

    // 15., 16. Section E.
    QString e;
    // The sign decides the wording: below 0 a payment, 0 an entry without amount, above 0 a new
    // sum, where Accessorio tells an accessory from capital.
    if (m.ImportoMovimento < 0)
        e = QStringLiteral("E) -- Pagamento eseguito il ");
    else if (m.ImportoMovimento == 0)
        e = QStringLiteral("E) -- Movimento contabile (senza importo) del ");
    else
        e = m.Accessorio ? QStringLiteral("E) -- Nuova somma aggiunta (accessorio) maturata il ")
                         : QStringLiteral("E) -- Nuova somma aggiunta (capitale) maturata il ");
    e += TestoData(m.DataMovimento);
    if (m.ImportoMovimento < 0)
        e += QLatin1Char(' ') + ImputazionePagamento(m.ImputazioneACapitale, d.bSanzioniCivili);
    r << e + QStringLiteral("|||") + coppia(c.movimento);
    QString causale =
        QStringLiteral("Causale movimento: ") + TestoCella(m.CausaleMovimento) + QStringLiteral("|||");
    // The closing "|" adds the fifth cell, which the span of row 16 covers. Any currency code
    // other than "L" is described as euro.
    if (m.ImportoMovimento != 0)
        causale += m.ValutaOriginaria == QLatin1String("L") ? QStringLiteral("Valuta originaria in Lire|")
                                                            : QStringLiteral("Valuta originaria in Euro|");
    r << causale;

    // 17.-21. Residues.
    r << QStringLiteral("RESIDUO COMPLESSIVO D) + E)|||") + coppia(c.residuoComplessivo);
    r << QStringLiteral("     di cui: Capitale residuo|||") + coppia(c.capitaleResiduoDopo);
    r << QStringLiteral("     Accessori residui|||") + coppia(c.accessoriResidui);
    r << QStringLiteral("     ") + NomeRivalutazioneResidua(p.MaggiorDanno) + QStringLiteral("|||") +
             coppia(c.rivalutazioneResidua);
    r << QStringLiteral("     ") + NomeInteressi(d.bSanzioniCivili) + QStringLiteral(" residui|||") +
             coppia(c.interessiResidui);

    // 22., 23. Notes.
    r << (m.CapitaleAzzerato ? QStringLiteral("Il capitale si è azzerato||||") : Vuota);
    // An empty note means there is nothing to report on the indices, and the row stays blank.
    const QString indici = NotaIndiciNonAggiornati(m, p.RivalutazioneSuCapitale);
    r << (indici.isEmpty() ? Vuota : indici + QStringLiteral("||||"));
    return r;
}

void PreparaAnalitica(print::Document &doc, const DatiProspetto &d)
{
    const CorniceCaso cornice = CorniceAnalitica();
    ApriDocumento(doc, cornice, d.intestazione);
    // Computed once here and passed to every table, so the loop does not rebuild the whole case at
    // each movement.
    const CifreCaso cifre = d.cifre();
    doc.setTableBorder(7);
    // Two movements share a page: 1 and 2 follow the heading, 3 and 4 go to the next page, and so
    // on. At 4 mm a row a table is 92 mm high when no row grows, so two of them starting at 50 mm
    // end near 234 mm, plus the blank lines between them.
    for (int i = 0; i < d.numeroMovimenti(); ++i) {
        doc.paragraph(QString());
        if (i > 1)
            doc.paragraph(QString());
        // The third, fifth ... movement starts a page 50 mm from the top; the
        // empty lines before it stay at the foot of the previous page.
        if (i > 0 && i % 2 == 0) {
            doc.newPage();
            doc.setCurrentY("50mm");
        }
        doc.startTable();
        for (const QString &riga : RigheAnalitiche(d, i, cifre))
            doc.addTable(Formato, Vuota, riga);
        // Comes after the rows are added and before endTable, since it addresses them by number in
        // the table still open.
        formati(doc, d.pratica.VerificaUsura);
        doc.endTable();
    }
    // The warnings follow the last table and must precede ChiudiDocumento, which ends the
    // document.
    Avvertenze(doc, d.avvisi);
    ChiudiDocumento(doc, cornice, d.utente, d.rigaProdotto);
}

} // namespace prospetti
