/*
 * Turns HTML text into a flat list of classified tokens linked into a tree, then answers questions
 * about that list: the title, the link under a point, the target of a jump. setDocument drives the
 * order: the lexer normalises and splits the text, parseToken fills in each token, and
 * buildHierarchy comes last because it needs the tag codes. The tree and mintAnchors refer to
 * tokens by their index in mudtTokens, so the list must not be reordered after parsing. The colour
 * and number readers throw HtmlParseError on text they cannot read, and setDocument catches it
 * token by token, so one bad tag does not stop the document.
 */
#include "htmllabel/parse/HtmlDocument.h"

#include "htmllabel/parse/HtmlLexer.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace htmllabel {

// An opening name is stored with its code and the same name after a slash with that code plus one,
// so the closing constants must directly follow their opening ones in the numbering. Names may
// share a code: TH is handled as TD, B as STRONG, and H1 to H6 all give TagH, which is why
// parseToken reads the heading level from the name again. BR, HR, LI and IMG get no closing entry,
// so "/LI" comes back as TagUnknown.
int tagCodeFromName(const QString &name)
{
    static const QHash<QString, int> codes = [] {
        QHash<QString, int> h;
        auto pair = [&h](const char *tag, int open, bool hasClose = true) {
            h.insert(QString::fromLatin1(tag), open);
            if (hasClose)
                h.insert(QLatin1Char('/') + QString::fromLatin1(tag), open + 1);
        };
        pair("HEAD", TagHead);
        pair("TITLE", TagTitle);
        pair("BODY", TagBody);
        pair("NOFRAMES", TagBody);
        h.insert(QStringLiteral("!--"), TagComment);
        h.insert(QStringLiteral("--"), TagCommentEnd);
        pair("STRONG", TagStrong);
        pair("B", TagStrong);
        pair("EM", TagEm);
        pair("I", TagEm);
        pair("U", TagU);
        pair("P", TagP);
        pair("BR", TagBr, false);
        pair("HR", TagHr, false);
        pair("UL", TagUl);
        pair("OL", TagOl);
        pair("LI", TagLi, false);
        pair("TABLE", TagTable);
        pair("THEAD", TagThead);
        pair("TBODY", TagTbody);
        pair("TFOOT", TagTfoot);
        pair("TR", TagTr);
        pair("TD", TagTd);
        pair("TH", TagTd);
        pair("FONT", TagFont);
        pair("A", TagA);
        pair("IMG", TagImg, false);
        pair("BLOCKQUOTE", TagBlockquote);
        for (const char *hn : {"H1", "H2", "H3", "H4", "H5", "H6"})
            pair(hn, TagH);
        pair("BIG", TagBig);
        pair("SMALL", TagSmall);
        pair("CENTER", TagCenter);
        pair("SUB", TagSub);
        pair("SUP", TagSup);
        pair("FORM", TagForm);
        pair("SCRIPT", TagScript);
        pair("STYLE", TagStyle);
        return h;
    }();
    return codes.value(name, TagUnknown);
}

namespace {

// An empty pair throws too, so a value of only two digits, which leaves nothing for green, is
// refused instead of being filled up with 0.
int hexPair(const QString &pair)
{
    bool ok = false;
    const int v = pair.toInt(&ok, 16);
    if (pair.isEmpty() || !ok)
        throw HtmlParseError("colour pair cannot be read");
    return v;
}

ColorValue colorFromPairs(const QString &hex)
{
    return rgbColor(hexPair(hex.mid(0, 2)), hexPair(hex.mid(2, 2)), hexPair(hex.right(2)));
}

// Decides between digits and a colour name: one to eight characters, all hexadecimal. A character
// beyond ASCII is swapped for 'g', which is no hex digit, because isxdigit is undefined for
// arguments outside the unsigned char range.
bool readsAsHex(const QString &s)
{
    if (s.isEmpty() || s.size() > 8)
        return false;
    for (QChar c : s)
        if (!std::isxdigit(c.unicode() < 128 ? c.unicode() : 'g'))
            return false;
    return true;
}

} // namespace

