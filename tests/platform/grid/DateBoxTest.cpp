// A masked date box and the grid's date cell take the digits typed after a
// click in order, wherever the click fell: an empty box from its first
// position, a box partly typed from just after its last digit, a whole date
// over the digit clicked.

#include "platform/grid/DateBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The point of `box` where a click puts the cursor at `pos` by itself.
QPoint puntoDi(QLineEdit *box, int pos)
{
    const int y = box->height() / 2;
    for (int x = 0; x < box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, y)) == pos)
            return {x, y};
    return {box->width() - 1, y};
}

// Where a click falls: a share of the box's width, from its left edge.
QPoint punto(const QLineEdit *box, int percento)
{
    return {std::min(box->width() - 1, box->width() * percento / 100), box->height() / 2};
}

} // namespace

TEST(DateBox, AClickPastTheDigitsPutsTheCursorAtTheFirstFreePositionAfterThem)
{
    struct Caso {
        const char *mostrato;
        int cliccato;
        int cursore;
    };
    const Caso casi[] = {
        {"  -  -    ", 0, 0},  {"  -  -    ", 1, 0}, {"  -  -    ", 5, 0},  {"  -  -    ", 10, 0},
        {"01-0 -    ", 0, 0},  {"01-0 -    ", 1, 1}, {"01-0 -    ", 4, 4},  {"01-0 -    ", 8, 4},
        {"01-  -    ", 10, 3}, {"01-01-    ", 9, 6}, {"01-01-2020", 3, 3},  {"01-01-2020", 10, 10},
        {"  -01-2020", 0, 0},  {"  -01-2020", 9, 9}, {"01-01-2   ", 10, 7}, {"01-01-2   ", 7, 7},
        {"01-01-2   ", 6, 6},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(datebox::cursorAfterClick(QString::fromLatin1(c.mostrato), c.cliccato), c.cursore)
            << '"' << c.mostrato << "\" clicked at " << c.cliccato;
}

// A box as the windows make it ("99-99-9999", blanks for the digits not
// typed), beside another box; a click anywhere in it when empty, entered by
// the click or holding the focus already, or past the digits typed so far,
// then the rest typed key by key and the box left by Tab.
TEST(DateBox, ABoxTakesTheDigitsTypedAfterAClickInOrder)
{
    struct Stato {
        const char *nome;
        const char *prima;         // the digits the box holds before the click
        bool dentro;               // the focus is in the box already
        std::vector<int> percento; // where the clicks fall, in shares of the width
    };
    const std::vector<int> ovunque{0, 25, 50, 75, 99};
    const Stato stati[] = {
        {"empty, entered by the click", "", false, ovunque},
        {"empty, the focus already in it", "", true, ovunque},
        {"the day typed", "01", true, {75, 99}},
        {"day and month typed", "0101", true, {75, 99}},
        {"day, month and a digit typed", "01012", true, {75, 99}},
    };
    QWidget finestra;
    auto *l = new QVBoxLayout(&finestra);
    auto *altro = new QLineEdit(&finestra);
    auto *box = new QLineEdit(&finestra);
    box->setInputMask(QStringLiteral("99-99-9999; "));
    box->setMinimumWidth(160); // room on the right of the date, as the windows leave
    datebox::takeDigitsAfterAClickInOrder(box);
    l->addWidget(altro);
    l->addWidget(box);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
    for (const Stato &s : stati)
        for (int percento : s.percento) {
            SCOPED_TRACE(std::string(s.nome) + ", a click at " + std::to_string(percento) + "% of the width");
            box->clear();
            altro->setFocus(Qt::TabFocusReason);
            if (s.dentro) {
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(box, QString::fromLatin1(s.prima));
            }
            QApplication::processEvents();
            QTest::mouseClick(box, Qt::LeftButton, {}, punto(box, percento));
            ASSERT_TRUE(box->hasFocus());
            for (const char *t = "01012020" + qstrlen(s.prima); *t; ++t)
                QTest::keyClick(box, *t);
            EXPECT_EQ(box->displayText().toStdString(), "01-01-2020");
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(box->text().toStdString(), "01-01-2020");
        }
    // A click on a digit typed: the digit clicked is the one typed over, in
    // a whole date or in one on its way.
    for (const char *prima : {"01012020", "0101"}) {
        SCOPED_TRACE(prima);
        box->clear();
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QString::fromLatin1(prima));
        QTest::mouseClick(box, Qt::LeftButton, {}, puntoDi(box, 3));
        QTest::keyClick(box, '1');
        EXPECT_EQ(box->displayText().left(5).toStdString(), "01-11");
    }
    // A click that selects keeps its selection, for typing to replace it.
    box->setText(QStringLiteral("01-01-2020"));
    QTest::mouseDClick(box, Qt::LeftButton, {}, puntoDi(box, 1));
    EXPECT_TRUE(box->hasSelectedText());
}

// The grid's date cell under editing, opened empty: a click into its editor
// anywhere, or past the digits typed, goes on after them.
TEST(DateBox, AGridDateCellTakesTheDigitsTypedAfterAClickInItsEditor)
{
    struct Caso {
        const char *prima;
        std::vector<int> percento;
    };
    const Caso casi[] = {{"", {0, 25, 50, 75, 99}}, {"01", {75, 99}}, {"0101", {75, 99}}};
    for (const Caso &c : casi)
        for (int percento : c.percento) {
            SCOPED_TRACE(std::string("a click at ") + std::to_string(percento) + "% after \"" + c.prima +
                         '"');
            SpreadGrid g;
            g.setMaxCols(1);
            g.setColumnType(1, CellType::Date);
            g.setColumnWidthTwips(1, 3000);
            g.setMaxRows(1);
            g.resize(400, 120);
            g.show();
            QApplication::setActiveWindow(&g);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
            g.setFocus();
            g.setActiveCell(1, 1);
            QTest::keyClick(&g, Qt::Key_F2);
            auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(e, nullptr);
            QTest::keyClicks(e, QString::fromLatin1(c.prima));
            QTest::mouseClick(e, Qt::LeftButton, {}, punto(e, percento));
            for (const char *t = "01012020" + qstrlen(c.prima); *t; ++t)
                QTest::keyClick(QApplication::focusWidget(), *t);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(g.text(1, 1).toStdString(), "01-01-2020");
        }
}
