#include "common/core/Date.h"
#include "platform/grid/SpreadGrid.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Three columns: a date, an amount in euro, a list.
void prepara(SpreadGrid &g, int righe)
{
    g.setMaxCols(3);
    g.setColumnType(1, CellType::Date);
    g.setColumnType(2, CellType::Amount);
    g.setColumnType(3, CellType::Combo);
    g.setColumnComboItems(3, {"Pagamento", "Nuovo capitale", "Accessorio"});
    g.setMaxRows(righe);
    for (int r = 1; r <= righe; ++r)
        g.setAmountFormat(r, 2, AmountFormat{QString::fromUtf8("€"), 2, -999999999999.99, 999999999999.99});
}

// The editor of the cell being edited; editors closed before are deleted first.
QLineEdit *editorAttivo(SpreadGrid &g)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g.editActiveCell();
    return g.findChild<QLineEdit *>();
}

} // namespace

TEST(SpreadGrid, NumbersRowsAndColumnsFromOne)
{
    SpreadGrid g;
    prepara(g, 2);
    g.setText(1, 1, "01-02-2020");
    g.setText(2, 3, "Pagamento");
    EXPECT_EQ(g.text(1, 1), QString("01-02-2020"));
    EXPECT_EQ(g.item(0, 0)->text(), QString("01-02-2020"));
    EXPECT_EQ(g.text(2, 3), QString("Pagamento"));
    EXPECT_EQ(g.text(0, 1), QString()); // heading row is not a cell
    EXPECT_EQ(g.text(9, 9), QString()); // outside: empty text
    g.setText(9, 9, "x");               // outside: ignored
    EXPECT_EQ(g.maxRows(), 2);
}

TEST(SpreadGrid, LocksFollowCellsAndColumns)
{
    SpreadGrid g;
    prepara(g, 2);
    EXPECT_FALSE(g.isCellLocked(1, 2));
    g.setRowLocked(1, true);
    EXPECT_TRUE(g.isCellLocked(1, 3));
    EXPECT_FALSE(g.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(g.item(1, 2)->flags() & Qt::ItemIsEditable);
    g.setColumnLocked(3, true);
    EXPECT_TRUE(g.isCellLocked(2, 3));
    // A row added later takes the column's lock and type.
    const int r = g.addRow();
    EXPECT_EQ(r, 3);
    EXPECT_TRUE(g.isCellLocked(3, 3));
    EXPECT_EQ(g.cellType(3, 1), CellType::Date);
    EXPECT_EQ(g.comboItems(3, 3).size(), 3);
}

TEST(SpreadGrid, AmountCellShowsSymbolButReadsItsText)
{
    SpreadGrid g;
    prepara(g, 1);
    g.setText(1, 2, "-1.234,50");
    EXPECT_EQ(g.text(1, 2), QString("-1.234,50"));
    EXPECT_EQ(g.displayText(1, 2), QString::fromUtf8("€ -1.234,50"));
    g.setAmountFormat(1, 2, AmountFormat{"L", 0, -999999999999, 999999999999});
    EXPECT_EQ(g.amountFormat(1, 2).symbol, QString("L"));
    EXPECT_EQ(g.amountFormat(1, 2).decimals, 0);
    EXPECT_EQ(g.displayText(1, 2), QString("L -1.234,50"));
}

TEST(SpreadGrid, ClearDataKeepsFormats)
{
    SpreadGrid g;
    prepara(g, 2);
    g.setText(1, 2, "5,00");
    g.setCellLocked(2, 1, true);
    g.setCellBackground(2, 1, Qt::yellow);
    g.clearData();
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.cellType(1, 2), CellType::Amount);
    EXPECT_TRUE(g.isCellLocked(2, 1));
    EXPECT_EQ(g.cellBackground(2, 1), QColor(Qt::yellow));
}

TEST(SpreadGrid, SortByDateMovesWholeRowsAndKeepsTies)
{
    SpreadGrid g;
    prepara(g, 5);
    const QStringList date = {"00-00-0000", "15-03-2021", "01-01-2020", "15-03-2021", ""};
    for (int r = 1; r <= 5; ++r) {
        g.setText(r, 1, date[r - 1]);
        g.setText(r, 2, QString::number(r));
    }
    g.setCellLocked(3, 2, true);
    // Date cells read as the program reads every typed date.
    g.sortRows(2, 5, 1, [](const QString &testo) -> std::optional<double> {
        const DataLetta d = LeggiDataCampo(testo);
        if (!d.valida())
            return std::nullopt;
        return double(d.data.toJulianDay());
    });
    // Row 1 stays; dates ascending; equal dates keep their order; no date last.
    EXPECT_EQ(g.text(1, 2), QString("1"));
    EXPECT_EQ(g.text(2, 2), QString("3"));
    EXPECT_TRUE(g.isCellLocked(2, 2)); // the lock moved with its row
    EXPECT_EQ(g.text(3, 2), QString("2"));
    EXPECT_EQ(g.text(4, 2), QString("4"));
    EXPECT_EQ(g.text(5, 2), QString("5"));
}

