#pragma once

// The Italian text of an error that stopped a computation.

#include <QString>
#include <exception>

namespace calcolatori
{

// "Errore #n - description" for database and computation errors; the
// description alone for others.
QString TestoErrore(const std::exception_ptr &errore);
// Shows the computation's error as a warning.
void MostraErroreCalcolo(const std::exception_ptr &errore);

} // namespace calcolatori
