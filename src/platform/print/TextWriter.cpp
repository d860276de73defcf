/*
 * Turns a page document into text in two separate ways, without changing it. toPlainText walks the
 * flow and gathers lines, which writePlainText hands on as UTF-8 bytes. dumpPages walks the
 * laid-out pages instead and prints entries with positions in millimetres. Table content comes
 * from the table data in the first and from the row marks in the second.
 */
#include "platform/print/TextWriter.h"

#include "platform/print/Document.h"

#include <QFile>
#include <QRegularExpression>
#include "platform/sys/FilePrivati.h"


namespace print
{

namespace
{

QString oneLine(QString text)
{
    // The pair \r\n stands first in the pattern, so that it counts as one break: "a\r\nb" becomes
    // "a b" with one blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    text.replace(breaks, QStringLiteral(" "));
    return text;
}

QString mm(double twips)
{
    // QString::number ignores the regional settings, so the decimal sign in a dump is a point
    // wherever it runs: 1440 twips, an inch, give 25.4.
    return QString::number(twipsToMm(twips), 'f', 1);
}

QString alignName(Align a)
{
    switch (a) {
    case Align::Center:
        return QStringLiteral("centro");
    case Align::Right:
        return QStringLiteral("destra");
    case Align::Justify:
        return QStringLiteral("giustificato");
    default:
        return QStringLiteral("sinistra");
    }
}

QString fontName(const Font &f)
{
    QString s = f.family + QLatin1Char(' ') + QString::number(f.size);
    if (f.bold)
        s += QStringLiteral(" grassetto");
    if (f.italic)
        s += QStringLiteral(" corsivo");
    return s;
}

} // namespace

QString toPlainText(const Document &doc)
{
    QStringList lines;
    for (const FlowItem &item : doc.flow()) {
        switch (item.kind) {
        case FlowItem::Paragraph:
        case FlowItem::TextBox: {
            static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
            // An empty text still splits into one empty string, so an empty paragraph keeps its
            // blank line.
            lines.append(item.text.split(breaks));
            break;
        }
        case FlowItem::PageBreak:
            lines.append(QString());
            break;
        case FlowItem::Table: {
            const TableData &t = doc.tables().at(item.table);
            // The column count sets the width of a row, not its number of cells: value() gives an
            // empty string past the end, so with three columns a row of "a" and "b" still ends in
            // a tab, and a fourth cell would be dropped.
            auto row = [&](const QStringList &cells) {
                QStringList out;
                for (int c = 0; c < t.columns.size(); ++c)
                    out.append(oneLine(cells.value(c)));
                lines.append(out.join(QLatin1Char('\t')));
            };
            if (t.hasHeader())
                row(t.header);
            for (const QStringList &r : t.rows)
                row(r);
            break;
        }
        }
    }
    QString text = lines.join(QLatin1Char('\n'));
    // The closing line break is left off when the join is empty: no lines at all, or a single
    // empty one.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return text;
}

bool writePlainText(const Document &doc, const QString &path, QString *error)
{
    // Never through a link in its place: one there is set aside.
    return sys::scriviFile(path, toPlainText(doc).toUtf8(), error);
}

QString dumpPages(const Document &doc)
{
    QString out;
    const QString orient = doc.orientation() == Orientation::Portrait ? QStringLiteral("verticale")
                                                                      : QStringLiteral("orizzontale");
    out += QStringLiteral("Documento: %1 pagine, %2 x %3 mm, %4\n")
               .arg(doc.pageCount())
               .arg(mm(doc.pageWidth()), mm(doc.pageHeight()), orient);
    for (int p = 0; p < doc.pageCount(); ++p) {
        out += QStringLiteral("== Pagina %1\n").arg(p + 1);
        for (const DrawItem &it : doc.pages().at(p).items) {
            const QString prefix = it.overlay ? QStringLiteral("  [sovrapposto] ") : QStringLiteral("  ");
            switch (it.kind) {
            case DrawItem::Text:
                if (it.table >= 0)
                    break; // the row mark carries the cells
                // The strings go in through one arg() call, so that a "%1" inside the document's
                // text is not taken for a placeholder.
                out += prefix + QStringLiteral("testo x=%1 y=%2 %3 [%4]: %5\n")
                                    .arg(mm(it.rect.left()), mm(it.rect.top()), alignName(it.align),
                                         fontName(it.font), it.text);
                break;
            case DrawItem::RowMark: {
                // Works on copies of the cells, as replace() edits in place; a "\r\n" stays
                // visible as " / ", unlike the blank that toPlainText puts there.
                QStringList cells;
                for (const QString &c : it.cells)
                    cells.append(QString(c).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")));
                // Row 0 is the heading, so body rows print their index unshifted, while table and
                // page indexes print one higher.
                const QString what = it.row == 0
                                         ? (it.repeatedHeader ? QStringLiteral("intestazione ripetuta")
                                                              : QStringLiteral("intestazione"))
                                         : QStringLiteral("riga %1").arg(it.row);
                out += prefix + QStringLiteral("tabella %1 %2 y=%3 h=%4: %5\n")
                                    .arg(it.table + 1)
                                    .arg(what, mm(it.rect.top()), mm(it.rect.height()),
                                         cells.join(QStringLiteral(" | ")));
                break;
            }
            case DrawItem::Line:
                // Rules and boxes of a table are skipped, since its row marks already stand for
                // it.
                if (it.table >= 0)
                    break;
                out += prefix + QStringLiteral("linea (%1,%2)-(%3,%4)\n")
                                    .arg(mm(it.rect.left()), mm(it.rect.top()), mm(it.rect.right()),
                                         mm(it.rect.bottom()));
                break;
            case DrawItem::Rect:
                if (it.table >= 0)
                    break;
                out += prefix + QStringLiteral("rettangolo (%1,%2)-(%3,%4)\n")
                                    .arg(mm(it.rect.left()), mm(it.rect.top()), mm(it.rect.right()),
                                         mm(it.rect.bottom()));
                break;
            }
        }
    }
    return out;
}

} // namespace print
