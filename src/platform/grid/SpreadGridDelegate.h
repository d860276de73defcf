#pragma once

// The grid's own editors and painting, shared by the grid's source files
// only: what each cell keeps in its item (the roles) and the delegate that
// opens an editor by cell type and writes its text back.

#include "platform/grid/SpreadGrid.h"
#include "platform/grid/TypedNumber.h"

#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

// What a cell keeps beside its text, copied from its column's layout when
// the cell is made and changed by the cell's own setters.
enum SpreadGridRole {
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
    RoleTag,
};

// The limits of a number or amount cell, from the roles its item keeps
// (`dato` gives the value of a role): every reading of a cell's figure
// follows its own cell's rule.
NumberLimits LimitiCella(CellType type, const std::function<QVariant(int)> &dato);

// Editors by cell type. The grid's text is what the delegate writes back:
// an amount is reformatted with the cell's decimals, an empty date mask
// becomes the empty text. The delegate remembers, for each open editor, the
// cell it edits, its text before, whether Enter closed it and whether the
// user typed in it and the cell took what was typed, so that the grid can
// report the end of the editing whatever closed it.
class SpreadGridDelegate : public QStyledItemDelegate
{
  public:
    explicit SpreadGridDelegate(SpreadGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    struct Edit {
        int row = -1;
        int col = -1;
        QString before;
        bool closedByEnter = false;
        bool typed = false;     // the user changed the editor's text (a key, a paste, a drop)
        bool confirmed = false; // the cell took the editor's text
    };
    QHash<QWidget *, Edit> edits;

    QWidget *editorAt(int row, int col) const
    {
        for (auto it = edits.cbegin(); it != edits.cend(); ++it)
            if (it->row == row && it->col == col)
                return it.key();
        return nullptr;
    }

    bool eventFilter(QObject *object, QEvent *event) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

  private:
    // The cell took what the editor `editor` holds.
    void markConfirmed(QWidget *editor) const;

    SpreadGrid *m_grid;
};
