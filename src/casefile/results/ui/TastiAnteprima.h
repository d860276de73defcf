#pragma once
// The keys of the print windows, seen before their controls see them: F1
// opens the manual at the window's context (when it has one), every released
// key goes to the program's function-key handler. Esc is left to the window.

#include <QObject>

class QWidget;

// Installs the handler on the window and every control it holds now.
// `contestoGuida` 0 means the window has no help key.
void InstallaTastiAnteprima(QWidget *finestra, int contestoGuida);
