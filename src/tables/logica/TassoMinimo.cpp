#include "tables/logica/TassoMinimo.h"

#include "common/core/Valori.h"

namespace tabelle
{

TassoConMinimo ApplicaTassoMinimo(double tasso, double minimo)
{
    if (tasso <= minimo)
        return {minimo, true};
    return {tasso, false};
}

TassoConMinimo TassoConPuntiEMinimo(double quotazione, double punti, double minimo)
{
    // The parts come as singles (a table's figure, typed points): compared
    // and kept at the four decimals a rate has, 1,1 points on 2,5 is 3,6 and
    // a floor of 3,6 is reached by it.
    return ApplicaTassoMinimo(ValoreCurrency(quotazione + punti), ValoreCurrency(minimo));
}

QString NomeTassoMinimo(double minimo)
{
    return ValoreCurrency(minimo) == 0 ? QStringLiteral("zero") : QStringLiteral("minimo");
}

} // namespace tabelle
