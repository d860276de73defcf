/*
 * Tests ControllaAllUscita, which ties a check to a line edit and runs it when the user moves from
 * that field to another control of the same window. When the check returns false the focus goes
 * back to the field and, by default, a mouse click that caused the move is dropped. The main test
 * is a table: a new Banco is built for each Caso, the case's texts are set, its move is played,
 * and the check counts, click counts and final focus are compared. Two further tests cover
 * sub-windows of one QMdiArea and a refusal that lets the click go on.
 */
#include "common/ui/UscitaCampo.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A window with two checked fields, a button whose click must not follow a
// refused exit, an exempt close button and a plain box; and a second window.
struct Banco {
    // Declared before the controls because their initialisers take its address. It is also their
    // parent and so deletes them, which is why they are plain pointers.
    QDialog w;
    QLineEdit *a = new QLineEdit(&w);
    QLineEdit *b = new QLineEdit(&w);
    QLineEdit *libero = new QLineEdit(&w);
    QPushButton *calcola = new QPushButton(QStringLiteral("Calcola"), &w);
    QPushButton *chiudi = new QPushButton(QStringLiteral("Chiudi"), &w);
    // Stays hidden except in the case that moves the focus to another window.
    QDialog altra;
    QLineEdit *altroCampo = new QLineEdit(&altra);
    int controlliA = 0, controlliB = 0, clicCalcola = 0, clicChiudi = 0;

    // Leaves the window active with the focus on field a, the state from which the moves of the
    // table start. The lambdas capture this, so a Banco has to stay where it was built.
    Banco()
    {
        auto *l = new QVBoxLayout(&w);
        for (QWidget *c : {static_cast<QWidget *>(a), static_cast<QWidget *>(b), static_cast<QWidget *>(libero),
                           static_cast<QWidget *>(calcola), static_cast<QWidget *>(chiudi)})
            l->addWidget(c);
        // Puts libero before a and b after it, so Shift+Tab from a leads to libero and Tab leads
        // to b. The order differs from the layout, where a comes first.
        QWidget::setTabOrder(libero, a);
        QWidget::setTabOrder(a, b);
        QWidget::setTabOrder(b, calcola);
        QWidget::setTabOrder(calcola, chiudi);
        // A field refuses "no" with a warning, as the windows do; two fields
        // holding "no" refuse each other, as an inverted period does.
        ControllaAllUscita(
            a, [this] { return controlla(a, controlliA); }, {chiudi});
        // The list names the controls that may be reached without a check: going from b to chiudi
        // is free, going to calcola is not.
        ControllaAllUscita(
            b, [this] { return controlla(b, controlliB); }, {chiudi});
        QObject::connect(calcola, &QPushButton::clicked, &w, [this] { ++clicCalcola; });
        QObject::connect(chiudi, &QPushButton::clicked, &w, [this] { ++clicChiudi; });
        w.show();
        QApplication::setActiveWindow(&w);
        a->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Counts the call before it looks at the text, so accepted and refused exits both show in the
    // counter. Anything but exactly "no" is accepted, the empty text too.
    bool controlla(QLineEdit *campo, int &controlli)
    {
        ++controlli;
        if (campo->text() != QLatin1String("no"))
            return true;
        QDialog avviso(&w);
        // Must be queued before exec, which blocks: the timer fires inside the dialog's own event
        // loop and closes it. Without it the test would hang here. The warning also takes the
        // focus away from the field while the check is still running, as a real message box does.
        QTimer::singleShot(0, &avviso, &QDialog::accept);
        avviso.exec();
        QApplication::setActiveWindow(&w); // as the desktop gives the window back
        return false;
    }
};

// One row of the table: the texts of the two fields, the move, and what must be true afterwards.
// The counts are totals for the whole move, so a move with two clicks can expect two checks.
struct Caso {
    const char *nome;
    const char *testoA, *testoB;
    std::function<void(Banco &)> mossa;
    int controlliA, controlliB;
    // Where the focus ends: "a", "b", "libero", "calcola", "chiudi", "altra" or "" (no field of these).
    const char *fuoco;
    int clicCalcola, clicChiudi;
};

// Turns the name in the table into the control of this Banco, since the pointers do not exist when
// the table is written. The name "altra" gives the field inside the second window, not the window.
// An empty name gives null, which is what focusWidget returns when nothing has the focus.
QWidget *fuocoAtteso(Banco &t, const std::string &n)
{
    if (n == "a")
        return t.a;
    if (n == "b")
        return t.b;
    if (n == "libero")
        return t.libero;
    if (n == "calcola")
        return t.calcola;
    if (n == "chiudi")
        return t.chiudi;
    if (n == "altra")
        return t.altroCampo;
    return nullptr;
}

} // namespace

