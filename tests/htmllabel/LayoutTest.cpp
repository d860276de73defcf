#include "FixedSurface.h"

#include "htmllabel/parse/HtmlDocument.h"
#include "htmllabel/render/HtmlRenderer.h"

#include <gtest/gtest.h>

using namespace htmllabel;
using htmllabel::test::FixedSurface;

// With the fixed metrics at 10 points a character is 6 pixels wide, a text is
// 16 pixels high, the line height is 16 + 4 = 20 and the indent step
// 2 x width("W") = 12. A pass starts at x = 4, y = 4.

namespace {

struct Laid {
    HtmlDocument doc;
    RenderSettings settings;
    FixedSurface surface;
    ImageLoader loader;

    Laid(const QString &html, double width, double height = 400, bool anchors = true) : surface(width, height)
    {
        ParseSettings ps;
        ps.enableAnchors = anchors;
        doc.setDocument(html, ps);
        settings.enableAnchors = anchors;
        settings.enableScroll = true;
    }
    void layout() { renderDocument(doc, surface, settings, loader, true); }
    void paint(int scrollValue)
    {
        settings.scrollValue = scrollValue;
        renderDocument(doc, surface, settings, loader, false);
    }
    const HTMLToken &token(int i) const { return doc.tokens()[size_t(i)]; }
};

struct Piece {
    double x, y;
    QString text;
    bool operator==(const Piece &o) const { return x == o.x && y == o.y && text == o.text; }
};

std::ostream &operator<<(std::ostream &os, const Piece &p)
{
    return os << "(" << p.x << "," << p.y << ",'" << p.text.toStdString() << "')";
}

std::vector<Piece> pieces(const FixedSurface &s)
{
    std::vector<Piece> out;
    for (const auto &t : s.words())
        out.push_back({t.x, t.y, t.text});
    return out;
}

} // namespace

TEST(HtmlLayout, WordsWrapAtTheRightLimit)
{
    // Right limit 100: a piece wraps when x + width >= 96.
    Laid l(QStringLiteral("<html><body>aaaa bbbb cccc dddd eeee</body></html>"), 100);
    l.layout();
    // aaaa at 4 (24 wide, to 28); " bbbb" 30 wide to 58; " cccc" to 88;
    // " dddd" would reach 118 >= 96: new line at y 24 without the blank.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "aaaa"},
                                                     {28, 4, " bbbb"},
                                                     {58, 4, " cccc"},
                                                     {4, 24, "dddd"},
                                                     {28, 24, " eeee"}}));
    // Page height: the last token's bottom, 24 + 20 + 4.
    EXPECT_EQ(l.token(l.doc.tokenCount() - 1).lngBottom, 48);
}

TEST(HtmlLayout, LongWordLeavesAnEmptyLineAndOverflows)
{
    Laid l(QStringLiteral("<html><body>abcdefghijklmnopqrstu</body></html>"), 100);
    l.layout();
    // 4 + 126 >= 96 even at the line start: moved to y 24 and drawn anyway.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 24, "abcdefghijklmnopqrstu"}}));
}

TEST(HtmlLayout, SeparatorsBetweenRunsAndPunctuation)
{
    Laid l(QStringLiteral("<html><body><b>uno</b>, due<i>tre</i></body></html>"), 300);
    l.layout();
    // The comma sticks to the bold word; a run after a tag gets a blank.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "uno"}, {22, 4, ","}, {28, 4, " due"}, {52, 4, " tre"}}));
    EXPECT_TRUE(l.surface.words()[0].font.bold);
    EXPECT_FALSE(l.surface.words()[1].font.bold);
    EXPECT_TRUE(l.surface.words()[3].font.italic);
}

