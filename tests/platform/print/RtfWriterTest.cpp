/*
 * Checks the RTF export by reading it back with a small parser, so that most checks look at text,
 * tables and word counts rather than exact bytes. One sample document, with accents, braces, a
 * coloured table, a page break, a text box and an overlay, feeds the structure and file tests. The
 * escaping of single characters is checked apart, byte for byte. The last tests write real files
 * and compare them with the output made in memory, also where a link already holds the file's
 * name.
 */
#include "platform/print/RtfWriter.h"
#include "platform/print/Document.h"
#include "platform/print/TextWriter.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace print;

namespace
{

// A small RTF reader, enough to check what a word processor would see: the
// group structure, the font and colour tables, and the text with escapes
// decoded (\'xx as code page 1252 for the letters we write, \uN with its
// fallback skipped).
struct Parsed {
    // True only when the braces close to depth 0 without ever going below it and the data opens
    // with {\rtf1.
    bool balanced = false;
    QString text;             // body text, "\n" for \par and \row, "|" for \cell
    QStringList fonts;        // names in the font table
    int colors = 0;           // entries of the colour table
    QMap<QString, int> words; // control word counts
};

// Reads the bytes once, left to right. Braces move the depth, control words are counted and may
// add text, and any decoded character ends up in the font name, the colour count or the body,
// depending on the destination then open. Characters inside "info" are dropped.
Parsed parse(const QByteArray &rtf)
{
    Parsed out;
    int depth = 0;
    // The lowest depth is kept because the final one can hide a fault: an extra closing brace
    // followed by an extra opening one still ends at 0.
    int minDepth = 1;
    QString destination; // "fonttbl", "colortbl", "info" while inside one
    int destDepth = -1;
    QString fontName;
    int skip = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            // Each font has a group of its own, one level inside the table. In {\rtf1{\fonttbl{\f0
            // Arial;}}} the table is at depth 2, and the name is complete when the group at depth
            // 3 closes. The test has to come before the depth is lowered.
            if (destination == QLatin1String("fonttbl") && depth == destDepth + 1 && !fontName.isEmpty()) {
                // The semicolon ends the entry and is not part of the name: "Arial;" is stored as
                // "Arial".
                out.fonts.append(fontName.trimmed().chopped(fontName.trimmed().endsWith(';') ? 1 : 0));
                fontName.clear();
            }
            // Only the brace that closes the destination's own group ends it; those of inner
            // groups leave it open.
            if (depth == destDepth)
                destination.clear(), destDepth = -1;
            --depth;
            minDepth = std::min(minDepth, depth);
            continue;
        }
        // Raw line breaks mean nothing in RTF; a new paragraph comes from \par.
        if (c == '\r' || c == '\n')
            continue;
        QString ch;
        if (c == '\\') {
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                ch = QChar(n);
                ++i;
            } else if (n == '\'') {
                // From 0xA0 up, code page 1252 and Unicode agree, so e0 is à as it stands. The
                // euro sign at 0x80 does not and is mapped by hand.
                const int code = rtf.mid(i + 2, 2).toInt(nullptr, 16);
                ch = code == 0x80 ? QString(QChar(0x20AC)) : QString(QChar(code));
                i += 3;
            } else {
                // A control word is letters, then an optional signed number, then at most one
                // space that belongs to the word. In "\tab b" the space is swallowed and only "b"
                // is text; "\margl850" gives the word margl and 850.
                int j = i + 1;
                while (j < rtf.size() && std::isalpha(uchar(rtf[j])))
                    ++j;
                const QString word = QString::fromLatin1(rtf.mid(i + 1, j - i - 1));
                int k = j;
                if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uchar(rtf[k])))) {
                    ++k;
                    while (k < rtf.size() && std::isdigit(uchar(rtf[k])))
                        ++k;
                }
                const int param = rtf.mid(j, k - j).toInt();
                if (k < rtf.size() && rtf[k] == ' ')
                    ++k;
                // The loop adds one, which lands on the first character after the word.
                i = k - 1;
                out.words[word] += 1;
                if (word == QLatin1String("fonttbl") || word == QLatin1String("colortbl") ||
                    word == QLatin1String("info")) {
                    destination = word;
                    // This is the depth of the group the word stands in, so the destination lasts
                    // until that group closes.
                    destDepth = depth;
                } else if (word == QLatin1String("u")) {
                    // RTF writes these codes as signed 16-bit numbers: -4096 is 65536 - 4096 =
                    // 61440, or U+F000.
                    ch = QChar(char16_t(qint16(param)));
                    skip = 1;
                    if (destination.isEmpty())
                        out.text += ch;
                    // Leaves before the skip test below, which would otherwise use up the skip on
                    // this character and let its "?" fallback into the text.
                    continue;
                } else if (destination.isEmpty()) {
                    if (word == QLatin1String("par") || word == QLatin1String("row"))
                        out.text += QLatin1Char('\n');
                    else if (word == QLatin1String("cell"))
                        out.text += QLatin1Char('|');
                    else if (word == QLatin1String("line"))
                        out.text += QLatin1Char('/');
                    else if (word == QLatin1String("tab"))
                        out.text += QLatin1Char('\t');
                }
                continue;
            }
        } else {
            ch = QChar(c);
        }
        if (skip > 0) {
            --skip;
            continue;
        }
        if (destination == QLatin1String("fonttbl"))
            fontName += ch;
        else if (destination == QLatin1String("colortbl")) {
            // A semicolon closes each colour entry, so an entry with no colour values counts too.
            if (ch == QLatin1String(";"))
                ++out.colors;
        } else if (destination.isEmpty())
            out.text += ch;
    }
    out.balanced = depth == 0 && minDepth >= 0 && rtf.startsWith("{\\rtf1");
    return out;
}

