#pragma once

// Enter on the push button that has the focus, in a real window: each
// button shown and enabled takes the focus by Tab, as the user gives it, and
// gets Enter (the main key, then the keypad's). The buttons' own actions are
// set aside first, so that a press counts and changes nothing.

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTest>

// The buttons of `finestra` that Enter left unpressed, or pressed more than
// once, each named with the key ("&Registra / Enter (tastierino)"); empty
// when every button answers, "nessun pulsante" when there is none to try.
// `finestra` must be shown.
inline QStringList PulsantiSordiAdInvio(QWidget &finestra)
{
    QApplication::setActiveWindow(&finestra);
    QApplication::processEvents();
    QStringList sordi;
    int provati = 0;
    for (QPushButton *b : finestra.findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(&finestra) || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus))
            continue;
        ++provati;
        QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
        QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
        int premuto = 0;
        const auto c = QObject::connect(b, &QAbstractButton::clicked, b, [&premuto] { ++premuto; });
        const struct {
            Qt::Key tasto;
            Qt::KeyboardModifiers modificatori;
            const char *nome;
        } tasti[] = {{Qt::Key_Return, Qt::NoModifier, "Enter"},
                     {Qt::Key_Enter, Qt::KeypadModifier, "Enter (tastierino)"}};
        for (const auto &t : tasti) {
            premuto = 0;
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (!b->hasFocus()) {
                sordi << b->text() + QStringLiteral(" / senza fuoco");
                continue;
            }
            QTest::keyClick(b, t.tasto, t.modificatori);
            if (premuto != 1)
                sordi << b->text() + QStringLiteral(" / ") + QString::fromLatin1(t.nome);
        }
        QObject::disconnect(c);
    }
    if (provati == 0)
        sordi << QStringLiteral("nessun pulsante");
    return sordi;
}
