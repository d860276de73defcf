#pragma once

// Run-time errors of the routines here carry the numbers and Italian texts
// of the older system's run-time, so callers that test the number still work.
// They are raised as dao::DaoError, the program's one error type.

#include "platform/dao/DaoError.h"

namespace vb {
constexpr int InvalidArgument = 5; // "Chiamata di routine o argomento non valido"
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;

QString descrizione(int numero);
[[noreturn]] void errore(int numero, const QString &dettaglio = QString());
} // namespace vb
