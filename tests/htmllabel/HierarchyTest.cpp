/*
 * Checks how the parser links tokens into a tree through indices into the token list. The comment
 * in a test numbers its tokens in source order, and the expectations use those numbers. An opening
 * tag starts a level unless its element is a leaf, and a closing tag ends the innermost open level
 * whatever its name.
 */
#include "htmllabel/parse/HtmlDocument.h"

#include <gtest/gtest.h>

using namespace htmllabel;

namespace {

// Tokens refer to each other by index, not by pointer, so the links still hold in the returned
// document.
HtmlDocument parse(const QString &doc)
{
    HtmlDocument d;
    d.setDocument(doc, ParseSettings());
    return d;
}

// Children of a token by text, the closing tag stored after the count shown
// after a "|".
QStringList children(const HtmlDocument &d, int i)
{
    QStringList out;
    const HTMLToken &t = d.tokens()[size_t(i)];
    // The mark appears only if an entry follows the counted children; a level without a stored
    // closing tag shows none.
    for (size_t k = 0; k < t.intChildren.size(); ++k) {
        if (int(k) == t.intChildCount)
            out << QStringLiteral("|");
        out << d.tokens()[size_t(t.intChildren[k])].strText;
    }
    return out;
}

} // namespace

TEST(HtmlHierarchy, NestedElements)
{
    // 0 <html> 1 <body> 2 <b> 3 x 4 </b> 5 </body> 6 </html>
    const HtmlDocument d = parse(QStringLiteral("<html><body><b>x</b></body></html>"));
    // The closing html tag counts as an ordinary child, hence no mark and a count of 2.
    EXPECT_EQ(children(d, 0), (QStringList{"<body>", "</html>"}));
    EXPECT_EQ(d.tokens()[0].intChildCount, 2);
    EXPECT_EQ(children(d, 1), (QStringList{"<b>", "|", "</body>"}));
    EXPECT_EQ(children(d, 2), (QStringList{"x", "|", "</b>"}));
    EXPECT_EQ(d.tokens()[3].intParent, 2);
    EXPECT_EQ(d.tokens()[3].intChildPos, 0);
    EXPECT_EQ(d.tokens()[4].intChildPos, 1);
}

TEST(HtmlHierarchy, SingleTagHasNoChildren)
{
    const HtmlDocument d = parse(QStringLiteral("<html>"));
    EXPECT_EQ(d.tokens()[0].intChildCount, 0);
    EXPECT_TRUE(d.tokens()[0].intChildren.empty());
}

TEST(HtmlHierarchy, MisnestedTagsCloseTheInnermostLevel)
{
    // 0 <html> 1 <p> 2 a 3 <b> 4 b 5 </p> 6 c 7 </b>
    const HtmlDocument d = parse(QStringLiteral("<html><p>a<b>b</p>c</b>"));
    // The closing p ends b, the innermost level, so "c" falls to p, which the closing b then ends.
    EXPECT_EQ(children(d, 3), (QStringList{"b", "|", "</p>"}));
    EXPECT_EQ(children(d, 1), (QStringList{"a", "<b>", "c", "|", "</b>"}));
    EXPECT_EQ(d.tokens()[6].intParent, 1);
}

TEST(HtmlHierarchy, ClosingTagAtTopLevelEndsTheRoot)
{
    // 0 <html> 1 x 2 </p> 3 y 4 <b>
    const HtmlDocument d = parse(QStringLiteral("<html>x</p>y<b>"));
    EXPECT_EQ(children(d, 0), (QStringList{"x", "|", "</p>"}));
    // Tokens after the root has ended still name it as parent, though its child list does not hold
    // them.
    EXPECT_EQ(d.tokens()[3].intParent, 0);
    EXPECT_EQ(d.tokens()[4].intParent, 0);
    EXPECT_EQ(d.tokens()[4].intChildCount, 0);
}

TEST(HtmlHierarchy, LeavesDoNotOpenLevels)
{
    // 0 <ul> 1 <li> 2 a 3 </li> 4 <li> 5 b 6 </ul>
    const HtmlDocument d = parse(QStringLiteral("<ul><li>a</li><li>b</ul>"));
    // The closing li tags are counted children too; only the closing ul stands after the mark.
    EXPECT_EQ(children(d, 0), (QStringList{"<li>", "a", "</li>", "<li>", "b", "|", "</ul>"}));
}

TEST(HtmlHierarchy, TableRowsAndCells)
{
    // 0 <html> 1 <table> 2 <tbody> 3 <tr> 4 <td> 5 a 6 </td> 7 <td> 8 b 9 </td> 10 </tr> 11 </table>
    const HtmlDocument d =
        parse(QStringLiteral("<html><table><tbody><tr><td>a</td><td>b</td></tr></table>"));
    // tbody is a leaf, so the row is its sibling under the table.
    EXPECT_EQ(children(d, 1), (QStringList{"<tbody>", "<tr>", "|", "</table>"}));
    EXPECT_EQ(children(d, 3), (QStringList{"<td>", "<td>", "|", "</tr>"}));
    EXPECT_EQ(children(d, 4), (QStringList{"a", "|", "</td>"}));
}

TEST(HtmlHierarchy, UnclosedCellNestsTheNextOne)
{
    // 0 <tr> 1 <td> 2 a 3 <td> 4 b 5 </tr>
    const HtmlDocument d = parse(QStringLiteral("<tr><td>a<td>b</tr>"));
    // The closing tr ends the second cell, leaving the first cell and the row without a closing
    // tag.
    EXPECT_EQ(children(d, 1), (QStringList{"a", "<td>"}));
    EXPECT_EQ(children(d, 3), (QStringList{"b", "|", "</tr>"}));
    EXPECT_EQ(d.tokens()[1].intChildCount, 2);
}

TEST(HtmlHierarchy, DeepNestingDoesNotExhaustTheStack)
{
    QString doc = QStringLiteral("<html>");
    for (int i = 0; i < 9000; ++i)
        doc += QStringLiteral("<b>");
    const HtmlDocument d = parse(doc);
    // An ASSERT, because the next line reads index 9000: html plus 9000 b tags make 9001 tokens.
    ASSERT_EQ(d.tokenCount(), 9001);
    EXPECT_EQ(d.tokens()[9000].intParent, 8999);
    EXPECT_EQ(d.tokens()[1].intChildCount, 1);
}
