/*
 * Checks a DataGrid through its own calls and its Qt model, without showing it on screen. Rows
 * loaded with setRows are then reached by column name and zero-based row index, with -1 standing
 * for a name or value not found and for no current row.
 */
#include "platform/grid/DataGrid.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(DataGrid, RowsByColumnNameAndSelection)
{
    DataGrid g;
    g.setRows({"IDCategoriaOperazione", "Categoria"},
              {{1, "Aperture di credito"}, {2, "Mutui"}, {3, "mutui"}});
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.columnIndex("categoria"), 1);
    EXPECT_EQ(g.columnIndex("Manca"), -1);
    EXPECT_EQ(g.value(1, "Categoria").toString(), QString("Mutui"));
    // Case is ignored, so rows 1 and 2 both match.
    EXPECT_EQ(g.findRow("Categoria", "MUTUI"), 1); // the first from the top
    EXPECT_EQ(g.findRow("Categoria", "Leasing"), -1);
    EXPECT_EQ(g.currentRowIndex(), -1);
    g.setCurrentRowIndex(2);
    EXPECT_EQ(g.currentRowIndex(), 2);
    EXPECT_EQ(g.selectedRowIndexes(), QList<int>{2});
    g.setCurrentRowIndex(7); // outside: nothing changes
    EXPECT_EQ(g.currentRowIndex(), 2);
}

TEST(DataGrid, ShowsDatesDayFirstAndIsReadOnly)
{
    DataGrid g;
    g.setRows({"Data"}, {{QDate(2024, 3, 5)}});
    const QModelIndex i = g.model()->index(0, 0);
    // data() defaults to the display role, so this is the text shown.
    EXPECT_EQ(g.model()->data(i).toString(), QString("05-03-2024"));
    EXPECT_FALSE(g.model()->flags(i) & Qt::ItemIsEditable);
    g.setColumnHeading("Data", "Dal");
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), QString("Dal"));
}
