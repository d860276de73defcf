// The table printouts laid out from the rows that the table windows' grids
// hold, read by the tables' own logic from a scratch database with a few
// fixture rows; the Euribor year and the coefficient list run over more than
// one page to show the repeated header and the frame of every page.

#include "calculators/FixtureCalcolatori.h"
#include "printouts/StampeSupporto.h"

#include "../../platform/print/Golden.h"
#include "platform/print/TextWriter.h"
#include "printouts/tabelle/StampeTabelle.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/logica/TabelleIndici.h"
#include "tables/logica/TabelleTassi.h"
#include "tables/logica/TabelleUsura.h"

using namespace stampe;

namespace
{

// Extends the calculators' fixture with a short way to write usury rows, so that a test can state
// periods, amounts and rates on one line each.
class FixtureTabelle : public FixtureCalcolatori
{
  protected:
    // Inserts one row. The eight values are bound in the order of the first eight columns; the
    // last three columns are constants in the statement. A new parameter must be added at the same
    // place in the column list, the marks and the values.
    void usura(int id, const char *dal, const char *al, int categoria, double minimo, double massimo,
               double medio, double soglia)
    {
        db->Execute(
            QStringLiteral("INSERT INTO Tas_Usura (IDTassoUsura, PeriodoDal, PeriodoAl, "
                           "IDCategoriaOperazione, ImportoMinimo, ImportoMassimo, TassoMedio, TassoSoglia, "
                           "Causale, TassoAuto, ValutaOriginaria) VALUES (?, ?, ?, ?, ?, ?, ?, ?, \"G.U.\", "
                           "True, \"E\");"),
            {dao::Variant::integer(id), dao::Variant(data(dal)), dao::Variant(data(al)),
             dao::Variant::integer(categoria), dao::Variant(minimo), dao::Variant(massimo),
             dao::Variant(medio), dao::Variant(soglia)});
    }
    // A text in another format gives an invalid QDate and no error, so callers must write
    // day-month-year with two-digit days and months.
    static QDate data(const char *t)
    {
        return QDate::fromString(QString::fromLatin1(t), QStringLiteral("dd-MM-yyyy"));
    }
};

// Row 0 of a table is its header, and a RowMark is drawn for it on each page where it appears. The
// count therefore equals the page count when the header is repeated everywhere.
int intestazioniRipetute(const print::Document &doc)
{
    int n = 0;
    for (const print::Page &pg : doc.pages())
        for (const print::DrawItem &it : pg.items)
            if (it.kind == print::DrawItem::RowMark && it.row == 0)
                ++n;
    return n;
}

} // namespace

