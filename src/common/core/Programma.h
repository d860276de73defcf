#pragma once

#include <QString>

// The program folder (strCartellaProgramma, or the executable's folder while
// that is not set yet), without a closing separator.
QString CartellaProgramma();
// The program file's name without extension ("vestro").
QString NomeFileProgramma();