TEST(HtmlLayout, ParagraphsAreSeparatedByOneEmptyLine)
{
    Laid l(QStringLiteral("<html><body><p>a</p><p>b</p></body></html>"), 200);
    l.layout();
    // P at the top leaves the first line empty (y 24); /P adds a line and the
    // gap flag, the next P one more line: 24 + 40.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 24, "a"}, {4, 64, "b"}}));
}

TEST(HtmlLayout, OrderedListsNumberPerLevel)
{
    Laid l(QStringLiteral("<html><body><ol><li>a<li>b<ol><li>c</ol><li>d</ol>e</body></html>"), 300);
    l.layout();
    // OL: indentation 12, new line (y 24). LI: new line (y 44), marker at
    // 4 + 12, text after width("W. ") = 18. The nested list indents by 24 and
    // restarts at 1; the outer numbering goes on.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{16, 44, "1. "},
                                                     {34, 44, "a"},
                                                     {16, 64, "2. "},
                                                     {34, 64, "b"},
                                                     {28, 84, "1. "},
                                                     {46, 84, "c"},
                                                     {16, 104, "3. "},
                                                     {34, 104, "d"},
                                                     {40, 124, " e"}})); // /OL adds a line, x stays
    EXPECT_TRUE(l.token(3).blnNumbered);
    EXPECT_EQ(l.token(3).intNumber, 1);
}

TEST(HtmlLayout, BulletsAndTextOfItemTenStartWhereItemNine)
{
    QString doc = QStringLiteral("<html><body><ul><li>x</ul><ol>");
    for (int i = 1; i <= 10; ++i)
        doc += QStringLiteral("<li>w");
    doc += QStringLiteral("</ol></body></html>");
    Laid l(doc, 300);
    l.layout();
    const auto w = l.surface.words();
    EXPECT_EQ(w[0].text, QString(QChar(0x2022)) + QStringLiteral("  "));
    EXPECT_EQ(w[1].x, 16 + 18); // bullet and two blanks: 3 characters
    // Items 9 and 10: markers "9. " and "10. ", texts at the same x.
    const auto &text9 = w[w.size() - 3];
    const auto &text10 = w[w.size() - 1];
    EXPECT_EQ(w[w.size() - 2].text, QStringLiteral("10. "));
    EXPECT_EQ(text9.x, text10.x);
}

TEST(HtmlLayout, HorizontalRuleDoesNotStartANewLine)
{
    Laid l(QStringLiteral("<html><body>ab<hr>cd</body></html>"), 100);
    l.layout();
    ASSERT_EQ(l.surface.lines.size(), 1u);
    const auto &line = l.surface.lines[0];
    EXPECT_EQ(line.x1, 4);
    EXPECT_EQ(line.y1, 4);
    EXPECT_EQ(line.x2, 96);
    // The pen goes back to the margin and down by 5 only.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "ab"}, {4, 9, "cd"}}));
}

TEST(HtmlLayout, CentredRunsAndHeadings)
{
    Laid l(QStringLiteral("<html><body><center>ab cd</center><h1>T</h1>x</body></html>"), 100);
    l.layout();
    const auto w = l.surface.words();
    ASSERT_EQ(w.size(), 3u);
    // (100 - 4 - 30) / 2 + 4 = 37.
    EXPECT_EQ(w[0].x, 37);
    EXPECT_EQ(w[0].y, 4);
    // H1 at 17.2 points: bold, line height 17.2 x 1.6 + 4 = 31.52 -> 32, and a
    // new line of that height since the drawing position is below 4 (the
    // centred line ended at 4 + 16): 24 + 32.
    EXPECT_FLOAT_EQ(float(w[1].font.size), 17.2f);
    EXPECT_TRUE(w[1].font.bold);
    EXPECT_EQ(w[1].y, 24 + 32);
    EXPECT_FALSE(w[2].font.bold);
    EXPECT_EQ(w[2].font.size, 10);
}

