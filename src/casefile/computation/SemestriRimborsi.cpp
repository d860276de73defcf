#include "casefile/computation/SemestriRimborsi.h"

#include <algorithm>

namespace rimborsi
{

QDate InizioSemestre(const QDate &d)
{
    return QDate(d.year(), d.month() <= 6 ? 1 : 7, 1);
}

QDate FineSemestre(const QDate &inizio)
{
    return inizio.addMonths(6).addDays(-1);
}

bool ChiudeSemestre(const QDate &d)
{
    return d.isValid() && ((d.month() == 6 && d.day() == 30) || (d.month() == 12 && d.day() == 31));
}

QDate PrimoSemestreIntero(const QDate &versamento)
{
    const QDate inizio = InizioSemestre(versamento);
    return inizio == versamento ? inizio : inizio.addMonths(6);
}

bool SemestreFruttifero(const QDate &semestre, const QDate &versamento, const QDate &rimborso)
{
    return semestre > PrimoSemestreIntero(versamento) && FineSemestre(semestre) <= rimborso;
}

bool NelSemestreEscluso(const QDate &precedente, const QDate &data, const QDate &versamento,
                        const QDate &rimborso)
{
    const QDate escluso = PrimoSemestreIntero(versamento);
    return data > precedente && InizioSemestre(data) == escluso && FineSemestre(escluso) <= rimborso;
}

std::optional<double> BaseCheMatura(std::optional<double> &minima, const QDate &precedente, const QDate &data,
                                    double base)
{
    if (!(data > precedente))
        return std::nullopt;
    minima = minima ? std::min(*minima, base) : base;
    if (!ChiudeSemestre(data))
        return std::nullopt;
    const double matura = *minima;
    minima.reset();
    return matura;
}

} // namespace rimborsi
