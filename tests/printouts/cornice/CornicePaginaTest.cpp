/*
 * Checks the settings of the report windows and the frame drawn on their pages: product line, user
 * line and page label. The layout tests look the settings up by window name, call
 * ImpostaPaginaReport, fill the body and then call ChiudiDocumentoReport. The frame is read back
 * after that, because its label holds the final page count. The last test runs the preview window
 * through a replaced dialog executor; the program folder, the settings file and that executor are
 * shared state, so it resets them at its end.
 */
#include "../../platform/print/Golden.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/print/RtfWriter.h"
#include "platform/print/TextWriter.h"
#include "platform/sys/Settings.h"
#include "printouts/cornice/ParametriReport.h"
#include "printouts/ui/ReportStampa.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace print;

namespace
{

// A body of `righe` table rows 5 mm high under a centred title.
void corpo(Document &doc, int righe)
{
    doc.paragraph(QStringLiteral("TITOLO"));
    doc.startTable();
    // Rows count from 1, so row 3 reads "01-01-1993|3%"; the export test searches for that date.
    for (int i = 1; i <= righe; ++i)
        doc.addTable(QStringLiteral("^+30mm|>+30mm"), QStringLiteral("DAL|TASSO"),
                     QStringLiteral("01-01-%1|%2%").arg(1990 + i).arg(i));
    doc.setTableCell(TableCell::RowHeight, QStringLiteral("5mm"));
    doc.endTable();
}

// The frame items of page p: (text, rect).
QList<DrawItem> cornice(const Document &doc, int p)
{
    QList<DrawItem> out;
    // Overlay items belong to the frame, the rest to the body. Their order is kept, because the
    // tests index them: 0 product line, 1 user line, 2 page label.
    for (const DrawItem &it : doc.pages().at(p - 1).items)
        if (it.overlay)
            out.append(it);
    return out;
}

} // namespace

TEST(ParametriStampa, TheNineReportWindows)
{
    EXPECT_EQ(NomiReport().size(), 9);
    for (const QString &n : NomiReport())
        EXPECT_EQ(ParametriStampa(n).nomeFinestra, n);
    // An unknown window name must throw instead of falling back to some default settings.
    EXPECT_THROW(ParametriStampa(QStringLiteral("StampaNulla")), std::invalid_argument);

    const ParametriReport usura = ParametriStampa(QStringLiteral("StampaTassiUsura"));
    EXPECT_EQ(usura.orientamento, Orientation::Landscape);
    EXPECT_EQ(usura.dimensioneCarattere, 12);
    EXPECT_EQ(usura.margineBasso, QStringLiteral("10mm"));
    EXPECT_EQ(usura.primaRiga, QStringLiteral("15mm"));
    // In millimetres from the left side of the sheet: 277 leaves 20 mm free on a landscape page
    // 297 mm wide.
    EXPECT_EQ(usura.bordoDestroEtichetta, 277);
    const ParametriReport tassi = ParametriStampa(QStringLiteral("StampaTassi"));
    EXPECT_EQ(tassi.margineSinistro, QStringLiteral("20mm"));
    EXPECT_EQ(tassi.bordoDestroEtichetta, 180);
    EXPECT_EQ(tassi.parolaEsportazione, QStringLiteral("Tassi "));
    const ParametriReport indici = ParametriStampa(QStringLiteral("StampaIndiciISTAT"));
    EXPECT_EQ(indici.margineSinistro, QStringLiteral("10mm"));
    EXPECT_EQ(indici.primaRiga, QStringLiteral("20mm"));
    EXPECT_EQ(ParametriStampa(QStringLiteral("StampaRivalutazioneModale")).titolo,
              QStringLiteral("Rivalutazione rapida (stampa)"));
}

TEST(CornicePagina, PageLabelStartRoundsTheWidthHalfToEven)
{
    // 37.5 mm rounds to 38 (even): start at 152; 36.5 mm rounds to 36: start at 154.
    EXPECT_EQ(InizioEtichettaPagina(mmToTwips(37.5), 190), 152);
    // The tie that tells the rounding rules apart: half up would give 37 and a start at 153.
    EXPECT_EQ(InizioEtichettaPagina(mmToTwips(36.5), 190), 154);
    EXPECT_EQ(InizioEtichettaPagina(mmToTwips(20.2), 277), 257);
    // An empty label starts at the right edge itself.
    EXPECT_EQ(InizioEtichettaPagina(0, 190), 190);
}