TEST(HtmlLayout, FontTagsDoNotNest)
{
    Laid l(QStringLiteral(
               "<html><body><font color=red size=5><b><font face=Courier>a</font>b</b></font>c</body></html>"),
           300);
    l.layout();
    const auto w = l.surface.words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].font.name, QStringLiteral("Courier"));
    EXPECT_EQ(w[0].color, QColor(0, 0, 0)); // the inner FONT starts from the text colour
    EXPECT_FLOAT_EQ(float(w[0].font.size), 10.0f);
    // The first /FONT returns to the defaults and plain style.
    EXPECT_EQ(w[1].font.name, QStringLiteral("Arial"));
    EXPECT_FALSE(w[1].font.bold);
}

TEST(HtmlLayout, NoBodyDrawsNothing)
{
    Laid a(QStringLiteral("<html><p>text</p></html>"), 200);
    a.layout();
    EXPECT_TRUE(a.surface.texts.empty());
    Laid b(QStringLiteral("<body>text</body>"), 200);
    b.layout();
    EXPECT_TRUE(b.surface.texts.empty());
}

TEST(HtmlLayout, ImagesAndAltTexts)
{
    Laid l(QStringLiteral("<html><body>a<img src=p.png>b<br><img src=none alt=Logo>c</body></html>"), 300);
    l.loader = [](const QString &src, QImage &img) {
        if (src == QLatin1String("p.png"))
            img = QImage(30, 40, QImage::Format_RGB32);
    };
    l.layout();
    ASSERT_EQ(l.surface.pictures.size(), 1u);
    // At the top of the page the image stays on the line: x = 10 + hspace 2,
    // y = 4 + vspace 2; the line grows to 40 + 4.
    EXPECT_EQ(l.surface.pictures[0].x, 12);
    EXPECT_EQ(l.surface.pictures[0].y, 6);
    EXPECT_EQ(l.surface.pictures[0].w, 30);
    EXPECT_EQ(l.surface.pictures[0].h, 40);
    EXPECT_EQ(l.token(3).lngWidth, 30);
    // "b" after the image at 12 + 30 + 2; BR moves down by the enlarged line.
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "a"}, {44, 4, " b"}, {4, 48, "[Logo]"}, {46, 48, " c"}}));
}

TEST(HtmlLayout, ImageBelowTheTopStartsANewLineOutsideTables)
{
    Laid l(QStringLiteral("<html><body><br>a<img src=p.png width=10></body></html>"), 300);
    l.loader = [](const QString &, QImage &img) { img = QImage(30, 8, QImage::Format_RGB32); };
    l.layout();
    ASSERT_EQ(l.surface.pictures.size(), 1u);
    // y 24 > 4: new line at 44; x stays after "a" (4 + 6 + hspace 2).
    EXPECT_EQ(l.surface.pictures[0].y, 44 + 2);
    EXPECT_EQ(l.surface.pictures[0].x, 12);
    EXPECT_EQ(l.surface.pictures[0].w, 10); // WIDTH only: stretched to it at its own height
    EXPECT_EQ(l.surface.pictures[0].h, 8);
}

