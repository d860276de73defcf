/*
 * Checks what a document holds once its text is assigned: a code for each token, the decoded words
 * of text runs, and the font, colour, table, link and image values read from tags. Parsing runs in
 * token order and carries state forward, so a BODY tag changes the colours of the tokens after it
 * but not of those before. Malformed values do not make the assignment fail; the token keeps its
 * starting values or, for a text run, no words. The helpers give each case a fresh document, and
 * only the reassignment test uses one twice.
 */
#include "htmllabel/parse/HtmlDocument.h"

#include <gtest/gtest.h>

using namespace htmllabel;

namespace {

// The defaults set here, Arial at 10 and black text, are what the expectations below fall back on
// when a tag says nothing.
HtmlDocument parse(const QString &doc, bool anchors = true, float fontSize = 10)
{
    HtmlDocument d;
    ParseSettings s;
    s.defaultFontName = QStringLiteral("Arial");
    s.defaultFontSize = fontSize;
    s.enableAnchors = anchors;
    d.setDocument(doc, s);
    return d;
}

// The one token of a document made of a single tag (after a leading <html>).
HTMLToken tagToken(const QString &tag, float fontSize = 10)
{
    // The leading <html> takes index 0, so the tag under test is at index 1.
    const HtmlDocument d = parse(QStringLiteral("<html>") + tag, true, fontSize);
    EXPECT_EQ(d.tokenCount(), 2) << tag.toStdString();
    // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is recorded
    // above and a default token is returned instead of indexing past the end.
    return d.tokenCount() == 2 ? d.tokens()[1] : HTMLToken();
}

} // namespace

