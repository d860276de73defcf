#include "platform/grid/FocusThroughMessage.h"
#include "platform/grid/NumberValidator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>

namespace
{

// Selects a box's figure whenever it takes the focus, as the windows' boxes do.
class SelezionaEntrando : public QObject
{
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            if (auto *l = qobject_cast<QLineEdit *>(o))
                QTimer::singleShot(0, l, [l] { l->selectAll(); });
        return false;
    }
};

// A window of two boxes, each counting the times it is left, and a message
// that tells, shown for real and closed by Enter.
struct Banco {
    QWidget w;
    QLineEdit *a = new QLineEdit(&w);
    QLineEdit *b = new QLineEdit(&w);
    int lasciataA = 0, lasciataB = 0;

    Banco()
    {
        auto *l = new QVBoxLayout(&w);
        l->addWidget(a);
        l->addWidget(b);
        for (QLineEdit *e : {a, b})
            e->installEventFilter(new SelezionaEntrando(e));
        QObject::connect(a, &QLineEdit::editingFinished, &w, [this] { ++lasciataA; });
        QObject::connect(b, &QLineEdit::editingFinished, &w, [this] { ++lasciataB; });
        b->setText(QStringLiteral("7"));
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        a->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(a, QStringLiteral("2.5"));
        QApplication::processEvents();
    }
    // The message; `ridata`: the window given back before it is over (the
    // desktop may give it back later).
    void messaggio(bool ridata)
    {
        FocusThroughMessage pausa;
        QMessageBox m(QMessageBox::Warning, QStringLiteral("Vestro"), QStringLiteral("Attenzione"),
                      QMessageBox::Ok);
        QTimer::singleShot(0, &m, [&m] { QTest::keyClick(m.button(QMessageBox::Ok), Qt::Key_Return); });
        m.exec();
        if (ridata)
            ridai();
    }
    void ridai()
    {
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }
};

struct Caso {
    const char *nome;
    std::function<void(Banco &)> mossa;
    // Where the focus ends and how often each box was left; `a` keeps "2.5",
    // its cursor at the end, nothing selected, when the focus ends in it.
    bool inA;
    int lasciataA;
};

} // namespace

// A message that tells takes the focus from the box being typed in and the
// window gets it back: the box is neither left nor entered again, its text
// and cursor as they were, and the next key goes on. The focus gone
// elsewhere once the message is over leaves the box then, once; a message
// shown as the user leaves a box for another lets the other be entered as
// usual, its figure selected.
TEST(FocusThroughMessage, TheBoxIsAsItWasUnlessTheFocusGoesElsewhere)
{
    const Caso casi[] = {
        {"the window given back as the message closes", [](Banco &t) { t.messaggio(true); }, true, 0},
        {"the window given back after the message",
         [](Banco &t) {
             t.messaggio(false);
             t.ridai();
         },
         true, 0},
        {"the desktop gives nothing back (a message of no window of its own): the window asks for it",
         [](Banco &t) {
             t.messaggio(false);
             for (int i = 0; i < 5 && !t.w.isActiveWindow(); ++i)
                 QTest::qWait(10);
         },
         true, 0},
        {"two messages before the window is given back",
         [](Banco &t) {
             t.messaggio(false);
             t.messaggio(false);
             t.ridai();
         },
         true, 0},
        {"another program in between",
         [](Banco &t) {
             t.messaggio(false);
             QApplication::setActiveWindow(nullptr);
             t.ridai();
         },
         true, 0},
        {"the program moves the focus before the window is given back",
         [](Banco &t) {
             t.messaggio(false);
             t.b->setFocus(Qt::OtherFocusReason);
             t.ridai();
         },
         false, 1},
        {"the program moves the focus once the window is back",
         [](Banco &t) {
             t.messaggio(true);
             t.b->setFocus(Qt::OtherFocusReason);
             QApplication::processEvents();
         },
         false, 1},
        {"a message as the user leaves the box by Tab",
         [](Banco &t) {
             QObject::connect(
                 t.a, &QLineEdit::editingFinished, &t.w, [&t] { t.messaggio(false); },
                 Qt::SingleShotConnection);
             QTest::keyClick(t.a, Qt::Key_Tab);
             t.ridai();
         },
         false, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Banco t;
        ASSERT_TRUE(t.a->hasFocus());
        c.mossa(t);
        QApplication::processEvents();
        EXPECT_EQ(t.lasciataA, c.lasciataA);
        if (c.inA) {
            EXPECT_EQ(QApplication::focusWidget(), t.a);
            EXPECT_EQ(t.a->text(), QStringLiteral("2.5"));
            EXPECT_EQ(t.a->cursorPosition(), 3);
            EXPECT_EQ(t.a->selectedText(), QString());
            QTest::keyClick(t.a, '1');
            EXPECT_EQ(t.a->text(), QStringLiteral("2.51"));
        } else {
            EXPECT_EQ(QApplication::focusWidget(), t.b);
            EXPECT_EQ(t.b->selectedText(), QStringLiteral("7"));
        }
    }
}

// An amount box holding 7,00 with "12 3" typed over it when a message that
// tells takes the focus. The program sending the cursor elsewhere in the
// window afterwards leaves the box as the user's own move would: the figure
// is unfinished, said so, and the box is back to 7,00. Another program
// taking the focus instead leaves "12 3" as it was, unsaid, for the return
// to the box.
TEST(FocusThroughMessage, AnUnfinishedFigureIsReadWhenTheProgramMovesTheFocusAfterTheMessage)
{
    struct Caso {
        const char *nome;
        bool altraFinestra;
        const char *testo;
        bool detto;
    };
    const Caso casi[] = {{"the program moves the focus to another box", false, "7,00", true},
                         {"another program takes the focus", true, "12 3", false}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        auto *a = new QLineEdit(&w);
        auto *b = new QLineEdit(&w);
        l->addWidget(a);
        l->addWidget(b);
        QStringList detti;
        NumberValidator::install(a, NumberLimits{0, 999999999999.0, 2},
                                 [&detti](const QString &m) { detti << m; }, NumberValidator::ShowFigureOnLeave);
        a->setText(QStringLiteral("7,00"));
        w.show();
        QApplication::setActiveWindow(&w);
        (void)QTest::qWaitForWindowActive(&w);
        a->setFocus(Qt::TabFocusReason);
        a->selectAll();
        QTest::keyClicks(a, QStringLiteral("12 3"));
        QApplication::processEvents();
        {
            FocusThroughMessage pausa;
            QMessageBox m(QMessageBox::Warning, QStringLiteral("Vestro"), QStringLiteral("Attenzione"),
                          QMessageBox::Ok);
            QTimer::singleShot(0, &m, [&m] { QTest::keyClick(m.button(QMessageBox::Ok), Qt::Key_Return); });
            m.exec();
        }
        if (c.altraFinestra)
            QApplication::setActiveWindow(nullptr);
        else
            b->setFocus(Qt::OtherFocusReason);
        // The window given back by the desktop.
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        EXPECT_EQ(a->text(), QString::fromUtf8(c.testo));
        const QStringList attesi{QStringLiteral(
            "Il numero \"12 3\" è incompleto: il punto e lo spazio separano le migliaia solo fra gruppi di tre "
            "cifre, come in 1.234.567,89. La casella torna a 7,00.")};
        EXPECT_EQ(detti, c.detto ? attesi : QStringList());
    }
}
