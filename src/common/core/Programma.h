#pragma once

#include <QString>

// The program folder as the program writes into it: the working folders
// (Backup, Internet, Prospetti), exports, "Finestre.ini", the error log and
// the network work database. It is the user's data folder (~/VestroDati, see
// sys::userDataDir), or strCartellaProgramma when that is set, so the place
// never depends on the folder the program was started from. No closing
// separator.
QString CartellaProgramma();
// The folder of the program's read-only files: pictures, icons, templates,
// the help folder (beside the executable, or the installation's share
// folder). No closing separator.
QString CartellaRisorse();
// The templates folder of the word-processor reports: strCartellaModelli
// (backslashes read as separators), or "Modelli" in the resources folder when
// it is empty.
QString CartellaModelli();
// Where reports are exported and the word-processor documents saved:
// "Prospetti/Esportati" in the program folder.
QString CartellaEsportati();
// The program file's name without extension ("vestro").
QString NomeFileProgramma();
