#pragma once

// Outside programs, always started with an argument list and never through a
// shell, so no text of the user's can become a command.

#include <QString>
#include <QStringList>

namespace sys {

enum class StartResult { Ok, NotFound, Failed };

// Starts a program and returns at once. `error` gets the system's reason on failure.
StartResult startDetached(const QString &program, const QStringList &arguments = QStringList(),
                          QString *error = nullptr);

// Starts a program and waits without time limit until it ends, keeping the
// caller's thread blocked as the program always did.
StartResult runAndWait(const QString &program, const QStringList &arguments = QStringList(),
                       QString *error = nullptr);

// The full path of a program found on the PATH (or the path itself when it
// names an executable file); empty when none.
QString findProgram(const QString &program);

} // namespace sys