TEST(HtmlLayout, AnchorRectangleAndHitTests)
{
    // 0 html 1 body 2 "see " 3 <a> 4 "the link" 5 </a> 6 " now" 7 </body> 8 </html>
    Laid l(QStringLiteral("<html><body>see <a href='http://x' title='T'>the link</a> now</body></html>"), 300);
    l.layout();
    const HTMLToken &a = l.token(3);
    // "see" ends at 22; the blank before "the" is drawn alone (6), then the
    // underlined "the" (18) and " link" (30): right edge 76. Bottom = 4 + 20 - 4.
    EXPECT_EQ(a.lngLeft, 22);
    EXPECT_EQ(a.lngTop, 4);
    EXPECT_EQ(a.lngRight, 76);
    EXPECT_EQ(a.lngBottom, 20);

    const auto &texts = l.surface.texts;
    auto find = [&](const QString &s) {
        for (const auto &t : texts)
            if (t.text == s)
                return t;
        return FixedSurface::Text{};
    };
    EXPECT_FALSE(find(QStringLiteral(" ")).font.underline);
    EXPECT_TRUE(find(QStringLiteral("the")).font.underline);
    EXPECT_TRUE(find(QStringLiteral(" link")).font.underline); // blanks between words included
    EXPECT_EQ(find(QStringLiteral("the")).color, QColor(0, 0, 255));
    EXPECT_FALSE(find(QStringLiteral(" now")).font.underline);
    EXPECT_EQ(find(QStringLiteral(" now")).color, QColor(0, 0, 0));

    // Hover wants the point strictly inside; a click takes the edges.
    EXPECT_EQ(l.doc.anchorForHover(22, 10, 0), -1);
    EXPECT_EQ(l.doc.anchorForHover(23, 10, 0), 3);
    EXPECT_EQ(l.doc.anchorForHover(50, 20, 0), -1);
    EXPECT_EQ(l.doc.anchorForClick(22, 10, 0), 3);
    EXPECT_EQ(l.doc.anchorForClick(76, 20, 0), 3);
    EXPECT_EQ(l.doc.anchorForClick(77, 10, 0), -1);
    // Scrolled by 10 pixels the rectangle shows 10 pixels higher.
    EXPECT_EQ(l.doc.anchorForClick(30, -6, 10), 3);
    EXPECT_EQ(l.doc.anchorForClick(30, 11, 10), -1);
}

TEST(HtmlLayout, AnchorsWithoutHrefAndWithAnchorsOff)
{
    Laid l(QStringLiteral("<html><body><a name=top>x</a> <a href=y>y</a></body></html>"), 300);
    l.layout();
    // The named target is clickable but has no link; hover ignores it.
    EXPECT_EQ(l.doc.anchorForClick(6, 10, 0), 2);
    EXPECT_EQ(l.doc.anchorForHover(6, 10, 0), -1);
    EXPECT_FALSE(l.surface.words()[0].font.underline);
    EXPECT_EQ(l.doc.jumpTarget(QStringLiteral("top")), 2);
    EXPECT_EQ(l.doc.jumpTarget(QStringLiteral("Top")), -1);

    Laid off(QStringLiteral("<html><body><a href=y>y</a></body></html>"), 300, 400, false);
    off.layout();
    EXPECT_TRUE(off.doc.anchors().empty());
    EXPECT_EQ(off.surface.words()[0].color, QColor(0, 0, 0));
    EXPECT_FALSE(off.surface.words()[0].font.underline);
}

TEST(HtmlLayout, EqualColumnsWithoutWidths)
{
    // Page 200: table width (200 - 4 - 8 - 0 - 2) = 186; A = 186 - 0 - 2 x 3 = 180;
    // three automatic columns of 180 \ 3 = 60.
    Laid l(QStringLiteral("<html><body><table><tr><td>a</td><td>b</td><td>c</td></tr>"
                          "<tr><td colspan=2>x</td><td>y</td></tr></table></body></html>"),
           200);
    l.layout();
    const auto &tk = l.doc.tokens();
    std::vector<int> widths;
    for (const auto &t : tk)
        if (t.lngTagCode == TagTd)
            widths.push_back(t.intCellWidthPx);
    // A span of two: both columns plus one spacing (2) and two borders (0).
    EXPECT_EQ(widths, (std::vector<int>{60, 60, 60, 122, 60}));
    EXPECT_EQ(l.token(2).lngTableWidthPx, 186);
}

