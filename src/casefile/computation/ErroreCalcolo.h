#pragma once

// The error of a lookup or of a computation that meets missing or unusable
// reference data (an index year, a Euribor fixing, a yield month, a band).
// It is a dao::DaoError, the program's one error type, so every handler that
// reports "Errore #" with the number and the description reports it too.

#include "platform/dao/DaoError.h"

#include <QString>

// Error number of missing reference data (the first number VB leaves to programs).
constexpr int ErrDatiMancanti = 513;

class ErroreCalcolo : public dao::DaoError
{
  public:
    ErroreCalcolo(int numero, const QString &descrizione) : dao::DaoError(numero, descrizione) {}
    int numero() const { return number(); }
    const QString &descrizione() const { return description(); }
    // Reference data the user can see are missing, said in full by the
    // description: the computation's message shows it without an error number.
    static ErroreCalcolo DatiMancanti(const QString &descrizione)
    {
        ErroreCalcolo e(ErrDatiMancanti, descrizione);
        e.m_senzaNumero = true;
        return e;
    }
    bool senzaNumero() const { return m_senzaNumero; }

  private:
    bool m_senzaNumero = false;
};
