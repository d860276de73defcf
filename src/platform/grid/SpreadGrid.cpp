#include "platform/grid/SpreadGrid.h"

#include "platform/grid/NumberValidator.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace
{

enum Role {
    RoleType = Qt::UserRole + 1,
    RoleItems,
    RoleLocked,
    RoleSymbol,
    RoleDecimals,
    RoleMinimum,
    RoleMaximum,
    RoleCaption,
    RoleMaxLength,
    RoleRounds,
};

const QLocale &italiano()
{
    static const QLocale loc(QLocale::Italian, QLocale::Italy);
    return loc;
}

QString formattaImporto(double valore, int decimali)
{
    QString s = italiano().toString(valore, 'f', decimali);
    // -0,00 reads badly after a rounding to zero.
    if (s.startsWith(QLatin1Char('-')) &&
        s.mid(1).remove(QRegularExpression(QStringLiteral("[0.,]"))).isEmpty())
        s.remove(0, 1);
    return s;
}

bool testoDataVuoto(const QString &testo)
{
    for (QChar c : testo)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace

// Editors by cell type. The grid's text is what the delegate writes back:
// an amount is reformatted with the cell's decimals, an empty date mask
// becomes the empty text. The delegate remembers, for each open editor, the
// cell it edits, its text before and whether Enter closed it, so that the
// grid can report the end of the editing whatever closed it.
class SpreadGridDelegate : public QStyledItemDelegate
{
  public:
    explicit SpreadGridDelegate(SpreadGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    struct Edit {
        int row = -1;
        int col = -1;
        QString before;
        bool closedByEnter = false;
    };
    QHash<QWidget *, Edit> edits;

    QWidget *editorAt(int row, int col) const
    {
        for (auto it = edits.cbegin(); it != edits.cend(); ++it)
            if (it->row == row && it->col == col)
                return it.key();
        return nullptr;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The window getting active again (after a message box a rule showed)
        // gives the focus back to the grid: the editor the rule opened keeps it.
        if (event->type() == QEvent::FocusOut && edits.contains(static_cast<QWidget *>(object)) &&
            QApplication::focusWidget() == m_grid) {
            static_cast<QWidget *>(object)->setFocus();
            return true;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::KeyPress) {
                emit m_grid->keyDown(key->key(), key->modifiers());
                auto it = edits.find(static_cast<QWidget *>(object));
                if (it != edits.end())
                    it->closedByEnter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            } else {
                emit m_grid->keyUp(key->key(), key->modifiers());
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        const auto type = static_cast<CellType>(index.data(RoleType).toInt());
        QWidget *editor = nullptr;
        switch (type) {
        case CellType::Check:
        case CellType::Button:
            return nullptr;
        case CellType::Combo: {
            auto *combo = new QComboBox(parent);
            combo->addItems(index.data(RoleItems).toStringList());
            connect(combo, &QComboBox::activated, this, [this, combo, index](int) {
                auto *self = const_cast<SpreadGridDelegate *>(this);
                emit self->commitData(combo);
                emit m_grid->comboSelectionChanged(index.row() + 1, index.column() + 1);
            });
            editor = combo;
            break;
        }
        case CellType::Date: {
            auto *line = new QLineEdit(parent);
            // Digits optional, so that an emptied date can be confirmed; the
            // empty mask reads "  -  -    " and becomes the empty text.
            line->setInputMask(QStringLiteral("00-00-0000"));
            editor = line;
            break;
        }
        case CellType::Amount:
        case CellType::Number: {
            auto *line = new QLineEdit(parent);
            auto *validator = new NumberValidator(index.data(RoleMinimum).toDouble(),
                                                  index.data(RoleMaximum).toDouble(),
                                                  index.data(RoleDecimals).toInt(), line);
            validator->setRoundsDecimals(type == CellType::Amount && index.data(RoleRounds).toBool());
            line->setValidator(validator);
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            editor = line;
            break;
        }
        case CellType::Text: {
            auto *line = new QLineEdit(parent);
            const int max = index.data(RoleMaxLength).toInt();
            if (max > 0)
                line->setMaxLength(max);
            editor = line;
            break;
        }
        }
        auto *self = const_cast<SpreadGridDelegate *>(this);
        self->edits.insert(editor,
                           Edit{index.row() + 1, index.column() + 1, index.data(Qt::EditRole).toString()});
        connect(editor, &QObject::destroyed, this, [self, editor] { self->edits.remove(editor); });
        emit m_grid->editStarted(index.row() + 1, index.column() + 1);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            combo->setCurrentIndex(combo->findText(text));
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(text);
            line->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto type = static_cast<CellType>(index.data(RoleType).toInt());
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            text = combo->currentText();
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            if (type == CellType::Date) {
                text = testoDataVuoto(line->displayText()) ? QString() : line->displayText();
            } else if (type == CellType::Amount || type == CellType::Number) {
                double v = 0;
                const bool inRange = NumberValidator::read(line->text(), &v) &&
                                     v >= index.data(RoleMinimum).toDouble() &&
                                     v <= index.data(RoleMaximum).toDouble();
                if (line->text().trimmed().isEmpty()) {
                    text.clear();
                } else if (!inRange) {
                    QApplication::beep(); // a number out of range leaves the cell as it was
                    return;
                } else if (type == CellType::Amount) {
                    const int decimali = index.data(RoleDecimals).toInt();
                    const double scala = std::pow(10.0, decimali);
                    const double tenuto = std::round(v * scala) / scala; // halves away from zero
                    text = formattaImporto(tenuto, decimali);
                    if (tenuto != v && index.data(RoleRounds).toBool()) {
                        model->setData(index, text, Qt::EditRole);
                        // Told once the edit is over, not in the middle of its commit.
                        SpreadGrid *grid = m_grid;
                        const int r = index.row() + 1, c = index.column() + 1;
                        QMetaObject::invokeMethod(
                            grid, [grid, r, c, v, tenuto] { emit grid->amountRounded(r, c, v, tenuto); },
                            Qt::QueuedConnection);
                        return;
                    }
                } else {
                    text = line->text().trimmed();
                }
            } else {
                text = line->text();
            }
        }
        model->setData(index, text, Qt::EditRole);
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto type = static_cast<CellType>(index.data(RoleType).toInt());
        if (type == CellType::Amount) {
            const QString text = index.data(Qt::EditRole).toString();
            const QString symbol = index.data(RoleSymbol).toString();
            if (!text.isEmpty() && !symbol.isEmpty())
                option->text = symbol + QLatin1Char(' ') + text;
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        } else if (type == CellType::Button) {
            option->text.clear();
        }
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto type = static_cast<CellType>(index.data(RoleType).toInt());
        if (type != CellType::Button) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionButton button;
        button.rect = option.rect.adjusted(1, 1, -1, -1);
        button.text = index.data(RoleCaption).toString();
        button.state = QStyle::State_Raised;
        if (!index.data(RoleLocked).toBool())
            button.state |= QStyle::State_Enabled;
        QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }

  private:
    SpreadGrid *m_grid;
};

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
// rules left the cell as it was (not refused and edited again).
void SpreadGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const auto found = m_delegate->edits.constFind(editor);
    const bool known = found != m_delegate->edits.cend();
    const SpreadGridDelegate::Edit edit = known ? *found : SpreadGridDelegate::Edit{};
    m_delegate->edits.remove(editor);
    const bool tab =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    if (!known || edit.row < 1 || edit.col < 1)
        return;
    emit editEnded(edit.row, edit.col, text(edit.row, edit.col) != edit.before);
    if (activeRow() != edit.row || activeCol() != edit.col || state() == QAbstractItemView::EditingState)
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
    return state() != QAbstractItemView::EditingState;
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

void SpreadGrid::setMaxRows(int rows)
{
    const int old = rowCount();
    setRowCount(std::max(0, rows));
    for (int r = old + 1; r <= rows; ++r)
        fillRow(r);
}

void SpreadGrid::setMaxCols(int cols)
{
    cols = std::max(0, cols);
    setColumnCount(cols);
    m_columns.resize(cols);
    for (int c = 1; c <= cols; ++c)
        if (!horizontalHeaderItem(c - 1))
            setHorizontalHeaderItem(c - 1, new QTableWidgetItem(QString()));
}

void SpreadGrid::setColumnHeading(int col, const QString &heading)
{
    if (col < 1 || col > columnCount())
        return;
    setHorizontalHeaderItem(col - 1, new QTableWidgetItem(heading));
}

QString SpreadGrid::columnHeading(int col) const
{
    const QTableWidgetItem *h = (col >= 1 && col <= columnCount()) ? horizontalHeaderItem(col - 1) : nullptr;
    return h ? h->text() : QString();
}

void SpreadGrid::setColumnWidthTwips(int col, int twips)
{
    if (col == 0)
        verticalHeader()->setFixedWidth(twips / 15);
    else if (col <= columnCount())
        setColumnWidth(col - 1, twips / 15);
}

const SpreadGrid::ColumnLayout &SpreadGrid::layout(int col) const
{
    static const ColumnLayout none;
    return (col >= 1 && col <= static_cast<int>(m_columns.size())) ? m_columns[col - 1] : none;
}

void SpreadGrid::fillRow(int row)
{
    for (int c = 1; c <= columnCount(); ++c)
        ensureItem(row, c);
}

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
    if (l.type == CellType::Check)
        it->setCheckState(Qt::Unchecked);
    applyFlags(it);
}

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
    const QTableWidgetItem *it = cellItem(row, col);
    return it ? it->data(Qt::EditRole).toString() : QString();
}

void SpreadGrid::setText(int row, int col, const QString &text)
{
    if (auto *it = ensureItem(row, col))
        it->setData(Qt::EditRole, text);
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
    return it ? static_cast<CellType>(it->data(RoleType).toInt()) : layout(col).type;
}

void SpreadGrid::setCellType(int row, int col, CellType type)
{
    if (auto *it = ensureItem(row, col)) {
        it->setData(RoleType, static_cast<int>(type));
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

QString SpreadGrid::displayText(int row, int col) const
{
    const QTableWidgetItem *it = cellItem(row, col);
    if (!it)
        return QString();
    QStyleOptionViewItem option;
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
    if (row < 1 || row > rowCount() + 1)
        return;
    insertRow(row - 1);
    fillRow(row);
}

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
                if (!it->data(Qt::CheckStateRole).isNull())
                    it->setCheckState(Qt::Unchecked);
            }
}

void SpreadGrid::sortRows(int fromRow, int toRow, int keyCol, SortKey key)
{
    fromRow = std::max(fromRow, 1);
    toRow = std::min(toRow, rowCount());
    if (toRow <= fromRow || keyCol < 1 || keyCol > columnCount())
        return;

    struct Riga {
        bool valido = false;
        double numero = 0;
        QString testo;
        std::vector<QTableWidgetItem *> celle;
    };
    std::vector<Riga> righe;
    for (int r = fromRow; r <= toRow; ++r) {
        Riga riga;
        riga.testo = text(r, keyCol);
        if (key == SortKey::Date) {
            const QDate d = QDate::fromString(riga.testo, QStringLiteral("dd-MM-yyyy"));
            riga.valido = d.isValid();
            riga.numero = riga.valido ? double(d.toJulianDay()) : 0;
        } else if (key == SortKey::Number) {
            riga.valido = NumberValidator::read(riga.testo, &riga.numero);
        }
        for (int c = 1; c <= columnCount(); ++c) {
            ensureItem(r, c);
            riga.celle.push_back(takeItem(r - 1, c - 1));
        }
        righe.push_back(std::move(riga));
    }
    // Cells that hold no date or number go after the others, in their order.
    std::stable_sort(righe.begin(), righe.end(), [key](const Riga &a, const Riga &b) {
        if (key == SortKey::Text)
            return QString::localeAwareCompare(a.testo, b.testo) < 0;
        if (a.valido != b.valido)
            return a.valido;
        return a.numero < b.numero;
    });
    for (int i = 0; i < static_cast<int>(righe.size()); ++i)
        for (int c = 0; c < columnCount(); ++c)
            setItem(fromRow - 1 + i, c, righe[i].celle[c]);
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
