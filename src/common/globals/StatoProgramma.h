#pragma once

// Program-wide values that the start sets and many windows read, beside the
// names of Globals.h.

#include <QString>

// Preference SimboloEuro: the sign written before euro amounts ("€" by default).
extern QString strSimboloEuro;
// The archive-password feature is available / the password was given in this run.
extern bool bProtezioneAttiva;
extern bool bAccessoSbloccato;
// Preference ArrotondamentoISTAT.
extern int bytArrotondamentoISTAT;
// The user asked, at start, to see the news of the program: the main window
// opens the manual at its first activation.
extern bool bGuidaAllAvvio;
// The archive was given up at start for a new one, to be filled from a
// backup: the main window opens the restore window at its first activation.
extern bool bRipristinoAllAvvio;
// Host and base folder of the update pages ("http://" + host + folder).
extern QString strServerAggiornamenti;
extern QString strCartellaAggiornamenti;