ColorValue colorFromName(const QString &name)
{
    static const QHash<QString, const char *> table = {
        {QStringLiteral("black"), "000000"},   {QStringLiteral("green"), "008000"},
        {QStringLiteral("silver"), "C0C0C0"},  {QStringLiteral("lime"), "00FF00"},
        {QStringLiteral("gray"), "808080"},    {QStringLiteral("olive"), "808000"},
        {QStringLiteral("white"), "FFFFFF"},   {QStringLiteral("yellow"), "FFFF00"},
        {QStringLiteral("maroon"), "800000"},  {QStringLiteral("navy"), "000080"},
        {QStringLiteral("red"), "FF0000"},     {QStringLiteral("blue"), "0000FF"},
        {QStringLiteral("purple"), "800080"},  {QStringLiteral("teal"), "008080"},
        {QStringLiteral("fuchsia"), "FF00FF"}, {QStringLiteral("aqua"), "00FFFF"},
    };
    return colorFromPairs(QString::fromLatin1(table.value(name.toLower(), "000000")));
}

// All '#' signs are dropped before the test, so "#FF8000" and "FF8000" both give red 255, green
// 128 and blue 0. A word such as "red" fails the hex test on its 'r' and goes to the name table.
ColorValue colorFromValue(const QString &value)
{
    QString v = value;
    v.remove(QLatin1Char('#'));
    if (readsAsHex(v))
        return colorFromPairs(v);
    return colorFromName(v);
}

double readNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        throw HtmlParseError("value is not a number");
    return v;
}

qint16 readInt16(const QString &text)
{
    const double v = std::nearbyint(readNumber(text));
    if (v < -32768 || v > 32767)
        throw HtmlParseError("value out of range");
    return qint16(v);
}

// Works like readInt16 with the 32-bit limits, both of which a double holds exactly, so the
// comparison loses nothing.
qint32 readInt32(const QString &text)
{
    const double v = std::nearbyint(readNumber(text));
    if (v < -2147483648.0 || v > 2147483647.0)
        throw HtmlParseError("value out of range");
    return qint32(v);
}

void HtmlDocument::setDocument(const QString &text, const ParseSettings &settings)
{
    // The settings must be in place before the token loop, since parseToken takes the default font
    // name and size from them.
    mSettings = settings;
    mstrHTML = normalizeDocument(text);
    // These values belong to the whole document and only a BODY tag changes them during parsing.
    // Without the reset, a text with no BODY would keep the colours and background of the one
    // before.
    mlngTextColor = kColorBlack;
    mlngLinkColor = kColorBlue;
    mBodyBackColor.reset();
    mudtTokens = tokenize(mstrHTML);
    mstrBackground.clear();

    mintAnchors.clear();
    for (HTMLToken &t : mudtTokens) {
        try {
            parseToken(t);
        } catch (const HtmlParseError &) {
            // A malformed tag loses only its remaining attributes.
        }
        // Tested outside the try block, so a link whose attributes failed to parse is still
        // listed. With enableAnchors off the list stays empty and both anchor hit tests answer -1.
        if (mSettings.enableAnchors && t.lngTagCode == TagA)
            mintAnchors.push_back(t.intIndex);
    }
    buildHierarchy();
}

