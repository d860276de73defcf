/*
 * Every cell is a QTableWidgetItem that carries its own text, type, lock, format and tag in data
 * roles, copied from its column's layout when the item is made. A column setter changes the layout
 * first and then the cells already there, so later rows start alike, while a cell setter touches
 * one item and leaves the layout alone. Readers go through cellItem, which makes nothing, and
 * writers through ensureItem, which makes a lacking item. Both turn the 1-based numbers into Qt's
 * 0-based ones and give null outside the grid, so a stray write is dropped. Columns must exist
 * before their layouts are set. Sorting moves the items themselves, so all a cell holds travels
 * with its row.
 */
#include "platform/grid/SpreadGrid.h"

#include "platform/grid/NumberValidator.h"
#include "platform/grid/SpreadGridDelegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

// What the grid holds: its size, its column layouts, each cell's text and
// format, and its rows (added, removed, cleared, sorted).


void SpreadGrid::setMaxRows(int rows)
{
    const int old = rowCount();
    setRowCount(std::max(0, rows));
    // Only rows that were not there before are filled: going from 3 rows to 5 fills 4 and 5. When
    // the grid shrinks the loop does not run, and Qt deletes the items of the rows cut off.
    for (int r = old + 1; r <= rows; ++r)
        fillRow(r);
    fitRowHeadings();
}

// The row headings keep the width they were given, unless the number of the
// last row does not fit in it (a grid of tens of thousands of rows would
// show "3275" for row 32.759).
void SpreadGrid::fitRowHeadings()
{
    // Negative means that no width was ever given for column 0, so the header keeps sizing itself.
    if (m_rowHeadingWidth < 0)
        return;
    QFont f = verticalHeader()->font();
    f.setBold(true); // the heading of the current row
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, verticalHeader()) + 4;
    const int needed = QFontMetrics(f).horizontalAdvance(QString::number(rowCount())) + margin;
    // The given width is a floor, kept apart in m_rowHeadingWidth: a heading widened for a long
    // row number can come back to it when this runs again with fewer rows.
    verticalHeader()->setFixedWidth(std::max(m_rowHeadingWidth, needed));
}

void SpreadGrid::setMaxCols(int cols)
{
    cols = std::max(0, cols);
    setColumnCount(cols);
    // The layouts are kept in step with Qt's columns, which is what lets the column setters check
    // columnCount() and then index m_columns directly. Cutting columns loses their layouts, and
    // columns added again start from the defaults. Rows already there get their items in a new
    // column only when something writes to them or a sort passes over them.
    m_columns.resize(cols);
    // Without a header item Qt would show the column's number as its heading, so an empty one is
    // set. Headings already given are left as they are.
    for (int c = 1; c <= cols; ++c)
        if (!horizontalHeaderItem(c - 1))
            setHorizontalHeaderItem(c - 1, new QTableWidgetItem(QString()));
}

void SpreadGrid::setColumnHeading(int col, const QString &heading)
{
    if (col < 1 || col > columnCount())
        return;
    // The table owns the header item and deletes the one it replaces, so no pointer to a heading
    // may be kept across this call.
    setHorizontalHeaderItem(col - 1, new QTableWidgetItem(heading));
}

QString SpreadGrid::columnHeading(int col) const
{
    const QTableWidgetItem *h = (col >= 1 && col <= columnCount()) ? horizontalHeaderItem(col - 1) : nullptr;
    return h ? h->text() : QString();
}

void SpreadGrid::setColumnWidthTwips(int col, int twips)
{
    // Column 0 is the row headings, which Qt keeps in a separate header. The division drops the
    // fraction: 1000 twips give 66 pixels. The width is stored before fitRowHeadings runs, as that
    // is the floor it reads.
    if (col == 0) {
        m_rowHeadingWidth = twips / 15;
        verticalHeader()->setFixedWidth(m_rowHeadingWidth);
        fitRowHeadings();
    } else if (col <= columnCount())
        setColumnWidth(col - 1, twips / 15);
}