TEST(ControlloAllUscita, RunsOnlyWhenTheUserLeavesTheFieldForAnotherControlOfItsWindow)
{
    // Shared by the accepted, the refused and the mutually refusing Tab cases, which differ only
    // in the texts.
    const auto tab = [](Banco &t) { QTest::keyClick(t.a, Qt::Key_Tab); };
    const Caso casi[] = {
        {"Tab, accepted", "si", "", tab, 1, 0, "b", 0, 0},
        {"Tab, refused: the focus stays", "no", "", tab, 1, 0, "a", 0, 0},
        {"Shift+Tab, refused", "no", "",
         [](Banco &t) { QTest::keyClick(t.a, Qt::Key_Backtab, Qt::ShiftModifier); }, 1, 0, "a", 0, 0},
        {"Shift+Tab, accepted", "si", "",
         [](Banco &t) { QTest::keyClick(t.a, Qt::Key_Backtab, Qt::ShiftModifier); }, 1, 0, "libero", 0, 0},
        {"the window's own move after Enter", "no", "",
         [](Banco &t) { t.libero->setFocus(Qt::OtherFocusReason); }, 1, 0, "a", 0, 0},
        {"a click on a button, accepted: the click goes on", "si", "",
         [](Banco &t) { QTest::mouseClick(t.calcola, Qt::LeftButton); }, 1, 0, "calcola", 1, 0},
        {"a click on a button, refused: the click is dropped", "no", "",
         [](Banco &t) { QTest::mouseClick(t.calcola, Qt::LeftButton); }, 1, 0, "a", 0, 0},
        {"a refused click dropped, the next one is the user's own", "no", "",
         [](Banco &t) {
             // The first click is refused with "no" and dropped. After the text becomes "si" the
             // second passes, hence two checks but one counted click. If the dropping outlasted
             // the first click, the count would be 0.
             QTest::mouseClick(t.calcola, Qt::LeftButton);
             QApplication::processEvents();
             t.a->setText(QStringLiteral("si"));
             QTest::mouseClick(t.calcola, Qt::LeftButton);
         },
         2, 0, "calcola", 1, 0},
        {"a click into another box, refused", "no", "",
         [](Banco &t) { QTest::mouseClick(t.libero, Qt::LeftButton); }, 1, 0, "a", 0, 0},
        {"a click on an exempt button: no check, the click goes on", "no", "",
         [](Banco &t) { QTest::mouseClick(t.chiudi, Qt::LeftButton); }, 0, 0, "chiudi", 0, 1},
        {"another window takes the focus", "no", "",
         [](Banco &t) {
             // The focus moves to a field of a different top-level window, so a is not checked
             // even though it holds "no".
             t.altra.show();
             QApplication::setActiveWindow(&t.altra);
             t.altroCampo->setFocus(Qt::MouseFocusReason);
         },
         0, 0, "altra", 0, 0},
        {"a menu opens", "no", "",
         [](Banco &t) {
             QMenu menu(&t.w);
             menu.addAction(QStringLiteral("Voce"));
             // Closes the menu from within its own event loop, otherwise exec would never return.
             QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
             menu.exec(t.w.mapToGlobal(QPoint(5, 5)));
             QApplication::setActiveWindow(&t.w);
         },
         0, 0, "a", 0, 0},
        {"the window closes", "no", "", [](Banco &t) { t.w.close(); }, 0, 0, "", 0, 0},
        {"the focus cleared", "no", "", [](Banco &t) { t.a->clearFocus(); }, 0, 0, "", 0, 0},
        // Putting the focus back from B is no exit of B: without the guard
        // the two checks would pass it back and forth for ever.
        {"two fields refusing each other", "no", "no", tab, 1, 0, "a", 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new Banco per row starts the counters at zero and keeps one row's focus and windows
        // out of the next.
        Banco t;
        // The moves mean nothing unless they start from a. A failure here ends the whole test, not
        // just this row.
        ASSERT_TRUE(t.a->hasFocus());
        t.a->setText(QString::fromLatin1(c.testoA));
        t.b->setText(QString::fromLatin1(c.testoB));
        c.mossa(t);
        // The second pass gives work queued during the first a chance to run before the results
        // are read.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(t.controlliA, c.controlliA);
        EXPECT_EQ(t.controlliB, c.controlliB);
        // Compares the actual control, not its text or class. The class name is printed only to
        // help read a failure.
        EXPECT_EQ(QApplication::focusWidget(), fuocoAtteso(t, c.fuoco))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_EQ(t.clicCalcola, c.clicCalcola);
        EXPECT_EQ(t.clicChiudi, c.clicChiudi);
    }
}

// Two sub-windows of the main window are two windows to the user: a click
// from one into the other checks nothing.
TEST(ControlloAllUscita, AnotherSubWindowIsAnotherWindow)
{
    QWidget principale;
    auto *area = new QMdiArea(&principale);
    auto *l = new QHBoxLayout(&principale);
    l->addWidget(area);
    auto *prima = new QWidget;
    auto *campo = new QLineEdit(prima);
    // A neighbour in the same sub-window, needed for the second half of the test.
    auto *vicino = new QLineEdit(prima);
    (new QVBoxLayout(prima))->addWidget(campo);
    prima->layout()->addWidget(vicino);
    auto *seconda = new QWidget;
    auto *altro = new QLineEdit(seconda);
    (new QVBoxLayout(seconda))->addWidget(altro);
    area->addSubWindow(prima);
    area->addSubWindow(seconda);
    int controlli = 0;
    // Refuses every time, so a check that ran would show twice: in the counter and in the focus
    // going back.
    ControllaAllUscita(campo, [&controlli] {
        ++controlli;
        return false;
    });
    principale.resize(600, 400);
    principale.show();
    QApplication::setActiveWindow(&principale);
    // addSubWindow wraps the widget in a QMdiSubWindow and makes that its parent, so the frame to
    // activate is found through parentWidget.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(prima->parentWidget()));
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(campo->hasFocus());

    // Both fields share one top-level window, so comparing top-level windows would not be enough
    // to tell this move from an ordinary exit.
    QTest::mouseClick(altro, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 0);
    EXPECT_TRUE(altro->hasFocus());

    // Within its own sub-window the check runs and keeps the focus.
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(vicino, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(controlli, 1);
    EXPECT_TRUE(campo->hasFocus());
}

// A window whose other buttons only drop or replace what the field holds
// lets their click go on after a refusal; the refusal itself stands.
TEST(ControlloAllUscita, ARefusedExitCanLetTheClickGoOn)
{
    // The button is not exempt: the check must run and refuse. What differs from the Calcola case
    // is only the fate of the click.
    QDialog w;
    auto *campo = new QLineEdit(&w);
    auto *annulla = new QPushButton(QStringLiteral("Annulla"), &w);
    auto *l = new QVBoxLayout(&w);
    l->addWidget(campo);
    l->addWidget(annulla);
    int controlli = 0, clic = 0;
    ControllaAllUscita(
        campo,
        [&controlli] {
            ++controlli;
            return false;
        },
        QList<QWidget *>{}, ClicRifiutato::Prosegue);
    QObject::connect(annulla, &QPushButton::clicked, &w, [&clic] { ++clic; });
    w.show();
    QApplication::setActiveWindow(&w);
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::mouseClick(annulla, Qt::LeftButton);
    QApplication::processEvents();
    // All three together describe the mode: one check, one click delivered, and the focus still
    // back on the field.
    EXPECT_EQ(controlli, 1);
    EXPECT_EQ(clic, 1);
    EXPECT_TRUE(campo->hasFocus());
}
