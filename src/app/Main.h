#pragma once

// The program's start: one instance only, the program-wide names, the
// network switch, the operating-system information, then the start window,
// whose loading does the database work and whose button opens the main
// window. Any error of the start ends the program through the fatal-error
// report.

#include <QString>
#include <QStringList>

// Returns 0 when the start went through (the main window, if the user
// accepted the start window, is open); non-zero when this instance must end
// at once (another one is running). `fileBlocco` is the lock that marks a
// running instance (empty: the user's runtime folder).
int Main(const QString &fileBlocco = QString());

// The program was started with the argument "cud" (the user's data asked at start).
bool ChiedeDatiUtente(const QStringList &argomenti);

// The lock file used when none is given.
QString FileBloccoPredefinito();

// Releases the single-instance lock (tests that start twice in one process).
void RilasciaBloccoIstanza();
