#pragma once

// The Enter key, as every Enter filter of the program reads it, and the
// filter that makes Enter press the focused push button.

#include <Qt>

class QCoreApplication;
class QEvent;
class QKeyEvent;

// The key event when `e` presses Enter (either key) with none of `senza`
// held; nullptr otherwise.
const QKeyEvent *InvioPremuto(QEvent *e, Qt::KeyboardModifiers senza);

// Enter (either key, without Shift, Ctrl, Alt or Meta) on a push button that
// has the focus presses it, as Space does, in every window of the program:
// one filter of the application. Every program with windows installs it
// right after making its application object (the program's main, every test
// program's main); a second call adds nothing.
void InstallaInvioSulPulsante(QCoreApplication &app);
