/*
 * Sets up the movements grid and carries its rows between the cells and plain RigaMovimento
 * values. Row 1 belongs to the original capital, so the movements begin at row 2 and item i of a
 * list is row i + 2. Filling from the working statement and rewriting from plain rows both go
 * through ScriviRigaMovimento, which keeps texts, amount format, rate origins and the imputation
 * lock in step. The origin of a rate is held as a tag on its cell, apart from the text.
 */
#include "casefile/record/ui/GrigliaMovimenti.h"

#include "common/core/Format.h"
#include "common/core/LimitiCampi.h"

namespace col = colonna_movimenti;
namespace tg = testi_griglia;

void ImpostaGrigliaMovimenti(SpreadGrid &g)
{
    g.setMaxCols(col::NumeroColonne);
    g.setMaxRows(1);
    // The list counts from 0 and the columns from 1, hence titoli[c - 1]. The last heading is
    // empty because that column holds only the buttons.
    const QStringList titoli = {
        QStringLiteral("Data"),       QStringLiteral("Tipo mov."),   QStringLiteral("Valuta"),
        QStringLiteral("Importo"),    QStringLiteral("Imputazione"), QStringLiteral("Tasso cred."),
        QStringLiteral("Tasso deb."), QStringLiteral("Causale"),     QString()};
    for (int c = 1; c <= col::NumeroColonne; ++c)
        g.setColumnHeading(c, titoli[c - 1]);
    // Ten widths for nine columns, because column 0 is sized too: 480 goes to column 0, 1020 to
    // Data and 630 to Canc.
    const int larghezze[] = {480, 1020, 1290, 855, 1275, 1320, 960, 960, 4215, 630};
    for (int c = 0; c <= col::NumeroColonne; ++c)
        g.setColumnWidthTwips(c, larghezze[c]);

    g.setColumnType(col::Data, CellType::Date);
    g.setColumnType(col::Tipo, CellType::Combo);
    g.setColumnComboItems(col::Tipo, {tg::Pagamento, tg::NuovoCapitale, tg::Accessorio});
    g.setColumnType(col::Valuta, CellType::Combo);
    g.setColumnComboItems(col::Valuta, {tg::Lire, tg::Euro});
    g.setColumnType(col::Importo, CellType::Amount);
    g.setColumnType(col::Imputazione, CellType::Combo);
    g.setColumnComboItems(col::Imputazione, {tg::AdInteressi, tg::AlCapitale});
    // Rates in percent a year, up to what their form holds (999,9999); four
    // decimals, as the usury computation shows them.
    const NumberLimits tasso = limiti::TassoPratica();
    g.setColumnNumberFormat(col::TassoCred, tasso.decimals, tasso.minimum, tasso.maximum);
    g.setColumnNumberFormat(col::TassoDeb, tasso.decimals, tasso.minimum, tasso.maximum);
    g.setColumnAlignment(col::TassoCred, Qt::AlignRight | Qt::AlignVCenter);
    g.setColumnAlignment(col::TassoDeb, Qt::AlignRight | Qt::AlignVCenter);
    g.setColumnMaxLength(col::Causale, LunghezzaCausaleMovimento);
    g.setColumnType(col::Canc, CellType::Button);
    g.setColumnButtonCaption(col::Canc, QStringLiteral("Canc"));
}

// Both currencies accept 0 to ImportoMassimo. The symbol and the decimals differ, and the last
// flag is set for lire alone.
AmountFormat FormatoImporto(bool euro, const QString &simboloEuro)
{
    // Typed without sign: the movement type gives it.
    if (euro)
        return AmountFormat{simboloEuro, DecimaliValuta(true), 0, limiti::ImportoMassimo};
    return AmountFormat{QStringLiteral("L"), DecimaliValuta(false), 0, limiti::ImportoMassimo, true};
}

void InserisciCapitaleOriginario(SpreadGrid &g, const CapitaleOriginario &c, const QString &simboloEuro,
                                 const TassiAllaData &tassi)
{
    if (g.maxRows() < 1)
        g.setMaxRows(1);
    const bool euro = c.intValuta == 1;
    g.setText(1, col::Data, c.dataInizio);
    g.setText(1, col::Tipo, tg::NuovoCapitale);
    g.setText(1, col::Valuta, euro ? tg::Euro : tg::Lire);
    // The callback finds the rates by the row's date, so it runs after the date is written. An
    // empty std::function would throw if called, hence the test.
    if (tassi)
        tassi(g, 1);
    g.setText(1, col::Causale, tg::CapitaleOriginario);
    g.setRowLocked(1, true);
    g.setAmountFormat(1, col::Importo, FormatoImporto(euro, simboloEuro));
    g.setText(1, col::Importo, TestoImporto(c.capitale, euro));
}

