#pragma once

// Key codes and shift states as the program's key handlers know them
// (F2 = 113, keypad + = 107, Home = 36; Shift 1, Ctrl 2, Alt 4).

#include <QString>

#include <QList>

class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

int CodiceTasto(const QKeyEvent *evento);
int StatoMaiuscole(const QKeyEvent *evento);

// The content of a date field, as its mask shows it ("  -  -    " when empty).
QString TestoCampoData(const QLineEdit *campo);

// Keys of a date field, from its key-release event: Ctrl+D today, Ctrl+F2 the
// calendar, keypad +/- a day (Ctrl a month, Alt a week), Alt+Home and Alt+End
// the month's first and last day. A field without a date is left as it is.
void TastiCampoData(QLineEdit *campo, int codiceTasto, int statoMaiuscole);

// Key filter for date fields: installed on a QLineEdit, passes each key
// release to TastiCampoData. The field also takes the digits typed after a
// click in order, wherever the click fell, and remembers the date it held
// before the user's typing (platform/grid/DateBox.h).
QObject *InstallaTastiCampoData(QLineEdit *campo);

// Enter (either key, without Shift, Ctrl or Alt) in these widgets moves the
// focus on as Tab does: to the next control of the window that is shown,
// enabled and takes the focus from Tab. The key goes no further.
void InvioComeTab(const QList<QWidget *> &campi);