TEST(SpreadGrid, DeleteAndInsertRows)
{
    SpreadGrid g;
    prepara(g, 3);
    for (int r = 1; r <= 3; ++r)
        g.setText(r, 3, QString::number(r));
    g.deleteRow(2);
    EXPECT_EQ(g.maxRows(), 2);
    EXPECT_EQ(g.text(2, 3), QString("3"));
    g.insertRowAt(2);
    EXPECT_EQ(g.text(2, 3), QString());
    EXPECT_EQ(g.cellType(2, 1), CellType::Date); // the new row takes the column layout
}

TEST(SpreadGrid, ButtonColumnReportsPress)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setColumnType(2, CellType::Button);
    g.setColumnButtonCaption(2, "Canc");
    g.setMaxRows(2);
    g.resize(400, 200);
    g.show();
    QSignalSpy spy(&g, &SpreadGrid::buttonClicked);
    const QRect rect = g.visualItemRect(g.item(1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 2);
    EXPECT_EQ(g.displayText(2, 2), QString("Canc"));
    g.setCellLocked(2, 2, true);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(spy.count(), 1); // a locked button does nothing
}

TEST(SpreadGrid, EditingAnAmountReformatsAndReportsTheEnd)
{
    SpreadGrid g;
    prepara(g, 1);
    g.resize(400, 200);
    g.show();
    QSignalSpy inizio(&g, &SpreadGrid::editStarted);
    QSignalSpy fine(&g, &SpreadGrid::editEnded);
    g.setActiveCell(1, 2);
    auto *editor = editorAttivo(g);
    ASSERT_NE(editor, nullptr);
    editor->setText("1234,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits and closes the editor queued
    EXPECT_EQ(g.text(1, 2), QString("1.234,50"));
    EXPECT_EQ(inizio.count(), 1);
    ASSERT_EQ(fine.count(), 1);
    EXPECT_TRUE(fine.at(0).at(2).toBool());
}

TEST(SpreadGrid, EmptyDateMaskGivesEmptyText)
{
    SpreadGrid g;
    prepara(g, 1);
    g.resize(400, 200);
    g.show();
    g.setText(1, 1, "01-01-2020");
    g.setActiveCell(1, 1);
    auto *editor = editorAttivo(g);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->inputMask(), QString("00-00-0000"));
    editor->clear();
    EXPECT_EQ(editor->displayText(), SpreadGrid::emptyDateMask());
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.text(1, 1), QString());
}

TEST(SpreadGrid, ActiveCellEvents)
{
    SpreadGrid g;
    prepara(g, 2);
    QSignalSpy spy(&g, &SpreadGrid::activeCellChanged);
    g.setActiveCell(1, 1);
    g.setActiveCell(2, 3);
    ASSERT_GE(spy.count(), 2);
    const auto last = spy.takeLast();
    EXPECT_EQ(last.at(0).toInt(), 1);
    EXPECT_EQ(last.at(1).toInt(), 1);
    EXPECT_EQ(last.at(2).toInt(), 2);
    EXPECT_EQ(last.at(3).toInt(), 3);
    EXPECT_EQ(g.activeRow(), 2);
    EXPECT_EQ(g.activeCol(), 3);
}

TEST(SpreadGrid, EnterEndsEditingAndMovesOnUnlessToldToStay)
{
    SpreadGrid g;
    prepara(g, 2);
    g.resize(400, 200);
    g.show();
    QSignalSpy tasti(&g, &SpreadGrid::keyDown);
    g.setActiveCell(1, 2);
    auto *editor = editorAttivo(g);
    ASSERT_NE(editor, nullptr);
    editor->setText("7");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.text(1, 2), QString("7,00"));
    EXPECT_EQ(g.activeRow(), 1);
    EXPECT_EQ(g.activeCol(), 3);
    ASSERT_GE(tasti.count(), 1); // the editor's keys reach the grid's listeners
    EXPECT_EQ(tasti.last().at(0).toInt(), int(Qt::Key_Return));

    g.setEnterMovesNext(false);
    g.setActiveCell(2, 2);
    editor = editorAttivo(g);
    ASSERT_NE(editor, nullptr);
    editor->setText("8");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.text(2, 2), QString("8,00"));
    EXPECT_EQ(g.activeRow(), 2);
    EXPECT_EQ(g.activeCol(), 2);
}

