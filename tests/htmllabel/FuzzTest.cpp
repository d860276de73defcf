/*
 * Both tests send a document down the same path: setDocument builds the token tree, checkTree
 * verifies its links, and renderDocument runs first as a layout pass, then as a paint pass over
 * the same document. One test takes its input from DocumentGenerator, the other cuts a fixed page
 * at each length. The generator also supplies settings, page sizes and click points, so adding or
 * removing one draw shifts everything drawn after it.
 */
#include "FixedSurface.h"

#include "htmllabel/parse/HtmlDocument.h"
#include "htmllabel/render/HtmlRenderer.h"
#include "htmllabel/render/ImageSurface.h"

#include <gtest/gtest.h>

#include <random>

using namespace htmllabel;
using htmllabel::test::FixedSurface;

// Random and truncated documents must never crash or hang the parse or the
// layout: every malformed input ends in some drawn page. Seeded, so a failure
// can be replayed.

namespace {

// Strings together fragments drawn independently of each other, so tags open, close and overlap
// without any regard for nesting.
class DocumentGenerator
{
  public:
    explicit DocumentGenerator(unsigned seed) : mRng(seed) {}

    QString document()
    {
        QString doc;
        // Three documents in four get the opening tags; without html and body the layout draws
        // nothing, so most of the drawing code depends on them.
        if (pick(4) != 0)
            doc += QStringLiteral("<html><body>");
        const int n = 1 + pick(60);
        for (int i = 0; i < n; ++i)
            doc += fragment();
        // A cut can fall inside a tag, an attribute or an entity. The + 1 lets the full length be
        // drawn too: 10 characters are cut to between 0 and 10.
        if (pick(3) == 0)
            doc.truncate(pick(int(doc.size()) + 1));
        return doc;
    }

    // Gives 0 to n - 1. For n of 1 or less it returns 0 without using the engine, because the
    // distribution requires an upper bound not below the lower one.
    int pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(mRng); }

  private:
    // The values go into attributes unquoted and regardless of meaning, so a colour can land in a
    // width and a percentage in a border.
    QString number()
    {
        static const char *values[] = {"0",  "1",   "2",   "-5",   "17",   "50%",    "100%", "0%",
                                       "3.5", "abc", "",    "99999", "120px", "1e30", "2147483647",
                                       "+1", "-2",  "#FF0000", "32767"};
        return QString::fromLatin1(values[pick(int(std::size(values)))]);
    }
    QString word()
    {
        static const char *words[] = {"interessi", "legali", ",", ".", "a", "WWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                      "&#65;", "&#300;", "&#99999;", "&amp;", "&nbsp;", "&", "<", ">",
                                      "'", "\"", "=", "  ", "\t", "\r\n", "&#x41;", "&#;"};
        return QString::fromLatin1(words[pick(int(std::size(words)))]);
    }
    QString fragment()
    {
        // Values 31 to 33 reach the default branch, so a run of text is three times as likely as
        // any one numbered case.
        switch (pick(34)) {
        case 0: return QStringLiteral("<p>");
        case 1: return QStringLiteral("</p>");
        case 2: return QStringLiteral("<br>");
        case 3: return QStringLiteral("<hr>");
        case 4: return pick(2) ? QStringLiteral("<ul>") : QStringLiteral("<ol>");
        case 5: return pick(2) ? QStringLiteral("</ul>") : QStringLiteral("</ol>");
        case 6: return QStringLiteral("<li>");
        case 7:
            // The arg call with several values replaces the markers in one pass, so a percent sign
            // inside an inserted value such as 50% is not taken for a marker.
            return QStringLiteral("<table border=%1 width=%2 cellpadding=%3 cellspacing=%4 align=center>")
                .arg(number(), number(), number(), number());
        case 8: return QStringLiteral("</table>");
        case 9: return QStringLiteral("<tr>");
        case 10: return QStringLiteral("</tr>");
        case 11: return QStringLiteral("<td colspan=%1 width=%2 align=%3>").arg(number(), number(), pick(2) ? "right" : "center");
        case 12: return QStringLiteral("</td>");
        case 13: return QStringLiteral("<font size=%1 color=%2 face='X, Y'>").arg(number(), number());
        case 14: return QStringLiteral("</font>");
        // Names run from n0 to n2, so the link to n1 sometimes has a target in the document and
        // sometimes none.
        case 15: return QStringLiteral("<a href='%1' name=n%2 title=t>").arg(pick(2) ? "#n1" : "VB:Proc(a)").arg(pick(3));
        case 16: return QStringLiteral("</a>");
        case 17:
            return QStringLiteral("<img src=%1 alt=x width=%2 height=%3 border=%4 hspace=%5>")
                .arg(pick(2) ? "ok" : "none", number(), number(), number(), number());
        case 18: return QStringLiteral("<h%1>").arg(1 + pick(6));
        case 19: return QStringLiteral("</h%1>").arg(1 + pick(6));
        case 20: return pick(2) ? QStringLiteral("<center>") : QStringLiteral("</center>");
        case 21: return pick(2) ? QStringLiteral("<blockquote>") : QStringLiteral("</blockquote>");
        // This case and the next pair an opening tag with the closing tag of another element; the
        // generator has no fragment that closes big or b, or opens small or i.
        case 22: return pick(2) ? QStringLiteral("<big>") : QStringLiteral("</small>");
        case 23: return pick(2) ? QStringLiteral("<b>") : QStringLiteral("</i>");
        case 24: return QStringLiteral("<!-- note -->");
        // Opens a comment without ending it; only a later fragment from case 24 can supply the end
        // mark.
        case 25: return QStringLiteral("<!--");
        case 26: return pick(2) ? QStringLiteral("<script>") : QStringLiteral("</script>");
        case 27: return QStringLiteral("<body bgcolor=%1 text=%2 background=bg>").arg(number(), number());
        case 28: return QStringLiteral("<a x='1'=y>");
        case 29: return QStringLiteral("<th>");
        case 30: return QStringLiteral("<tbody>");
        default: {
            QString run;
            const int words = 1 + pick(6);
            for (int i = 0; i < words; ++i)
                run += word() + QLatin1Char(' ');
            return run;
        }
        }
    }

