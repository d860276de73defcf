#pragma once

// A run started by a test, stopped by the system at its next rename of a
// file, before the rename takes place: as a kill (or a hang) at the moment a
// file written whole under a scratch name is given its name stops the
// program. Only where the system can (VESTRO_FERMA_AL_RINOMINA defined: Linux
// on x86-64 and AArch64); elsewhere the tests that need it are skipped.

#include <QString>

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
#define VESTRO_FERMA_AL_RINOMINA 1
#endif

// From now on the system stops this process at its next rename of a file,
// before the rename takes place: it kills it (`uccidi`), or the run waits
// there for ever, having made the file `pronto`. False where it cannot.
bool fermaAlProssimoRinomina(bool uccidi, const QString &pronto);