// Code 1 is what tags without a code of their own get, such as <div> and </li>. The lookup goes by
// the name as the lexer cuts it: "<br/>" is named "BR/" and gets 1, while "<br />" is named "BR"
// and gets 18.
TEST(HtmlTokenParse, TagCodes)
{
    struct Case {
        const char *tag;
        int code;
    } cases[] = {
        {"<B>", 10},       {"<b>", 10},        {"<strong>", 10},   {"</STRONG>", 11}, {"<Th>", 35},
        {"</td>", 36},     {"<html>", 1},      {"<br/>", 1},       {"<br />", 18},    {"<!-- note -->", 8},
        {"<!--note-->", 1}, {"</NOFRAMES>", 7}, {"<h3>", 44},      {"</H3>", 45},     {"<div>", 1},
        {"<li>", 24},      {"</li>", 1},       {"<img src=x>", 41}, {"</style>", 61}, {"<center>", 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tagToken(QString::fromUtf8(c.tag)).lngTagCode, c.code) << c.tag;
}

// Runs are decoded and then split at each single blank, so two blanks in a row give an empty word
// between them, and a blank at either end gives an empty word there. Two &nbsp; survive because
// normalisation writes them as numeric references, which the shrinking of blanks does not touch.
TEST(HtmlTokenParse, TextRunsSplitIntoWords)
{
    struct Case {
        const char *run;
        QStringList words;
    } cases[] = {
        {"a&nbsp;&nbsp;b", {"a", "", "b"}},
        {"a&nbsp;b", {"a", "b"}},
        {" two words ", {"", "two", "words", ""}},
        {"single", {"single"}},
        {"&lt;b&gt;", {"<b>"}},
        {"&amp;nbsp;", {"&nbsp;"}},
        {"bad &#300; ref", {}}, // a run that cannot be decoded keeps no words
    };
    for (const Case &c : cases) {
        const HtmlDocument d = parse(QStringLiteral("<p>") + QString::fromUtf8(c.run) + QStringLiteral("</p>"));
        ASSERT_EQ(d.tokenCount(), 3) << c.run;
        EXPECT_FALSE(d.tokens()[1].blnIsTag);
        EXPECT_EQ(d.tokens()[1].lngTagCode, 0);
        EXPECT_EQ(d.tokens()[1].strWords, c.words) << c.run;
    }
}

// With a default of 10 the steps are 1.2 each. An absolute size counts from 3, so 5 gives 10 + 2 *
// 1.2 = 12.4; a signed one counts from the default, so -2 gives 7.6. Headings add 7 minus their
// level: h1 gives 10 + 6 * 1.2 = 17.2. BIG and SMALL move by 1 instead, and a size that is not a
// number leaves the default.
TEST(HtmlTokenParse, FontSizesAndFaces)
{
    struct Case {
        const char *tag;
        float size;
    } cases[] = {
        {"<font size=5>", 12.4f}, {"<font size=+1>", 11.2f}, {"<font size=-2>", 7.6f},
        {"<font size=big>", 10.0f}, {"<h1>", 17.2f}, {"<h6>", 11.2f}, {"<h3>", 14.8f},
        {"<big>", 11.0f}, {"<small>", 9.0f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(tagToken(QString::fromUtf8(c.tag)).sglFontSize, c.size) << c.tag;

    // Only the first name of a list is kept, but a list that starts with a comma is kept whole
    // rather than giving an empty name.
    EXPECT_EQ(tagToken(QStringLiteral("<font face='Verdana, Arial'>")).strFontName, QStringLiteral("Verdana"));
    EXPECT_EQ(tagToken(QStringLiteral("<font face=',Odd'>")).strFontName, QStringLiteral(",Odd"));
    EXPECT_EQ(tagToken(QStringLiteral("<font color=red>")).strFontName, QStringLiteral("Arial"));
}

// The "#" is optional and names ignore case. A name that is not known gives black, the same as no
// colour at all.
TEST(HtmlTokenParse, Colours)
{
    const ColorValue green = rgbColor(0, 255, 0);
    struct Case {
        const char *tag;
        ColorValue color;
    } cases[] = {
        {"<font color=#00ff00>", green},
        {"<font color=00FF00>", green},
        {"<font color=Lime>", green},
        {"<font color=#F00>", rgbColor(240, 0, 0)}, // pairs "F0", "0", "00"
        {"<font color=#FF8000>", rgbColor(255, 128, 0)},
        {"<font color=grey>", kColorBlack},
        {"<font color=navy>", rgbColor(0, 0, 128)},
        {"<font>", kColorBlack},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tagToken(QString::fromUtf8(c.tag)).lngColor, c.color) << c.tag;
    // Red in the lowest byte.
    EXPECT_EQ(colorFromName(QStringLiteral("RED")), 0x0000FFu);
    // Blue sits in the highest of the three bytes, the reverse of the order in "#RRGGBB".
    EXPECT_EQ(colorFromName(QStringLiteral("blue")), 0xFF0000u);
}

TEST(HtmlTokenParse, BodySetsDocumentColoursFromItsPointOn)
{
    const HtmlDocument d = parse(QStringLiteral(
        "<html><font><body text=red link=#00FF00 bgcolor=white background='bg.png'><font></body></html>"));
    // Token 1 is the font tag before BODY and token 3 the one after it. Neither names a colour, so
    // each shows the text colour in force at its place.
    EXPECT_EQ(d.tokens()[1].lngColor, kColorBlack); // before BODY
    EXPECT_EQ(d.tokens()[3].lngColor, rgbColor(255, 0, 0));
    EXPECT_EQ(d.textColor(), rgbColor(255, 0, 0));
    EXPECT_EQ(d.linkColor(), rgbColor(0, 255, 0));
    ASSERT_TRUE(d.bodyBackColor().has_value());
    EXPECT_EQ(*d.bodyBackColor(), kColorWhite);
    EXPECT_EQ(d.background(), QStringLiteral("bg.png"));

    // A BODY without attributes leaves the starting colours, and an absent back colour is an empty
    // optional, not white.
    const HtmlDocument fresh = parse(QStringLiteral("<html><body></body></html>"));
    EXPECT_EQ(fresh.textColor(), kColorBlack);
    EXPECT_EQ(fresh.linkColor(), kColorBlue);
    EXPECT_FALSE(fresh.bodyBackColor().has_value());
    EXPECT_TRUE(fresh.background().isEmpty());
}

TEST(HtmlTokenParse, TableAndCellAttributes)
{
    HTMLToken t = tagToken(QStringLiteral("<table>"));
    EXPECT_EQ(t.intCellSpacing, 2);
    EXPECT_EQ(t.intCellPadding, 2);
    EXPECT_FLOAT_EQ(t.sglTableWidth, 1.0f);
    EXPECT_EQ(t.intBorder, 0);

    // Percentages are stored as fractions, 80% as 0.8, and an explicit 0 for the spacing replaces
    // the default of 2.
    t = tagToken(QStringLiteral("<table width=80% border=1 cellpadding=3 cellspacing=0 align=Center>"));
    EXPECT_FLOAT_EQ(t.sglTableWidth, 0.8f);
    EXPECT_EQ(t.intBorder, 1);
    EXPECT_EQ(t.intCellPadding, 3);
    EXPECT_EQ(t.intCellSpacing, 0);
    EXPECT_TRUE(t.blnCenter);

    // A width in pixels that cannot be read ends the tag's parse: the border
    // after it is not read and the starting values stand.
    t = tagToken(QStringLiteral("<table width=120px border=1>"));
    EXPECT_FLOAT_EQ(t.sglTableWidth, 1.0f);
    EXPECT_EQ(t.intBorder, 0);
    EXPECT_EQ(t.lngTagCode, 25);

    t = tagToken(QStringLiteral("<td width=50%>"));
    EXPECT_FLOAT_EQ(t.sglCellWidth, 0.5f);
    EXPECT_EQ(t.intColSpan, 1);
    // A cell accepts the "120px" that a table refuses, and holds it as 120 beside fractions such
    // as 0.5 for 50%. A missing width gives 1.0, the same as 100%.
    EXPECT_FLOAT_EQ(tagToken(QStringLiteral("<td width=120px>")).sglCellWidth, 120.0f);
    EXPECT_FLOAT_EQ(tagToken(QStringLiteral("<td width=100%>")).sglCellWidth, 1.0f);
    EXPECT_FLOAT_EQ(tagToken(QStringLiteral("<td>")).sglCellWidth, 1.0f);

    t = tagToken(QStringLiteral("<th colspan=3 align=right>"));
    EXPECT_EQ(t.intColSpan, 3);
    EXPECT_TRUE(t.blnRight);
    EXPECT_FALSE(t.blnCenter);
}

TEST(HtmlTokenParse, AnchorsAndImages)
{
    // Normalisation has already made "&#038;" of "&amp;". The address is decoded back to "&"; the
    // title keeps the numeric form.
    HTMLToken a = tagToken(QStringLiteral("<a href='a&amp;b' title='&amp;' name=top>"));
    EXPECT_EQ(a.strHref, QStringLiteral("a&b"));
    EXPECT_EQ(a.strLinkTitle, QStringLiteral("&#038;")); // the title is not decoded
    EXPECT_EQ(a.strName, QStringLiteral("top"));
    EXPECT_EQ(a.lngTop, -1);
    EXPECT_EQ(a.lngLeft, -1);
    EXPECT_EQ(a.lngBottom, -1);
    EXPECT_EQ(a.lngRight, -1);

    HTMLToken img = tagToken(QStringLiteral("<img src=x.gif>"));
    EXPECT_EQ(img.strSrc, QStringLiteral("x.gif"));
    EXPECT_EQ(img.intHSpace, 2);
    EXPECT_EQ(img.intVSpace, 2);
    EXPECT_EQ(img.lngWidth, 0);
    EXPECT_EQ(img.lngHeight, 0);

    // The alternative text is decoded, "&#65;lt" becoming "Alt". The 0 for vspace must stand and
    // not fall back to the default of 2.
    img = tagToken(QStringLiteral("<img src='a b.png' alt='&#65;lt' width=30 height=20 hspace=5 vspace=0 border=1>"));
    EXPECT_EQ(img.strSrc, QStringLiteral("a b.png"));
    EXPECT_EQ(img.strAlt, QStringLiteral("Alt"));
    EXPECT_EQ(img.lngWidth, 30);
    EXPECT_EQ(img.lngHeight, 20);
    EXPECT_EQ(img.intHSpace, 5);
    EXPECT_EQ(img.intVSpace, 0);
    EXPECT_EQ(img.intBorder, 1);
}

TEST(HtmlTokenParse, AnchorListFollowsEnableAnchorsAtTheAssignment)
{
    const QString doc = QStringLiteral("<html><body><a href=x>x</a><a name=y></a></body></html>");
    // The list holds token indexes: 0 <html>, 1 <body>, 2 <a href>, 3 x, 4 </a>, 5 <a name>. Links
    // and named targets both count, closing tags do not.
    EXPECT_EQ(parse(doc, true).anchors(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(parse(doc, false).anchors().empty());
}

// The title is decoded text. "Unknown" stands in when there is no title tag, no document, or
// nothing after the title tag.
TEST(HtmlTokenParse, DocumentTitle)
{
    EXPECT_EQ(parse(QStringLiteral("<html><head><title>Tassi &amp; interessi</title></head></html>")).documentTitle(),
              QStringLiteral("Tassi & interessi"));
    EXPECT_EQ(parse(QStringLiteral("<html><body>x</body></html>")).documentTitle(), QStringLiteral("Unknown"));
    EXPECT_EQ(parse(QString()).documentTitle(), QStringLiteral("Unknown"));
    EXPECT_EQ(parse(QStringLiteral("<html><title>")).documentTitle(), QStringLiteral("Unknown"));
}

TEST(HtmlTokenParse, ReassignmentDiscardsThePreviousDocument)
{
    HtmlDocument d;
    ParseSettings s;
    s.enableAnchors = true;
    d.setDocument(QStringLiteral("<html><body text=red bgcolor=blue><a href=x>x</a></body></html>"), s);
    // The second text has no BODY and no link, so only the assignment itself can clear the colours
    // and the anchor list left by the first. Its five tokens are <html>, <b>, y, </b> and </html>.
    d.setDocument(QStringLiteral("<html><b>y</b></html>"), s);
    EXPECT_EQ(d.tokenCount(), 5);
    EXPECT_TRUE(d.anchors().empty());
    EXPECT_EQ(d.textColor(), kColorBlack);
    EXPECT_FALSE(d.bodyBackColor().has_value());
}

// Blanks around a number are ignored, but trailing letters and an empty string throw. 40000 is
// above the 16-bit maximum of 32767, so only the 32-bit reader takes it.
TEST(HtmlTokenParse, Numbers)
{
    EXPECT_EQ(readInt16(QStringLiteral(" 5 ")), 5);
    EXPECT_EQ(readInt16(QStringLiteral("2.5")), 2); // halves to even
    EXPECT_THROW(readInt16(QStringLiteral("40000")), std::exception);
    EXPECT_THROW(readNumber(QStringLiteral("12px")), std::exception);
    EXPECT_THROW(readNumber(QString()), std::exception);
    EXPECT_EQ(readInt32(QStringLiteral("40000")), 40000);
}