    std::mt19937 mRng;
};

// Checks the tree from parent to child: each listed child must point back to its parent and know
// its own position. A failed ASSERT leaves only this function, so a caller that wants to stop has
// to test for it.
void checkTree(const HtmlDocument &d)
{
    const auto &tk = d.tokens();
    for (const HTMLToken &t : tk) {
        // The list may be longer than the count, since a closing tag is stored after the counted
        // children. A negative count is raised to 0 first, as the cast would turn it into a huge
        // number.
        ASSERT_LE(size_t(std::max<int>(t.intChildCount, 0)), t.intChildren.size());
        for (size_t k = 0; k < t.intChildren.size(); ++k) {
            const int c = t.intChildren[k];
            // Children come later in the list than their parent, which rules out cycles.
            ASSERT_GT(c, t.intIndex);
            ASSERT_LT(c, d.tokenCount());
            ASSERT_EQ(tk[size_t(c)].intParent, t.intIndex);
            ASSERT_EQ(tk[size_t(c)].intChildPos, int(k));
        }
    }
}

// Leaves img untouched for other names, such as "none", and the layout then goes on without a
// picture.
void loadSome(const QString &src, QImage &img)
{
    static const QImage small = [] {
        QImage i(7, 5, QImage::Format_RGB32);
        i.fill(Qt::red);
        return i;
    }();
    if (src == QLatin1String("ok") || src == QLatin1String("bg"))
        img = small;
}

} // namespace

TEST(HtmlFuzz, RandomDocumentsParseAndLayOutWithoutFailing)
{
    DocumentGenerator gen(20260314);
    for (int i = 0; i < 3000; ++i) {
        const QString text = gen.document();
        // Attaches the document's text to any failure reported in this iteration.
        SCOPED_TRACE(text.toStdString());
        HtmlDocument doc;
        ParseSettings ps;
        ps.enableAnchors = gen.pick(4) != 0;
        ps.defaultFontSize = float(1 + gen.pick(20));
        doc.setDocument(text, ps);
        checkTree(doc);
        // Ends the test here, so that a tree with broken links is not passed on to the layout.
        if (HasFatalFailure())
            return;

        RenderSettings rs;
        rs.enableAnchors = ps.enableAnchors;
        rs.enableScroll = gen.pick(2) != 0;
        rs.defaultFontSize = ps.defaultFontSize;
        // Width and height can be 0, so pages with no room for any text are covered.
        FixedSurface surface(gen.pick(500), gen.pick(300));
        renderDocument(doc, surface, rs, loadSome, true);
        // Painting relies on the positions the layout pass stored in the document. Scroll values
        // up to 59, at 10 pixels a step, can lie beyond the end of a short page.
        for (int pass = 0; pass < 2; ++pass) {
            rs.scrollValue = gen.pick(60);
            renderDocument(doc, surface, rs, loadSome, false);
        }
        (void)doc.anchorForClick(gen.pick(300), gen.pick(300), 0);
        (void)doc.documentTitle();
        // Calling back() needs at least one token, and a document can be cut to zero characters.
        if (doc.tokenCount() > 0)
            (void)scrollMaximum(doc.tokens().back().lngBottom, surface.scaleHeight());

        // Now and then on a real page, with the platform's fonts.
        if (i % 25 == 0) {
            // Runs for 120 of the 3000 documents. The layout is repeated because the stored
            // positions were computed with the fixed metrics.
            QImage page(160, 90, QImage::Format_RGB32);
            ImageSurface real(page);
            renderDocument(doc, real, rs, loadSome, true);
            renderDocument(doc, real, rs, loadSome, false);
        }
    }
}

TEST(HtmlFuzz, EveryPrefixOfADocument)
{
    const QString full = QStringLiteral(
        "<html><head><title>T&amp;C</title></head><body bgcolor=#FFFFFF><h2>Titolo</h2>"
        "<p>Testo con <a href='VB:Apri(1, \"x\")' title=t>collegamento</a> e <b>grassetto</b>.</p>"
        "<ul><li>uno<li>due<ol><li>tre</ol></ul><table border=1 width=90%><tr><th colspan=2>h</th></tr>"
        "<tr><td width=30%>a<img src=ok alt=x></td><td align=right>b &#169; c</td></tr></table>"
        "<center><font color=navy size=+1>fine</font></center><!-- commento --></body></html>");
    // Both ends are included: 0 gives the empty document and full.size() the whole page.
    for (qsizetype n = 0; n <= full.size(); ++n) {
        HtmlDocument doc;
        ParseSettings ps;
        ps.enableAnchors = true;
        doc.setDocument(full.left(n), ps);
        checkTree(doc);
        RenderSettings rs;
        rs.enableAnchors = true;
        rs.enableScroll = true;
        FixedSurface surface(300, 120);
        renderDocument(doc, surface, rs, loadSome, true);
        rs.scrollValue = 3;
        renderDocument(doc, surface, rs, loadSome, false);
    }
}
