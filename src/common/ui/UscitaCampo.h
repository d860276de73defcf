#pragma once

// The check of a field as the user leaves it, one rule for every window.
//
// `valida` runs when the focus goes from `campo` to another control of the
// same window: by Tab, Shift+Tab, a click, a mnemonic, or the window's own
// move after Enter. It does not run when another window (a sub-window of
// the main window included), a menu or a popup takes the focus, when the
// field is no longer shown (its window closing), when nothing takes the
// focus, when the control that takes it is exempt (`esente`), nor while
// another field's check runs or puts the focus back.
//
// When `valida` returns false the focus goes back to the field without a
// check of the field it passes through (two fields that refuse each other,
// such as inverted dates, would otherwise pass it back and forth for ever),
// and a press on a button that caused the move is dropped: its click would
// act on the value just refused. A window whose other buttons only drop or
// replace what the field holds lets their click go on (Prosegue).

#include <QList>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

enum class ClicRifiutato { Annullato, Prosegue };

// `esente` tells the controls the focus may go to unchecked: the close
// button, a button that runs the same check itself when clicked, an option
// that makes the field irrelevant.
void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida,
                        std::function<bool(QWidget *nuovo)> esente = {},
                        ClicRifiutato clic = ClicRifiutato::Annullato);
// The same, the exempt controls listed.
void ControllaAllUscita(QLineEdit *campo, std::function<bool()> valida, const QList<QWidget *> &esenti,
                        ClicRifiutato clic = ClicRifiutato::Annullato);
// The same, with an option that makes the field irrelevant once chosen: a
// click on it or its mnemonic chooses it and goes unchecked; Tab and
// Shift+Tab only pass over it, and the field is checked as on any other move.
void ControllaAllUscitaTranneScelta(QLineEdit *campo, std::function<bool()> valida, QAbstractButton *opzione);
