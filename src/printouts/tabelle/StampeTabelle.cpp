/*
 * Lays out the bodies of the table printouts on an open print document. Each body sets spacing and
 * font before it writes its bold title, then adds the grid rows one at a time between startTable
 * and endTable, turning the cell texts into one string joined by "|". The coefficient table is the
 * exception: it is built from text boxes at fixed millimetre positions and does its own page
 * breaks. The document keeps its settings from one call to the next, so the order of the set calls
 * matters. TrimestriUsura and PeriodoTrimestre write and split the period entries whose two dates
 * CorpoStampaUsura takes as its filter.
 */
#include "printouts/tabelle/StampeTabelle.h"

#include "casefile/results/cornice/CornicePagina.h"
#include "common/core/Format.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleTassi.h"

#include <QDate>

namespace stampe
{

namespace
{

using print::Document;
using print::TableBorder;
using print::TableCell;

// A row may be shorter than the layout: a missing column reads as an empty text instead of running
// past the end of the list.
QString cella(const QStringList &riga, int i)
{
    return i >= 0 && i < riga.size() ? riga.at(i) : QString();
}

// A cell printed again through a pattern: a date or a number is formatted,
// any other text stays as it is, an empty one empty.
QString formatta(const QString &testo, const QString &formato)
{
    return Format(testo.trimmed(), formato);
}

// The boxes of the coefficient table, in millimetres from the page's edges.
struct ColonnaCoefficienti {
    int sinistra, larghezza;
};
// Each box starts where the one before it ends: 10 + 40 = 50, 50 + 40 = 90, and so on to 170 + 30
// = 200. The header's captions use the same edges, so a change here must be made in
// intestazioneCoefficienti too.
constexpr ColonnaCoefficienti ColonneCoefficienti[5] = {{10, 40}, {50, 40}, {90, 40}, {130, 40}, {170, 30}};
// The header fills 30 to 40 mm, so the first row touches its lower edge.
constexpr int PrimaRigaCoefficienti = 40; // mm from the top edge
// The top of the last row, not its bottom: that row ends at 275 mm. From 40 to 270 in steps of 5
// there are (270 - 40) / 5 + 1 = 47 rows, the value of RigheCoefficientiPerPagina, which has to
// change together with these three constants.
constexpr int UltimaRigaCoefficienti = 270;
constexpr int AltezzaRigaCoefficienti = 5;

QString mm(int valore)
{
    return QString::number(valore) + QStringLiteral("mm");
}

// Draws the two-line header at fixed positions, so it can be repeated on each page whatever was
// written before. The six range captions have no border of their own; the two rectangles drawn
// last frame them in groups, and only "Coefficiente" brings its own box.
void intestazioneCoefficienti(Document &doc)
{
    struct Casella {
        const char *testo;
        int x, y, w, h;
        bool cornice;
    };
    static const Casella caselle[] = {
        {"Data iniziale compresa tra", 10, 30, 80, 5, false},
        {"Data finale compresa tra", 90, 30, 80, 5, false},
        {"il", 10, 35, 40, 5, false},
        {"e il", 50, 35, 40, 5, false},
        {"il", 90, 35, 40, 5, false},
        {"e il", 130, 35, 40, 5, false},
        {"Coefficiente", 170, 35, 30, 5, true},
    };
    for (const Casella &c : caselle)
        doc.textBox(QString::fromUtf8(c.testo), mm(c.x), mm(c.y), mm(c.w), mm(c.h), c.cornice);
    // The rectangle takes its right and lower edges, while textBox takes width and height: 10 to
    // 90 mm covers the "il" and "e il" boxes of 40 mm each.
    doc.drawRectangle("10mm", "30mm", "90mm", "40mm");
    doc.drawRectangle("90mm", "30mm", "170mm", "40mm");
}

} // namespace

// Prints the title, the note in smaller type and then the table, whose four columns depend on the
// code. The rows only supply texts; formats, captions and alignments are chosen once before the
// loop.
void CorpoStampaTassi(Document &doc, int codice, const QString &descrizione, const QString &annotazione,
                      const RigheGriglia &righe)
{
    doc.setSpaceAfter("10mm");
    doc.setFontBold(true);
    doc.paragraph(descrizione.toUpper());
    doc.setFontBold(false);

    doc.setFontSize(8);
    AllineaTestoETabelle(doc, print::Align::Left);
    // replace() changes the string it is called on, hence the copy of the constant argument.
    doc.paragraph(QString(annotazione).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    doc.setSpaceAfter(0);
    doc.setFontSize(10);
    AllineaTestoETabelle(doc, print::Align::Left);

    const bool rendimento = codice == 2 || codice == 3;
    // Both layouts are 160 mm wide: 4 x 40, or 30 + 20 + 10 + 100. The 10 mm column of the rate
    // layout stays blank and has an empty caption.
    const QString formato =
        rendimento ? QStringLiteral("^40mm|^40mm|^40mm|^40mm") : QStringLiteral("^30mm|^20mm|^10mm|^100mm");
    const QString intestazione =
        rendimento ? QStringLiteral("Data|Lordo|Imposta|Netto") : QStringLiteral("Data|Tasso||Causale");
    const int allineamenti[4] = {CellaCentro, CellaDestra, rendimento ? CellaDestra : CellaCentro,
                                 rendimento ? CellaDestra : CellaSinistra};

    doc.setTableBorder(TableBorder::All);
    doc.startTable();
    for (const QStringList &r : righe) {
        QStringList celle;
        celle << formatta(cella(r, 0), QStringLiteral("dd-mm-yyyy"));
        if (rendimento) {
            celle << formatta(cella(r, 1), tabelle::FormatoTassoStampa)
                  << formatta(cella(r, 2), tabelle::FormatoTasso)
                  << formatta(cella(r, 3), QStringLiteral("##0.000000"));
        } else {
            // The empty text fills the blank third column, so the description, cell 2 of the grid
            // row, lands in the fourth. Without it the description would go under the 10 mm gap.
            celle << formatta(cella(r, 1), tabelle::FormatoTassoStampa) << QString() << cella(r, 2);
        }
        doc.addTable(formato, intestazione, celle.join(QLatin1Char('|')));
        doc.setTableCell(TableCell::RowHeight, QStringLiteral("5mm"));
        for (int c = 0; c < 4; ++c)
            doc.setTableCell(TableCell::Align, allineamenti[c], -1, c + 1);
        // Row 0 is the header. This comes after the loop over the columns, so that the caption of
        // the second column ends up centred above right-aligned figures.
        doc.setTableCell(TableCell::Align, CellaCentro, 0, 2);
    }
    doc.endTable();
}

// Prints two parts that work differently: the monthly values as a table, then the coefficients as
// boxes whose vertical position is counted here in `riga`.
void CorpoStampaIndici(Document &doc, const QString &nomeIndice, const RigheGriglia &indici,
                       const RigheGriglia &coefficienti)
{
    const QString nome = QLatin1Char('"') + nomeIndice + QLatin1Char('"');
    doc.setSpaceAfter("10mm");
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("INDICI MENSILI ISTAT (") + nome + QLatin1Char(')'));
    doc.setFontBold(false);
    doc.setSpaceAfter(0);

    doc.setFontSize(8);
    AllineaTestoETabelle(doc, print::Align::Left);
    QStringList colonne;
    // Thirteen columns of 14 mm, 182 mm in all: the year and twelve months. ColonneMesiIndice has
    // to supply twelve captions to match them.
    for (int i = 0; i < 13; ++i)
        colonne << QStringLiteral(">14mm");
    const QString formato = colonne.join(QLatin1Char('|'));
    QStringList titoli{QStringLiteral("Anno")};
    for (const QString &mese : ColonneMesiIndice())
        titoli << mese;
    const QString intestazione = titoli.join(QLatin1Char('|'));
    doc.setTableBorder(TableBorder::All);
    doc.startTable();
    for (const QStringList &r : indici) {
        QStringList celle{cella(r, 0)};
        for (int m = 1; m < 13; ++m)
            celle << formatta(cella(r, m), QStringLiteral("##0.00"));
        doc.addTable(formato, intestazione, celle.join(QLatin1Char('|')));
    }
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("4mm"));
    doc.endTable();
    // The coefficient header has a fixed place near the top of the page, so it needs a page of its
    // own and cannot follow the monthly table.
    doc.newPage();

