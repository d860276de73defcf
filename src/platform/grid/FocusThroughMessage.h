#pragma once

// A message the program shows while the user types in a box (a key refused,
// a figure too large, a warning) takes the focus from the box's window, and
// the window gets it back when the message closes. Neither move is the
// user's: the box is not left (its figure is not put in its form, a cell's
// edit is neither committed nor ended, no check of a box left runs) and is
// not entered again (its figure is not selected), so the next key goes on
// from where the user was, the text and the cursor as they were.
//
// This is the one place that tells those moves from the user's own: every
// box and cell editor keeps its own rules for a real leaving and a real
// entry (Tab, Shift+Tab, a click), which see neither move. Should the focus
// go elsewhere once the message is over, the box then gets the leaving it
// was spared: the program moving the cursor within the window leaves the box
// as the user's own move would (its figure read, an unfinished one put back
// and said), another window taking the focus leaves it as the window losing
// the focus does (what is typed stays for the return).
//
// Only a message that tells and waits for OK is such a pause: a question's
// answer may act on the window (close it, save it), which reads what its
// boxes wrote on being left.

class FocusThroughMessage
{
  public:
    // Held while the message is on screen.
    FocusThroughMessage();
    ~FocusThroughMessage();
    FocusThroughMessage(const FocusThroughMessage &) = delete;
    FocusThroughMessage &operator=(const FocusThroughMessage &) = delete;
};