TEST_F(FixtureTabelle, RateTablePrintout)
{
    carica({"Tas_Lega"});
    const QList<QStringList> righe = tabelle::CaricaTassi(*db, 0, tabelle::FormatoRighe::Manutenzione);
    // Guards the mid(0, 5) and the row indexes below.
    ASSERT_GE(righe.size(), 5);
    const QString nota = QStringLiteral("Art. 1284 c.c.\r\nD.M. del Ministero dell'Economia");
    const print::Document doc = documentoStampa(QStringLiteral("StampaTassi"), [&](print::Document &x) {
        CorpoStampaTassi(x, 0, QStringLiteral("Tasso di interesse legale"), nota, righe.mid(0, 5));
    });
    // The golden file fixes the whole layout; the checks after it single out the rules, so that a
    // failure tells which one broke.
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/tassi-legali.txt"), print::dumpPages(doc)));
    const QStringList p = paragrafi(doc);
    // The title is passed in mixed case and printed in capitals.
    EXPECT_EQ(p[0], QStringLiteral("TASSO DI INTERESSE LEGALE"));
    EXPECT_EQ(p[1], QStringLiteral("Art. 1284 c.c.\nD.M. del Ministero dell'Economia"))
        << "one paragraph, two lines";
    // Item 1 of the flow is the note, right after the title, and is set in 8 point.
    EXPECT_EQ(doc.flow().at(1).font.size, 8);
    const QStringList t = righeTabella(doc, 0);
    // 21-04-1942 at 5%: three decimals whatever the grid showed; the key is not printed.
    EXPECT_EQ(t[0], QStringLiteral("21-04-1942|5,000||") + righe[0][2]);
    // section() keeps the first two cells, so the reason text isn't compared here.
    EXPECT_EQ(t[1].section(QLatin1Char('|'), 0, 1), QStringLiteral("16-12-1990|10,000"));
    EXPECT_FALSE(t.join(QString()).contains(QStringLiteral("VESTRO")));
    const print::TableData &tab = doc.tables().at(0);
    EXPECT_EQ(tab.header,
              (QStringList{QStringLiteral("Data"), QStringLiteral("Tasso"), {}, QStringLiteral("Causale")}));
    // Styles are indexed by row, then column, with the header as row 0. Row 1 is thus the first
    // data row: its rate is right-aligned while the heading above it is centred.
    EXPECT_EQ(tab.styles.at(1).at(1).align, print::Align::Right);
    EXPECT_EQ(tab.styles.at(0).at(1).align, print::Align::Center) << "rate header centred";
    EXPECT_EQ(tab.styles.at(1).at(3).align, print::Align::Left);
    EXPECT_EQ(tab.rowHeights.at(3), print::mmToTwips(5));

    // A rate shown with two decimals in the maintenance list prints with three;
    // a cell that is no number prints unchanged; an empty grid prints no table.
    const print::Document due = documentoStampa(QStringLiteral("StampaTassi"), [&](print::Document &x) {
        // The grid rows hold date, rate, reason and key. In print the key is dropped and a blank
        // column is put before the reason: "2,50" becomes "2,500", and the trailing blanks of "BCE
        // " are kept.
        CorpoStampaTassi(x, 1, QStringLiteral("Tasso ufficiale di riferimento"), QString(),
                         {{QStringLiteral("01-01-2004"), QStringLiteral("2,50"), QStringLiteral("BCE   "),
                           QStringLiteral("UTENTE")},
                          {QStringLiteral("01-06-2004"), QStringLiteral("n.d."), QString(), QString()}});
    });
    EXPECT_EQ(righeTabella(due, 0),
              (QStringList{QStringLiteral("01-01-2004|2,500||BCE   "), QStringLiteral("01-06-2004|n.d.||")}));
    const print::Document vuota = documentoStampa(QStringLiteral("StampaTassi"), [&](print::Document &x) {
        CorpoStampaTassi(x, 4, QStringLiteral("Tasso prime-rate interbancario"), QStringLiteral("nota"), {});
    });
    // The table object still exists when there are no rows, so at(0) is valid; it has neither rows
    // nor a header.
    EXPECT_TRUE(vuota.tables().at(0).rows.isEmpty());
    EXPECT_FALSE(vuota.tables().at(0).hasHeader());
}

TEST_F(FixtureTabelle, YieldTablePrintout)
{
    carica({"Tassi_Originali_BOT"});
    // The display format is used here, whose rows carry gross, tax and net for code 2, unlike the
    // maintenance rows of the previous test.
    const QList<QStringList> righe = tabelle::CaricaTassi(*db, 2, tabelle::FormatoRighe::Visualizzazione);
    ASSERT_GE(righe.size(), 3);
    const print::Document doc = documentoStampa(QStringLiteral("StampaTassi"), [&](print::Document &x) {
        CorpoStampaTassi(x, 2, QStringLiteral("Tasso di rendimento dei BOT"),
                         QStringLiteral("Banca d'Italia"), righe.mid(0, 3));
    });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/rendimenti-bot.txt"), print::dumpPages(doc)));
    // 01-02-2002: gross 3.383, tax 12.50, net 2.9601 (3.383 - 3.383 x 12.5 / 100 = 2.960125 stored 2.9601).
    EXPECT_EQ(righeTabella(doc, 0)[0], QStringLiteral("01-02-2002|3,383|12,50|2,960100"));
    const print::TableData &tab = doc.tables().at(0);
    EXPECT_EQ(tab.header, (QStringList{QStringLiteral("Data"), QStringLiteral("Lordo"),
                                       QStringLiteral("Imposta"), QStringLiteral("Netto")}));
    // The headings are not aligned alike: tax stands on the right, gross in the centre. The net
    // figures below are right-aligned.
    EXPECT_EQ(tab.styles.at(0).at(2).align, print::Align::Right);
    EXPECT_EQ(tab.styles.at(0).at(1).align, print::Align::Center);
    EXPECT_EQ(tab.styles.at(2).at(3).align, print::Align::Right);
}