    doc.setFontSize(12);
    AllineaTestoETabelle(doc, print::Align::Center);
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("Coefficienti correttivi di raccordo (") + nome + QLatin1Char(')'));
    doc.setFontBold(false);

    doc.setBrushColor(QColor()); // outlines without fill
    AllineaTestoETabelle(doc, print::Align::Center);
    intestazioneCoefficienti(doc);
    int riga = PrimaRigaCoefficienti;
    for (const QStringList &r : coefficienti) {
        // Tested before a row is drawn, so a new page is opened only when a row is left to print.
        // After 47 rows `riga` is 40 + 47 x 5 = 275: a 48th row goes to a new page at 40 mm, while
        // a list of exactly 47 ends without a blank page.
        if (riga > UltimaRigaCoefficienti) {
            doc.newPage();
            AllineaTestoETabelle(doc, print::Align::Center);
            intestazioneCoefficienti(doc);
            riga = PrimaRigaCoefficienti;
        }
        for (int c = 0; c < 5; ++c)
            doc.textBox(cella(r, c), mm(ColonneCoefficienti[c].sinistra), mm(riga),
                        mm(ColonneCoefficienti[c].larghezza), mm(AltezzaRigaCoefficienti), true);
        riga += AltezzaRigaCoefficienti;
    }
    AllineaTestoETabelle(doc, print::Align::Left);
}