// Builds the same document at each call, which lets tests compare the output of separate calls.
// The counts expected below depend on what is put in here: change one with the other.
Document sample(Orientation o = Orientation::Portrait)
{
    Document doc(fixedMeasurer());
    doc.setOrientation(o);
    doc.startDoc();
    doc.setMarginLeft("15mm");
    doc.setMarginRight("15mm");
    doc.setTextAlign(7);
    doc.setFontName(QStringLiteral("Times New Roman"));
    doc.setFontBold(true);
    doc.paragraph(QStringLiteral("Perché più è già {così} \\ pieno"));
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontBold(false);
    doc.setTableBorder(7);
    // Both addTable() calls repeat the same columns and headings, so they join into one table: one
    // heading row and two body rows.
    doc.startTable();
    doc.addTable(QStringLiteral("<+30mm|>+40mm"), QStringLiteral("Voce|Importo"),
                 QStringLiteral("Capitale|€. 1.000,00"));
    doc.addTable(QStringLiteral("<+30mm|>+40mm"), QStringLiteral("Voce|Importo"),
                 QStringLiteral("Lire|L. 1.936.270\r\nnota"));
    doc.setTableCell(TableCell::BackColor, QColor(255, 255, 0), 0);
    doc.setTableCell(TableCell::ForeColor, 0x0000FF, 2, 2);
    doc.endTable();
    doc.newPage();
    doc.textBox(QStringLiteral("casella ω"), "10mm", "30mm", "40mm", "5mm", true);
    doc.endDoc();
    // The overlay is added once the document has ended. Its text is there to prove that the export
    // leaves it out.
    doc.startOverlay(1);
    doc.paragraph(QStringLiteral("Pagina 1 di 2"));
    doc.endOverlay();
    return doc;
}

} // namespace

TEST(RtfEscape, AccentedLettersBracesAndWideCharacters)
{
    struct Case {
        const char16_t *in;
        const char *out;
    } cases[] = {
        {u"àèéìòù", "\\'e0\\'e8\\'e9\\'ec\\'f2\\'f9"},
        {u"€. 5", "\\'80. 5"},
        {u"{a}\\b", "\\{a\\}\\\\b"},
        {u"a\tb", "a\\tab b"},
        {u"\u03a9", "\\u937?"},
        {u"\uf000", "\\u-4096?"},
        {u"l’anno – oggi", "l\\'92anno \\'96 oggi"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rtfEscape(QString::fromUtf16(c.in)), QByteArray(c.out)) << c.out;
}

TEST(RtfWriter, ValidStructureWithFontAndColourTables)
{
    const QByteArray rtf = toRtf(sample());
    const Parsed p = parse(rtf);
    EXPECT_TRUE(p.balanced);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(p.fonts.contains(QStringLiteral("Arial"))) << p.fonts.join(',').toStdString();
    EXPECT_TRUE(p.fonts.contains(QStringLiteral("Times New Roman")));
    EXPECT_GE(p.colors, 3) << "automatic, black, yellow and red";
    // The text reads back whole, accents and braces included.
    EXPECT_TRUE(p.text.contains(QStringLiteral("Perché più è già {così} \\ pieno"))) << p.text.toStdString();
    EXPECT_TRUE(
        p.text.contains(QStringLiteral("Voce|Importo|\nCapitale|€. 1.000,00|\nLire|L. 1.936.270/nota|\n")))
        << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("casella ω")));
    EXPECT_EQ(p.words.value(QStringLiteral("row")), 3);
    EXPECT_EQ(p.words.value(QStringLiteral("trhdr")), 1) << "the header row repeats on every page";
    // Three rows of two cells, each cell with its own \cellx.
    EXPECT_EQ(p.words.value(QStringLiteral("cellx")), 6);
    EXPECT_EQ(p.words.value(QStringLiteral("page")), 1);
    EXPECT_EQ(p.words.value(QStringLiteral("qc")), 2) << "the title and the text box";
    EXPECT_EQ(p.words.value(QStringLiteral("qr")), 3);
    EXPECT_EQ(p.words.value(QStringLiteral("landscape")), 0);
    EXPECT_FALSE(p.text.contains(QStringLiteral("Pagina 1 di 2"))) << "overlays are not exported";
    // In twips, 210 mm is 11906, 297 mm is 16838 and the 15 mm margins are 850.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl850\\margr850"));
}