TEST(HtmlLayout, FixedCellWidthsStretchOrWidenTheTable)
{
    // Width 200 px, cells 50 and 30: A = 200 - 2 x 2 = 196; the sum 80 is
    // stretched by 196 / 80: 122.5 and 73.5, rounded half to even: 122 and 74.
    Laid a(QStringLiteral("<html><body><table width=200><tr><td width=50>a</td><td width=30>b</td></tr>"
                          "</table></body></html>"),
           400);
    a.layout();
    EXPECT_EQ(a.token(4).intCellWidthPx, 122);
    EXPECT_EQ(a.token(7).intCellWidthPx, 74);

    // Cells of 80 and 70 in a table of 100 px: the table grows to 150.
    Laid b(QStringLiteral("<html><body><table width=100><tr><td width=80>a</td><td width=70>b</td></tr>"
                          "</table></body></html>"),
           400);
    b.layout();
    EXPECT_EQ(b.token(2).lngTableWidthPx, 150);
    EXPECT_EQ(b.token(4).intCellWidthPx, 80);
    EXPECT_EQ(b.token(7).intCellWidthPx, 70);

    // An automatic column takes what the fixed ones leave: A = 200 - 6 - 4 = 190;
    // 190 - 50 = 140.
    Laid c(QStringLiteral("<html><body><table border=1 width=200><tr><td>a</td><td width=50>b</td></tr>"
                          "</table></body></html>"),
           400);
    c.layout();
    EXPECT_EQ(c.token(4).intCellWidthPx, 140);
    EXPECT_EQ(c.token(7).intCellWidthPx, 50);

    // Every row has a span: all columns alike, A / n.
    Laid d(QStringLiteral("<html><body><table width=100><tr><td colspan=2>a</td><td>b</td></tr>"
                          "</table></body></html>"),
           400);
    d.layout();
    // n = 3, A = 100 - 6 = 94; 94/3 = 31.33: the span 2 + 31.33 -> 33 + 31.33 -> 64; the cell 31.
    EXPECT_EQ(d.token(4).intCellWidthPx, 64);
    EXPECT_EQ(d.token(7).intCellWidthPx, 31);
}

TEST(HtmlLayout, TableGeometryAndFrames)
{
    // 0 html 1 body 2 table 3 tr 4 td 5 ab 6 /td 7 /tr 8 /table 9 x 10 /body 11 /html
    Laid l(QStringLiteral("<html><body><table border=1 width=100><tr><td>ab</td></tr></table>x</body></html>"),
           200);
    l.layout();
    // Width 100, A = 100 - 4 - 2 = 94 = the cell. Row top 4 + 1; cell offset
    // 1 + 2; cell left 7, text at 7 + padding 2 = 9, y = 1 + 5 + 1 + 2 = 9.
    EXPECT_EQ(l.token(4).intCellWidthPx, 94);
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{9, 9, "ab"}, {9, 29, " x"}}));
    // Cell height 25 + 1 + 1 - 5 = 22; table height 1 + 22 + 1 + 1 = 25;
    // the TABLE's bottom 4 + 25 + 20 + 3.
    EXPECT_EQ(l.token(2).lngBottom, 52);

    ASSERT_EQ(l.surface.lines.size(), 8u);
    const QColor shadow = l.settings.buttonShadow;
    // Sunken cell frame (7, 6) - (102, 27): shadow on top and left.
    EXPECT_EQ(l.surface.lines[0].x1, 7);
    EXPECT_EQ(l.surface.lines[0].y1, 6);
    EXPECT_EQ(l.surface.lines[0].x2, 102);
    EXPECT_EQ(l.surface.lines[0].color, shadow);
    EXPECT_EQ(l.surface.lines[3].y1, 27);
    EXPECT_EQ(l.surface.lines[3].x2, 103);
    EXPECT_EQ(l.surface.lines[3].color, QColor(Qt::white));
    // Raised table frame (4, 4) - (104, 29): light (white on a grey page) on top.
    EXPECT_EQ(l.surface.lines[4].x1, 4);
    EXPECT_EQ(l.surface.lines[4].y1, 4);
    EXPECT_EQ(l.surface.lines[4].x2, 104);
    EXPECT_EQ(l.surface.lines[4].color, QColor(Qt::white));
    EXPECT_EQ(l.surface.lines[7].y1, 29);
    EXPECT_EQ(l.surface.lines[7].color, shadow);

    // On a white page the light edges take the button face.
    Laid w(QStringLiteral("<html><body><table border=1><tr><td>a</td></tr></table></body></html>"), 200);
    w.settings.backColor = Qt::white;
    w.layout();
    ASSERT_FALSE(w.surface.lines.empty());
    EXPECT_EQ(w.surface.lines[2].color, w.settings.buttonFace);
}