TEST(SpreadGrid, LeavingPastTheLastCell)
{
    SpreadGrid g;
    prepara(g, 2);
    g.show();
    QSignalSpy avanti(&g, &SpreadGrid::leaveGridForward);
    QSignalSpy indietro(&g, &SpreadGrid::leaveGridBackward);
    g.setActiveCell(2, 3);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(avanti.count(), 1);
    g.setActiveCell(1, 1);
    QTest::keyClick(&g, Qt::Key_Backtab);
    EXPECT_EQ(indietro.count(), 1);
}

TEST(SpreadGrid, BlockSelection)
{
    SpreadGrid g;
    prepara(g, 3);
    g.selectBlock(3, 3, 2, 1);
    EXPECT_EQ(g.selectedItems().size(), 6);
    g.clearBlockSelection();
    EXPECT_TRUE(g.selectedItems().isEmpty());
}

TEST(SpreadGrid, AmountOutOfRangeLeavesTheCell)
{
    SpreadGrid g;
    prepara(g, 1);
    g.setAmountFormat(1, 2, AmountFormat{"L", 0, -999999999999, 999999999999});
    g.setText(1, 2, "5");
    g.show();
    g.setActiveCell(1, 2);
    auto *editor = editorAttivo(g);
    ASSERT_NE(editor, nullptr);
    editor->setText("1.000.000.000.000");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.text(1, 2), QString("5"));
}

TEST(SpreadGrid, CheckCells)
{
    SpreadGrid g;
    g.setMaxCols(1);
    g.setColumnType(1, CellType::Check);
    g.setMaxRows(2);
    EXPECT_FALSE(g.isChecked(1, 1));
    g.setChecked(1, 1, true);
    EXPECT_TRUE(g.isChecked(1, 1));
    EXPECT_EQ(g.displayText(1, 1), QString());
    EXPECT_TRUE(g.item(0, 0)->flags() & Qt::ItemIsUserCheckable);
    g.setCellLocked(2, 1, true);
    EXPECT_FALSE(g.item(1, 0)->flags() & Qt::ItemIsUserCheckable);
    g.clearData();
    EXPECT_FALSE(g.isChecked(1, 1));
}

namespace
{
// A grid on screen with a date, an amount from 0 and a list column, the
// active cell on the date of row 1, as the user finds it.
struct GrigliaAttiva {
    SpreadGrid g;
    GrigliaAttiva(int righe = 2)
    {
        prepara(g, righe);
        for (int r = 1; r <= righe; ++r)
            g.setAmountFormat(r, 2, AmountFormat{QString::fromUtf8("€"), 2, 0, 999999999999.99});
        g.resize(500, 200);
        g.show();
        QApplication::setActiveWindow(&g);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
        g.setActiveCell(1, 1);
    }
    QLineEdit *editor()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return g.isEditing() ? g.findChild<QLineEdit *>() : nullptr;
    }
    QPoint centro(int r, int c) { return g.visualItemRect(g.item(r - 1, c - 1)).center(); }
    // Keys go where the user's keys go: to the widget with the focus.
    QWidget *fuoco() { return QApplication::focusWidget() ? QApplication::focusWidget() : &g; }
    void scrivi(const char *testo)
    {
        for (const char *p = testo; *p; ++p)
            QTest::keyClick(fuoco(), *p);
    }
    void tasto(int k) { QTest::keyClick(fuoco(), Qt::Key(k)); }
};
} // namespace

