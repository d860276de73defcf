#pragma once

// A spreadsheet grid on QTableWidget, the stand-in for the spreadsheet control
// the case window's movements grid was designed on. Rows and columns are
// numbered as that control numbers them: row 0 holds the column headings,
// column 0 the row headings, data cells start at (1, 1). Each cell has a type
// (text, date, amount, check, combo, button), a lock, colours and, for an
// amount cell, a currency format; a cell's text is what callers read and
// write, whatever its type shows around it (an amount cell paints its symbol
// before the text). A number cell takes a plain number in a range, read by
// the rule of every typed number (TypedNumber.h) and kept in its own form
// ("7,000" for a rate typed "7").
//
// Every end of a cell's editing is reported once, whatever ended it (Enter,
// Tab, an arrow key, a click elsewhere, the focus leaving), before the cursor
// moves on, so that a rule that refuses the value can keep the cursor there.
// The report says whether the cell's text changed and whether the user typed
// in the cell and the cell took it: a figure typed over the very figure the
// cell showed changes no text, and is typed all the same.

#include <QColor>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>

enum class CellType { Text, Date, Amount, Check, Combo, Button, Number };

// Currency format of an amount cell: the symbol shown before the amount,
// the decimals kept, and the range a typed amount must fall in (the editor
// refuses a key that would leave it; with a minimum of 0 no minus sign can be
// typed). Texts written by the program are not checked. A number cell uses
// the decimals and the range, without a symbol.
struct AmountFormat {
    QString symbol;
    int decimals = 2;
    double minimum = -999999999999.99;
    double maximum = 999999999999.99;
    // Decimals typed beyond `decimals` are taken and rounded off (lire have
    // none): the grid then says so through amountRounded.
    bool roundsDecimals = false;

    bool operator==(const AmountFormat &) const = default;
};

// How rows compare when a block is sorted: as texts, as numbers, or by the
// number a reader of the caller's makes of each key cell (a date cell's text
// reads as a date only where the program reads its dates: the grid holds the
// texts, not the rule).
enum class SortKey { Text, Number };
using SortKeyReader = std::function<std::optional<double>(const QString &text)>;

class SpreadGridDelegate;

class SpreadGrid : public QTableWidget
{
    Q_OBJECT

  public:
    explicit SpreadGrid(QWidget *parent = nullptr);

    // The empty text of a date cell while it is edited.
    static QString emptyDateMask() { return QStringLiteral("  -  -    "); }

    // Size, in the control's counting (headings excluded).
    int maxRows() const { return rowCount(); }
    void setMaxRows(int rows);
    int maxCols() const { return columnCount(); }
    void setMaxCols(int cols);

    void setColumnHeading(int col, const QString &heading);
    QString columnHeading(int col) const;
    // Widths as the designer gave them in twips (15 twips a pixel).
    void setColumnWidthTwips(int col, int twips);

    // Column layout: new rows take the column's type, list, lock and format.
    void setColumnType(int col, CellType type);
    void setColumnComboItems(int col, const QStringList &items);
    void setColumnButtonCaption(int col, const QString &caption);
    void setColumnLocked(int col, bool locked);
    void setColumnMaxLength(int col, int length);
    void setColumnAlignment(int col, Qt::Alignment alignment);
    // Makes the column's cells number cells taking at most `decimals`
    // decimals between `minimum` and `maximum`.
    void setColumnNumberFormat(int col, int decimals, double minimum, double maximum);

    // Cell contents. Out-of-range cells read as the empty text.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    bool isChecked(int row, int col) const;
    void setChecked(int row, int col, bool checked);

    // Cell formats.
    CellType cellType(int row, int col) const;
    void setCellType(int row, int col, CellType type);
    QStringList comboItems(int row, int col) const;
    void setComboItems(int row, int col, const QStringList &items);
    AmountFormat amountFormat(int row, int col) const;
    void setAmountFormat(int row, int col, const AmountFormat &format); // also makes it an amount cell
    bool isCellLocked(int row, int col) const;
    void setCellLocked(int row, int col, bool locked);
    void setRowLocked(int row, bool locked);
    QColor cellBackground(int row, int col) const;
    void setCellBackground(int row, int col, const QColor &color);
    QColor cellForeground(int row, int col) const;
    void setCellForeground(int row, int col, const QColor &color);
    QString cellToolTip(int row, int col) const;
    void setCellToolTip(int row, int col, const QString &tip);
    // A number the program keeps with a cell beside its text (0 for none): it
    // moves with its row and is cleared with the cell's data.
    int cellTag(int row, int col) const;
    void setCellTag(int row, int col, int tag);
    // The text painted in the cell: the amount's symbol before it, the
    // button's caption, the empty text for a check box.
    QString displayText(int row, int col) const;

