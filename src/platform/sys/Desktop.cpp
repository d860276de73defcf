#include "platform/sys/Desktop.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace sys {

namespace {
bool haveGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

bool openDocument(const QString &path)
{
    return haveGui() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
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
    if (m_pushed && QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace sys