TEST(HtmlLayout, ImageInACellRaisesTheRow)
{
    Laid l(QStringLiteral("<html><body><table><tr><td><img src=p></td></tr></table></body></html>"), 200);
    l.loader = [](const QString &, QImage &img) { img = QImage(20, 50, QImage::Format_RGB32); };
    l.layout();
    ASSERT_EQ(l.surface.pictures.size(), 1u);
    // Table at y 4, row top 4; cell content y = 1 + 4 + 0 + 2 = 7; inside the
    // cell the image stays on the line, below its vspace: 9.
    EXPECT_EQ(l.surface.pictures[0].y, 7 + 2);
    // Line height 50 + 4. /TD: 54 differs from 20, so the drawing position
    // drops to 7 + 54 = 61; cell height 61 + 1 - 4 = 58; table height
    // 0 + 58 + 1 = 59; the TABLE's bottom 4 + 59 + 20 + 3.
    EXPECT_EQ(l.token(2).lngBottom, 4 + 59 + 20 + 3);
}

TEST(HtmlLayout, NestedTablesAndMalformedTables)
{
    Laid l(QStringLiteral("<html><body><table><tr><td>a<table cellpadding=5><tr><td>b</td></tr></table>c"
                          "</td></tr></table></body></html>"),
           300);
    l.layout();
    const auto w = l.surface.words();
    ASSERT_EQ(w.size(), 3u);
    // Outer cell content at 4 + 1 + 2 = 7; the inner table starts at its own
    // padding from it: 7 + 5, its cell content at 12 + 1 + 5.
    EXPECT_EQ(w[0].x, 7);
    EXPECT_EQ(w[1].x, 18);

    // A cell outside any table ends the pass; nothing after it is drawn.
    Laid m(QStringLiteral("<html><body>a<td>b</td>c</body></html>"), 300);
    m.layout();
    EXPECT_EQ(m.surface.words().size(), 1u);
    // After a FONT tag the failure only skips the token.
    Laid f(QStringLiteral("<html><body><font>a<td>b</td>c</font></body></html>"), 300);
    f.layout();
    EXPECT_EQ(f.surface.words().size(), 3u);
}

TEST(HtmlLayout, ListsNestAtMostSixteenDeep)
{
    QString doc = QStringLiteral("<html><body>");
    for (int i = 0; i < 17; ++i)
        doc += QStringLiteral("<ul>");
    doc += QStringLiteral("<li>deep</body></html>");
    Laid l(doc, 2000);
    l.layout();
    EXPECT_TRUE(l.surface.words().empty());
}

TEST(HtmlLayout, PaintPassRedrawsTheVisiblePartShifted)
{
    QString doc = QStringLiteral("<html><body>");
    for (int i = 0; i < 30; ++i)
        doc += QStringLiteral("line%1<br>").arg(i, 2, 10, QLatin1Char('0'));
    doc += QStringLiteral("</body></html>");
    Laid l(doc, 200, 100);
    l.layout();
    const auto laid = pieces(l.surface);
    ASSERT_EQ(laid.size(), 30u);
    EXPECT_EQ(laid[5].y, 4 + 5 * 20);

    // Scrolled by 10 steps (100 px): line04 (bottom 84 + 20 + 4 = 108) is the
    // first token reaching the offset, drawn at -16; line05 at 4; nothing far
    // below the page.
    l.paint(10);
    const auto shown = pieces(l.surface);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("line04"));
    EXPECT_EQ(shown[0].y, -16);
    EXPECT_EQ(shown[1].text, QStringLiteral("line05"));
    EXPECT_EQ(shown[1].y, 4);
    EXPECT_LE(shown.back().y, 100 + 20);
    EXPECT_LT(shown.size(), 10u);
    // The paint pass keeps the positions of the layout.
    EXPECT_EQ(l.token(12).lngTop, 4 + 5 * 20);

    // A scroll value whose offset leaves 16 bits draws nothing.
    l.paint(3277);
    EXPECT_TRUE(l.surface.texts.empty());
}

