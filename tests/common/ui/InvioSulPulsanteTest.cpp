// Enter on the push button that has the focus presses it in every program
// that makes the application object, with nothing of the key helpers linked
// but the filter itself: this program uses none of them, so the filter can
// only come from where its QApplication is made.

#include "support/InvioSuiPulsanti.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A plain window and a dialog whose buttons take no default role, as the
// program's windows make them: Enter on a focused button presses it, once,
// the main key and the keypad's.
TEST(InvioSulPulsante, EnterPressesTheFocusedButtonInAProgramThatLinksNoKeyHelper)
{
    QWidget finestra;
    auto *l = new QHBoxLayout(&finestra);
    l->addWidget(new QLineEdit(&finestra));
    l->addWidget(new QPushButton(QStringLiteral("&Registra"), &finestra));
    l->addWidget(new QPushButton(QStringLiteral("C&hiudi"), &finestra));
    finestra.show();
    EXPECT_EQ(PulsantiSordiAdInvio(finestra), QStringList());

    QDialog dialogo;
    auto *d = new QHBoxLayout(&dialogo);
    for (const QString &testo : {QStringLiteral("&Nuovo"), QStringLiteral("&Cancella")}) {
        auto *b = new QPushButton(testo, &dialogo);
        b->setAutoDefault(false);
        d->addWidget(b);
    }
    dialogo.show();
    EXPECT_EQ(PulsantiSordiAdInvio(dialogo), QStringList());
}

// Enter with Shift, Ctrl or Alt held is not a press.
TEST(InvioSulPulsante, EnterWithAModifierPressesNothing)
{
    QWidget finestra;
    auto *b = new QPushButton(QStringLiteral("&Registra"), &finestra);
    int premuto = 0;
    QObject::connect(b, &QPushButton::clicked, [&] { ++premuto; });
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    b->setFocus(Qt::TabFocusReason);
    for (const Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(b, Qt::Key_Return, m);
    EXPECT_EQ(premuto, 0);
    QTest::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(premuto, 1);
}
