/*
 * Words the ISTAT rounding preference in Italian. Both public functions take the decimals from
 * cifra, so a short phrase and a preference choice agree on them.
 */
#include "common/core/ArrotondamentoIstat.h"

namespace
{

// The decimals the percentage is shown with.
QString cifra(int arrotondamentoISTAT)
{
    // Just 0 selects the former method; 1, -1 or another value counts as the current one.
    return arrotondamentoISTAT == 0 ? QStringLiteral("4° cifra decimale") : QStringLiteral("1° cifra decimale");
}

} // namespace

QString FraseArrotondamentoISTAT(int arrotondamentoISTAT)
{
    return QStringLiteral("arrotondamento alla ") + cifra(arrotondamentoISTAT);
}

QString DescrizioneMetodoISTAT(int arrotondamentoISTAT)
{
    return QStringLiteral("arrotondamento della percentuale alla ") + cifra(arrotondamentoISTAT) +
           (arrotondamentoISTAT == 0 ? QStringLiteral(" (vecchio metodo ISTAT)")
                                     : QStringLiteral(" (nuovo metodo ISTAT)"));
}