OrigineTasso LeggiOrigineTasso(const SpreadGrid &g, int riga, bool debitore)
{
    // A tag that is neither Offerta nor Digitata, such as that of a cell without an origin, is
    // read as Ignota, so no invalid value reaches the enum.
    const int v = g.cellTag(riga, debitore ? col::TassoDeb : col::TassoCred);
    return v == int(OrigineTasso::Offerta) || v == int(OrigineTasso::Digitata) ? OrigineTasso(v)
                                                                               : OrigineTasso::Ignota;
}

void ScriviOrigineTasso(SpreadGrid &g, int riga, bool debitore, OrigineTasso origine)
{
    g.setCellTag(riga, debitore ? col::TassoDeb : col::TassoCred, int(origine));
}

void ScriviRigaMovimento(SpreadGrid &g, int r, const RigaMovimento &t, const QString &simboloEuro)
{
    // Anything but the exact euro text, an empty cell included, gives the amount the lire format.
    const bool euro = t.valuta == tg::Euro;
    g.setText(r, col::Data, t.data);
    g.setText(r, col::Tipo, t.tipo);
    g.setText(r, col::Valuta, t.valuta);
    g.setText(r, col::Importo, t.importo);
    g.setText(r, col::Imputazione, t.imputazione);
    g.setText(r, col::TassoCred, t.tassoCred);
    g.setText(r, col::TassoDeb, t.tassoDeb);
    g.setText(r, col::Causale, t.causale);
    ScriviOrigineTasso(g, r, false, t.origineCred);
    ScriviOrigineTasso(g, r, true, t.origineDeb);
    g.setAmountFormat(r, col::Importo, FormatoImporto(euro, simboloEuro));
    g.setCellLocked(r, col::Imputazione, t.tipo != tg::Pagamento);
}

void RiempiGrigliaMovimenti(SpreadGrid &g, const CapitaleOriginario &capitale, int movimenti,
                            dao::Database &scal, const QString &simboloEuro,
                            const TassiAllaData &tassi)
{
    if (movimenti < 1)
        return;
    // Clearing comes first, because the capital row is written anew straight after it.
    g.clearData();
    InserisciCapitaleOriginario(g, capitale, simboloEuro, tassi);
    const QList<RigaGrigliaMovimento> righe = MovimentiPerGriglia(scal);
    // One row for the capital plus one for each movement, and never fewer than two: three
    // movements give 4 rows, none gives 2, with row 2 left blank.
    g.setMaxRows(std::max<int>(2, int(righe.size()) + 1));
    int r = 2;
    for (const RigaGrigliaMovimento &riga : righe)
        ScriviRigaMovimento(g, r++, riga.testi, simboloEuro);
}

QList<RigaMovimento> LeggiRigheMovimento(const SpreadGrid &g)
{
    QList<RigaMovimento> out;
    // Row 1 is not counted; the max keeps the size from becoming -1 on a grid without rows.
    out.reserve(std::max(0, g.maxRows() - 1));
    for (int r = 2; r <= g.maxRows(); ++r) {
        RigaMovimento m;
        m.data = g.text(r, col::Data);
        m.tipo = g.text(r, col::Tipo);
        m.valuta = g.text(r, col::Valuta);
        m.importo = g.text(r, col::Importo);
        // The imputation counts only for a payment. Text left in the cell by an earlier type is
        // dropped here, so it does not reach the record logic.
        m.imputazione = m.tipo == tg::Pagamento ? g.text(r, col::Imputazione) : QString();
        m.tassoCred = g.text(r, col::TassoCred);
        m.tassoDeb = g.text(r, col::TassoDeb);
        m.causale = g.text(r, col::Causale);
        m.origineCred = LeggiOrigineTasso(g, r, false);
        m.origineDeb = LeggiOrigineTasso(g, r, true);
        out << m;
    }
    return out;
}

void ScriviRigheMovimento(SpreadGrid &g, const QList<RigaMovimento> &righe, const QString &simboloEuro)
{
    // The row count is set before writing, so a shorter list also removes the surplus rows. An
    // empty list leaves the capital row alone.
    g.setMaxRows(1 + int(righe.size()));
    int r = 2;
    for (const RigaMovimento &m : righe)
        ScriviRigaMovimento(g, r++, m, simboloEuro);
}

void EliminaRigheVuoteGriglia(SpreadGrid &g)
{
    const QList<RigaMovimento> righe = LeggiRigheMovimento(g);
    // Goes from the bottom up because the indices refer to the rows as read before any deletion.
    // With rows 2 and 4 empty, 4 goes first and then 2; the other way round, the old row 4 would
    // already have become row 3.
    for (int i = int(righe.size()) - 1; i >= 0; --i)
        if (RigaSenzaTesti(righe[i]))
            g.deleteRow(i + 2);
    // The loop deletes nothing above row 2, so this applies only to a grid that had no rows to
    // begin with.
    if (g.maxRows() == 0)
        g.setMaxRows(1);
}
