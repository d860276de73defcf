#include "tables/logica/TassoMora.h"

#include "casefile/record/TestoTasso.h"
#include "common/core/Valori.h"

namespace tabelle
{

int FamigliaMoraDellaData(const QDate &inizio)
{
    return inizio.isValid() && inizio >= InizioDLgs192 ? Mora8 : Mora7;
}

int PuntiMora(int posizione, const QDate &inizio)
{
    switch (posizione) {
    case Mora7: return 7;
    case Mora9: return 9;
    case Mora8: return 8;
    default: return PuntiMora(FamigliaMoraDellaData(inizio), inizio);
    }
}

double TassoMoraApplicato(double riferimento, int punti)
{
    return ValoreCurrency(riferimento + punti);
}

QString TestoTassoMora(double riferimento, int punti)
{
    return TestoTassoPratica(riferimento) + QStringLiteral("% + %1 punti = ").arg(punti) +
           TestoTassoPratica(TassoMoraApplicato(riferimento, punti)) + QStringLiteral("%");
}

} // namespace tabelle
