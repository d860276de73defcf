/*
 * Lays out HTML tables as their tags go by: column widths are fixed when a table opens, and row
 * heights grow as the cells are filled. tableStart sizes the columns and sets up a TableState,
 * which the row and cell handlers read and update until tableEnd closes it and puts the pen below
 * the table. The handlers depend on that nesting order, because cellStart moves the margins LM and
 * RL to the inside of the cell and later calls build on the values left behind. Positions that
 * must outlast the pass are stored in the tokens when layout is set.
 */
#include "htmllabel/render/RenderPass.h"


// Tables: the token tree of a table, its column widths, and the placing of
// its rows and cells.

namespace htmllabel::pass {

// Token 0 does not count as a parent: an intParent of 0 or less gives -1, and nextSibling then
// ends the walk.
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

// intChildPos is the token's zero-based place in its parent's list, so the next sibling is at that
// place plus one; past the end the result is -1, which stops the loops below.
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

// Counts the columns, finds a row that can define their widths, fits those widths to the table and
// gives each cell the sum of the columns it covers. lngTableWidthPx must be set beforehand.
// Without any row the table is left untouched.
void Pass::computeColumnWidths(HTMLToken &table)
{
    int row = firstChild(table.intIndex);
    while (row >= 0 && tk[size_t(row)].lngTagCode != TagTr)
        row = nextSibling(row);
    if (row < 0)
        return;

    // A spanning cell counts once for each column it covers: cells spanning 1, 2 and 1 give n = 4.
    qint64 n = 0;
    for (int c = firstChild(row); c >= 0; c = nextSibling(c))
        n = checked16(n + tk[size_t(c)].intColSpan);
    const qint64 B = table.intBorder, S = table.intCellSpacing;
    // A is the width left for content after borders and spacing. With a width of 400, B = 1, S = 2
    // and n = 3 it is 400 - 8 - 6 = 386.
    const qint64 A = qint64(table.lngTableWidthPx) - checked16(2 * B * (n + 1)) - checked16(S * n);

    // Only a row without spanning cells tells the width of each single column, so the first such
    // row is taken, wherever it stands.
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
            // The cell width has three readings: exactly 1 is automatic, above 1 is pixels, below
            // 1 is a share of A. With A = 386, 120 stays 120 and 0.5 becomes 193.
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
            // Automatic columns share evenly what the others leave: A = 386 with 100 fixed and two
            // automatic columns gives 143 each.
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
    // n comes from the first row, not from the defining one, so it needs its own bound before it
    // indexes widths.
    if (n > kMaxColumns)
        throw RenderFailure();

    double sum = 0;
    for (qint64 c = 0; c < n; ++c)
        sum += widths[size_t(c)];
    // The comparison is with the full table width but the scaling aims at A. A sum of 193 with A =
    // 386 doubles each column, while a sum between A and the table width shrinks them slightly.
    if (sum < double(table.lngTableWidthPx)) {
        for (qint64 c = 0; c < n; ++c) {
            if (sum == 0)
                throw RenderFailure();
            widths[size_t(c)] = float(double(widths[size_t(c)]) * (double(A) / sum));
        }
    } else if (sum > 1 && table.sglTableWidth > 1 && sum > double(table.lngTableWidthPx)) {
        // Only a table sized in pixels grows to fit its columns; one sized as a share of the page
        // keeps its width.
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
            // A spanning cell also takes the borders and spacing between its columns: with B = 1
            // and S = 2, three columns start from 4 * 2 = 8 pixels, a single one from 0.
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
        // Only an outermost table with something above it moves to a new line; a nested one starts
        // at the pen.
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
    // The slot may still hold the values of an earlier table at the same depth.
    ts = TableState{};
    ts.top = penY;
    ts.rowTop = penY + B;
    ts.rowHeight = 0;
    ts.border = B;
    ts.height = B;
    // This is the requested width, even if computeColumnWidths has raised the token's; cellStart
    // widens it when a cell reaches further right.
    ts.width = width;
    ts.spacing = S;
    ts.padding = P;
    ts.tableToken = t.intIndex;
    const qint64 base = tableDepth == 0 ? LM : LM + P;
    ts.left = base;
    if (t.blnCenter) {
        const qint64 centred = (RL - LM - width) / 2 + LM;
        // A table wider than its space would be centred to the left of the margin, so it keeps the
        // base position.
        if (centred >= LM)
            ts.left = centred;
    }
    // The surrounding centring is put aside so that it does not leak into the cells; tableEnd
    // brings it back.
    ts.outerCenter = centring;
    centring = false;
    tableDepth += 1;
}

void Pass::rowStart(HTMLToken &t)
{
    TableState &ts = currentTable();
    penX = LM + indentation;
    t.lngWrapIndent = toField(indentation);
    // rowHeight still holds the previous row's full advance, so this must precede the reset below;
    // for the first row it is 0.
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
    // The margins become the inside of the cell, so text wraps there. A cell at 10, 100 wide with
    // padding 3, gets LM = 13 and RL = 107.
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
    // The pen is placed from the row's top, not from where the previous cell ended, so cells of a
    // row start level.
    penY = roundEven(double(ts.spacing) / 2 + double(ts.rowTop + ts.border + ts.padding));
}

void Pass::cellEnd()
{
    TableState &ts = currentTable();
    // A line height other than that of plain text means something else, such as a picture, set it,
    // so the bottom of that line counts as the end of the content.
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
    // cellStart has already advanced the column, so the cell just closed is column - 1; the next
    // one starts past its right edge, border and spacing.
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
    // The frames wait until here because the row's height is known only after its last cell.
    if (ts.border >= 1) {
        for (int c = 0; c < ts.column && c < kMaxColumns; ++c)
            frame3D(true, ts.colLeft[size_t(c)], roundEven(double(ts.rowTop) + double(ts.spacing) / 2),
                    ts.colRight[size_t(c)], ts.rowTop + ts.rowHeight);
    }
    // Turns the height into the distance to the next row, which rowStart adds to rowTop: 20 with S
    // = 2 and B = 1 becomes 22.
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
    // The pen goes below the whole table, wherever the last cell left it.
    penY = closed.top + closed.height;
}

} // namespace htmllabel::pass
