/*
 * Lays out the summary report in one pass over a print document: case frame, title, a borderless
 * table of totals, the breakdown of the balance, a ruled table of movements, warnings and closing
 * frame. The totals are texts already prepared in the account situation, while the movement rows
 * are built here from the computed results. One frame object serves both the opening and the
 * closing. Table settings and spacing belong to the document and last until changed, so each block
 * sets what it needs.
 */
#include "casefile/results/prospetti/ProspettoRiepilogo.h"

#include "casefile/results/prospetti/CorniceCaso.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"

namespace prospetti
{

using namespace risultati;

// Builds five cells split by bars, in the column order of formatoMovimenti: rate, date, amount,
// kind, description. A new cell needs a matching column there and in the header.
QString RigaMovimentoRiepilogo(const DatiProspetto &d, const RisultatoMovimento &m)
{
    // The empty string is the signal on which PreparaRiepilogo skips the row.
    if (m.ImportoMovimento == 0)
        return QString();
    // A movement entered in lire keeps its own lire, rounded to the unit; for the others the lire
    // are converted from the euro rounded to cents.
    const CoppiaImporto importo = Testi(ImportoDelMovimento(m));
    QString causale = TestoCella(m.CausaleMovimento);
    // Only a payment gets a second line, which says what it is charged to.
    if (m.ImportoMovimento < 0)
        causale += QStringLiteral("\r\n") + ImputazionePagamento(m.ImputazioneACapitale, d.bSanzioniCivili);
    return TestoTasso(m.TassoApplicato) + QLatin1Char('|') + TestoData(m.DataMovimento) + QLatin1Char('|') +
           d.simboloEuro + QStringLiteral(". ") + importo.euro + QStringLiteral("\r\nL. ") + importo.lire +
           QLatin1Char('|') +
           (m.ImportoMovimento > 0 ? QStringLiteral("(capitale)") : QStringLiteral("(pagamento)")) +
           QLatin1Char('|') + causale;
}

void PreparaRiepilogo(print::Document &doc, const DatiProspetto &d)
{
    const CorniceCaso cornice = CorniceRiepilogo();
    ApriDocumento(doc, cornice, d.intestazione);

    // S1. Title.
    Titolo(doc, QStringLiteral("SITUAZIONE CONTABILE AL ") + d.pratica.DataFine);

    // S2. Amounts as the results tab shows them.
    const SituazioneContabile &s = d.situazione;
    // E and L read two parallel arrays with the same index, so the euro and the lire of a row
    // belong to the same total.
    auto E = [&](int k) { return d.simboloEuro + QStringLiteral(". ") + s.txtImportoE[k]; };
    auto L = [&](int k) { return QStringLiteral("L. ") + s.txtImporto[k]; };
    auto riga = [&](const QString &etichetta, int k) {
        return etichetta + QLatin1Char('|') + E(k) + QLatin1Char('|') + L(k);
    };
    const QString formato = QStringLiteral("<+80mm|>+45mm|>+45mm");
    // Two bars make three empty header cells, one for each column of the format.
    const QString intestazione = QStringLiteral("||");
    doc.setTableBorder(0);
    doc.startTable();
    doc.addTable(formato, intestazione,
                 riga(QStringLiteral("*** CREDITO COMPLESSIVO ORIGINALE"), CreditoOriginale));
    doc.addTable(formato, intestazione, riga(QStringLiteral("*** NUOVE SOMME AGGIUNTE"), NuoveSomme));
    doc.addTable(
        formato, intestazione,
        riga(NomeInteressi(d.bSanzioniCivili) + QStringLiteral(" totali maturati"), TotaleInteressi));
    // A case that computes neither revaluation nor greater damage has no
    // such total to show.
    if (ConRivalutazione(d.pratica)) {
        // The label has a row of its own with empty amounts; the dates and the figures follow in
        // the next row.
        doc.addTable(formato, intestazione, QStringLiteral("Rivalutazione totale maturata||"));
        doc.addTable(formato, intestazione,
                     riga(QStringLiteral("(dal ") + d.pratica.DataInizio + QStringLiteral(" al ") +
                              d.pratica.DataFine + QStringLiteral(")"),
                          TotaleRivalutazione));
    }
    doc.addTable(formato, intestazione,
                 riga(QStringLiteral("*** ") +
                          NomeInteressiE(d.bSanzioniCivili, QStringLiteral("rivalutazione")).toUpper() +
                          QStringLiteral(" TOTALI"),
                      InteressiERivalutazione));
    doc.addTable(formato, intestazione, riga(QStringLiteral("*** IMPORTI DA DEDURRE"), Versamenti));
    doc.addTable(formato, intestazione, QStringLiteral("||"));
    doc.addTable(formato, intestazione, riga(QStringLiteral("A SALDO TOTALE RESIDUANO"), SaldoFinale));
    doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("7mm"));
    doc.endTable();

    // S3. Breakdown of the balance.
    doc.paragraph(QStringLiteral("di cui:"));
    doc.paragraph(s.lblDiCui);

    // S4. Section title.
    doc.setSpaceBefore("10mm");
    doc.setSpaceAfter("5mm");
    Titolo(doc, QStringLiteral("SINTESI DEI MOVIMENTI CONTABILI"));
    // Back to zero, or the spacing meant for the section title would carry over to what is printed
    // next.
    doc.setSpaceBefore("0mm");
    doc.setSpaceAfter("0mm");

    // S5. Movements with an amount.
    // The date column takes 2 mm of the rate's: "30-06-2019" is a little
    // wider than 20 mm less the cell's margins.
    const QString formatoMovimenti = QStringLiteral(">+18mm|>+22mm|>+40mm|<+30mm|<+70mm");
    const QString intestazioneMovimenti = QStringLiteral("Tasso|Data|Importo||Causale movimento");
    doc.setTableBorder(7);
    doc.startTable();
    // The header is given even when no movement has an amount: the table
    // then shows its header row alone.
    doc.addTable(formatoMovimenti, intestazioneMovimenti, QString());
    for (int i = 0; i < d.numeroMovimenti(); ++i) {
        const QString riga = RigaMovimentoRiepilogo(d, d.movimento(i));
        if (!riga.isEmpty())
            doc.addTable(formatoMovimenti, intestazioneMovimenti, riga);
    }
    doc.setTableCell(print::TableCell::Align, 7, 0);
    doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("10mm"));
    doc.endTable();

    Avvertenze(doc, d.avvisi);
    ChiudiDocumento(doc, cornice, d.utente, d.rigaProdotto);
}

} // namespace prospetti