// Prints either one quarter under a line that states its period, or every row with the period in
// two columns of its own.
void CorpoStampaUsura(Document &doc, const QString &dal, const QString &al, const RigheGriglia &righe)
{
    doc.setSpaceAfter("5mm");
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("TASSI DI USURA"));
    doc.setFontBold(false);

    // Both dates are needed for the filter; with only one given, all rows are printed in the
    // six-column layout.
    const bool trimestre = !dal.isEmpty() && !al.isEmpty();
    QDate dataDal, dataAl;
    if (trimestre) {
        doc.paragraph(QStringLiteral("PERIODO DI APPLICAZIONE: DAL ") + dal + QStringLiteral(" AL ") + al);
        LeggiData(dal, &dataDal);
        LeggiData(al, &dataAl);
    }

    doc.setSpaceAfter(0);
    doc.setFontSize(10);
    AllineaTestoETabelle(doc, print::Align::Left);
    doc.setTableBorder(TableBorder::All);
    doc.startTable();

    const QString medi = QStringLiteral("Tassi medi\r\n(su base annua)");
    // Both layouts are 268 mm wide. The 50 mm of the two date columns are taken from the category,
    // which goes from 155 to 105 mm.
    const QString formato = trimestre ? QStringLiteral("^155mm|^60mm|^25mm|^28mm")
                                      : QStringLiteral("^25mm|^25mm|^105mm|^60mm|^25mm|^28mm");
    const QString intestazione = (trimestre ? QString() : QStringLiteral("Dal|Al|")) +
                                 QStringLiteral("Categorie di operazioni|Classi di importo|") + medi +
                                 QStringLiteral("|Tassi soglia");
    const QList<int> allineamenti =
        trimestre
            ? QList<int>{CellaSinistra, CellaCentro, CellaDestra, CellaDestra}
            : QList<int>{CellaCentro, CellaCentro, CellaSinistra, CellaCentro, CellaDestra, CellaDestra};
    // Counts the rows printed, not the rows read, since the filter may skip some. It is also the
    // number of the newest table row, as the header is row 0.
    int stampate = 0;
    for (const QStringList &r : righe) {
        if (trimestre) {
            QDate d1, d2;
            // Both compared as dates: a row whose period cells are no dates is not the quarter's.
            if (!LeggiData(cella(r, 1), &d1) || !LeggiData(cella(r, 2), &d2) || d1 != dataDal || d2 != dataAl)
                continue;
        }
        QStringList celle;
        // Starting at 3 gives the four cells 3 to 6, starting at 1 the six cells 1 to 6, in step
        // with the format, the captions and the alignments chosen above.
        for (int c = trimestre ? 3 : 1; c <= 6; ++c)
            celle << cella(r, c);
        doc.addTable(formato, intestazione, celle.join(QLatin1Char('|')));
        ++stampate;
        doc.setTableCell(TableCell::RowHeight, QStringLiteral("8mm"));
        // The header is set after the general height and gets 10 mm, because the caption of the
        // average rates takes two lines.
        doc.setTableCell(TableCell::RowHeight, QStringLiteral("10mm"), 0);
        // The alignment goes to rows 1 to `stampate` of each column, which leaves out the header.
        // After the third printed row the range is 1 to 3.
        for (int c = 0; c < allineamenti.size(); ++c)
            doc.setTableCell(TableCell::Align, allineamenti[c], 1, c + 1, stampate, c + 1);
        doc.setTableCell(TableCell::FontSize, 8, 0);
        doc.setTableCell(TableCell::Align, CellaCentro, 0);
    }
    doc.endTable();
}

