// Layout of a long statement (a ruled table of two-line cells over many
// pages) with the real fonts, its RTF and its page drawing: what a user waits
// for when a large analytic statement opens or is exported.
#include "platform/print/Document.h"
#include "platform/print/Render.h"
#include "platform/print/RtfWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace
{

// Runs the whole sequence from startDoc to endDoc on the caller's document, because
// BM_Impaginazione passes the same one at every iteration.
void costruisci(print::Document &doc, int righe)
{
    doc.startDoc();
    doc.setMarginLeft("15mm");
    doc.setMarginRight("15mm");
    doc.setMarginTop("20mm");
    doc.setMarginBottom("20mm");
    doc.paragraph(QStringLiteral("Numero: 12/2024\r\nPratica: Rossi contro Bianchi\r\nCausale: --"));
    doc.setTableBorder(7);
    doc.startTable();
    // The widths add up to 20+20+40+30+70 = 180 mm, an A4 width of 210 mm less the two 15 mm
    // margins. Heading and rows need five fields to match, hence the empty fourth one between two
    // bars.
    const QString formato = QStringLiteral(">+20mm|>+20mm|>+40mm|<+30mm|<+70mm");
    const QString intestazione = QStringLiteral("Tasso|Data|Importo||Causale movimento");
    for (int i = 0; i < righe; ++i)
        doc.addTable(
            formato, intestazione,
            QStringLiteral("3,5000|01-01-2020|€. -1.234,56\r\nL. -2.390.421||Pagamento numero %1 del "
                           "debitore\r\n(con imputazione ad interessi ex art. 1194 c.c.)")
                .arg(i));
    doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("10mm"));
    doc.endTable();
    doc.endDoc();
}

void BM_Impaginazione(benchmark::State &state)
{
    print::Document doc;
    for (auto _ : state) {
        costruisci(doc, int(state.range(0)));
        benchmark::DoNotOptimize(doc.pageCount());
    }
    // Counts rows, not layouts: 10 iterations of 2000 rows give 20000 items, so the rates of the
    // two sizes compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Impaginazione)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Rtf(benchmark::State &state)
{
    print::Document doc;
    // Laid out once before the loop, so only the RTF conversion is timed.
    costruisci(doc, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(print::toRtf(doc).size());
}
BENCHMARK(BM_Rtf)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DisegnoPagina(benchmark::State &state)
{
    print::Document doc;
    costruisci(doc, 100);
    // 210 mm / 25.4 * 150 gives 1240 pixels, 297 mm gives 1754. The painter is made anew inside
    // the loop, so its set-up and end are timed too.
    QImage immagine(1240, 1754, QImage::Format_RGB32); // A4 at 150 dpi
    for (auto _ : state) {
        QPainter p(&immagine);
        print::paintPage(p, doc, 1, QRectF(0, 0, 1240, 1754));
    }
}
BENCHMARK(BM_DisegnoPagina)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
