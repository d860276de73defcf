#pragma once

// The drawing pass of the HTML label, shared by the files that carry out its
// parts (tags and lists, text and pictures, tables). Private to render/.

#include "htmllabel/render/HtmlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace htmllabel::pass {

// A step that cannot be carried out (limits of lists and tables, numbers out
// of range, a row outside a table): ends the pass, or after a FONT tag only
// the token's remaining action.
struct RenderFailure {
};

inline qint64 checkedLong(double v)
{
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        throw RenderFailure();
    return qint64(std::nearbyint(v));
}

inline qint64 checked16(qint64 v)
{
    if (v < -32768 || v > 32767)
        throw RenderFailure();
    return v;
}

inline qint32 toField(qint64 v)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw RenderFailure();
    return qint32(v);
}

// Word-joining rules of text runs against the tags around them (RenderText.cpp).
bool closesOnPrevious(const QString &word);
bool opensOnNext(const QString &word);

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

} // namespace htmllabel::pass
