#pragma once

// Caption checks on real windows, with the fonts the program installs.
//
// The screen: a test program built with vestro_add_layout_test (cmake/Vestro.cmake)
// runs once on each screen it names (800x600 among them), on a 1366x768 and
// a 1920x1080 one when it names none. Qt 6.4's offscreen platform takes its
// screens from a JSON file named in the platform argument, QT_QPA_PLATFORM=offscreen:configfile=tests/support/schermo-WxH.json
// ({"screens":[{"name":..., "x":0, "y":0, "width":W, "height":H, "logicalDpi":96}]});
// QT_QPA_OFFSCREEN has no screen size option, and the platform's runtime
// "setConfiguration" hook needs the private integration object.
//
// The font: the test calls ImpostaCarattereProgramma() (common/ui/Carattere.h)
// as main() does, and schermoEFontDelProgramma() fails when the Liberation
// fonts are missing or the screen is not the one the run was started for.

#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;

// Liberation Sans is the application font and the screen has the size named
// by VESTRO_SCHERMO ("1366x768"), when that variable is set.
::testing::AssertionResult schermoEFontDelProgramma();

// The screen the run was started for, as in VESTRO_SCHERMO ("" when unset).
QString nomeSchermo();

// The visible labels, push buttons, radio buttons and check boxes of the
// window (children included) whose text needs more room than the widget
// shows: sizeHint() against the part of the widget its parents leave in
// view (a scrolling area's content counts whole), heightForWidth() for
// word-wrapped labels; a push button needs room for its text and its
// margins, not the style's minimum width. Two such captions of the same
// parent that overlap are listed too. One line each:
//   "Finestra «Titolo»: QRadioButton optIndice[3] «testo»: needs 230x17, has 180x15"
// The window must be shown (layouts settled) before the call. `misurate`,
// when given, grows by the number of captions measured.
QStringList didascalieTagliate(QWidget *finestra, int *misurate = nullptr);

// Where the window, shown, is not inside the available part of its screen
// (its frame included), or for an MDI child not inside the MDI area, and the
// buttons whose whole rectangle is not in view there. Empty when all is in view.
QStringList fuoriSchermo(QWidget *finestra);

// "objectName «title»" of a window, for messages.
QString nomeFinestra(const QWidget *finestra);
