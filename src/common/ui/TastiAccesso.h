#pragma once

// The underlined letters (access keys) of the windows that open inside the
// main window. Such a window shares its keys with the main window, whose menu
// bar answers Alt and a letter too: there the letter of the window the user
// is in acts on its control, and the menu keeps only the letters that window
// does not use.

#include <QList>

class QCoreApplication;
class QKeyEvent;
class QString;
class QWidget;

// The letter Alt presses for a caption: the character after its single '&'
// ("&&" shows an ampersand), upper case; a null QChar when there is none.
QChar LetteraAccesso(const QString &didascalia);

// The controls of `finestra` that the user reaches now with Alt and
// `lettera`: push, radio and check buttons, labels with a buddy and group
// boxes, shown and enabled, in the window's focus order.
QList<QWidget *> ControlliConLettera(QWidget *finestra, QChar lettera);

// Alt and a letter inside a child window goes to that window's control with
// the letter, before the main window's menu: a button is pressed, a label
// gives the focus to its control, a group box to its first control (a box
// with a tick is ticked). Two controls with one letter take the focus in
// turn. Alt, Shift and a letter do what Alt and the letter do, in every
// window and on the main window's menu bar. A letter that nothing takes is never typed into a box, in any
// window. Every program with windows installs it right after making its
// application object (the program's main, every test program's main); a
// second call adds nothing.
void InstallaTastiAccesso(QCoreApplication &app);