const SpreadGrid::ColumnLayout &SpreadGrid::layout(int col) const
{
    // Callers get a reference in every case: the shared default layout stands in for a column
    // outside the grid. A reference into m_columns does not outlive a setMaxCols, which may move
    // the vector.
    static const ColumnLayout none;
    return (col >= 1 && col <= static_cast<int>(m_columns.size())) ? m_columns[col - 1] : none;
}

void SpreadGrid::fillRow(int row)
{
    for (int c = 1; c <= columnCount(); ++c)
        ensureItem(row, c);
}

// ensureItem calls this before the item is in the table, so none of these writes is announced as a
// change of the cell.
void SpreadGrid::applyLayout(QTableWidgetItem *it, const ColumnLayout &l)
{
    it->setData(RoleType, static_cast<int>(l.type));
    it->setData(RoleItems, l.items);
    it->setData(RoleLocked, l.locked);
    it->setData(RoleSymbol, l.amount.symbol);
    it->setData(RoleDecimals, l.amount.decimals);
    it->setData(RoleMinimum, l.amount.minimum);
    it->setData(RoleMaximum, l.amount.maximum);
    it->setData(RoleRounds, l.amount.roundsDecimals);
    it->setData(RoleCaption, l.buttonCaption);
    it->setData(RoleMaxLength, l.maxLength);
    it->setTextAlignment(l.type == CellType::Amount ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                    : l.alignment);
    // Only check cells are given a check state: Qt takes the mere presence of that role as a box
    // to draw, so a text cell must be left without one.
    if (l.type == CellType::Check)
        it->setCheckState(Qt::Unchecked);
    // Last, because the flags are worked out from the type and the lock written above.
    applyFlags(it);
}

// Rebuilds the flags whole from RoleType and RoleLocked, so it must run after either changes. A
// locked cell stays enabled and selectable, so the cursor can still stand on it. A button is never
// editable, locked or not; its click is handled by the grid's cellClicked connection, which checks
// the lock itself.
void SpreadGrid::applyFlags(QTableWidgetItem *it) const
{
    const auto type = static_cast<CellType>(it->data(RoleType).toInt());
    const bool locked = it->data(RoleLocked).toBool();
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!locked) {
        if (type == CellType::Check)
            f |= Qt::ItemIsUserCheckable;
        else if (type != CellType::Button)
            f |= Qt::ItemIsEditable;
    }
    it->setFlags(f);
}

QTableWidgetItem *SpreadGrid::cellItem(int row, int col) const
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount())
        return nullptr;
    return QTableWidget::item(row - 1, col - 1);
}

// The way a cell comes to exist: made with its column's layout, then handed to the table, which
// owns it from setItem on. Null comes back only for a position outside the grid, hence the test in
// each caller.
QTableWidgetItem *SpreadGrid::ensureItem(int row, int col)
{
    if (row < 1 || col < 1 || row > rowCount() || col > columnCount())
        return nullptr;
    QTableWidgetItem *it = QTableWidget::item(row - 1, col - 1);
    if (!it) {
        it = new QTableWidgetItem(QString());
        applyLayout(it, layout(col));
        setItem(row - 1, col - 1, it);
    }
    return it;
}

void SpreadGrid::setColumnType(int col, CellType type)
{
    if (col < 1 || col > columnCount())
        return;
    // The layout goes first, so that an item made during the loop below already takes the new
    // type. The loop then overrides any type given to single cells of the column.
    m_columns[col - 1].type = type;
    for (int r = 1; r <= rowCount(); ++r)
        setCellType(r, col, type);
}

void SpreadGrid::setColumnComboItems(int col, const QStringList &items)
{
    if (col < 1 || col > columnCount())
        return;
    m_columns[col - 1].items = items;
    for (int r = 1; r <= rowCount(); ++r)
        setComboItems(r, col, items);
}

void SpreadGrid::setColumnButtonCaption(int col, const QString &caption)
{
    if (col < 1 || col > columnCount())
        return;
    m_columns[col - 1].buttonCaption = caption;
    for (int r = 1; r <= rowCount(); ++r)
        if (auto *it = ensureItem(r, col))
            it->setData(RoleCaption, caption);
}