// One date column and fifteen columns of 16 mm, 25 + 240 = 265 mm wide. The captions follow the
// order of the grid's columns, so the two must stay in step.
void CorpoStampaEuribor(Document &doc, const QString &anno, const RigheGriglia &righe)
{
    doc.setSpaceAfter("10mm");
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("TASSO EURIBOR - ANNO ") + anno);
    doc.setFontBold(false);

    doc.setSpaceAfter(0);
    doc.setFontSize(10);
    AllineaTestoETabelle(doc, print::Align::Left);
    doc.setTableBorder(TableBorder::All);
    doc.startTable();
    QStringList colonne{QStringLiteral("^25mm")};
    for (int i = 0; i < 15; ++i)
        colonne << QStringLiteral(">16mm");
    const QString formato = colonne.join(QLatin1Char('|'));
    const QString intestazione =
        QStringLiteral("Data|1 SETT.|2 SETT.|3 SETT.|1 MESE|2 MESI|3 MESI|4 MESI|5 MESI|"
                       "6 MESI|7 MESI|8 MESI|9 MESI|10 MESI|11 MESI|12 MESI");
    for (const QStringList &r : righe) {
        QStringList celle{formatta(cella(r, 0), QStringLiteral("dd-mm-yyyy"))};
        for (int c = 1; c < r.size(); ++c)
            celle << formatta(r.at(c), QStringLiteral("##0.000"));
        doc.addTable(formato, intestazione, celle.join(QLatin1Char('|')));
        doc.setTableCell(TableCell::RowHeight, QStringLiteral("5mm"));
    }
    doc.endTable();
}

// The sorting is done by the query on the stored fields and not on the finished entries, which
// begin with the day and would sort by it. With no records the list is empty.
QStringList TrimestriUsura(dao::Database &db)
{
    QStringList voci;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT DISTINCT PeriodoDal, PeriodoAl FROM Tas_Usura "
                                              "ORDER BY PeriodoDal DESC, PeriodoAl DESC;"),
                               dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        // The entry has a fixed shape, ten characters, a separator of three and ten more, and
        // PeriodoTrimestre cuts it by position. A change to the pattern or the separator must be
        // made there too.
        voci << Format(rs->Fields(QStringLiteral("PeriodoDal")), QStringLiteral("dd-mm-yyyy")) +
                    QStringLiteral(" - ") +
                    Format(rs->Fields(QStringLiteral("PeriodoAl")), QStringLiteral("dd-mm-yyyy"));
        rs->MoveNext();
    }
    return voci;
}

// From "01-04-2024 - 30-06-2024" the first ten characters give "01-04-2024"; the separator takes
// positions 10 to 12 counted from zero, and the rest from 13 is "30-06-2024". An empty entry gives
// two empty dates, which CorpoStampaUsura takes as a request for all rows. Both pointers are
// written without a test and must not be null.
void PeriodoTrimestre(const QString &voce, QString *dal, QString *al)
{
    *dal = voce.left(10);
    *al = voce.mid(13);
}

} // namespace stampe
