#include "tables/logica/TassoMinimo.h"

#include "common/core/Valori.h"

namespace tabelle
{

TassoConMinimo TassoConPuntiEMinimo(double quotazione, double punti, double minimo)
{
    // The parts come as singles (a table's figure, typed points): compared
    // and kept at the four decimals a rate has, 1,1 points on 2,5 is 3,6 and
    // a floor of 3,6 is reached by it.
    const double tasso = ValoreCurrency(quotazione + punti);
    const double pavimento = ValoreCurrency(minimo);
    if (tasso <= pavimento)
        return {pavimento, true};
    return {tasso, false};
}

QString NomeTassoMinimo(double minimo)
{
    return ValoreCurrency(minimo) == 0 ? QStringLiteral("zero") : QStringLiteral("minimo");
}

} // namespace tabelle
