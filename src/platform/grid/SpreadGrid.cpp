#include "platform/grid/SpreadGrid.h"

#include "platform/grid/NumberValidator.h"
#include "platform/grid/SpreadGridDelegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

// The grid as the user moves through it: the end of a cell's editing, the
// mouse and the keys, the active cell and the block selection.


SpreadGrid::SpreadGrid(QWidget *parent) : QTableWidget(parent)
{
    m_delegate = new SpreadGridDelegate(this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A click on the active cell opens its editing at the release (below),
    // not after the double-click interval: a key typed in that interval was
    // lost, as the view gives no key to a cell whose editing is pending.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 6);

    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { emit activeCellChanged(pr + 1, pc + 1, r + 1, c + 1); });
    connect(this, &QTableWidget::cellClicked, this, [this](int r, int c) {
        emit cellPressed(r + 1, c + 1);
        if (cellType(r + 1, c + 1) == CellType::Button && !isCellLocked(r + 1, c + 1))
            emit buttonClicked(r + 1, c + 1);
    });
}

// Every close of an editor comes here: the delegate's own (Enter, Tab, the
// focus leaving) and the view's when the current cell changes. The editing's
// end is reported before the cursor moves on, and Tab moves on only when the
// rules left the cell as it was (not refused and edited again). A figure
// left unfinished and put back is refused as a rule refuses a value: the
// cursor stays on its cell, where the next key types a figure over it.
void SpreadGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const auto found = m_delegate->edits.constFind(editor);
    const bool known = found != m_delegate->edits.cend();
    const SpreadGridDelegate::Edit edit = known ? *found : SpreadGridDelegate::Edit{};
    m_delegate->edits.remove(editor);
    m_lastEditPutBack = NumberValidator::putBack(editor);
    const bool tab =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    if (!known || edit.row < 1 || edit.col < 1)
        return;
    const bool putBack = m_lastEditPutBack;
    emit editEnded(edit.row, edit.col, text(edit.row, edit.col) != edit.before, edit.typed && edit.confirmed);
    if (activeRow() != edit.row || activeCol() != edit.col || state() == QAbstractItemView::EditingState ||
        putBack)
        return;
    if (hint == QAbstractItemDelegate::EditNextItem)
        moveNext();
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        movePrevious();
    else if (edit.closedByEnter && m_enterMovesNext)
        moveNext();
}

bool SpreadGrid::endEditing()
{
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget *editor = m_delegate->editorAt(activeRow(), activeCol());
    if (!editor)
        return true;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return state() != QAbstractItemView::EditingState && !m_lastEditPutBack;
}

void SpreadGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Leaving a cell under editing runs its rules first; a refused value
    // keeps the cursor in it and the press goes nowhere.
    if (index != currentIndex() && !endEditing()) {
        event->accept();
        return;
    }
    m_pressOnActive = (index.isValid() && index == currentIndex() && event->button() == Qt::LeftButton &&
                       state() != QAbstractItemView::EditingState)
                          ? QPersistentModelIndex(index)
                          : QPersistentModelIndex();
    QTableWidget::mousePressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPersistentModelIndex pressed = m_pressOnActive;
    m_pressOnActive = QPersistentModelIndex();
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (pressed.isValid() && index == pressed && index == currentIndex() &&
        state() != QAbstractItemView::EditingState && (index.flags() & Qt::ItemIsEditable) &&
        event->modifiers() == Qt::NoModifier)
        edit(index);
}

int SpreadGrid::activeRow() const
{
    return currentRow() + 1;
}

int SpreadGrid::activeCol() const
{
    return currentColumn() + 1;
}

void SpreadGrid::setActiveCell(int row, int col)
{
    setCurrentCell(row - 1, col - 1);
}

void SpreadGrid::editActiveCell()
{
    if (QTableWidgetItem *it = currentItem())
        editItem(it);
}

void SpreadGrid::selectBlock(int row1, int col1, int row2, int col2)
{
    if (rowCount() == 0 || columnCount() == 0)
        return;
    const int r1 = std::clamp(std::min(row1, row2), 1, rowCount()) - 1;
    const int r2 = std::clamp(std::max(row1, row2), 1, rowCount()) - 1;
    const int c1 = std::clamp(std::min(col1, col2), 1, columnCount()) - 1;
    const int c2 = std::clamp(std::max(col1, col2), 1, columnCount()) - 1;
    setRangeSelected(QTableWidgetSelectionRange(r1, c1, r2, c2), true);
}

void SpreadGrid::moveNext()
{
    const int r = activeRow();
    const int c = activeCol();
    if (r == rowCount() && c == columnCount())
        emit leaveGridForward();
    else if (c < columnCount())
        setActiveCell(r, c + 1);
    else
        setActiveCell(r + 1, 1);
}

void SpreadGrid::movePrevious()
{
    const int r = activeRow();
    const int c = activeCol();
    if (r <= 1 && c <= 1)
        emit leaveGridBackward();
    else if (c > 1)
        setActiveCell(r, c - 1);
    else
        setActiveCell(r - 1, columnCount());
}

void SpreadGrid::keyReleaseEvent(QKeyEvent *event)
{
    emit keyUp(event->key(), event->modifiers());
    QTableWidget::keyReleaseEvent(event);
}

void SpreadGrid::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool editing = state() == QAbstractItemView::EditingState;
    if (enter && editing) {
        // An Enter the editor let through: the delegate ends the editing and
        // the end of the editing moves on.
        event->accept();
        return;
    }
    // A key that leaves the cell under editing: its rules run first, and a
    // refused value keeps the cursor there.
    const bool leaves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                        key == Qt::Key_PageDown || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (editing && leaves && !endEditing()) {
        event->accept();
        return;
    }
    if ((enter && m_enterMovesNext) || key == Qt::Key_Tab) {
        moveNext();
        event->accept();
        return;
    }
    if (enter) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Backtab) {
        movePrevious();
        event->accept();
        return;
    }
    if (key == Qt::Key_Down && event->modifiers() == Qt::NoModifier && rowCount() > 0 &&
        activeRow() == rowCount()) {
        emit downPastLastRow();
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}
