// Shows the print-preview window with a sample report, for a look at it:
//   vestro_anteprima_demo [zoom index]
//   vestro_anteprima_demo salva          opens the save-file dialog over it
//   vestro_anteprima_demo --rtf FILE     writes the report's RTF and ends
#include "casefile/results/ui/AnteprimaStampa.h"
#include "common/globals/Globals.h"
#include "platform/print/RtfWriter.h"
#include "printouts/ui/ReportStampa.h"

#include "common/ui/TastoInvio.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>

// Writes a title, a line of text and a table of 120 rows, enough to give the preview several
// pages. The window and the RTF export share it. It neither starts nor ends the document: that is
// left to the caller.
static void corpo(print::Document &doc)
{
    doc.setFontSize(14);
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("PIANO DI AMMORTAMENTO"));
    doc.setFontSize(10);
    doc.setFontBold(false);
    doc.setSpaceAfter("5mm");
    doc.paragraph(QStringLiteral("Capitale €. 100.000,00 al tasso del 4,5000% annuo in 120 rate mensili"));
    doc.setSpaceAfter(0);
    doc.setTableBorder(7);
    doc.startTable();
    // Six columns, 165 mm wide in all. The heading and each row carry the same six fields,
    // separated by "|".
    const QString formato = QStringLiteral("^+15mm|^+25mm|>+30mm|>+30mm|>+30mm|>+35mm");
    const QString intestazione =
        QStringLiteral("Rata|Scadenza|Rata|Quota capitale|Quota interessi|Debito residuo");
    double residuo = 100000;
    const double rata = 1036.38;
    for (int i = 1; i <= 120; ++i) {
        // First row: interest 100000 * 0.045 / 12 = 375.00, capital 1036.38 - 375.00 = 661.38,
        // residual 99338.62. The instalment is rounded to cents, so the last residual need not be
        // exactly zero; std::max below keeps a negative one off the page.
        const double interessi = residuo * 0.045 / 12;
        const double quota = rata - interessi;
        residuo -= quota;
        auto f = [](double v) { return QLocale(QLocale::Italian).toString(v, 'f', 2); };
        // The month runs from 01 to 12 and the year grows every twelve rows: row 12 is 01-12-2024
        // and row 13 is 01-01-2025.
        doc.addTable(formato, intestazione,
                     QStringLiteral("%1|01-%2-%3|%4|%5|%6|%7")
                         .arg(i)
                         .arg((i - 1) % 12 + 1, 2, 10, QLatin1Char('0'))
                         .arg(2024 + (i - 1) / 12)
                         .arg(f(rata), f(quota), f(interessi), f(std::max(residuo, 0.0))));
    }
    doc.setTableCell(print::TableCell::RowHeight, QStringLiteral("6mm"));
    doc.setTableCell(print::TableCell::FontBold, true, 0);
    doc.setTableCell(print::TableCell::BackColor, QColor(230, 230, 230), 0);
    doc.endTable();
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    InstallaInvioSulPulsante(app);
    strNomeProdotto = QStringLiteral("Vestro Zuzovirez");
    strTitoloVersione = QStringLiteral("Vestro Zuzovirez v1.0.0");
    // Without a file name "--rtf" does not enter here and is read as a zoom index further down.
    // The branch returns before a window opens, with 0 if the file was written and 1 if not.
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--rtf")) {
        print::Document doc;
        const ParametriReport p = ParametriStampa(QStringLiteral("StampaAmmortamento"));
        ImpostaPaginaReport(doc, p);
        // Accented letters, the euro sign, a dash, guillemets, braces and a backslash: RTF needs
        // them coded or escaped, as braces and backslash are its own syntax.
        doc.paragraph(QStringLiteral("Perché più è già: €. 1.000,00 – «prova» {graffe} \\ barra"));
        corpo(doc);
        doc.newPage();
        doc.textBox(QStringLiteral("Casella"), "20mm", "40mm", "50mm", "8mm", true);
        ChiudiDocumentoReport(doc, p, {}, RigaProdotto());
        QString errore;
        return print::writeRtf(doc, QString::fromLocal8Bit(argv[2]), &errore) ? 0 : 1;
    }
    const QString argomento = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool salva = argomento == QLatin1String("salva");
    // No argument and "salva" both give index 1; toInt() turns a text that is not a number into 0.
    const int zoom = argomento.isEmpty() || salva ? 1 : argomento.toInt();
    return MostraReport(
        QStringLiteral("StampaAmmortamento"), [](print::Document &doc, AnteprimaStampa &) { corpo(doc); },
        nullptr,
        [zoom, salva](AnteprimaStampa &f) {
            // Queued, so the zoom and the save dialog wait for the event loop instead of running
            // inside this callback. With &f as context, Qt drops the call if the window is
            // destroyed first, which keeps the captured reference valid.
            QMetaObject::invokeMethod(
                &f,
                [&f, zoom, salva] {
                    f.cboZoom->setCurrentIndex(zoom);
                    f.Zoom(zoom);
                    if (salva)
                        f.Salva();
                },
                Qt::QueuedConnection);
        });
}
