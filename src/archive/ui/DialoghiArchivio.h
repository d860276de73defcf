#pragma once
// The system boxes of the archive commands (through the program's dialog
// runner, so tests can answer them) and the interlocutors that hand them to
// the logic of the backup and of the restores. Every box here is titled by
// the program's title rule (TitoloProgramma); the messages go through
// MsgAttenzione and MsgInformazione, under the messages' title.

#include "archive/backup/ComandoBackup.h"
#include "archive/oldformat/VecchioFormato.h"
#include "archive/restore/Ripristino.h"

class QWidget;

namespace archivio
{

// "Errore #n" box with Retry and Cancel after a failure inside a restore; beeps
// and gives the normal pointer back first. True for Retry.
bool ChiediRiprovaErrore(QWidget *parent, int numero, const QString &descrizione);
// Retry/Cancel (question icon, or none), OK/Cancel (information icon) under
// the application title. True for Retry / OK.
bool ChiediRiprovaAnnulla(QWidget *parent, const QString &testo, bool conIcona = true);
bool ChiediOkAnnulla(QWidget *parent, const QString &testo, bool annullaPredefinito = false);
void MostraErroreSistema(QWidget *parent, const QString &testo);
// The question on a backup case under another case's number: "Sì", "Sì a
// tutte", "No", "No a tutte" (Esc), "Sì" the default, or "No" when
// `noPredefinito` (the question names an archive case that may be this one).
RispostaNuovoNumero ChiediNuovoNumero(QWidget *parent, const QString &domanda, bool noPredefinito = false);
// The question after the folder browser was closed without a folder
// ("... Si vuole annullare la procedura?"), with " Si " and "  No  " (Esc):
// true for " Si ".
bool ChiediAnnullaProcedura(const QString &testo);
// The password of a protected copy, typed hidden: the text, or nothing for "Annulla".
std::optional<QString> ChiediPasswordCopia(QWidget *parent, const QString &domanda);

Interlocutore InterlocutoreRipristino(QWidget *parent);
InterlocutoreVecchioFormato InterlocutoreVecchiSalvataggi(QWidget *parent);
InterlocutoreBackup InterlocutoreSalvataggio(QWidget *parent);

} // namespace archivio