TEST(SpreadGrid, TabReportsTheEndOfTheEditedCellBeforeMovingOn)
{
    // Each way of leaving a date under editing reports that date cell; a
    // rule that refuses it and edits it again keeps the cursor there.
    struct Caso {
        const char *come;
        int tasto;
        bool rifiuta;
        int rigaDopo, colonnaDopo;
    };
    const Caso casi[] = {
        {"Tab", Qt::Key_Tab, false, 1, 2},
        {"Invio", Qt::Key_Return, false, 1, 2},
        {"freccia giù", Qt::Key_Down, false, 2, 1},
        {"Tab rifiutato", Qt::Key_Tab, true, 1, 1},
        {"freccia giù rifiutata", Qt::Key_Down, true, 1, 1},
    };
    for (const Caso &c : casi) {
        GrigliaAttiva a;
        SpreadGrid &g = a.g;
        QList<QPair<int, int>> finiti;
        QObject::connect(&g, &SpreadGrid::editEnded, &g, [&](int r, int col, bool) {
            finiti << qMakePair(r, col);
            if (c.rifiuta && col == 1) {
                g.setText(r, col, QString());
                g.setActiveCell(r, col);
                g.editActiveCell();
            }
        });
        a.scrivi("31022025");
        ASSERT_NE(a.editor(), nullptr) << c.come;
        a.tasto(c.tasto);
        QCoreApplication::processEvents();
        ASSERT_FALSE(finiti.isEmpty()) << c.come;
        EXPECT_EQ(finiti.first(), qMakePair(1, 1)) << c.come;
        EXPECT_EQ(g.activeRow(), c.rigaDopo) << c.come;
        EXPECT_EQ(g.activeCol(), c.colonnaDopo) << c.come;
        EXPECT_EQ(g.text(1, 1), c.rifiuta ? QString() : QStringLiteral("31-02-2025")) << c.come;
    }
}

TEST(SpreadGrid, KeyTypedRightAfterClickingTheActiveCellReachesItsEditor)
{
    // The click lands on the cell that is already active, and the date is
    // typed at once, inside the double-click interval.
    for (int col : {1, 2}) {
        GrigliaAttiva a;
        a.g.setActiveCell(1, col);
        QTest::mouseClick(a.g.viewport(), Qt::LeftButton, {}, a.centro(1, col));
        a.scrivi(col == 1 ? "28022015" : "1234");
        a.tasto(Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(a.g.text(1, col), col == 1 ? QStringLiteral("28-02-2015") : QStringLiteral("1.234,00"));
    }
    // A click on another cell, then typing: the same.
    GrigliaAttiva a;
    QTest::mouseClick(a.g.viewport(), Qt::LeftButton, {}, a.centro(2, 1));
    a.scrivi("01032016");
    a.tasto(Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.g.text(2, 1), QStringLiteral("01-03-2016"));
}

TEST(SpreadGrid, AmountFromZeroRefusesTheMinusSignAndTooManyDigits)
{
    GrigliaAttiva a;
    a.g.setActiveCell(1, 2);
    a.scrivi("-2000,555");
    QLineEdit *e = a.editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("2000,55"));
    e->selectAll();
    a.scrivi("9999999999999");
    EXPECT_EQ(e->text(), QStringLiteral("999999999999"));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.g.text(1, 2), QStringLiteral("999.999.999.999,00"));
}

TEST(SpreadGrid, NumberCellsKeepATypedNumberInRange)
{
    GrigliaAttiva a;
    a.g.setMaxCols(4);
    a.g.setColumnNumberFormat(4, 3, 0, 100);
    a.g.setActiveCell(1, 4);
    a.scrivi("1005,x-25");
    QLineEdit *e = a.editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("100,"));
    e->selectAll();
    a.scrivi("5,1234");
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.g.text(1, 4), QStringLiteral("5,123"));
    EXPECT_EQ(a.g.cellType(2, 4), CellType::Number);
}

TEST(SpreadGrid, DownArrowOnTheLastRowIsReported)
{
    GrigliaAttiva a;
    QSignalSpy giu(&a.g, &SpreadGrid::downPastLastRow);
    QSignalSpy fine(&a.g, &SpreadGrid::editEnded);
    a.tasto(Qt::Key_Down);
    EXPECT_EQ(a.g.activeRow(), 2);
    EXPECT_EQ(giu.count(), 0);
    a.tasto(Qt::Key_Down);
    EXPECT_EQ(giu.count(), 1);
    // From an editor on the last row: the cell's end first, then the report.
    a.scrivi("15012003");
    ASSERT_NE(a.editor(), nullptr);
    a.tasto(Qt::Key_Down);
    EXPECT_EQ(fine.count(), 1);
    EXPECT_EQ(giu.count(), 2);
    EXPECT_EQ(a.g.text(2, 1), QStringLiteral("15-01-2003"));
}

