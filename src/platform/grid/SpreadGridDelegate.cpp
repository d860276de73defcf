#include "platform/grid/SpreadGridDelegate.h"

#include "platform/grid/DateBox.h"
#include "platform/grid/FocusThroughMessage.h"
#include "platform/grid/NumberValidator.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

// The editor each cell type opens, the text it writes back, and how a cell
// is painted (an amount with its symbol, a button as a button).

namespace
{

NumberLimits limitiCella(const QModelIndex &index, CellType type)
{
    return LimitiCella(type, [&index](int ruolo) { return index.data(ruolo); });
}

bool testoDataVuoto(const QString &testo)
{
    for (QChar c : testo)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace

NumberLimits LimitiCella(CellType type, const std::function<QVariant(int)> &dato)
{
    NumberLimits l;
    l.minimum = dato(RoleMinimum).toDouble();
    l.maximum = dato(RoleMaximum).toDouble();
    l.decimals = dato(RoleDecimals).toInt();
    l.roundsDecimals = type == CellType::Amount && dato(RoleRounds).toBool();
    l.grouped = type == CellType::Amount;
    return l;
}

bool SpreadGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The window getting active again (after a message box a rule showed)
    // gives the focus back to the grid: the editor the rule opened keeps it.
    if (event->type() == QEvent::FocusOut && edits.contains(static_cast<QWidget *>(object)) &&
        QApplication::focusWidget() == m_grid) {
        static_cast<QWidget *>(object)->setFocus();
        return true;
    }
    // The program losing the focus to another one is no leaving of the cell:
    // its editor stays open with what is typed, the cursor where it was, and
    // the window coming back gives it the focus again, so that the typing
    // goes on, as it does in a box. Leaving the cell inside the program (a
    // click, a key, a window of ours taking the focus) still reads it.
    if (event->type() == QEvent::FocusOut && edits.contains(static_cast<QWidget *>(object)) &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason &&
        !QApplication::activeWindow())
        return true;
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

QWidget *SpreadGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &index) const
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
        datebox::takeDigitsAfterAClickInOrder(line);
        editor = line;
        break;
    }
    case CellType::Amount:
    case CellType::Number: {
        auto *line = new QLineEdit(parent);
        line->setValidator(new NumberValidator(limitiCella(index, type), line));
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        NumberValidator::keypadPointTypesComma(line);
        SpreadGrid *grid = m_grid;
        const QPersistentModelIndex cella(index);
        // A figure put back is named as the cell shows it once its editing
        // is over: the symbol, and the sign the grid's owner gives it (a
        // payment's "€ -2.000,00", edited as 2.000,00).
        NumberValidator::Place dove{[grid, line, cella] {
                                        return !cella.isValid()
                                                   ? line->text()
                                                   : grid->displayText(cella.row() + 1, cella.column() + 1);
                                    },
                                    grid};
        NumberValidator::warnOfRefusals(
            line,
            [grid](const QString &messaggio) {
                // The message said takes the focus from the editor: the edit is
                // neither committed nor ended by it, and goes on when it closes.
                FocusThroughMessage pausa;
                emit grid->numberRefused(messaggio);
            },
            std::move(dove));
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
    // What the user typed, pasted or dropped, not what the program wrote
    // into the editor: a figure typed over the very figure the cell showed
    // is typed all the same.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        connect(line, &QLineEdit::textEdited, this, [self, editor] {
            auto it = self->edits.find(editor);
            if (it != self->edits.end())
                it->typed = true;
        });
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        connect(combo, &QComboBox::activated, this, [self, editor] {
            auto it = self->edits.find(editor);
            if (it != self->edits.end())
                it->typed = true;
        });
    emit m_grid->editStarted(index.row() + 1, index.column() + 1);
    return editor;
}

void SpreadGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(combo->findText(text));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
        line->selectAll();
    }
}

void SpreadGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    const auto type = static_cast<CellType>(index.data(RoleType).toInt());
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        text = combo->currentText();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (type == CellType::Date) {
            text = testoDataVuoto(line->displayText()) ? QString() : line->displayText();
        } else if (type == CellType::Amount || type == CellType::Number) {
            const NumberLimits limiti = limitiCella(index, type);
            if (!line->hasAcceptableInput()) {
                // Left by a click or by the program with a figure unfinished:
                // as Tab and Enter leave it, the one the cell held, said so.
                QString t = line->text();
                if (line->validator())
                    line->validator()->fixup(t);
                line->setText(t);
            }
            double v = 0;
            const bool inRange =
                typednumber::read(line->text(), limiti, &v) && v >= limiti.minimum && v <= limiti.maximum;
            if (line->text().trimmed().isEmpty()) {
                text.clear();
            } else if (!inRange) {
                QApplication::beep(); // a number out of range leaves the cell as it was
                return;
            } else {
                // The cell shows what it keeps, in its own form ("7,000"
                // for a rate typed "7", "1.234,50" for an amount).
                text = typednumber::text(v, limiti);
                const double scala = std::pow(10.0, limiti.decimals);
                const double tenuto = std::round(v * scala) / scala; // halves away from zero
                if (type == CellType::Amount && tenuto != v && limiti.roundsDecimals) {
                    model->setData(index, text, Qt::EditRole);
                    // Told once the edit is over, not in the middle of its
                    // commit; not at all once the grid's window has closed.
                    SpreadGrid *grid = m_grid;
                    const int r = index.row() + 1, c = index.column() + 1;
                    QMetaObject::invokeMethod(
                        grid,
                        [grid, r, c, v, tenuto] {
                            if (grid->isVisible())
                                emit grid->amountRounded(r, c, v, tenuto);
                        },
                        Qt::QueuedConnection);
                    markConfirmed(editor);
                    return;
                }
            }
        } else {
            text = line->text();
        }
    }
    model->setData(index, text, Qt::EditRole);
    markConfirmed(editor);
}

void SpreadGridDelegate::markConfirmed(QWidget *editor) const
{
    auto *self = const_cast<SpreadGridDelegate *>(this);
    auto it = self->edits.find(editor);
    if (it != self->edits.end())
        it->confirmed = true;
}

void SpreadGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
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

void SpreadGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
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