TEST_F(FixtureTabelle, IndexTablePrintoutWithCoefficientPages)
{
    // Only four months are given, so the other eight must print as 0,00 in the row checked below.
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2019, {102.2, 102.5, 102.7, 102.9});
    indiciAnno(*db, QStringLiteral("IndiciCostoVita"), 2020, {102.7});
    // 50 coefficients: 47 fill the first coefficient page, the 48th starts a new one.
    dao::TransactionGuard t;
    // Range i covers the year 1950 + i. Both coefficient columns are filled, and the second
    // differs by 0.0000125, so a printout that took the wrong one would show other decimals.
    for (int i = 0; i < 50; ++i)
        db->Execute(
            QStringLiteral("INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                           "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) "
                           "VALUES (0, ?, ?, ?, ?, ?, ?);"),
            {dao::Variant(QDate(1950 + i, 1, 1)), dao::Variant(QDate(1950 + i, 12, 31)),
             dao::Variant(QDate(2001, 1, 1)), dao::Variant(QDate(2010, 12, 31)),
             dao::Variant::currency(1 + i / 100.0), dao::Variant(1 + i / 100.0 + 0.0000125)});
    t.commit();
    const QList<QStringList> indici = tabelle::CaricaIndici(*db, QStringLiteral("IndiciCostoVita"));
    const QList<QStringList> coeff = tabelle::CaricaCoefficienti(*db, 0, true);
    ASSERT_EQ(coeff.size(), 50);
    const print::Document doc = documentoStampa(QStringLiteral("StampaIndiciISTAT"), [&](print::Document &x) {
        CorpoStampaIndici(x, QStringLiteral("FOI"), indici, coeff);
    });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/indici.txt"), print::dumpPages(doc)));
    // One page of monthly indices, then 47 coefficients and the remaining 3.
    ASSERT_EQ(doc.pageCount(), 3);
    const QStringList p = paragrafi(doc);
    EXPECT_EQ(p[0], QStringLiteral("INDICI MENSILI ISTAT (\"FOI\")"));
    EXPECT_EQ(p[1], QStringLiteral("Coefficienti correttivi di raccordo (\"FOI\")"));
    const QStringList m = righeTabella(doc, 0);
    // One row for each year inserted, 2019 and 2020.
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0],
              QStringLiteral("2019|102,20|102,50|102,70|102,90|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"));

    // Boxes framed at the fixed places: 47 rows on page 2, 3 on page 3, each under the header.
    const auto caselle = [&](int pagina) {
        // Collects the texts of the coefficient column by position, because the boxes are drawn at
        // fixed places and are not table cells. The left edge must lie from 169 mm up to, but not
        // including, 200 mm. Overlay items are skipped, as frame text could fall in the same
        // strip. The page index counts from 0.
        QStringList testi;
        for (const print::DrawItem &it : doc.pages().at(pagina).items)
            if (!it.overlay && it.kind == print::DrawItem::Text && it.rect.left() >= print::mmToTwips(169) &&
                it.rect.left() < print::mmToTwips(200))
                testi << it.text;
        return testi;
    };
    EXPECT_EQ(caselle(1).size(), 48); // "Coefficiente" and 47 coefficients
    // The heading and the 50 - 47 = 3 coefficients left over.
    EXPECT_EQ(caselle(2).size(), 4);
    EXPECT_EQ(caselle(2).first(), QStringLiteral("Coefficiente"));
    // The newest range comes first, six decimals by the current rounding.
    EXPECT_EQ(caselle(1).at(1), QStringLiteral("1,490013"));

    // Exactly 47 coefficients end on the first coefficient page.
    const print::Document giusto =
        documentoStampa(QStringLiteral("StampaIndiciISTAT"), [&](print::Document &x) {
            CorpoStampaIndici(x, QStringLiteral("FOI"), indici, coeff.mid(0, RigheCoefficientiPerPagina));
        });
    // A full page must not open another one: a break made after the 47th row instead of before the
    // 48th would give 3 here.
    EXPECT_EQ(giusto.pageCount(), 2);
    // No coefficients: the second page holds the title and the header only.
    const print::Document nessuno =
        documentoStampa(QStringLiteral("StampaIndiciISTAT"),
                        [&](print::Document &x) { CorpoStampaIndici(x, QStringLiteral("FOI"), {}, {}); });
    EXPECT_EQ(nessuno.pageCount(), 2);
}

