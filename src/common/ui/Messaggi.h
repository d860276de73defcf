#pragma once

// The message boxes every window uses, and the way every modal dialog of the
// program is run. Tests and headless runs replace the runner so that nothing
// waits on exec(): the runner gets the dialog, fully built, and returns what
// exec() would have returned. With the environment variable VESTRO_NO_DIALOGS
// set, dialogs are not shown: their text goes to the log and they are
// dismissed as with Esc (the safe answer).

#include <QStringList>
#include <exception>
#include <functional>

class QDialog;
class QWidget;

using EsecutoreDialogo = std::function<int(QDialog &)>;
// Replaces the runner of modal dialogs (empty: back to QDialog::exec()).
void ImpostaEsecutoreDialoghi(EsecutoreDialogo esecutore);
// Runs a modal dialog through the current runner.
int EseguiDialogo(QDialog &dialogo);

// Beeps emitted so far by the message routines (for tests).
int ContatoreSegnaliAcustici();

// System message box with one OK button, the title strTitoloMessaggi and the
// routine's icon (information, warning, critical); beeps first when `beep`.
// Line breaks may be carriage returns. The box the user was typing in is,
// once the message closes, as it was before it opened: neither left nor
// entered again by the message (FocusThroughMessage.h).
void MsgInformazione(const QString &testo, bool beep = true);
void MsgAttenzione(const QString &testo, bool beep = true);
void MsgErrore(const QString &testo, bool beep = true);

// The title of the program's questions: strTitoloVersione, or strTitoloMessaggi
// before the start has set the version.
QString TitoloProgramma();

// A question over `padre` with Yes and No, No being the answer of Enter and
// Esc: the program asks this way before anything that cannot be undone. The
// title is TitoloProgramma(); line breaks may be carriage returns. True for Yes.
bool DomandaSiNo(QWidget *padre, const QString &testo);
// The same question under another title (the start asks under strTitoloMessaggi).
bool DomandaSiNo(QWidget *padre, const QString &testo, const QString &titolo);

// Runs what a window does for the user (a button, a choice, a typed value).
// An error it raises never reaches the event loop: it is shown as
// "Errore #<number> - <description>" (after `premessa` and a line break when
// one is given) and the window stays open; a write refused by an archive
// open read-only shows the archive's notice as a warning instead. False when
// an error was shown.
bool EseguiAzione(const std::function<void()> &azione, const QString &premessa = QString());
// The text EseguiAzione shows for the error being handled (inside a catch).
QString TestoErroreCorrente();
// A write refused because the archive is open read-only is no fault: the
// archive's notice is shown as a warning (after `premessa` and a line break
// when one is given). True when `e` was such a refusal and has been shown;
// false, nothing shown, for any other error.
bool MostraAvvisoSolaLettura(const std::exception &e, const QString &premessa = QString());

// The program's own message dialog (msgform): one button per caption, the
// focus on `pulsanteConFuoco`; returns the index of the button pressed. Esc
// and the close box answer the last button.
// Icons: 0 none, 1 critical, 2 question, 3 exclamation, 4 information.
int Messaggio(const QString &messaggio, const QString &titolo, int icona, bool centrato, int pulsanteConFuoco,
              bool inPrimoPiano, const QStringList &pulsanti);
