/*
 * Keeps one handler for the whole process, empty at start, which ImpostaGuastoSimulato replaces
 * and PuntoDiGuasto calls with the step's name.
 */
#include "casefile/management/elenco/GuastiSimulati.h"

namespace gestione
{

namespace
{
std::function<void(const QString &)> &gestore()
{
    static std::function<void(const QString &)> g;
    return g;
}
} // namespace

void PuntoDiGuasto(const QString &passo)
{
    if (gestore())
        gestore()(passo);
}

void ImpostaGuastoSimulato(std::function<void(const QString &passo)> g)
{
    gestore() = std::move(g);
}

} // namespace gestione
