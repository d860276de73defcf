/*
 * Holds a table of variants in memory and shows it in a table view, letting callers address
 * columns by name. Loading goes through the grid into the model, which replaces names, headings
 * and rows together; reads come back through a name lookup that yields an index, or -1 when there
 * is no match. Headings are a separate copy of the names, so changing a caption never affects
 * lookup. Hiding and captions last only until the next load, so they are set after it.
 */
#include "platform/grid/DataGrid.h"

#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>

void RowsModel::setRows(const QStringList &columns, const QList<QVariantList> &rows)
{
    beginResetModel();
    m_columns = columns;
    m_headings = columns;
    m_rows = rows;
    endResetModel();
}

QVariant RowsModel::value(int row, int col) const
{
    // The column is checked against this row's own length, so a row shorter than the column list
    // gives an invalid variant for its missing cells.
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_rows[row].size())
        return {};
    return m_rows[row][col];
}

void RowsModel::setHeading(int col, const QString &heading)
{
    if (col < 0 || col >= m_headings.size())
        return;
    m_headings[col] = heading;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows: only the invisible root reports a count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = value(index.row(), index.column());
    if (role == Qt::DisplayRole) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd-MM-yyyy"));
        if (v.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            // A time of exactly midnight counts as no time: 5 March 2024 00:00 shows "05-03-2024",
            // while 14:30 that day shows "05-03-2024 14:30:00".
            return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("dd-MM-yyyy"))
                                            : dt.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
        }
        return v;
    }
    if (role == Qt::TextAlignmentRole) {
        const int t = v.typeId();
        if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_headings.size() ? QVariant(m_headings[section]) : QVariant();
    // Row labels start at 1, though the row numbers callers pass and receive start at 0.
    return section + 1;
}

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), m_model(new RowsModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setStretchLastSection(true);
    // Must follow setModel, which gives the view a new selection model. With no current row, the
    // signal carries -1.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &) { emit currentRowChanged(cur.row()); });
    connect(this, &QTableView::activated, this, [this](const QModelIndex &i) { emit rowActivated(i.row()); });
}

void DataGrid::setRows(const QStringList &columns, const QList<QVariantList> &rows)
{
    m_model->setRows(columns, rows);
    // Hiding is by position, so a column hidden for the previous rows must not hide whatever now
    // stands there.
    for (int c = 0; c < columns.size(); ++c)
        QTableView::setColumnHidden(c, false);
}

void DataGrid::setColumnHidden(const QString &column, bool hidden)
{
    const int c = columnIndex(column);
    if (c >= 0)
        QTableView::setColumnHidden(c, hidden);
}

void DataGrid::setColumnHeading(const QString &column, const QString &heading)
{
    const int c = columnIndex(column);
    if (c >= 0)
        m_model->setHeading(c, heading);
}

int DataGrid::columnIndex(const QString &column) const
{
    const QStringList &cols = m_model->columns();
    // With duplicate names the leftmost column wins.
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataGrid::value(int row, const QString &column) const
{
    // An unknown column arrives as -1, which the model's range check turns into an invalid
    // variant.
    return m_model->value(row, columnIndex(column));
}

int DataGrid::currentRowIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRowIndex(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex i = m_model->index(row, 0);
    // Select without Clear keeps earlier selections: with row 2 selected, moving to 5 leaves both
    // selected.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(i);
}

QList<int> DataGrid::selectedRowIndexes() const
{
    QList<int> out;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        out << i.row();
    // The selection model promises no row order, so sorting gives top to bottom.
    std::sort(out.begin(), out.end());
    return out;
}

int DataGrid::findRow(const QString &column, const QVariant &value) const
{
    const int c = columnIndex(column);
    if (c < 0)
        return -1;
    // Compares the variant's own text, not the displayed one: a QDate matches as "2024-03-05", not
    // "05-03-2024". A null value matches the first blank cell.
    const QString wanted = value.toString();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->value(r, c).toString().compare(wanted, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}
