#include "htmllabel/render/HtmlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace htmllabel {

QColor colorFromValue(ColorValue v, const RenderSettings &st)
{
    if (v & 0x80000000u) {
        switch (v & 0xFF) {
        case 0x05: return Qt::white;         // window background
        case 0x08: return Qt::black;         // window text
        case 0x10: return st.buttonShadow;   // button shadow
        case 0x12: return Qt::black;         // button text
        case 0x14: return Qt::white;         // button highlight
        default: return st.buttonFace;       // button face and the rest
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

namespace {

// A step that cannot be carried out (limits of lists and tables, numbers out
// of range, a row outside a table): ends the pass, or after a FONT tag only
// the token's remaining action.
struct RenderFailure {
};

qint64 checkedLong(double v)
{
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        throw RenderFailure();
    return qint64(std::nearbyint(v));
}

qint64 checked16(qint64 v)
{
    if (v < -32768 || v > 32767)
        throw RenderFailure();
    return v;
}

qint32 toField(qint64 v)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw RenderFailure();
    return qint32(v);
}

// A run of text that touches the tag before it in the source (no blank in
// between) still gets a separating blank, so a word split by a tag reads as
// two words; quotes, brackets and closing punctuation are the exception, as
// they belong to the word they touch ("<b>Preferenze</b>" stays together).
bool closesOnPrevious(const QString &word)
{
    if (word.isEmpty())
        return false;
    static const QString marks = QStringLiteral("\"')];:!?\u00BB\u201D\u2019");
    return marks.contains(word.front());
}

// Whether a run's last word leaves a quote or bracket open before a tag, so
// that the next run joins it without a blank. A straight quote opens when the
// word holds an odd number of them ("menu \"" opens, "\"a\"" closes); an
// apostrophe counts as one too ("dell'<i>ISTAT</i>").
bool opensOnNext(const QString &word)
{
    if (word.isEmpty())
        return false;
    const QChar last = word.back();
    if (last == QLatin1Char('"') || last == QLatin1Char('\''))
        return word.count(last) % 2 == 1;
    static const QString marks = QStringLiteral("([\u00AB\u201C\u2018");
    return marks.contains(last);
}

constexpr int kMaxListDepth = 16;
constexpr int kMaxTables = 16;
constexpr int kMaxColumns = 17;

struct TableState {
    bool outerCenter = false;
    qint64 border = 0;
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;
    qint64 height = 0;
    qint64 rowTop = 0;
    qint64 rowHeight = 0;
    qint64 cellOffset = 0;
    int column = 0;
    std::array<qint64, kMaxColumns> colLeft{};
    std::array<qint64, kMaxColumns> colRight{};
    qint64 padding = 0;
    qint64 spacing = 0;
    int tableToken = 0;
};

class Pass
{
  public:
    Pass(HtmlDocument &doc, HtmlSurface &sf, const RenderSettings &st, const ImageLoader &loader, bool layout)
        : doc(doc), tk(doc.tokens()), sf(sf), st(st), loader(loader), layout(layout)
    {
    }

    void run();

  private:
    bool step(HTMLToken &t);
    void tagAction(HTMLToken &t);
    void textFlow(HTMLToken &t);
    void drawPiece(QString piece);
    void image(HTMLToken &t);
    void listItem(HTMLToken &t);
    void tableStart(HTMLToken &t);
    void rowStart(HTMLToken &t);
    void cellStart(HTMLToken &t);
    void cellEnd();
    void rowEnd();
    void tableEnd();
    void computeColumnWidths(HTMLToken &table);
    void paintBackground();
    void frame3D(bool sunken, qint64 x1, qint64 y1, qint64 x2, qint64 y2);

    int parentOf(int i) const;
    int firstChild(int i) const;
    int nextSibling(int i) const;

    void resetFont();
    void recomputeLineHeight() { lineH = checkedLong(sf.textHeight(QStringLiteral("X")) + 4); }
    void recomputeIndentStep() { indentStep = checkedLong(2 * sf.textWidth(QStringLiteral("W"))); }
    void recomputeBoth()
    {
        recomputeLineHeight();
        recomputeIndentStep();
    }
    void newLine()
    {
        penY += lineH;
        recomputeLineHeight();
    }
    void lineStart() { penX = LM + indentation; }
    void setWrapIndent(HTMLToken &t, qint64 v)
    {
        wrapIndent = v;
        t.lngWrapIndent = toField(v);
    }
    TableState &currentTable()
    {
        if (tableDepth < 1 || tableDepth > kMaxTables)
            throw RenderFailure();
        return tables[size_t(tableDepth - 1)];
    }
    QColor color(ColorValue v) const { return colorFromValue(v, st); }

    HtmlDocument &doc;
    std::vector<HTMLToken> &tk;
    HtmlSurface &sf;
    const RenderSettings &st;
    const ImageLoader &loader;
    const bool layout;

    qint64 penX = 0, penY = 0, scroll = 0;
    qint64 LM = 4, RL = 0, lineH = 0, indentStep = 0, indentation = 0, wrapIndent = 0;
    float curFontSize = 10;
    int listDepth = 0;
    std::array<bool, kMaxListDepth + 1> listNumbered{};
    std::array<int, kMaxListDepth + 1> itemCounter{};
    bool centring = false, rightAlign = false, gap = false, skipping = false;
    int openAnchor = -1;
    qint64 anchorRight = 0;
    bool underlinePending = false;
    bool joinNext = false; // the last run left a quote or bracket open against a tag
    int tableDepth = 0;
    bool inTable = false;
    std::array<TableState, kMaxTables> tables{};
    bool tolerant = false;
};

void Pass::resetFont()
{
    sf.font = SurfaceFont{st.defaultFontName, st.defaultFontSize, false, false, false};
    sf.foreColor = color(doc.textColor());
}

void Pass::run()
{
    const int n = int(tk.size());
    try {
        sf.clear(st.backColor);
        resetFont();
        curFontSize = st.defaultFontSize;
        recomputeBoth();
        if (!layout && st.enableScroll)
            scroll = checked16(qint64(st.scrollValue) * 10);
        LM = 4;
        RL = checkedLong(sf.scaleWidth());
        penX = LM;
        penY = 4 - scroll;
        indentation = wrapIndent = 0;
        if (!doc.background().isEmpty())
            paintBackground();
    } catch (const RenderFailure &) {
        return;
    }

    int i = 1;
    while (i < n && tk[size_t(i)].lngTagCode != TagBody)
        ++i;
    if (i >= n)
        return; // no BODY: nothing but the background

    if (!layout) {
        // Skip what lies above the viewport, keeping only the font changes.
        for (; i < n; ++i) {
            HTMLToken &t = tk[size_t(i)];
            if (t.lngBottom >= scroll)
                break;
            try {
                if (t.lngTagCode == TagFont) {
                    tolerant = true;
                    sf.font.name = t.strFontName;
                    sf.font.size = t.sglFontSize;
                    sf.foreColor = color(t.lngColor);
                    curFontSize = t.sglFontSize;
                    recomputeBoth();
                } else if (t.lngTagCode == TagFontEnd) {
                    resetFont();
                    curFontSize = st.defaultFontSize;
                    recomputeBoth();
                } else if (!t.blnIsTag) {
                    joinNext = !t.strWords.isEmpty() && opensOnNext(t.strWords.back());
                } else if (t.lngTagCode == TagImg) {
                    joinNext = false;
                }
            } catch (const RenderFailure &) {
                if (!tolerant)
                    return;
            }
        }
        if (i >= n)
            return;
        penX = tk[size_t(i)].lngLeft;
        indentation = tk[size_t(i)].lngLeft - 4;
        penY = tk[size_t(i)].lngTop - scroll;
    }

    for (; i < n; ++i) {
        try {
            if (!step(tk[size_t(i)]))
                return;
        } catch (const RenderFailure &) {
            if (!tolerant)
                return;
        }
    }
}

bool Pass::step(HTMLToken &t)
{
    if (layout) {
        t.lngTop = toField(penY);
        t.lngLeft = toField(penX);
        t.lngWrapIndent = 0;
        if (centring)
            t.blnCenter = true;
    } else {
        if (penY > sf.scaleHeight() && !inTable)
            return false;
        penY = t.lngTop - scroll;
        penX = t.lngLeft;
        sf.currentX = double(penX);
    }

    if (!t.blnIsTag) {
        if (!skipping) {
            if (layout) {
                t.lngLeft = toField(penX);
                t.lngWrapIndent = toField(wrapIndent);
            }
            textFlow(t);
        }
    } else {
        tagAction(t);
    }

    if (layout && t.lngTagCode != TagComment) {
        t.lngBottom = toField(penY + lineH + 4);
        t.lngRight = toField(anchorRight);
    }
    return true;
}

void Pass::tagAction(HTMLToken &t)
{
    switch (t.lngTagCode) {
    case TagStrong: sf.font.bold = true; break;
    case TagStrongEnd: sf.font.bold = false; break;
    case TagEm: sf.font.italic = true; break;
    case TagEmEnd: sf.font.italic = false; break;
    case TagU: sf.font.underline = true; break;
    case TagUEnd: sf.font.underline = false; break;
    case TagP:
        if (layout) {
            lineStart();
            newLine();
            setWrapIndent(t, penX - LM);
        } else {
            recomputeLineHeight();
        }
        break;
    case TagPEnd:
        if (layout) {
            lineStart();
            setWrapIndent(t, penX - LM);
            if (gap) {
                gap = false;
            } else {
                newLine();
                gap = true;
            }
        }
        break;
    case TagBr:
        if (layout) {
            lineStart();
            newLine();
            setWrapIndent(t, penX - LM);
            gap = false;
        }
        break;
    case TagHr:
        if (layout) {
            penX = LM;
            t.lngTop = toField(penY);
        }
        sf.drawLine(double(LM), double(penY), double(RL - 4), double(penY), sf.foreColor);
        penY += 5;
        break;
    case TagUl:
    case TagOl:
        if (layout) {
            if (listDepth + 1 > kMaxListDepth || listDepth + 1 < 0)
                throw RenderFailure();
            listDepth += 1;
            listNumbered[size_t(listDepth)] = t.lngTagCode == TagOl;
            if (t.lngTagCode == TagOl)
                itemCounter[size_t(listDepth)] = 0;
            indentation += indentStep;
            setWrapIndent(t, indentation + indentStep);
            if (listDepth == 1 && !gap) {
                newLine();
                gap = true;
            } else {
                gap = false;
            }
        }
        break;
    case TagUlEnd:
    case TagOlEnd:
        if (layout) {
            listDepth -= 1;
            indentation = std::max<qint64>(indentation - indentStep, 0);
            setWrapIndent(t, indentation);
            if (listDepth == 0 && !gap) {
                newLine();
                gap = true;
            } else {
                gap = false;
            }
        }
        break;
    case TagLi: listItem(t); break;
    case TagBlockquote:
        if (layout) {
            penY += lineH;
            if (!gap)
                newLine();
            penX = LM + indentStep;
            indentation += indentStep;
            setWrapIndent(t, indentation);
        }
        break;
    case TagBlockquoteEnd:
        if (layout) {
            newLine();
            penX -= indentStep;
            indentation -= indentStep;
            setWrapIndent(t, indentation);
        }
        break;
    case TagH:
        if (layout)
            lineStart();
        sf.font.size = t.sglFontSize;
        sf.font.bold = true;
        recomputeBoth();
        if (layout && sf.currentY > 4 && !inTable)
            newLine();
        break;
    case TagHEnd:
    case TagBigEnd:
    case TagSmallEnd:
        if (layout) {
            lineStart();
            newLine();
        }
        sf.font.size = curFontSize;
        sf.font.bold = false;
        recomputeBoth();
        break;
    case TagBig:
    case TagSmall: sf.font.size = t.sglFontSize; break;
    case TagFont:
        tolerant = true;
        sf.font.name = t.strFontName;
        sf.font.size = t.sglFontSize;
        sf.foreColor = color(t.lngColor);
        curFontSize = t.sglFontSize;
        break;
    case TagFontEnd:
        resetFont();
        curFontSize = st.defaultFontSize;
        recomputeBoth();
        break;
    case TagA:
        if (st.enableAnchors) {
            if (!t.strHref.isEmpty()) {
                sf.foreColor = color(doc.linkColor());
                underlinePending = true;
            }
            openAnchor = t.intIndex;
            anchorRight = penX;
        }
        break;
    case TagAEnd:
        if (st.enableAnchors) {
            sf.font.underline = false;
            underlinePending = false;
            sf.foreColor = color(doc.textColor());
            if (openAnchor >= 0) {
                HTMLToken &a = tk[size_t(openAnchor)];
                if (layout)
                    a.lngBottom = toField(penY + lineH - 4);
                a.lngRight = toField(anchorRight);
                openAnchor = -1;
            }
        }
        break;
    case TagImg: image(t); break;
    case TagCenter:
        centring = true;
        rightAlign = false;
        if (layout) {
            lineStart();
            t.blnCenter = true;
        }
        break;
    case TagCenterEnd:
        centring = false;
        if (layout) {
            lineStart();
            t.blnCenter = false;
        }
        break;
    case TagForm:
    case TagScript:
    case TagStyle: skipping = true; break;
    case TagFormEnd:
    case TagScriptEnd:
    case TagStyleEnd: skipping = false; break;
    case TagTable: tableStart(t); break;
    case TagTableEnd: tableEnd(); break;
    case TagTr: rowStart(t); break;
    case TagTrEnd: rowEnd(); break;
    case TagTd: cellStart(t); break;
    case TagTdEnd: cellEnd(); break;
    default: break;
    }
}

void Pass::listItem(HTMLToken &t)
{
    if (layout) {
        lineStart();
        newLine();
        t.lngTop = toField(penY);
        t.lngWrapIndent = toField(indentation);
        if (listDepth < 0 || listDepth > kMaxListDepth)
            throw RenderFailure();
        if (listNumbered[size_t(listDepth)]) {
            itemCounter[size_t(listDepth)] += 1;
            t.blnNumbered = true;
            t.intNumber = qint16(checked16(itemCounter[size_t(listDepth)]));
        }
    }
    sf.currentY = double(penY);
    sf.currentX = double(LM + t.lngWrapIndent);
    if (t.blnNumbered) {
        sf.print(QString::number(t.intNumber) + QStringLiteral(". "), false);
        penX = checkedLong(double(penX) + sf.textWidth(QStringLiteral("W. ")));
    } else {
        const QString marker = QString(QChar(0x2022)) + QStringLiteral("  ");
        sf.print(marker, false);
        penX = checkedLong(double(penX) + sf.textWidth(marker));
    }
    setWrapIndent(t, penX - LM);
}

void Pass::textFlow(HTMLToken &t)
{
    const QStringList &words = t.strWords;
    if (!t.blnCenter && !rightAlign) {
        for (qsizetype k = 0; k < words.size(); ++k) {
            const QString &word = words.at(k);
            // The pen standing at the line start is told by its position; a
            // narrow first word may end anywhere, so no other position means
            // "start" (a pen at left margin + 4 used to drop the blank after
            // a word as narrow as "I").
            const bool touchesPrevious = k == 0 && (joinNext || closesOnPrevious(word));
            const bool noBlank = penX == LM + t.lngWrapIndent || word.isEmpty() ||
                                 word.startsWith(QLatin1Char('.')) || word.startsWith(QLatin1Char(',')) ||
                                 touchesPrevious;
            QString piece = noBlank ? word : QLatin1Char(' ') + word;
            if (double(penX) + sf.textWidth(piece) >= double(RL - 4)) {
                if (piece.startsWith(QLatin1Char(' ')))
                    piece.remove(0, 1);
                anchorRight = RL - 4;
                penX = LM + t.lngWrapIndent;
                newLine();
                if (openAnchor >= 0 && k == 0) {
                    tk[size_t(openAnchor)].lngLeft = toField(penX);
                    if (layout)
                        tk[size_t(openAnchor)].lngTop = toField(penY);
                }
                drawPiece(piece);
                if (openAnchor >= 0 && k == 0)
                    anchorRight = penX;
            } else if (!piece.isEmpty()) {
                drawPiece(piece);
                anchorRight = std::max(anchorRight, penX);
            }
        }
        joinNext = !words.isEmpty() && opensOnNext(words.back());
        return;
    }

    joinNext = false;

    qsizetype i = 0;
    const qsizetype n = words.size();
    while (i < n) {
        QString line = words.at(i++);
        while (i < n && double(LM) + sf.textWidth(line + QLatin1Char(' ') + words.at(i)) <= double(RL - 8))
            line += QLatin1Char(' ') + words.at(i++);
        const double w = sf.textWidth(line);
        const double x = rightAlign ? double(RL) - w : (double(RL - LM) - w) / 2 + double(LM);
        sf.currentX = x;
        sf.currentY = double(penY);
        penX = checkedLong(x);
        if (openAnchor >= 0) {
            if (layout)
                tk[size_t(openAnchor)].lngTop = toField(penY);
            anchorRight = checkedLong(double(penX) + w);
        }
        sf.print(line, true);
        gap = false;
        newLine();
    }
}

void Pass::drawPiece(QString piece)
{
    sf.currentX = double(penX);
    sf.currentY = double(penY);
    if (underlinePending) {
        if (piece.startsWith(QLatin1Char(' '))) {
            sf.print(QStringLiteral(" "), false);
            penX = checkedLong(double(penX) + sf.textWidth(QStringLiteral(" ")));
            piece.remove(0, 1);
        }
        sf.font.underline = true;
        underlinePending = false;
    }
    sf.print(piece, true);
    penX = checkedLong(double(penX) + sf.textWidth(piece));
    gap = false;
}

void Pass::image(HTMLToken &t)
{
    joinNext = false;
    QImage picture;
    if (loader)
        loader(t.strSrc, picture);
    if (picture.isNull()) {
        if (t.strAlt.isEmpty())
            return;
        const QString alt = QLatin1Char('[') + t.strAlt + QLatin1Char(']');
        sf.currentX = double(penX);
        sf.currentY = double(penY);
        sf.print(alt, true);
        penX = checkedLong(double(penX) + sf.textWidth(alt + QLatin1Char(' ')));
        anchorRight = penX;
        return;
    }
    if (!inTable && penY > 4 && !gap) {
        if (layout) {
            penY += lineH;
            t.lngTop = toField(penY);
        }
        recomputeLineHeight();
    }
    if (t.lngWidth == 0)
        t.lngWidth = picture.width();
    if (t.lngHeight == 0)
        t.lngHeight = picture.height();
    const qint64 w = t.lngWidth, h = t.lngHeight, border = t.intBorder;
    const qint64 hs = t.intHSpace, vs = t.intVSpace;
    if (centring || t.blnCenter) {
        t.blnCenter = true;
        penX = std::max<qint64>((RL - LM - w) / 2 + LM, LM);
    }
    penX += hs;
    if (border >= 1)
        frame3D(true, penX, penY + vs, penX + w + border, penY + vs + h + border);
    penX += border;
    penY += border;
    sf.drawPicture(picture, double(penX), double(penY + vs), double(w), double(h));
    penX += w + border + hs;
    lineH = std::max(lineH, h + 2 * border + 2 * vs);
    anchorRight = penX;
}

void Pass::frame3D(bool sunken, qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    const QColor saved = sf.foreColor;
    const QColor light = st.backColor.rgb() == QColor(Qt::white).rgb() ? st.buttonFace : QColor(Qt::white);
    const QColor shadow = st.buttonShadow;
    const QColor topLeft = sunken ? shadow : light;
    const QColor bottomRight = sunken ? light : shadow;
    sf.drawLine(double(x1), double(y1), double(x2), double(y1), topLeft);
    sf.drawLine(double(x1), double(y1), double(x1), double(y2), topLeft);
    sf.drawLine(double(x2), double(y1), double(x2), double(y2), bottomRight);
    sf.drawLine(double(x1), double(y2), double(x2 + 1), double(y2), bottomRight);
    sf.foreColor = saved;
}

void Pass::paintBackground()
{
    QImage picture;
    if (loader)
        loader(doc.background(), picture);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;
    const qint64 w = picture.width(), h = picture.height();
    const qint64 rows = roundEven(sf.scaleHeight() / double(h)) + 1;
    const qint64 cols = roundEven(sf.scaleWidth() / double(w));
    const qint64 shift = scroll % h;
    for (qint64 i = 0; i <= rows; ++i)
        for (qint64 j = 0; j <= cols; ++j)
            sf.drawPicture(picture, double(w * j), double(h * i - shift), double(w), double(h));
}

// --- Tables -----------------------------------------------------------------

int Pass::parentOf(int i) const
{
    const int p = tk[size_t(i)].intParent;
    return p > 0 ? p : -1;
}

int Pass::firstChild(int i) const
{
    const HTMLToken &t = tk[size_t(i)];
    return t.intChildCount > 0 && !t.intChildren.empty() ? t.intChildren.front() : -1;
}

int Pass::nextSibling(int i) const
{
    const int p = parentOf(i);
    if (p < 0)
        return -1;
    const HTMLToken &parent = tk[size_t(p)];
    const int next = tk[size_t(i)].intChildPos + 1;
    if (next < parent.intChildCount && size_t(next) < parent.intChildren.size())
        return parent.intChildren[size_t(next)];
    return -1;
}

void Pass::computeColumnWidths(HTMLToken &table)
{
    int row = firstChild(table.intIndex);
    while (row >= 0 && tk[size_t(row)].lngTagCode != TagTr)
        row = nextSibling(row);
    if (row < 0)
        return;

    qint64 n = 0;
    for (int c = firstChild(row); c >= 0; c = nextSibling(c))
        n = checked16(n + tk[size_t(c)].intColSpan);
    const qint64 B = table.intBorder, S = table.intCellSpacing;
    const qint64 A = qint64(table.lngTableWidthPx) - checked16(2 * B * (n + 1)) - checked16(S * n);

    int defining = -1;
    for (int r = firstChild(table.intIndex); r >= 0 && defining < 0; r = nextSibling(r)) {
        if (tk[size_t(r)].lngTagCode != TagTr)
            continue;
        bool spans = false;
        for (int c = firstChild(r); c >= 0; c = nextSibling(c))
            if (tk[size_t(c)].intColSpan > 1)
                spans = true;
        if (!spans)
            defining = r;
    }

    std::array<float, kMaxColumns> widths{};
    if (defining >= 0) {
        std::array<bool, kMaxColumns> automatic{};
        int col = 0, autos = 0;
        double fixed = 0;
        for (int c = firstChild(defining); c >= 0; c = nextSibling(c)) {
            const HTMLToken &cell = tk[size_t(c)];
            if (cell.lngTagCode != TagTd)
                continue;
            if (col >= kMaxColumns)
                throw RenderFailure();
            if (cell.sglCellWidth == 1.0f) {
                automatic[size_t(col)] = true;
                ++autos;
            } else if (cell.sglCellWidth > 1) {
                widths[size_t(col)] = cell.sglCellWidth;
            } else {
                widths[size_t(col)] = float(double(cell.sglCellWidth) * double(A));
            }
            if (!automatic[size_t(col)])
                fixed += widths[size_t(col)];
            ++col;
        }
        if (autos > 0) {
            const qint64 each = checkedLong(double(A) - fixed) / autos;
            for (int c = 0; c < kMaxColumns; ++c)
                if (automatic[size_t(c)])
                    widths[size_t(c)] = float(each);
        }
    } else {
        if (n <= 0 || n > kMaxColumns)
            throw RenderFailure();
        for (qint64 c = 0; c < n; ++c)
            widths[size_t(c)] = float(double(A) / double(n));
    }
    if (n > kMaxColumns)
        throw RenderFailure();

    double sum = 0;
    for (qint64 c = 0; c < n; ++c)
        sum += widths[size_t(c)];
    if (sum < double(table.lngTableWidthPx)) {
        for (qint64 c = 0; c < n; ++c) {
            if (sum == 0)
                throw RenderFailure();
            widths[size_t(c)] = float(double(widths[size_t(c)]) * (double(A) / sum));
        }
    } else if (sum > 1 && table.sglTableWidth > 1 && sum > double(table.lngTableWidthPx)) {
        table.lngTableWidthPx = toField(checkedLong(sum));
    }

    for (int r = firstChild(table.intIndex); r >= 0; r = nextSibling(r)) {
        if (tk[size_t(r)].lngTagCode != TagTr)
            continue;
        int col = 0;
        for (int c = firstChild(r); c >= 0; c = nextSibling(c)) {
            HTMLToken &cell = tk[size_t(c)];
            if (cell.lngTagCode != TagTd)
                continue;
            const qint64 k = cell.intColSpan;
            qint64 px = checked16((2 * B + S) * (k - 1));
            for (qint64 j = 0; j < k; ++j) {
                if (col >= kMaxColumns)
                    throw RenderFailure();
                px = checked16(checkedLong(double(px) + double(widths[size_t(col)])));
                ++col;
            }
            cell.intCellWidthPx = qint16(px);
        }
    }
}

void Pass::tableStart(HTMLToken &t)
{
    if (layout) {
        if (tableDepth == 0 && penY >= 5) {
            penY += lineH;
            t.lngTop = toField(penY);
            recomputeLineHeight();
        }
    } else {
        recomputeLineHeight();
    }
    inTable = true;
    const qint64 B = t.intBorder, S = t.intCellSpacing, P = t.intCellPadding;
    qint64 width;
    if (t.sglTableWidth > 1)
        width = checkedLong(t.sglTableWidth);
    else
        width = checkedLong(double(RL - LM - 8 - 2 * B - S) * double(t.sglTableWidth));
    t.lngTableWidthPx = toField(width);
    computeColumnWidths(t);

    if (tableDepth >= kMaxTables)
        throw RenderFailure();
    TableState &ts = tables[size_t(tableDepth)];
    ts = TableState{};
    ts.top = penY;
    ts.rowTop = penY + B;
    ts.rowHeight = 0;
    ts.border = B;
    ts.height = B;
    ts.width = width;
    ts.spacing = S;
    ts.padding = P;
    ts.tableToken = t.intIndex;
    const qint64 base = tableDepth == 0 ? LM : LM + P;
    ts.left = base;
    if (t.blnCenter) {
        const qint64 centred = (RL - LM - width) / 2 + LM;
        if (centred >= LM)
            ts.left = centred;
    }
    ts.outerCenter = centring;
    centring = false;
    tableDepth += 1;
}

void Pass::rowStart(HTMLToken &t)
{
    TableState &ts = currentTable();
    penX = LM + indentation;
    t.lngWrapIndent = toField(indentation);
    ts.rowTop += ts.rowHeight;
    ts.rowHeight = roundEven(double(ts.spacing) / 2);
    ts.cellOffset = roundEven(double(ts.spacing) / 2 + 2 * double(ts.border));
    ts.column = 0;
}

void Pass::cellStart(HTMLToken &t)
{
    TableState &ts = currentTable();
    centring = t.blnCenter;
    rightAlign = t.blnRight;
    const qint64 cellLeft = ts.left + ts.cellOffset;
    LM = cellLeft + ts.padding;
    RL = qint64(t.intCellWidthPx) + cellLeft - ts.padding;
    penX = LM;
    if (ts.column < 0 || ts.column >= kMaxColumns)
        throw RenderFailure();
    ts.colLeft[size_t(ts.column)] = cellLeft;
    ts.colRight[size_t(ts.column)] = ts.padding + RL + ts.border;
    const qint64 reach = ts.colRight[size_t(ts.column)] + ts.spacing / 2 + ts.border - ts.left;
    if (ts.width < reach)
        ts.width = reach;
    ts.column += 1;
    penY = roundEven(double(ts.spacing) / 2 + double(ts.rowTop + ts.border + ts.padding));
}

void Pass::cellEnd()
{
    TableState &ts = currentTable();
    if (lineH != checkedLong(sf.textHeight(QStringLiteral("X")) + 4)) {
        if (sf.currentY < double(penY + lineH))
            sf.currentY = double(penY + lineH);
        recomputeLineHeight();
    }
    const double cellHeight =
        sf.currentY + double(ts.padding) / 2 + double(ts.border) - double(ts.rowTop);
    if (cellHeight > double(ts.rowHeight))
        ts.rowHeight = checkedLong(cellHeight);
    if (ts.column < 1 || ts.column > kMaxColumns)
        throw RenderFailure();
    ts.cellOffset = ts.spacing + ts.colRight[size_t(ts.column - 1)] + ts.border - ts.left;
    centring = false;
    rightAlign = false;
}

void Pass::rowEnd()
{
    TableState &ts = currentTable();
    if (ts.rowTop >= penY)
        penY += lineH;
    penX = LM + indentation;
    if (ts.rowHeight > 0)
        ts.height += ts.rowHeight + ts.spacing / 2 + ts.border;
    if (ts.border >= 1) {
        for (int c = 0; c < ts.column && c < kMaxColumns; ++c)
            frame3D(true, ts.colLeft[size_t(c)], roundEven(double(ts.rowTop) + double(ts.spacing) / 2),
                    ts.colRight[size_t(c)], ts.rowTop + ts.rowHeight);
    }
    ts.rowHeight = roundEven(double(ts.spacing) / 2 + double(ts.rowHeight + ts.border));
}

void Pass::tableEnd()
{
    TableState &ts = currentTable();
    if (ts.border >= 1)
        frame3D(false, ts.left, ts.top, ts.left + ts.width, ts.top + ts.height);
    if (layout)
        tk[size_t(ts.tableToken)].lngBottom = toField(ts.top + ts.height + lineH + 3);
    const TableState closed = ts;
    tableDepth -= 1;
    recomputeLineHeight();
    if (tableDepth > 0) {
        LM = tables[size_t(tableDepth - 1)].left;
    } else {
        LM = 4;
        RL = checkedLong(sf.scaleWidth());
        inTable = false;
    }
    centring = closed.outerCenter;
    penY = closed.top + closed.height;
}

} // namespace

void renderDocument(HtmlDocument &document, HtmlSurface &surface, const RenderSettings &settings,
                    const ImageLoader &loader, bool layout)
{
    Pass(document, surface, settings, loader, layout).run();
}

} // namespace htmllabel
