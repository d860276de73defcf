#pragma once

// Child windows of the main window and the calendar button of date fields,
// as the calculators and the reference-table windows use them.

class QLineEdit;
class QMdiArea;
class QString;
class QToolButton;
class QWidget;

// The MDI area of the main window: `principale` itself, the central widget of
// a main window, or an area inside it; nullptr when there is none.
QMdiArea *AreaMdi(QWidget *principale);
// Shows the window as a sub-window of the main window's MDI area (or as a
// window of its own when there is none) and brings it forward; a window
// already in a sub-window is only brought forward.
void MostraFiglia(QWidget *principale, QWidget *finestra);

// The "..." button beside a date field: opens the calendar on the field,
// which receives the chosen date, and gives the focus back to the field.
QToolButton *CreaPulsanteCalendario(QWidget *padre, QLineEdit *campo, const QString &nome);