TEST_F(FixtureTabelle, UsuryPrintoutOfAQuarterAndOfTheWholeArchive)
{
    // The usury rows refer to a category by number; its name, printed in the first column, comes
    // from this table.
    carica({"CategorieOperazioni"});
    // Each threshold is one and a half times the average rate, here 11.5 x 1.5 = 17.25. Rows 1 and
    // 2 share a period, and so do rows 3 and 4, which tests that the list of quarters has no
    // duplicates.
    usura(1, "01-01-2010", "31-03-2010", 1, 0, 5000, 11.5, 17.25);
    usura(2, "01-01-2010", "31-03-2010", 1, 5000.01, 999999999999, 9.75, 14.625);
    usura(3, "01-04-2010", "30-06-2010", 1, 0, 5000, 11.1, 16.65);
    usura(4, "01-04-2010", "30-06-2010", 1, 5000.01, 999999999999, 9.2, 13.8);
    // Starts with the second quarter but ends three months later, so it is a period of its own and
    // must stay out of that quarter's printout.
    usura(5, "01-04-2010", "30-09-2010", 1, 0, 999999999999, 8, 12);

    // The quarters of the dialog: newest first, a shared period once, the one that ends later first.
    EXPECT_EQ(TrimestriUsura(*db), (QStringList{QStringLiteral("01-04-2010 - 30-09-2010"),
                                                QStringLiteral("01-04-2010 - 30-06-2010"),
                                                QStringLiteral("01-01-2010 - 31-03-2010")}));
    QString dal, al;
    // Splits the text chosen in the dialog back into its two dates, which then select the rows.
    PeriodoTrimestre(QStringLiteral("01-04-2010 - 30-06-2010"), &dal, &al);
    EXPECT_EQ(dal, QStringLiteral("01-04-2010"));
    EXPECT_EQ(al, QStringLiteral("30-06-2010"));

    const QList<QStringList> righe = tabelle::CaricaTassiUsura(*db, QStringLiteral("€"));
    ASSERT_EQ(righe.size(), 5);
    const print::Document trimestre = documentoStampa(
        QStringLiteral("StampaTassiUsura"), [&](print::Document &x) { CorpoStampaUsura(x, dal, al, righe); });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/usura-trimestre.txt"), print::dumpPages(trimestre)));
    EXPECT_EQ(trimestre.orientation(), print::Orientation::Landscape);
    EXPECT_EQ(paragrafi(trimestre),
              (QStringList{QStringLiteral("TASSI DI USURA"),
                           QStringLiteral("PERIODO DI APPLICAZIONE: DAL 01-04-2010 AL 30-06-2010")}));
    const QStringList r = righeTabella(trimestre, 0);
    // Of the five rows two match both dates. The fifth has the same start, so a filter on the
    // first date alone would give 3.
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].startsWith(QStringLiteral("Aperture di credito in conto corrente|")));
    // For a quarter the period columns are left out and a row begins with the category. From the
    // third cell on come the average and the threshold rate, cells 5 and 6 of the grid row; index
    // 2 is the first row of the second quarter.
    EXPECT_EQ(r[0].section(QLatin1Char('|'), 2), righe[2][5] + QLatin1Char('|') + righe[2][6]);
    const print::TableData &t = trimestre.tables().at(0);
    EXPECT_EQ(t.header.at(2), QStringLiteral("Tassi medi\r\n(su base annua)"));
    // The header is 10 mm high against 8 mm for the data rows, since its headings can run over two
    // lines.
    EXPECT_EQ(t.rowHeights.at(0), print::mmToTwips(10));
    EXPECT_EQ(t.rowHeights.at(1), print::mmToTwips(8));
    EXPECT_EQ(t.styles.at(0).at(0).fontSize, 8);
    EXPECT_EQ(t.styles.at(0).at(0).align, print::Align::Center);
    EXPECT_EQ(t.styles.at(1).at(0).align, print::Align::Left);
    EXPECT_EQ(t.styles.at(2).at(1).align, print::Align::Center);
    EXPECT_EQ(t.styles.at(2).at(3).align, print::Align::Right);

    const print::Document tutto =
        documentoStampa(QStringLiteral("StampaTassiUsura"),
                        [&](print::Document &x) { CorpoStampaUsura(x, QString(), QString(), righe); });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/usura-archivio.txt"), print::dumpPages(tutto)));
    // With empty dates the line with the period is left out as well, so the title is the one
    // paragraph.
    EXPECT_EQ(paragrafi(tutto), QStringList{QStringLiteral("TASSI DI USURA")});
    const QStringList a = righeTabella(tutto, 0);
    ASSERT_EQ(a.size(), 5);
    // Here the first two cells are the period, which the quarter's printout states above the
    // table.
    EXPECT_TRUE(a[0].startsWith(QStringLiteral("01-01-2010|31-03-2010|")));
    // Column widths are in twips, so the sum is converted before it is compared; 268 mm fits on
    // the landscape sheet of 297 mm.
    double larghezza = 0;
    for (const print::TableColumn &c : tutto.tables().at(0).columns)
        larghezza += c.width;
    EXPECT_NEAR(print::twipsToMm(larghezza), 268, 0.01);

    // A quarter without rows: title and period line only.
    const print::Document vuoto =
        documentoStampa(QStringLiteral("StampaTassiUsura"), [&](print::Document &x) {
            CorpoStampaUsura(x, QStringLiteral("01-07-2011"), QStringLiteral("30-09-2011"), righe);
        });
    // Rows exist, but none has these dates: the filter leaves nothing and the header is dropped
    // too.
    EXPECT_TRUE(vuoto.tables().at(0).rows.isEmpty());
    EXPECT_FALSE(vuoto.tables().at(0).hasHeader());
}