// Fills the fields that belong to the token's tag code. TABLE, TD, FONT and IMG set their defaults
// before reading attributes, and values are applied in the order written. When a bad value throws,
// what was set before it stays: in a TABLE with BORDER=x ahead of CELLPADDING=5 the padding
// remains 2.
void HtmlDocument::parseToken(HTMLToken &t)
{
    if (!isTag(t.strText)) {
        t.blnIsTag = false;
        t.lngTagCode = TagText;
        try {
            // References are decoded before the split, so a blank that was written as "&nbsp;"
            // separates words like a typed one. Empty parts are kept: "a b " gives "a", "b" and an
            // empty word for the blank at the end.
            t.strWords = decodeEntities(t.strText).split(QLatin1Char(' '));
        } catch (const HtmlParseError &) {
            // A reference that cannot be decoded costs this run its words, but the token stays in
            // the list and keeps its place in the tree.
            t.strWords.clear();
        }
        return;
    }
    t.blnIsTag = true;
    const QString name = tagId(t.strText);
    t.lngTagCode = tagCodeFromName(name);
    const float defSize = mSettings.defaultFontSize;

    switch (t.lngTagCode) {
    case TagBody:
        // A FONT tag copies mlngTextColor at the moment it is parsed, so TEXT reaches only the
        // FONT tags that come after this one.
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            if (a.name == QLatin1String("BGCOLOR"))
                mBodyBackColor = colorFromValue(a.value);
            else if (a.name == QLatin1String("TEXT"))
                mlngTextColor = colorFromValue(a.value);
            else if (a.name == QLatin1String("LINK"))
                mlngLinkColor = colorFromValue(a.value);
            else if (a.name == QLatin1String("BACKGROUND"))
                mstrBackground = a.value;
        }
        break;
    case TagTable:
        t.intCellSpacing = 2;
        t.intCellPadding = 2;
        // The default equals what "100%" would give. Percentages are stored as fractions and plain
        // numbers as they are, in the same field: "50%" becomes 0.5 and "300" stays 300.
        t.sglTableWidth = 1;
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            if (a.name == QLatin1String("WIDTH")) {
                if (a.value.contains(QLatin1Char('%')))
                    t.sglTableWidth = float(readNumber(QString(a.value).remove(QLatin1Char('%'))) / 100);
                else
                    t.sglTableWidth = float(readNumber(a.value));
            } else if (a.name == QLatin1String("BORDER")) {
                t.intBorder = readInt16(a.value);
            } else if (a.name == QLatin1String("CELLPADDING")) {
                t.intCellPadding = readInt16(a.value);
            } else if (a.name == QLatin1String("CELLSPACING")) {
                t.intCellSpacing = readInt16(a.value);
            } else if (a.name == QLatin1String("ALIGN")) {
                if (a.value.toUpper() == QLatin1String("CENTER"))
                    t.blnCenter = true;
            }
        }
        break;
    case TagTd:
        t.intColSpan = 1;
        t.sglCellWidth = 1;
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            // Uses the same two scales as the table width. A lower-case "px" is cut off as well,
            // so "80px" gives 80.
            if (a.name == QLatin1String("WIDTH")) {
                if (a.value.contains(QLatin1Char('%')))
                    t.sglCellWidth = float(readNumber(QString(a.value).remove(QLatin1Char('%'))) / 100);
                else
                    t.sglCellWidth = float(readNumber(QString(a.value).remove(QLatin1String("px"))));
            } else if (a.name == QLatin1String("COLSPAN")) {
                t.intColSpan = readInt16(a.value);
            } else if (a.name == QLatin1String("ALIGN")) {
                const QString up = a.value.toUpper();
                if (up == QLatin1String("CENTER"))
                    t.blnCenter = true;
                else if (up == QLatin1String("RIGHT"))
                    t.blnRight = true;
            }
        }
        break;
    case TagFont:
        // A FONT tag without attributes still carries a full set of values: the default face and
        // size and the document's current text colour.
        t.strFontName = mSettings.defaultFontName;
        t.sglFontSize = defSize;
        t.lngColor = mlngTextColor;
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            if (a.name == QLatin1String("FACE")) {
                // Only the first family of a list is kept: "Verdana,Arial" gives "Verdana". A
                // value that begins with a comma is taken whole.
                const qsizetype comma = a.value.indexOf(QLatin1Char(','));
                t.strFontName = comma > 0 ? a.value.left(comma) : a.value;
            } else if (a.name == QLatin1String("COLOR")) {
                t.lngColor = colorFromValue(a.value);
            } else if (a.name == QLatin1String("SIZE")) {
                // The error is caught here and not left to setDocument, so the attributes after an
                // unreadable SIZE are still applied.
                double n;
                try {
                    n = readNumber(a.value);
                } catch (const HtmlParseError &) {
                    continue; // only a numeric size counts
                }
                // A signed size is relative to the default and an unsigned one counts from 3. With
                // a default of 10, "+1" gives 11.2, "3" gives 10 and "5" gives 10 + 1.2 * 2 =
                // 12.4.
                const QString v = a.value.trimmed();
                if (!v.startsWith(QLatin1Char('+')) && !v.startsWith(QLatin1Char('-')))
                    n -= 3;
                t.sglFontSize = float(double(defSize) + 1.2 * n);
            }
        }
        break;
    case TagA:
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            if (a.name == QLatin1String("HREF"))
                t.strHref = decodeEntities(a.value);
            else if (a.name == QLatin1String("ID") || a.name == QLatin1String("NAME"))
                t.strName = a.value;
            else if (a.name == QLatin1String("TITLE"))
                t.strLinkTitle = a.value;
        }
        // With all four edges at -1 no point lies strictly between them, so anchorForHover cannot
        // find this link until it is given a real rectangle.
        t.lngTop = t.lngLeft = t.lngBottom = t.lngRight = -1;
        break;
    case TagImg:
        t.intHSpace = 2;
        t.intVSpace = 2;
        for (const TagAttribute &a : extractTagAttributes(t.strText)) {
            if (a.name == QLatin1String("SRC"))
                t.strSrc = decodeEntities(a.value);
            else if (a.name == QLatin1String("ALT"))
                t.strAlt = decodeEntities(a.value);
            else if (a.name == QLatin1String("WIDTH"))
                t.lngWidth = readInt32(a.value);
            else if (a.name == QLatin1String("HEIGHT"))
                t.lngHeight = readInt32(a.value);
            else if (a.name == QLatin1String("HSPACE"))
                t.intHSpace = readInt16(a.value);
            else if (a.name == QLatin1String("VSPACE"))
                t.intVSpace = readInt16(a.value);
            else if (a.name == QLatin1String("BORDER"))
                t.intBorder = readInt16(a.value);
        }
        break;
    case TagH: {
        // The digit is the second character of the name. With a default size of 10, H1 gives 10 +
        // 1.2 * 6 = 17.2 and H6 gives 11.2.
        const int level = name.mid(1, 1).toInt();
        t.sglFontSize = float(double(defSize) + 1.2 * (7 - level));
        break;
    }
    case TagBig:
        t.sglFontSize = float(double(defSize) + 1);
        break;
    case TagSmall:
        t.sglFontSize = float(double(defSize) - 1);
        break;
    default:
        break;
    }
}