TEST(CornicePagina, GoldenPortraitReport)
{
    Document doc(fixedMeasurer());
    const ParametriReport p = ParametriStampa(QStringLiteral("StampaTassi"));
    ImpostaPaginaReport(doc, p);
    corpo(doc, 60);
    ChiudiDocumentoReport(doc, p, {QStringLiteral("Maria Rossi"), QStringLiteral("Studio Rossi")},
                          QStringLiteral("Vestro Zuzovirez v1.0.0"));
    EXPECT_TRUE(matchesGolden(QStringLiteral("print/cornice-tassi.txt"), dumpPages(doc)));
}

TEST(CornicePagina, EveryPageCarriesTheFrameAndTheLabelEndsAtTheRightEdge)
{
    Document doc(fixedMeasurer());
    const ParametriReport p = ParametriStampa(QStringLiteral("StampaRivalutazione"));
    ImpostaPaginaReport(doc, p);
    corpo(doc, 500); // more than ten pages: labels of two digits
    ChiudiDocumentoReport(doc, p, {}, QStringLiteral("Vestro Zuzovirez v1.0.0"));
    const int n = doc.pageCount();
    // Checked first, because with fewer pages no two-digit label would be tested.
    ASSERT_GE(n, 10);
    for (int i = 1; i <= n; ++i) {
        const QList<DrawItem> f = cornice(doc, i);
        // Stops the test before f[0] to f[2] are read from a shorter list.
        ASSERT_EQ(f.size(), 3) << "page " << i;
        EXPECT_EQ(f[0].text, QStringLiteral("Vestro Zuzovirez v1.0.0"));
        EXPECT_TRUE(f[0].font.bold);
        EXPECT_NEAR(f[0].rect.top(), mmToTwips(7.5), 0.01);
        EXPECT_NEAR(f[0].rect.left(), mmToTwips(15), 0.01);
        EXPECT_EQ(f[1].text, QString()) << "no user data: an empty line, never a lone \" - \"";
        EXPECT_FALSE(f[1].font.bold);
        // 297 - 284.5 = 12.5 mm above the foot of the sheet; the landscape test expects the same
        // distance, 210 - 197.5.
        EXPECT_NEAR(f[1].rect.top(), mmToTwips(284.5), 0.01);
        EXPECT_EQ(f[2].text, QStringLiteral("Pagina %1 di %2").arg(i).arg(n));
        // The right end is the left edge plus the width measured in the label's own font. The
        // start falls on a whole millimetre, 190 less the rounded width, so the end can miss 190
        // by up to half a millimetre; hence the tolerance.
        const double fine = twipsToMm(f[2].rect.left() + doc.measurer().width(f[2].text, f[2].font));
        EXPECT_NEAR(fine, 190, 0.5) << "page " << i;
        EXPECT_EQ(f[2].font.size, 10);
    }
}

TEST(CornicePagina, LandscapeFootLineStandsInsideTheSheet)
{
    Document doc(fixedMeasurer());
    const ParametriReport p = ParametriStampa(QStringLiteral("StampaEuribor"));
    ImpostaPaginaReport(doc, p);
    corpo(doc, 80);
    ChiudiDocumentoReport(doc, p, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("X v1.0.0"));
    EXPECT_NEAR(doc.pageWidth(), mmToTwips(297), 0.01);
    for (int i = 1; i <= doc.pageCount(); ++i) {
        const QList<DrawItem> f = cornice(doc, i);
        ASSERT_EQ(f.size(), 3);
        EXPECT_EQ(f[1].text, QStringLiteral("A - B"));
        EXPECT_NEAR(f[1].rect.top(), mmToTwips(197.5), 0.01);
        EXPECT_LT(f[1].rect.bottom(), doc.pageHeight());
        EXPECT_NEAR(twipsToMm(f[2].rect.left() + doc.measurer().width(f[2].text, f[2].font)), 277, 0.5);
    }
    // The body stays within the bottom margin, above the foot line.
    for (const Page &pg : doc.pages())
        for (const DrawItem &it : pg.items)
            if (!it.overlay && it.kind == DrawItem::RowMark) {
                // The bottom margin of 20 mm ends the rows at 190 mm on a sheet 210 mm high, above
                // the foot line at 197.5 mm.
                EXPECT_LE(it.rect.bottom(), doc.pageHeight() - mmToTwips(20) + 0.01);
            }
}