// The row headings keep the width the window gives them until the number of
// the last row no longer fits: a grid of 32.770 rows shows "32770", not "3277".
TEST(SpreadGrid, RowHeadingsWidenWhenTheLastRowNumberDoesNotFit)
{
    SpreadGrid g;
    g.setMaxCols(1);
    g.setColumnWidthTwips(0, 480);
    g.setMaxRows(9);
    EXPECT_EQ(g.verticalHeader()->width(), 32);
    g.setMaxRows(32770);
    QFont f = g.verticalHeader()->font();
    f.setBold(true);
    EXPECT_GT(g.verticalHeader()->width(), QFontMetrics(f).horizontalAdvance(QStringLiteral("32770")));
}

// A key past a number cell's limit is said in a message box, which takes the
// focus: the cell keeps the figure it held until the user ends the edit, and
// the editor keeps what the earlier keys made for the user to go on.
TEST(SpreadGrid, AKeyPastTheLimitLeavesTheCellAsItWasBehindItsMessage)
{
    GrigliaAttiva a;
    a.g.setMaxCols(4);
    a.g.setColumnNumberFormat(4, 3, 0, 100);
    a.g.setText(1, 4, QStringLiteral("12,500"));
    QString dietroAlMessaggio;
    int messaggi = 0;
    QObject::connect(&a.g, &SpreadGrid::numberRefused, &a.g, [&](const QString &testo) {
        ++messaggi;
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Vestro"), testo, QMessageBox::Ok, &a.g);
        QTimer::singleShot(50, &box, [&] {
            dietroAlMessaggio = a.g.text(1, 4);
            box.accept();
        });
        box.exec();
    });
    a.g.setActiveCell(1, 4);
    a.scrivi("1000");
    QCoreApplication::processEvents();
    EXPECT_EQ(messaggi, 1);
    EXPECT_EQ(dietroAlMessaggio, QStringLiteral("12,500"));
    EXPECT_EQ(a.g.text(1, 4), QStringLiteral("12,500"));
    QLineEdit *e = a.editor();
    ASSERT_NE(e, nullptr) << "the edit ended behind the message";
    EXPECT_EQ(e->text(), QStringLiteral("100"));
    QTest::keyClick(e, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.g.text(1, 4), QStringLiteral("12,500"));
}

