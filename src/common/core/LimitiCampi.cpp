#include "common/core/LimitiCampi.h"

#include <algorithm>
#include <cmath>

namespace limiti
{

NumberLimits Importo(int decimali, bool arrotonda)
{
    return NumberLimits{0, ImportoMassimo, decimali, arrotonda, true};
}

NumberLimits ImportoScaglione(int decimali, bool arrotonda)
{
    return NumberLimits{0, ImportoMassimoScaglione, decimali, arrotonda, true};
}

NumberLimits Tasso(int decimali)
{
    return NumberLimits{0, TassoMassimo, decimali, false, false};
}

NumberLimits TassoPratica(int decimali)
{
    // 999,999 with three decimals, 999,9999 with four: one unit of the last
    // decimal under 1000, as exact as the literal.
    const double scala = std::pow(10.0, std::max(0, decimali));
    return NumberLimits{0, (1000.0 * scala - 1) / scala, decimali, false, false};
}

NumberLimits TassoTabelle(int decimali)
{
    return NumberLimits{0, TassoMassimoTabelle, decimali, false, false};
}

NumberLimits Indice()
{
    return NumberLimits{0, IndiceMassimo, DecimaliIndice, false, false};
}

NumberLimits Intero(double massimo)
{
    return NumberLimits{0, massimo, 0, false, false};
}

bool Ammesso(double valore, const NumberLimits &l)
{
    return std::isfinite(valore) && valore >= l.minimum && valore <= l.maximum;
}

bool ImportoAmmesso(double importo)
{
    return Ammesso(importo, Importo(2));
}

bool TassoAmmesso(double tasso)
{
    return Ammesso(tasso, Tasso());
}

bool TassoPraticaAmmesso(double tasso)
{
    return Ammesso(tasso, TassoPratica());
}

bool TassoTabelleAmmesso(double tasso)
{
    return Ammesso(tasso, TassoTabelle());
}

bool IndiceAmmesso(double indice)
{
    return Ammesso(indice, Indice());
}

} // namespace limiti
