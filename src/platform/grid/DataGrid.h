#pragma once

// A read-only data grid on QTableView, the stand-in for the data-bound grid
// control: the caller gives it column names and rows (read from a recordset
// or made by logic), and reads back the current row and the values of a row
// by column name.

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <QVariant>

class RowsModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QStringList &columns, const QList<QVariantList> &rows);
    const QStringList &columns() const { return m_columns; }
    QVariant value(int row, int col) const;
    void setHeading(int col, const QString &heading);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    QStringList m_columns;
    QStringList m_headings;
    QList<QVariantList> m_rows;
};

class DataGrid : public QTableView
{
    Q_OBJECT

  public:
    explicit DataGrid(QWidget *parent = nullptr);

    // Replaces the contents. Dates show as "dd-mm-yyyy"; columns may be
    // hidden afterwards by name.
    void setRows(const QStringList &columns, const QList<QVariantList> &rows);
    void setColumnHidden(const QString &column, bool hidden);
    void setColumnHeading(const QString &column, const QString &heading);

    int rows() const { return m_model->rowCount(); }
    int columnIndex(const QString &column) const; // -1 when missing (case insensitive)
    QVariant value(int row, const QString &column) const;

    // Current row, 0-based; -1 when none.
    int currentRowIndex() const;
    void setCurrentRowIndex(int row); // also adds the row to the selection
    QList<int> selectedRowIndexes() const;

    // The first row (from the top) whose column equals `value` as text,
    // case insensitive; -1 when none.
    int findRow(const QString &column, const QVariant &value) const;

  signals:
    void currentRowChanged(int row);
    void rowActivated(int row);

  private:
    RowsModel *m_model;
};
