/*
 * Compares two dates to tell a discontinued Euribor maturity from a current one, reading no table
 * itself.
 */
#include "tables/logica/PubblicazioneEuribor.h"

namespace tabelle
{

std::optional<QDate> UltimaPubblicazioneEuribor(const QDate &ultimoFixing, const QDate &ultimoGiornoTabella)
{
    if (ultimoFixing.isValid() && ultimoGiornoTabella.isValid() && ultimoGiornoTabella > ultimoFixing)
        return ultimoFixing;
    return std::nullopt;
}

} // namespace tabelle