TEST_F(FixtureTabelle, EuriborYearOverSeveralPages)
{
    // 70 fixings of 2005 (rates 2 + day/1000, the 3-week column left empty, one rate of 3.1 and one of 0).
    dao::TransactionGuard t;
    for (int i = 0; i < 70; ++i) {
        // Columns, marks and values grow together, starting with the date, so the n-th mark always
        // belongs to the n-th column.
        QStringList colonne{QStringLiteral("Data")};
        QStringList segni{QStringLiteral("?")};
        dao::Params v{dao::Variant(QDate(2005, 1, 3).addDays(i))};
        // Not in order of length, 4 months coming before 1 month: a value must reach its printed
        // column by name and not by the order of insertion.
        const char *const nomi[] = {"1settimana", "2settimane", "4mesi", "1mese", "12mesi"};
        for (int k = 0; k < 5; ++k) {
            colonne << QStringLiteral("[%1]").arg(QString::fromLatin1(nomi[k]));
            segni << QStringLiteral("?");
            // Day 0 has 3.1 for one week and 0 for the other four. On other days the rate tells
            // day and column apart: i = 10 and k = 3 give 2 + 0.010 + 0.03 = 2.040.
            const double valore = i == 0 ? (k == 0 ? 3.1 : 0.0) : 2 + i / 1000.0 + k / 100.0;
            v << dao::Variant::single(float(valore));
        }
        // The two-argument arg() fills both places in one pass. Column names are part of the
        // statement, while the values stay bound parameters.
        db->Execute(QStringLiteral("INSERT INTO Tas_Euribor360 (%1) VALUES (%2);")
                        .arg(colonne.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                    v);
    }
    t.commit();
    const QList<QStringList> righe = tabelle::CaricaEuribor(*db, 360, 2005);
    ASSERT_EQ(righe.size(), 70);
    const print::Document doc = documentoStampa(QStringLiteral("StampaEuribor"), [&](print::Document &x) {
        CorpoStampaEuribor(x, QStringLiteral("2005"), righe);
    });
    EXPECT_TRUE(matchesGolden(QStringLiteral("printouts/euribor.txt"), print::dumpPages(doc)));
    EXPECT_GE(doc.pageCount(), 2);
    EXPECT_EQ(intestazioniRipetute(doc), doc.pageCount()) << "the header heads every page";
    // Page numbers count from 1 in the label and from 0 in the list, hence i - 1. The exact text
    // must occur once on its page, neither missing nor drawn twice.
    for (int i = 1; i <= doc.pageCount(); ++i) {
        int cornice = 0;
        for (const print::DrawItem &it : doc.pages().at(i - 1).items)
            if (it.overlay && it.text == QStringLiteral("Pagina %1 di %2").arg(i).arg(doc.pageCount()))
                ++cornice;
        EXPECT_EQ(cornice, 1) << i;
    }
    EXPECT_EQ(paragrafi(doc), QStringList{QStringLiteral("TASSO EURIBOR - ANNO 2005")});
    const QStringList r = righeTabella(doc, 0);
    ASSERT_EQ(r.size(), 70);
    const QStringList prima = r[0].split(QLatin1Char('|'));
    // The date and fifteen maturities.
    ASSERT_EQ(prima.size(), 16);
    EXPECT_EQ(prima[0], QStringLiteral("03-01-2005"));
    EXPECT_EQ(prima[1], QStringLiteral("3,100"));
    // A stored zero is a rate and prints as 0,000, unlike the three-week column, which has no
    // value and stays blank.
    EXPECT_EQ(prima[4], QStringLiteral("0,000"));
    EXPECT_EQ(prima[3], QString()) << "an empty cell stays empty";
    const print::TableData &tab = doc.tables().at(0);
    EXPECT_EQ(tab.columns.at(0).align, print::Align::Center);
    EXPECT_EQ(tab.columns.at(15).align, print::Align::Right);
    // With the header at index 0, index 70 is the last of the 70 fixings, so the height holds to
    // the end of the table.
    EXPECT_EQ(tab.rowHeights.at(70), print::mmToTwips(5));

    // A year without fixings: the title only.
    const print::Document vuoto = documentoStampa(QStringLiteral("StampaEuribor"), [&](print::Document &x) {
        CorpoStampaEuribor(x, QStringLiteral("1998"), {});
    });
    // The page is still produced, with its title, when there is nothing to list.
    EXPECT_EQ(vuoto.pageCount(), 1);
    EXPECT_TRUE(vuoto.tables().at(0).rows.isEmpty());
}