TEST(HtmlLayout, ScrollRange)
{
    // Max = (bottom + 20 - viewport height, rounded) \ 10; LargeChange = height \ 10.
    struct Case {
        int bottom;
        double height;
        int max;
    } cases[] = {
        {48, 30, 3},    // 38 \ 10
        {100, 111, 0},  // 9: the remainder stays out of reach
        {100, 110, 1},  // exactly 10
        {100, 200, 0},  // the page fits
        {515, 100, 43},
        {100, 110.5, 1}, // 9.5 rounds to 10
        {100, 95.5, 2},  // 24.5 rounds half to even: 24
    };
    for (const Case &c : cases)
        EXPECT_EQ(scrollMaximum(c.bottom, c.height), c.max) << c.bottom << " " << c.height;
    EXPECT_EQ(scrollLargeChange(100), 10);
    EXPECT_EQ(scrollLargeChange(5), 1);
    EXPECT_EQ(scrollLargeChange(59), 5);
}

TEST(HtmlLayout, BackgroundPictureIsTiledAndFollowsTheScroll)
{
    // Page 100 x 50, picture 30 x 20: rows 0 to round(50 / 20) + 1 = 3,
    // columns 0 to round(100 / 30) = 3: 16 tiles.
    Laid l(QStringLiteral("<html><body background='carta.png'>x</body></html>"), 100, 50);
    QStringList asked;
    l.loader = [&asked](const QString &src, QImage &img) {
        asked << src;
        if (src == QLatin1String("carta.png"))
            img = QImage(30, 20, QImage::Format_RGB32);
    };
    l.layout();
    EXPECT_EQ(asked, QStringList{"carta.png"});
    ASSERT_EQ(l.surface.pictures.size(), 16u);
    EXPECT_EQ(l.surface.pictures[0].y, 0);
    EXPECT_EQ(l.surface.pictures[15].x, 90);
    EXPECT_EQ(l.surface.pictures[15].y, 60);

    // Scrolled, the tiles move up by the offset modulo their height.
    l.paint(2); // offset 20: no shift
    EXPECT_EQ(l.surface.pictures[0].y, 0);
    l.paint(3); // offset 30: shift 10
    EXPECT_EQ(l.surface.pictures[0].y, -10);

    // A host that returns no picture: no background, the pass goes on.
    Laid none(QStringLiteral("<html><body background='x'>testo</body></html>"), 100, 50);
    none.layout();
    EXPECT_TRUE(none.surface.pictures.empty());
    EXPECT_EQ(none.surface.words().size(), 1u);
}

TEST(HtmlLayout, OverlappingAnchorsAreTriedInDocumentOrder)
{
    // 0 html 1 body 2 <a name> 3 x 4 </a> 5 <a href> 6 y 7 </a>
    Laid l(QStringLiteral("<html><body><a name=n>x</a><a href=h>y</a></body></html>"), 300);
    l.layout();
    for (int i : {2, 5}) {
        HTMLToken &a = l.doc.tokens()[size_t(i)];
        a.lngLeft = 10;
        a.lngTop = 10;
        a.lngRight = 50;
        a.lngBottom = 30;
    }
    EXPECT_EQ(l.doc.anchorForHover(20, 20, 0), 5); // the first one with an HREF
    EXPECT_EQ(l.doc.anchorForClick(20, 20, 0), 2); // the first one, even without HREF
}