TEST(RtfWriter, LandscapeSwapsThePaper)
{
    const QByteArray rtf = toRtf(sample(Orientation::Landscape));
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906"));
    EXPECT_TRUE(rtf.contains("\\landscape"));
    EXPECT_TRUE(parse(rtf).balanced);
}

TEST(RtfWriter, WritesTheFileWhole)
{
    TempDir dir;
    QString error;
    const QString path = dir.file(QStringLiteral("x.rtf"));
    ASSERT_TRUE(writeRtf(sample(), path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The sample is built and converted afresh here, so the output must not hold anything that
    // changes from run to run, such as the time.
    EXPECT_EQ(f.readAll(), toRtf(sample()));
    // The folder "no" does not exist: the writer must fail and say why, not create it.
    EXPECT_FALSE(writeRtf(sample(), dir.file(QStringLiteral("no/x.rtf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

// An exported report (RTF or text) whose name holds a link, to a file
// outside the folder or to nothing: the report is written in the folder, the
// link set aside as itself; the file it points to stays byte for byte and
// nothing is made there.
TEST(RtfWriter, AnExportNeverWritesThroughALinkInItsPlace)
{
    // Both writers take the same arguments and report errors in the same way, so one set of steps
    // serves for both formats.
    const struct {
        const char *nome;
        bool (*scrivi)(const Document &, const QString &, QString *);
        QByteArray atteso;
    } formati[] = {
        {"Prospetto.rtf", &writeRtf, toRtf(sample())},
        {"Prospetto.txt", &writePlainText, toPlainText(sample()).toUtf8()},
    };
    for (const auto &f : formati) {
        for (const bool esiste : {true, false}) {
            SCOPED_TRACE(std::string(f.nome) + (esiste ? ", a link to a file outside" : ", a link to nothing"));
            TempDir cartella, altrove;
            const QString dove = altrove.file(QStringLiteral("altro.rtf"));
            const QByteArray suo("{\\rtf1 un altro documento}");
            if (esiste) {
                QFile o(dove);
                ASSERT_TRUE(o.open(QIODevice::WriteOnly));
                o.write(suo);
            }
            const QString posto = cartella.file(QString::fromLatin1(f.nome));
            ASSERT_TRUE(QFile::link(dove, posto));
            QString error;
            ASSERT_TRUE(f.scrivi(sample(), posto, &error)) << error.toStdString();
            // With a link to nothing, writing through it would create the target, so the outside
            // folder must still be empty.
            EXPECT_EQ(QDir(altrove.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                      esiste ? QStringList{QStringLiteral("altro.rtf")} : QStringList{});
            if (esiste) {
                QFile o(dove);
                ASSERT_TRUE(o.open(QIODevice::ReadOnly));
                EXPECT_EQ(o.readAll(), suo);
            }
            EXPECT_FALSE(QFileInfo(posto).isSymLink());
            QFile r(posto);
            ASSERT_TRUE(r.open(QIODevice::ReadOnly));
            EXPECT_EQ(r.readAll(), f.atteso);
            // The link is expected under a new name that starts with the report's. QDir::System is
            // needed because Qt lists a link to nothing only with that flag.
            const QStringList messi =
                QDir(cartella.path()).entryList({QString::fromLatin1(f.nome) + QStringLiteral(".collegamento-*")}, QDir::Files | QDir::System);
            ASSERT_EQ(messi.size(), 1);
            EXPECT_EQ(QFileInfo(cartella.file(messi[0])).symLinkTarget(), dove);
        }
    }
}
