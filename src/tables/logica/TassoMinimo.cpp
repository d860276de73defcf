#include "tables/logica/TassoMinimo.h"

namespace tabelle
{

TassoConMinimo ApplicaTassoMinimo(double tasso, double minimo)
{
    if (tasso <= minimo)
        return {minimo, true};
    return {tasso, false};
}

} // namespace tabelle
