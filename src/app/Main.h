#pragma once

// The program's start: one instance only, the program-wide names, the
// network switch, the operating-system information, then the start window,
// whose loading does the database work and whose button opens the main
// window. Any error of the start ends the program through the fatal-error
// report.

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>

// Returns 0 when the start went through (the main window, if the user
// accepted the start window, is open); non-zero when this instance must end
// at once (another one is running on the same archive). `fileBlocco` is the
// lock that marks a running instance (empty: FileBloccoPredefinito).
int Main(const QString &fileBlocco = QString());

// The program was started with the argument "cud" (the user's data asked at start).
bool ChiedeDatiUtente(const QStringList &argomenti);

// The lock file used when none is given: beside the archive (beside the
// work database in a network installation); the runtime folder's when no
// lock can be made there.
QString FileBloccoPredefinito();
QString FileBloccoRiserva();

// Releases the single-instance lock (tests that start twice in one process).
void RilasciaBloccoIstanza();

// The program's application object. Windows catch the errors of what they
// do and show them; one that still reaches the event loop is the last
// resort's: the fatal-error report, never an abort without a word.
class ApplicazioneVestro : public QApplication
{
  public:
    using QApplication::QApplication;
    bool notify(QObject *destinatario, QEvent *evento) override;
};

// One delivery of an event under the last-resort handler: an error goes
// through the fatal-error report (warning, log, end of the program) and the
// delivery counts as not handled.
bool ConsegnaProtetta(const std::function<bool()> &consegna);