namespace {

// Tags that may have children in the tree. Others, such as LI, THEAD, TBODY and SUB, become leaves
// beside the content that follows them, so a TR after TBODY is a child of the TABLE itself. A code
// added here needs its closing code in closesLevel, or its level stays open too long.
bool opensLevel(int code)
{
    switch (code) {
    case TagHead: case TagTitle: case TagBody: case TagStrong: case TagEm: case TagU: case TagP:
    case TagUl: case TagOl: case TagTable: case TagTr: case TagTd: case TagFont: case TagA:
    case TagBlockquote: case TagH: case TagBig: case TagSmall: case TagCenter:
        return true;
    default:
        return false;
    }
}

// Says only that a level ends, not which one: buildHierarchy closes the innermost open level
// without comparing names.
bool closesLevel(int code)
{
    switch (code) {
    case TagHeadEnd: case TagTitleEnd: case TagBodyEnd: case TagStrongEnd: case TagEmEnd: case TagUEnd:
    case TagPEnd: case TagUlEnd: case TagOlEnd: case TagTableEnd: case TagTrEnd: case TagTdEnd:
    case TagFontEnd: case TagAEnd: case TagBlockquoteEnd: case TagHEnd: case TagBigEnd: case TagSmallEnd:
    case TagCenterEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

// Token 0 is the root, and the walk ends when its level closes. For BODY, B, "x", /B, /BODY the
// root gets children 1 and 4 and B gets 2 and 3, yet both have a child count of 1: a closing tag
// is stored behind the counted children and left out of intChildCount.
void HtmlDocument::buildHierarchy()
{
    const int count = int(mudtTokens.size());
    if (count < 1)
        return;
    const int last = count - 1;
    // One shared position for the whole construction, and an explicit stack of
    // open levels so that deep nesting cannot exhaust the call stack.
    struct Level {
        int parent;
        int n;
    };
    std::vector<Level> open{{0, 0}};
    int pos = 0;
    // The child count is written only when a level ends. The finished element then counts as one
    // child of the level around it, which is why opening a level does not raise n.
    auto closeLevel = [&]() {
        const Level done = open.back();
        open.pop_back();
        mudtTokens[done.parent].intChildCount = qint16(done.n);
        if (!open.empty())
            open.back().n += 1;
    };
    while (!open.empty()) {
        // At the end of the tokens the levels still open are closed one by one, so elements
        // without a closing tag get their child count too.
        if (pos >= last) {
            closeLevel();
            continue;
        }
        ++pos;
        Level &lv = open.back();
        HTMLToken &parent = mudtTokens[lv.parent];
        HTMLToken &t = mudtTokens[pos];
        // Slot n is the next free one. A closing tag fills it without raising n, so the vector can
        // be one longer than the count.
        parent.intChildren.resize(size_t(lv.n) + 1);
        parent.intChildren[size_t(lv.n)] = t.intIndex;
        t.intParent = parent.intIndex;
        t.intChildPos = lv.n;
        if (t.blnIsTag && closesLevel(t.lngTagCode)) {
            closeLevel();
        } else if (t.blnIsTag && opensLevel(t.lngTagCode)) {
            // push_back may move the stack's storage, which leaves lv dangling, so lv must not be
            // used after this line.
            open.push_back({pos, 0});
        } else {
            lv.n += 1;
        }
    }
}

QString HtmlDocument::documentTitle() const
{
    const int count = tokenCount();
    // Stops one short of the end so that the token after TITLE exists. The first TITLE decides,
    // and one whose references cannot be decoded gives an empty title, not "Unknown".
    for (int i = 0; i <= count - 2; ++i) {
        if (mudtTokens[size_t(i)].lngTagCode == TagTitle) {
            try {
                return decodeEntities(mudtTokens[size_t(i) + 1].strText);
            } catch (const HtmlParseError &) {
                return QString();
            }
        }
    }
    return QStringLiteral("Unknown");
}

// Token edges are page coordinates, so the scroll offset s is taken off before comparing: a link
// at page height 120 with s = 100 is looked for at 20. Where rectangles overlap, the first in
// document order wins.
int HtmlDocument::anchorForHover(double x, double y, int s) const
{
    for (int idx : mintAnchors) {
        const HTMLToken &a = mudtTokens[size_t(idx)];
        if (!a.strHref.isEmpty() && a.lngLeft < x && x < a.lngRight && a.lngTop - s < y &&
            y < a.lngBottom - s)
            return idx;
    }
    return -1;
}

// The index returned may belong to an anchor that has only a name, so the caller has to check
// strHref before following it.
int HtmlDocument::anchorForClick(double x, double y, int s) const
{
    for (int idx : mintAnchors) {
        const HTMLToken &a = mudtTokens[size_t(idx)];
        if (a.lngLeft <= x && x <= a.lngRight && a.lngTop - s <= y && y <= a.lngBottom - s)
            return idx;
    }
    return -1;
}

// The scan runs to the end instead of stopping at a match, which lets the later of two equal names
// win. It goes through all tokens and not mintAnchors, so targets are found with enableAnchors off
// as well.
int HtmlDocument::jumpTarget(const QString &name) const
{
    int found = -1;
    for (const HTMLToken &t : mudtTokens)
        if (t.strName == name)
            found = t.intIndex;
    return found;
}

// A page bottom of 500 in a viewport of 300 leaves 220 pixels, so 22 steps. A page that fits gives
// a negative value, which the clamp turns into 0.
int scrollMaximum(int pageBottom, double viewportHeight)
{
    const qint64 m = roundEven(double(pageBottom) + 20 - viewportHeight) / 10;
    return int(std::clamp<qint64>(m, 0, 32767));
}

// One page step is about a viewport height: 300 pixels give 30 steps. Heights below 10 would give
// 0, so the result is held at 1 or more.
int scrollLargeChange(double viewportHeight)
{
    const qint64 lc = roundEven(viewportHeight) / 10;
    return lc < 1 ? 1 : int(std::min<qint64>(lc, 32767));
}

} // namespace htmllabel