void SpreadGrid::setColumnLocked(int col, bool locked)
{
    if (col < 1 || col > columnCount())
        return;
    m_columns[col - 1].locked = locked;
    for (int r = 1; r <= rowCount(); ++r)
        setCellLocked(r, col, locked);
}

void SpreadGrid::setColumnMaxLength(int col, int length)
{
    if (col < 1 || col > columnCount())
        return;
    m_columns[col - 1].maxLength = length;
    for (int r = 1; r <= rowCount(); ++r)
        if (auto *it = ensureItem(r, col))
            it->setData(RoleMaxLength, length);
}

void SpreadGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col < 1 || col > columnCount())
        return;
    m_columns[col - 1].alignment = alignment;
    for (int r = 1; r <= rowCount(); ++r)
        if (auto *it = ensureItem(r, col))
            it->setTextAlignment(alignment);
}

void SpreadGrid::setColumnNumberFormat(int col, int decimals, double minimum, double maximum)
{
    if (col < 1 || col > columnCount())
        return;
    ColumnLayout &l = m_columns[col - 1];
    l.type = CellType::Number;
    // The whole format is replaced, so a symbol left from an earlier amount column does not reach
    // rows added later; the loop clears it from the cells already there.
    l.amount = AmountFormat{QString(), decimals, minimum, maximum};
    for (int r = 1; r <= rowCount(); ++r)
        if (auto *it = ensureItem(r, col)) {
            it->setData(RoleDecimals, decimals);
            it->setData(RoleMinimum, minimum);
            it->setData(RoleMaximum, maximum);
            it->setData(RoleSymbol, QString());
            setCellType(r, col, CellType::Number);
        }
}

QString SpreadGrid::text(int row, int col) const
{
    // The edit role holds the bare text, without the symbol an amount cell shows around it.
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(Qt::EditRole).toString() : QString();
}

void SpreadGrid::setText(int row, int col, const QString &text)
{
    if (auto *it = ensureItem(row, col))
        it->setData(Qt::EditRole, text);
}

int SpreadGrid::cellTag(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(RoleTag).toInt() : 0;
}

void SpreadGrid::setCellTag(int row, int col, int tag)
{
    // A tag of 0 is stored as no value at all, and reads back as 0 through toInt, so a cell tagged
    // 0 and one never tagged are the same.
    if (auto *it = ensureItem(row, col))
        it->setData(RoleTag, tag ? QVariant(tag) : QVariant());
}

bool SpreadGrid::isChecked(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it && it->checkState() == Qt::Checked;
}