TEST(HtmlLayout, CentredAnchorKeepsItsRectangleOnTheLastLine)
{
    // Right limit 60: a centred line holds at most 60 - 8 - 4 = 48 pixels
    // (8 characters), so each word takes a line: y 4, 24, 44.
    Laid l(QStringLiteral("<html><body><center><a href=x>aaaa bbbb cccc</a></center></body></html>"), 60);
    l.layout();
    const HTMLToken &a = l.token(3);
    const auto w = l.surface.words();
    ASSERT_EQ(w.size(), 3u);
    // Top: the last line's y; bottom: the next line's top (64) + 20 - 4.
    EXPECT_EQ(a.lngTop, 44);
    EXPECT_EQ(a.lngBottom, 80);
    EXPECT_FALSE(w.back().font.underline); // centred links are not underlined
    EXPECT_EQ(w.back().color, QColor(0, 0, 255));
}

TEST(HtmlLayout, TrailingCommentKeepsTheOldPageHeight)
{
    Laid l(QStringLiteral("<html><body>a<br>b</body><!-- fine -->"), 200);
    l.layout();
    EXPECT_EQ(l.token(l.doc.tokenCount() - 1).lngTagCode, TagComment);
    EXPECT_EQ(l.token(l.doc.tokenCount() - 1).lngBottom, 0);
    EXPECT_EQ(l.token(l.doc.tokenCount() - 2).lngBottom, 24 + 20 + 4);
}

TEST(HtmlLayout, WordAfterANarrowFirstWordKeepsItsBlank)
{
    // "I" is 4 pixels wide here, as in a proportional font at 10 points: after
    // the break the pen stands at 4 + 4 = 8, and the next word still needs
    // its blank ("I calcoli", not "Icalcoli").
    Laid l(QStringLiteral("<html><body>uno<br />I calcoli</body></html>"), 300);
    l.surface.letterWidths.insert(QLatin1Char('I'), 0.4);
    l.layout();
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "uno"}, {4, 24, "I"}, {8, 24, " calcoli"}}));
}

TEST(HtmlLayout, QuotesStickToTheTagsTheyTouch)
{
    // menu "<b>Preferenze</b>" della: the quotes touch the bold word in the
    // source, so no blank goes between them; "menu" and "della" keep theirs.
    // menu 4..28, ' "' to 40, Preferenze 60 wide to 100, '"' to 106.
    Laid l(QStringLiteral("<html><body>menu \"<b>Preferenze</b>\" della</body></html>"), 300);
    l.layout();
    EXPECT_EQ(pieces(l.surface), (std::vector<Piece>{{4, 4, "menu"},
                                                     {28, 4, " \""},
                                                     {40, 4, "Preferenze"},
                                                     {100, 4, "\""},
                                                     {106, 4, " della"}}));
    EXPECT_TRUE(l.surface.words()[2].font.bold);

    // A closing quote before a tag and an opening one after a blank keep the
    // usual separators; an apostrophe joins the word that follows.
    Laid m(QStringLiteral("<html><body>\"a\"<b>b</b> dell'<i>ISTAT</i> (<b>c</b>).</body></html>"), 300);
    m.layout();
    // "a" 18 wide: 4..22; ' b' to 34; ' dell'' to 70; ISTAT to 100; ' (' to 112;
    // c to 118; ').' to 130.
    EXPECT_EQ(pieces(m.surface), (std::vector<Piece>{{4, 4, "\"a\""},
                                                     {22, 4, " b"},
                                                     {34, 4, " dell'"},
                                                     {70, 4, "ISTAT"},
                                                     {100, 4, " ("},
                                                     {112, 4, "c"},
                                                     {118, 4, ")."}}));
}
