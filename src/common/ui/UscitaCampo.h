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
// its text selected to be typed over (RifiutaCasella), and a press on a
// button that caused the move is dropped: its click would act on the value
// just refused. A window whose other buttons only drop or
// replace what the field holds lets their click go on (Prosegue).

#include <QList>
#include <QString>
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

// Before a command acts, the box or grid cell being typed is read as leaving
// it reads it, one rule for every window: a command may be pressed while the
// focus stays in the box (an access key, Enter, a function key, a shortcut,
// a click on a control that takes no focus, the window closed), and it must
// never act on what the box last held while the user typed something else.
// The box's check (ControllaAllUscita, unless `comando` is exempt from it)
// runs, and so does the box's own leaving: a whole figure is taken (the box
// shows it in its form, its window takes it), an unfinished one ("12 3") is
// said in words and the box goes back to the figure it held. False when the
// text was refused or unfinished: the command must not act, and the user
// finds the box as the message says. A box the user has not typed in since
// the program last wrote it is not read (its figure is the program's), nor is
// one read once, until it changes or the focus moves.
//
// A filter of the application runs it before every command that leaves the
// focus where it is: a button's access key and every other shortcut, Enter
// and the function keys pressed in a box (the function keys in a grid
// cell's editor too), a press on a push or tool button
// or on a control marked by ClicComando (before the press moves the focus;
// where the press moved it already, the box's leaving read it and a command
// under the press is dropped when its figure was unfinished), the close box
// of the window that holds the box: the desktop's, or, for a window inside
// the main window, its own (the close box of its title bar, the icon that
// opens its window menu, in its title bar or, the window maximized, in the
// main window's menu bar, "Chiudi" of that menu, Ctrl+F4), which keeps it
// open when the box refuses. An
// unfinished figure put back where the cursor stays in the box is selected,
// to be typed over (NumberValidator.h). A window calls it itself where its
// own code starts a command without such an event (Esc, a command called by
// its index, the main window's closing).
//
// A figure unfinished refuses the box's leaving as a check does, on every
// road to another control of its window (Tab, Shift+Tab, a press on a box,
// an option or a list, a caption's letter): the figure is put back and said,
// the cursor stays in the box with the figure selected, and the move does
// nothing (an option pressed is not chosen). A grid cell's editor keeps its
// cell likewise (SpreadGrid.h).
bool LeggiCasellaInCorso(QWidget *comando = nullptr);

// The cursor is to move from the box being typed to `verso`, another
// control of its window (a caption's or a frame's letter): false when the
// box holds a figure unfinished, which is put back and said as above, the
// cursor staying in the box; the move must then not be made.
bool LasciaCasellaVerso(QWidget *verso);

// Every refusal of a box's figure, by a check or by a command's or a step's
// rule, ends here: `messaggio` says why (a warning; empty when it was said
// already), then the cursor is in the box and its whole text selected, so
// that the next key types a figure over it, never into the middle of the one
// refused. The checks of ControllaAllUscita leave a box they refuse so.
void RifiutaCasella(QWidget *casella, const QString &messaggio = QString());

// A date box left with a date still being typed ("01-01-    "): the box
// gives back the date it held before the typing (DateBox.h), and says so
// ("La data "01-01-" è incompleta: … La casella torna a 15-03-2010."), its
// date selected as every refusal leaves it. True when it was so: the box's
// check then refuses the leaving. Every date box's check asks it first.
bool RimettiDataIncompleta(QLineEdit *campo);

// A click on `controllo` starts a command though it is no button (a caption
// that takes the user to its step): the box being typed is read first.
void ClicComando(QWidget *controllo);

// `pulsante` writes the date of `campo` itself (a calendar): pressing it is
// no command on what the box holds, which is not read first.
void ScriveNellaCasella(QAbstractButton *pulsante, QLineEdit *campo);