void SpreadGrid::setChecked(int row, int col, bool checked)
{
    if (auto *it = ensureItem(row, col))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

CellType SpreadGrid::cellType(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    // A cell with no item yet answers with its column's type, the one it would be made with;
    // outside the columns the answer is Text.
    return it ? static_cast<CellType>(it->data(RoleType).toInt()) : layout(col).type;
}

void SpreadGrid::setCellType(int row, int col, CellType type)
{
    if (auto *it = ensureItem(row, col)) {
        it->setData(RoleType, static_cast<int>(type));
        // The box is unticked only when the cell has no check state yet, so setting the type of a
        // ticked check cell again does not lose its tick.
        if (type == CellType::Check && it->data(Qt::CheckStateRole).isNull())
            it->setCheckState(Qt::Unchecked);
        if (type == CellType::Amount)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyFlags(it);
    }
}

QStringList SpreadGrid::comboItems(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(RoleItems).toStringList() : layout(col).items;
}

void SpreadGrid::setComboItems(int row, int col, const QStringList &items)
{
    if (auto *it = ensureItem(row, col))
        it->setData(RoleItems, items);
}

AmountFormat SpreadGrid::amountFormat(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    if (!it)
        return layout(col).amount;
    AmountFormat f;
    f.symbol = it->data(RoleSymbol).toString();
    f.decimals = it->data(RoleDecimals).toInt();
    f.minimum = it->data(RoleMinimum).toDouble();
    f.maximum = it->data(RoleMaximum).toDouble();
    f.roundsDecimals = it->data(RoleRounds).toBool();
    return f;
}

// Concerns this one cell: rows added later still take the column's format, not this one.
void SpreadGrid::setAmountFormat(int row, int col, const AmountFormat &format)
{
    if (auto *it = ensureItem(row, col)) {
        it->setData(RoleSymbol, format.symbol);
        it->setData(RoleDecimals, format.decimals);
        it->setData(RoleMinimum, format.minimum);
        it->setData(RoleMaximum, format.maximum);
        it->setData(RoleRounds, format.roundsDecimals);
        setCellType(row, col, CellType::Amount);
    }
}

bool SpreadGrid::isCellLocked(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(RoleLocked).toBool() : layout(col).locked;
}

void SpreadGrid::setCellLocked(int row, int col, bool locked)
{
    // The lock lives in its own role and the flags follow from it, so unlocking a cell gives back
    // just what its type allows. setColumnLocked passes here for each row and so overrides locks
    // set on single cells or rows.
    if (auto *it = ensureItem(row, col)) {
        it->setData(RoleLocked, locked);
        applyFlags(it);
    }
}

void SpreadGrid::setRowLocked(int row, bool locked)
{
    for (int c = 1; c <= columnCount(); ++c)
        setCellLocked(row, c, locked);
}

QColor SpreadGrid::cellBackground(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->background().color() : QColor();
}

void SpreadGrid::setCellBackground(int row, int col, const QColor &color)
{
    if (auto *it = ensureItem(row, col))
        it->setBackground(color);
}

QColor SpreadGrid::cellForeground(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->foreground().color() : QColor();
}

void SpreadGrid::setCellForeground(int row, int col, const QColor &color)
{
    if (auto *it = ensureItem(row, col))
        it->setForeground(color);
}

QString SpreadGrid::cellToolTip(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->toolTip() : QString();
}

void SpreadGrid::setCellToolTip(int row, int col, const QString &tip)
{
    // No item is made for nothing to say.
    if (tip.isEmpty() && !cellItem(row, col))
        return;
    if (auto *it = ensureItem(row, col))
        it->setToolTip(tip);
}

QString SpreadGrid::displayText(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    if (!it)
        return QString();
    QStyleOptionViewItem option;
    // The text is asked of the delegate instead of being put together here, so the rule for an
    // amount's symbol stays in one place.
    m_delegate->initStyleOption(&option, indexFromItem(it));
    if (cellType(row, col) == CellType::Button)
        return it->data(RoleCaption).toString();
    return option.text;
}

int SpreadGrid::addRow()
{
    const int r = rowCount() + 1;
    setMaxRows(r);
    return r;
}

void SpreadGrid::insertRowAt(int row)
{
    // One past the last row is accepted and appends: in a grid of 5 rows, 6 is valid and 7 does
    // nothing. Qt inserts the row without items, so fillRow must follow for the cells to have
    // their column's type, lock and format.
    if (row < 1 || row > rowCount() + 1)
        return;
    insertRow(row - 1);
    fillRow(row);
    fitRowHeadings();
}

// Qt deletes the row's items, tags included. Row numbers a caller holds shift: after row 3 goes,
// the old row 4 is row 3, so several rows are best deleted from the bottom up.
void SpreadGrid::deleteRow(int row)
{
    if (row >= 1 && row <= rowCount())
        removeRow(row - 1);
}

void SpreadGrid::clearData()
{
    for (int r = 1; r <= rowCount(); ++r)
        for (int c = 1; c <= columnCount(); ++c)
            if (auto *it = cellItem(r, c)) {
                it->setData(Qt::EditRole, QString());
                it->setData(RoleTag, QVariant());
                // Cells without a check state are passed over, as setting one would give them a
                // check box.
                if (!it->data(Qt::CheckStateRole).isNull())
                    it->setCheckState(Qt::Unchecked);
            }
}

void SpreadGrid::sortRows(int fromRow, int toRow, int keyCol, SortKey key)
{
    if (key == SortKey::Text) {
        // The empty reader goes straight to sortBlock, which takes it as a sort by text; the
        // public overload below would ignore it.
        sortBlock(fromRow, toRow, keyCol, SortKeyReader());
        return;
    }
    // Each key read by the rule of its column's cells (a rate's "2.125" is
    // 2,125); a column of other cells as amounts.
    const QTableWidgetItem *it = cellItem(std::max(fromRow, 1), keyCol);
    // The first row of the block decides for all: its key cell's type and limits are used to read
    // every key, even where other cells of the column were given a format of their own. They are
    // copied into the reader here, before sortBlock starts taking items out of the table.
    const auto type = it ? static_cast<CellType>(it->data(RoleType).toInt()) : CellType::Text;
    const NumberLimits l = type == CellType::Amount || type == CellType::Number
                               ? LimitiCella(type, [it](int ruolo) { return it->data(ruolo); })
                               : NumberLimits{0, 0, 2, false, true};
    sortBlock(fromRow, toRow, keyCol, [l](const QString &text) -> std::optional<double> {
        double numero = 0;
        // A key that cannot be read becomes no value, not 0, so that it sorts after the numbers
        // and not among them.
        if (!typednumber::read(text, l, &numero))
            return std::nullopt;
        return numero;
    });
}

void SpreadGrid::sortRows(int fromRow, int toRow, int keyCol, const SortKeyReader &reader)
{
    if (reader)
        sortBlock(fromRow, toRow, keyCol, reader);
}

// Without a reader the key cells compare as texts.
void SpreadGrid::sortBlock(int fromRow, int toRow, int keyCol, const SortKeyReader &reader)
{
    // The block is cut to the rows there are: 0 to 99 in a grid of 10 rows sorts 1 to 10. A block
    // of one row, or turned upside down, is left alone.
    fromRow = std::max(fromRow, 1);
    toRow = std::min(toRow, rowCount());
    if (toRow <= fromRow || keyCol < 1 || keyCol > columnCount())
        return;

    struct Riga {
        std::optional<double> numero;
        QString testo;
        std::vector<QTableWidgetItem *> celle;
    };
    std::vector<Riga> righe;
    for (int r = fromRow; r <= toRow; ++r) {
        Riga riga;
        // The key must be read before the row's items are taken, as text() finds nothing
        // afterwards. The rows above are already out of the grid when the reader is called, so a
        // reader must go by the text it is given and not look into the grid.
        riga.testo = text(r, keyCol);
        if (reader)
            riga.numero = reader(riga.testo);
        for (int c = 1; c <= columnCount(); ++c) {
            // A lacking item is made first, so takeItem never gives null and each row holds one
            // item per column. takeItem passes ownership to this function until setItem below
            // gives it back.
            ensureItem(r, c);
            riga.celle.push_back(takeItem(r - 1, c - 1));
        }
        righe.push_back(std::move(riga));
    }
    // Cells that hold no key the reader reads go after the others, in their order.
    const bool comeTesti = !reader;
    // The stable sort is what keeps rows with equal keys in their order. With a reader, keys 5, x,
    // 2, y, where x and y cannot be read, come out as 2, 5, x, y: a readable key goes before an
    // unreadable one, and two unreadable ones count as equal.
    std::stable_sort(righe.begin(), righe.end(), [comeTesti](const Riga &a, const Riga &b) {
        if (comeTesti)
            return QString::localeAwareCompare(a.testo, b.testo) < 0;
        if (a.numero.has_value() != b.numero.has_value())
            return a.numero.has_value();
        return a.numero.has_value() && *a.numero < *b.numero;
    });
    // The slots were emptied above, so setItem replaces nothing. Only items move: the current
    // cell, the selection and the row heights stay at their positions, whichever row now lies
    // there.
    for (int i = 0; i < static_cast<int>(righe.size()); ++i)
        for (int c = 0; c < columnCount(); ++c)
            setItem(fromRow - 1 + i, c, righe[i].celle[c]);
}
