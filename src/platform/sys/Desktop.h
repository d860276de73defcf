#pragma once

// Documents, web pages and mail links opened with the desktop's own
// applications; the clipboard; the mouse pointer over the whole program.
// Everything here is a no-op (or false) when no GUI application runs.

#include <QString>

namespace sys {

// Opens a local file with the desktop's default application.
bool openDocument(const QString &path);
// False when the desktop is known to have no application for files of this
// kind: no GUI, or (on desktops using the freedesktop.org tools) xdg-mime
// names no default application for its type, or neither xdg-mime nor
// xdg-open is installed. The file need not exist.
bool hasApplicationFor(const QString &path);
// Opens an address (http:, mailto:, file:).
bool openUrl(const QString &url);

void setClipboardText(const QString &text);
QString clipboardText();

// The hourglass over the whole program, and back. Calls do not nest: the
// first restoreCursor() ends the hourglass.
void setWaitCursor();
void restoreCursor();

// Shows the hourglass while alive and gives back the pointer that was shown before.
class WaitCursorGuard
{
public:
    WaitCursorGuard();
    ~WaitCursorGuard();
    WaitCursorGuard(const WaitCursorGuard &) = delete;
    WaitCursorGuard &operator=(const WaitCursorGuard &) = delete;

private:
    bool m_pushed = false;
};

} // namespace sys