TEST(SpreadGrid, AFigureTypedOverTheSameFigureIsReportedTyped)
{
    // The end of the editing of a number cell showing "7,000", left as each
    // road leaves it: whether its text changed and whether the user typed
    // in it and the cell took it. A figure typed over the very figure the
    // cell shows changes no text and is typed all the same; an editing
    // opened and left without a key, or left by Esc, is no typing.
    struct Caso {
        const char *come;
        std::function<void(GrigliaAttiva &)> strada;
        const char *testo; // the cell's text afterwards
        bool cambiato, digitato;
    };
    const Caso casi[] = {
        {"7 and Enter",
         [](GrigliaAttiva &a) {
             a.scrivi("7");
             a.tasto(Qt::Key_Return);
         },
         "7,000", false, true},
        {"7 and Tab",
         [](GrigliaAttiva &a) {
             a.scrivi("7");
             a.tasto(Qt::Key_Tab);
         },
         "7,000", false, true},
        {"7,000 and a click elsewhere",
         [](GrigliaAttiva &a) {
             a.scrivi("7,000");
             QTest::mouseClick(a.g.viewport(), Qt::LeftButton, {}, a.centro(2, 1));
         },
         "7,000", false, true},
        {"pasted 7 and Enter",
         [](GrigliaAttiva &a) {
             QApplication::clipboard()->setText(QStringLiteral("7"));
             a.tasto(Qt::Key_F2);
             QTest::keyClick(a.fuoco(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(a.fuoco(), Qt::Key_V, Qt::ControlModifier);
             a.tasto(Qt::Key_Return);
         },
         "7,000", false, true},
        {"8 and Enter",
         [](GrigliaAttiva &a) {
             a.scrivi("8");
             a.tasto(Qt::Key_Return);
         },
         "8,000", true, true},
        {"F2 and Enter",
         [](GrigliaAttiva &a) {
             a.tasto(Qt::Key_F2);
             a.tasto(Qt::Key_Return);
         },
         "7,000", false, false},
        {"7 and Esc",
         [](GrigliaAttiva &a) {
             a.scrivi("7");
             a.tasto(Qt::Key_Escape);
         },
         "7,000", false, false},
        {"8 and Esc",
         [](GrigliaAttiva &a) {
             a.scrivi("8");
             a.tasto(Qt::Key_Escape);
         },
         "7,000", false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.come);
        GrigliaAttiva a;
        a.g.setMaxCols(4);
        a.g.setColumnNumberFormat(4, 3, 0, 100);
        a.g.setText(1, 4, QStringLiteral("7,000"));
        a.g.setActiveCell(1, 4);
        QSignalSpy fine(&a.g, &SpreadGrid::editEnded);
        c.strada(a);
        QCoreApplication::processEvents();
        EXPECT_EQ(a.g.text(1, 4), QString::fromLatin1(c.testo));
        ASSERT_EQ(fine.count(), 1);
        EXPECT_EQ(fine.at(0).at(0).toInt(), 1);
        EXPECT_EQ(fine.at(0).at(1).toInt(), 4);
        EXPECT_EQ(fine.at(0).at(2).toBool(), c.cambiato);
        ASSERT_EQ(fine.at(0).size(), 4);
        EXPECT_EQ(fine.at(0).at(3).toBool(), c.digitato);
    }
}

// The program losing the focus to another one while a cell is typed: the
// cell's editor stays open with what is typed, the cell as it was, no end
// of editing reported; the window given back, the editor has the focus
// again, nothing selected, and the keys typed then go on after the others.
// Leaving the cell then (Enter, Tab, a click on another cell) reads it
// whole. Before, the editor closed as the window lost the focus: the cell
// kept only what was typed before, and typing on started a new figure.
TEST(SpreadGrid, ACellBeingTypedKeepsItsEditorWhileTheProgramIsAway)
{
    struct Cella {
        const char *nome;
        int col;
        const char *prima;  // what the cell holds
        const char *via;    // typed before the program is left
        const char *dopo;   // typed once it is back
        const char *letto;  // the cell once left
    };
    const Cella celle[] = {
        {"date", 1, "", "0101", "2020", "01-01-2020"},
        {"amount", 2, "1.000,00", "5", "67", "567,00"},
        {"amount, a group of thousands on its way", 2, "1.000,00", "12 3", "45", "12.345,00"},
        {"rate", 4, "7,000", "7", ",5", "7,500"},
        {"text", 5, "", "Acc", "onto", "Acconto"},
    };
    struct Strada {
        const char *nome;
        std::function<void(GrigliaAttiva &)> esci;
    };
    const Strada strade[] = {
        {"Enter", [](GrigliaAttiva &a) { a.tasto(Qt::Key_Return); }},
        {"Tab", [](GrigliaAttiva &a) { a.tasto(Qt::Key_Tab); }},
        {"a click on another cell",
         [](GrigliaAttiva &a) { QTest::mouseClick(a.g.viewport(), Qt::LeftButton, {}, a.centro(2, 3)); }},
    };
    for (const Cella &c : celle)
        for (const Strada &s : strade)
            for (int volte : {1, 2}) {
                SCOPED_TRACE(std::string(c.nome) + ", left by " + s.nome + ", the program away " +
                             std::to_string(volte) + " time(s)");
                GrigliaAttiva a;
                a.g.setMaxCols(5);
                a.g.setColumnNumberFormat(4, 3, 0, 100);
                a.g.setText(1, c.col, QString::fromUtf8(c.prima));
                a.g.setActiveCell(1, c.col);
                a.scrivi(c.via);
                QLineEdit *e = a.editor();
                ASSERT_NE(e, nullptr);
                const QString digitato = e->text();
                QSignalSpy fine(&a.g, &SpreadGrid::editEnded);
                for (int i = 0; i < volte; ++i) {
                    QApplication::setActiveWindow(nullptr); // another program takes the focus
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(a.g.isEditing());
                    EXPECT_EQ(a.g.text(1, c.col).toStdString(), c.prima);
                    QApplication::setActiveWindow(&a.g);
                    QCoreApplication::processEvents();
                }
                EXPECT_EQ(fine.count(), 0);
                ASSERT_EQ(QApplication::focusWidget(), e);
                EXPECT_EQ(e->text(), digitato);
                EXPECT_FALSE(e->hasSelectedText());
                a.scrivi(c.dopo);
                s.esci(a);
                QCoreApplication::processEvents();
                EXPECT_FALSE(a.g.isEditing());
                EXPECT_EQ(a.g.text(1, c.col).toStdString(), c.letto);
                ASSERT_EQ(fine.count(), 1);
                EXPECT_TRUE(fine.at(0).at(3).toBool()); // typed, and taken
            }
}
