/*
 * Passes documents, addresses, clipboard text and the wait pointer to Qt's desktop services, each
 * call first asking haveGui(). The pointer functions share Qt's stack of override cursors:
 * setWaitCursor keeps at most one entry of its own on top, restoreCursor empties the stack, and
 * WaitCursorGuard pushes and pops a single entry.
 */
#include "platform/sys/Desktop.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace sys {

namespace {
bool haveGui()
{
    // The cast gives null both with no application object and with a plain QCoreApplication, as in
    // a command-line run.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

bool openDocument(const QString &path)
{
    return haveGui() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool hasApplicationFor(const QString &path)
{
    if (!haveGui())
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(path);
    return true; // the shell always has an answer, if only "open with"
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty();
    const QString tipo = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess p;
    // With no input to read, the tool cannot sit waiting for the terminal.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    // Blocks the caller for up to three seconds; a tool that fails to start also ends up here.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return true; // no answer is not a "no": let the desktop try
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
#endif
}

bool openUrl(const QString &url)
{
    return haveGui() && QDesktopServices::openUrl(QUrl(url));
}

void setClipboardText(const QString &text)
{
    if (haveGui())
        QGuiApplication::clipboard()->setText(text);
}

QString clipboardText()
{
    return haveGui() ? QGuiApplication::clipboard()->text() : QString();
}

void setWaitCursor()
{
    if (!haveGui())
        return;
    // Replacing the top entry keeps repeated calls from piling up.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void restoreCursor()
{
    if (!haveGui())
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

WaitCursorGuard::WaitCursorGuard()
{
    if (haveGui()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_pushed = true;
    }
}

WaitCursorGuard::~WaitCursorGuard()
{
    // restoreCursor() may have emptied the stack while the guard was alive.
    if (m_pushed && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace sys
