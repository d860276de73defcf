/*
 * Checks the steps that turn raw HTML into tokens, tag names, attributes and characters.
 * Normalisation comes first and rewrites known named references as numeric ones, so an escaped "<"
 * cannot be taken for a tag when the text is cut into tokens. Tag tokens are then read for name
 * and attributes, and numeric references are resolved last, by decoding. Most tests walk a table
 * of cases and print the input on failure, so a broken row can be found without a debugger.
 */
#include "htmllabel/parse/HtmlLexer.h"

#include <gtest/gtest.h>

using namespace htmllabel;

namespace {

// Normalises before cutting, so the expected tokens are pieces of the normalised text: "ab\r\ncd"
// arrives as "ab cd".
QStringList tokenTexts(const QString &doc)
{
    QStringList out;
    for (const HTMLToken &t : tokenize(normalizeDocument(doc)))
        out << t.strText;
    return out;
}

} // namespace

// The blank counts fit three passes that each turn pairs into single blanks: 9, 5, 3, 2 against 8,
// 4, 2, 1.
TEST(HtmlLexer, NormalisationTurnsBreaksAndReferencesAndShrinksBlanks)
{
    struct Case {
        const char *in;
        const char *out;
    } cases[] = {
        {"a\r\nb", "a b"},                    // CR LF: two blanks, shrunk to one
        {"a\tb", "a b"},
        {"a         b", "a  b"},              // nine blanks become two
        {"a        b", "a b"},                // eight become one
        {"&lt;b&gt;", "&#060;b&#062;"},
        {"&quot;&nbsp;&copy;&deg;&middot;", "&#034;&#032;&#169;&#176;&#183;"},
        {"&amp;lt;", "&#038;lt;"},            // stays visible as "&lt;"
        {"&amp;nbsp;", "&#038;nbsp;"},
        {"&LT; &euro;", "&LT; &euro;"},       // other names and cases stay as written
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalizeDocument(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Text outside the tags is lost: "Hello " and " again" give no token, nor does a run of blanks
// between two tags. Quotes do not protect a ">", which ends the tag even inside a title, whereas a
// comment runs on to "-->".
TEST(HtmlLexer, TokenizerCutsTagsAndTextRuns)
{
    struct Case {
        const char *doc;
        QStringList tokens;
    } cases[] = {
        {"", {}},
        {"no tags at all", {}},
        {"Hello <b>world</b> again", {"<b>", "world", "</b>"}},
        {"<p>  two   words  </p>", {"<p>", " two words ", "</p>"}},
        {"<tr><td>a</td>   <td>b</td></tr>", {"<tr>", "<td>", "a", "</td>", "<td>", "b", "</td>", "</tr>"}},
        {"<a title='x>y' href=z></a>", {"<a title='x>", "y' href=z>", "</a>"}},
        {"<p><!-- a <b> note --><i>", {"<p>", "<!-- a <b> note -->", "<i>"}},
        {"<p>x<!-- never closed", {"<p>", "x"}},
        {"<p>a<b", {"<p>", "a"}},             // a "<" without ">" ends the scan
        {"<p>a<", {"<p>", "a"}},
        {"<p>ab\r\ncd</p>", {"<p>", "ab cd", "</p>"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tokenTexts(QString::fromUtf8(c.doc)), c.tokens) << c.doc;
}

TEST(HtmlLexer, TokensAreNumberedInOrder)
{
    const auto tokens = tokenize(QStringLiteral("<html><body>x</body></html>"));
    // Stops here on a wrong count, since the loop below indexes five tokens.
    ASSERT_EQ(tokens.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tokens[size_t(i)].intIndex, i);
}

TEST(HtmlLexer, TokenizerStopsAtTheSixteenBitLimit)
{
    // Positions are 16-bit: tags beyond 32,767 characters are not reached.
    QString doc;
    // Each round adds 8 characters and 3 tokens, so the full 40,000 characters would give 15,000
    // tokens.
    while (doc.size() < 40000)
        doc += QStringLiteral("<b>x</b>");
    const auto tokens = tokenize(doc);
    EXPECT_GT(tokens.size(), 12000u);
    // 32767 / 8 is 4095 whole rounds, or 12,285 tokens, plus 3 for a round cut by the limit: at
    // most 12,288.
    EXPECT_LE(tokens.size(), size_t(32767 / 8 * 3 + 3));
}

// The name runs to the first blank or the ">", in upper case. A slash with no blank before it
// therefore stays in the name, and a blank right after "<" leaves the name empty.
TEST(HtmlLexer, TagNames)
{
    struct Case {
        const char *tag;
        const char *name;
    } cases[] = {
        {"<b>", "B"},           {"</b>", "/B"},          {"<font color=red>", "FONT"},
        {"<br />", "BR"},       {"<br/>", "BR/"},        {"<!-- note -->", "!--"},
        {"<!--note-->", "!--NOTE--"}, {"<Th>", "TH"},   {"< b>", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tagId(QString::fromUtf8(c.tag)), QString::fromUtf8(c.name)) << c.tag;
}

// Names are put in upper case while values keep theirs and lose their quotes. A name reaches back
// to the previous value, so a bare NOWRAP merges with the WIDTH after it. Repeated names are kept
// in order, not merged.
TEST(HtmlLexer, AttributeLists)
{
    struct Case {
        const char *tag;
        std::vector<std::pair<const char *, const char *>> attrs;
    } cases[] = {
        {"<b>", {}},
        {"<font color=red>", {{"COLOR", "red"}}},
        {"<font face='Verdana, Arial' size=+1>", {{"FACE", "Verdana, Arial"}, {"SIZE", "+1"}}},
        {"<a href = \"x y\" TITLE='It'>", {{"HREF", "x y"}, {"TITLE", "It"}}},
        {"<td nowrap width=5>", {{"NOWRAP WIDTH", "5"}}},
        {"<img alt='never closed>", {{"ALT", "never closed"}}},
        {"<a x= >", {{"X", ""}}},
        {"<p class=a class=b>", {{"CLASS", "a"}, {"CLASS", "b"}}},
    };
    for (const Case &c : cases) {
        const auto got = extractTagAttributes(QString::fromUtf8(c.tag));
        ASSERT_EQ(got.size(), c.attrs.size()) << c.tag;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, QString::fromUtf8(c.attrs[i].first)) << c.tag;
            EXPECT_EQ(got[i].value, QString::fromUtf8(c.attrs[i].second)) << c.tag;
        }
    }
}

TEST(HtmlLexer, AttributeListWithoutANameFails)
{
    // The value '1' is complete, so the second "=" has no name in front of it.
    EXPECT_THROW(extractTagAttributes(QStringLiteral("<a x='1'=y>")), HtmlParseError);
}

TEST(HtmlLexer, CharacterReferences)
{
    struct Case {
        const char *in;
        // Held as a QString because one expected result starts with a NUL, at which a const char *
        // would end.
        QString out;
    } cases[] = {
        {"&#65;&#66;", QStringLiteral("AB")},
        {"&#65 ;", QStringLiteral("A;")},           // the blank ends the reference
        {"&#0065;", QStringLiteral("A")},
        {"a&#1234;b", QStringLiteral("ab")},        // 1000 and above vanish
        {"&#149;", QString(QChar(0x2022))},          // code page 1252
        {"&#169; &#176;", QStringLiteral("\u00A9 \u00B0")},
        {"&#x41;", QString(QChar(0)) + QStringLiteral("41;")},
        {"&#65 no semicolon", QStringLiteral("&#65 no semicolon")},
        {"a\r\nb\nc\td", QStringLiteral("a b c d")},
        {"a\rb", QStringLiteral("a\rb")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeEntities(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(HtmlLexer, ReferencesOutsideTheCharacterSetFail)
{
    // 300 and 99999 throw, while 1234 in the test above is silently dropped.
    EXPECT_THROW(decodeEntities(QStringLiteral("&#300;")), HtmlParseError);
    EXPECT_THROW(decodeEntities(QStringLiteral("&#99999;")), HtmlParseError);
}