    // Rows.
    int addRow();              // a blank row at the end; returns its number
    void insertRowAt(int row); // a blank row before `row`
    void deleteRow(int row);   // the rows below move up
    void clearData();          // every cell's text and check, formats kept
    // Sorts rows fromRow..toRow by the column `keyCol`, ascending, each row
    // moving whole; rows with equal keys keep their order. With a reader,
    // rows whose key it cannot read go after the others, in their order; so
    // do rows that hold no number when sorted by number.
    void sortRows(int fromRow, int toRow, int keyCol, SortKey key = SortKey::Text);
    void sortRows(int fromRow, int toRow, int keyCol, const SortKeyReader &reader);

    // Active cell (0, 0 when none).
    int activeRow() const;
    int activeCol() const;
    void setActiveCell(int row, int col);
    void editActiveCell(); // reopens the editing of the active cell
    // Ends an open editing as if the user left the cell (its end is
    // reported); false when a rule refused the value and the cell is being
    // edited again, or the figure typed was unfinished and the cell keeps
    // the one it held.
    bool endEditing();
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Enter moves to the next cell (default) or keeps the cell, also when it
    // ends the editing of a cell.
    void setEnterMovesNext(bool moves) { m_enterMovesNext = moves; }
    bool enterMovesNext() const { return m_enterMovesNext; }

    // Block selection, in the control's numbering.
    void selectBlock(int row1, int col1, int row2, int col2);
    void clearBlockSelection() { clearSelection(); }

  signals:
    void activeCellChanged(int oldRow, int oldCol, int newRow, int newCol);
    void editStarted(int row, int col);
    void editEnded(int row, int col, bool changed, bool typed = false);
    void comboSelectionChanged(int row, int col);
    void cellPressed(int row, int col);
    void buttonClicked(int row, int col);
    // Keys pressed and released on the grid or inside the editor of a cell,
    // before the grid acts on them.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    // The cursor would leave the grid past its last or before its first cell.
    void leaveGridForward();
    void leaveGridBackward();
    // The Down arrow on the last row.
    void downPastLastRow();
    // An amount typed with decimals its cell rounds off was kept rounded.
    void amountRounded(int row, int col, double typed, double kept);
    // A figure typed or pasted into a number cell's editor was refused (too
    // large, a point out of its place), or the cell was left with a figure
    // unfinished and keeps the one it held: `message` says which and why,
    // in a message that tells and waits for OK. Its taking the focus and
    // giving it back is no leaving of the cell (FocusThroughMessage.h).
    void numberRefused(const QString &message);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  protected slots:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    friend class SpreadGridDelegate;

    struct ColumnLayout {
        CellType type = CellType::Text;
        QStringList items;
        QString buttonCaption;
        bool locked = false;
        int maxLength = 0;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        AmountFormat amount;
    };

    QTableWidgetItem *cellItem(int row, int col) const; // nullptr outside the grid
    QTableWidgetItem *ensureItem(int row, int col);     // created with the column layout
    void applyLayout(QTableWidgetItem *it, const ColumnLayout &layout);
    void applyFlags(QTableWidgetItem *it) const;
    const ColumnLayout &layout(int col) const;
    void fillRow(int row);
    void fitRowHeadings();
    void sortBlock(int fromRow, int toRow, int keyCol, const SortKeyReader &reader);
    void moveNext();
    void movePrevious();

    std::vector<ColumnLayout> m_columns;
    // The width the row headings were given (pixels; -1: the header's own).
    int m_rowHeadingWidth = -1;
    SpreadGridDelegate *m_delegate = nullptr;
    bool m_enterMovesNext = true;
    // The editing closed last put back a figure left unfinished.
    bool m_lastEditPutBack = false;
    // The cell under a press that was already the active cell: its release
    // opens the editing at once.
    QPersistentModelIndex m_pressOnActive;
};