TEST(CornicePagina, TheExportedFileHoldsTheBodyWithoutTheFrame)
{
    TempDir dir;
    Document doc(fixedMeasurer());
    // The path is kept apart from the document, whose own export file name is empty by the time
    // the file is read.
    const QString file = dir.file(QStringLiteral("t.rtf"));
    doc.setExportFormat(ExportFormat::Rtf);
    doc.setExportFile(file);
    const ParametriReport p = ParametriStampa(QStringLiteral("StampaAmmortamento"));
    ImpostaPaginaReport(doc, p);
    corpo(doc, 3);
    ChiudiDocumentoReport(doc, p, {QStringLiteral("Nome"), QStringLiteral("Ditta")},
                          QStringLiteral("Prodotto v1"));
    EXPECT_TRUE(doc.exportFile().isEmpty()) << "cleared at the end of the document";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.contains("TITOLO"));
    EXPECT_TRUE(rtf.contains("01-01-1993"));
    // Page label, product line and user line are frame texts, so none of the three may reach the
    // file.
    EXPECT_FALSE(rtf.contains("Pagina 1 di"));
    EXPECT_FALSE(rtf.contains("Prodotto v1"));
    EXPECT_FALSE(rtf.contains("Ditta"));
}

TEST(ReportStampa, OpensTheWindowWithItsCaptionAndFirstPage)
{
    TempDir dir;
    strCartellaProgramma = dir.path();
    sys::setSettingsFile(dir.file(QStringLiteral("impostazioni.ini")));
    QString titolo, etichetta, parola;
    // currentIndex() gives -1 at the lowest, so -2 shows that the executor never ran.
    int zoom = -2;
    // Reads the window while it exists and returns Rejected in place of a user closing it. The
    // cast holds because MostraReport hands over an AnteprimaStampa. The lambda refers to local
    // variables, so it must be removed before they go out of scope.
    ImpostaEsecutoreDialoghi([&](QDialog &d) {
        auto &f = static_cast<AnteprimaStampa &>(d);
        titolo = f.windowTitle();
        etichetta = f.lblPagina->text();
        zoom = f.cboZoom->currentIndex();
        parola = f.impostazioni().prefissoNomeFile;
        return int(QDialog::Rejected);
    });
    MostraReport(
        QStringLiteral("StampaIndiciISTAT"), [](Document &doc, AnteprimaStampa &) { corpo(doc, 100); },
        nullptr,
        [](AnteprimaStampa &f) {
            // Sets the index name and the caption before the window runs, so the executor already
            // reads the new title.
            f.strIndiceDaStampare = QStringLiteral("FOI");
            f.setWindowTitle(QStringLiteral("Stampa indice ISTAT - ") + f.strIndiceDaStampare);
        });
    EXPECT_EQ(titolo, QStringLiteral("Stampa indice ISTAT - FOI"));
    EXPECT_TRUE(etichetta.startsWith(QStringLiteral("Pagina 1 di "))) << etichetta.toStdString();
    // 100 rows of 5 mm take 500 mm, more than one sheet can hold.
    EXPECT_NE(etichetta, QStringLiteral("Pagina 1 di 1"));
    EXPECT_EQ(zoom, 1);
    EXPECT_EQ(parola, QStringLiteral("Indici ISTAT "));
    // Removes the executor that points at this test's locals, then the paths into the temporary
    // folder, so that later tests don't inherit them.
    ImpostaEsecutoreDialoghi({});
    sys::setSettingsFile(QString());
    strCartellaProgramma.clear();
}
