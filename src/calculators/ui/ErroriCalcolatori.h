#pragma once

// The Italian text of an error that stopped a computation.

#include "common/core/Cursore.h"

#include <QString>
#include <exception>
#include <optional>

namespace calcolatori
{

// "Errore #n - description" for database and computation errors; the
// description alone for others.
QString TestoErrore(const std::exception_ptr &errore);
// Shows the computation's error as a warning.
void MostraErroreCalcolo(const std::exception_ptr &errore);

// Runs a computation under the hourglass; when it stops on an error, the
// error is shown (MostraErroreCalcolo) and nothing comes back.
template <class Calcola> auto CalcolaConAttesa(Calcola calcola) -> std::optional<decltype(calcola())>
{
    CursoreAttesa();
    try {
        auto c = calcola();
        CursoreNormale();
        return c;
    } catch (...) {
        CursoreNormale();
        MostraErroreCalcolo(std::current_exception());
        return std::nullopt;
    }
}

} // namespace calcolatori
