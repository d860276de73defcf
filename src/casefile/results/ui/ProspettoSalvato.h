#pragma once
// Where a saved report went: the preview's "Salva su file" writes a file
// whose folder the user may never have looked at (Prospetti/Esportati unless
// changed), so the program says where it is, with a button that opens the
// folder. (A word-processor report opens in the word processor, which shows
// the document it saved.)

#include <QString>

// "Il prospetto è stato salvato in:" and the file, on a line of its own.
QString TestoProspettoSalvato(const QString &percorso);
// The captions of the message's buttons: open the folder, or just close it.
extern const QString PulsanteApriCartella; // "&Apri la cartella"
extern const QString PulsanteOk;           // "&OK"
// Says where the report was saved; "Apri la cartella" opens the file's
// folder with the desktop's file manager. Nothing for an empty path.
void AvvisaProspettoSalvato(const QString &percorso);
