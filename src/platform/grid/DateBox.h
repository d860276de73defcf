#pragma once

// A masked date box ("99-99-9999", empty "  -  -    ") and the grid's date
// cell editor take the digits typed after a click in order, wherever the
// click fell. A plain text box puts the cursor at the end of its text for a
// click past it; a masked box has its blanks and separators to the right
// edge, and a click there left the cursor past them, where the digits typed
// next had no room and were lost (the box then emptied with a message on
// being left), or halfway, where they shifted ("0-10-1202").
//
// So a click falling past the last digit the box holds puts the cursor at
// the first free position after it: in an empty box at the first position,
// in a box holding "01-0" after the 0, in one holding "01-" after the
// separator, so that typing goes on where it stopped. A click on the
// digits the box holds puts the cursor there, to type over one of them (a
// masked box replaces the digit at the cursor), as in a whole date. A click
// that selects (a drag, a double click, Shift) keeps its selection.

class QLineEdit;
class QString;

namespace datebox
{

// The cursor position for a click that fell at `clicked` in a box showing
// `shown` (its display text, blanks included).
int cursorAfterClick(const QString &shown, int clicked);

// Gives `box` the rule above.
void takeDigitsAfterAClickInOrder(QLineEdit *box);

// A date box remembers the date it held before the user's typing: the last
// text the program wrote into it (a date put in its form, a date refused
// and emptied, the calendar's), or the last whole date (or nothing) the user
// left in it; never a date left half typed. A date still being typed when
// the box is left goes back to it (the box's check says so).
void rememberEarlierDate(QLineEdit *box);
// That date: the box's text when it has no such memory.
QString earlierDate(const QLineEdit *box);

} // namespace datebox
