#include "common/core/LimiteDate.h"

QDate UltimaDataDeiCalcoli()
{
    return QDate(2099, 12, 31);
}

QString MessaggioDataOltreIlLimite(const QDate &data)
{
    if (!data.isValid() || data <= UltimaDataDeiCalcoli())
        return {};
    const QString formato = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("La data %1 è successiva al %2, ultima data utilizzabile nei calcoli")
        .arg(data.toString(formato), UltimaDataDeiCalcoli().toString(formato));
}
