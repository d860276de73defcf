/*
 * Builds the refusals for dates and years past the last usable one; an empty text means accepted,
 * and the limit itself is still within.
 */
#include "common/core/LimiteDate.h"

#include "common/core/LimitiCampi.h"

QDate UltimaDataDeiCalcoli()
{
    return QDate(limiti::UltimoAnnoUtilizzabile, 12, 31);
}

QString MessaggioDataOltreIlLimite(const QDate &data)
{
    if (!data.isValid() || data <= UltimaDataDeiCalcoli())
        return {};
    // This is Qt's own pattern language, where MM is the month and mm the minutes.
    const QString formato = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("La data %1 è successiva al %2, ultima data utilizzabile nei calcoli")
        .arg(data.toString(formato), UltimaDataDeiCalcoli().toString(formato));
}

QString MessaggioAnnoOltreIlLimite(int anno)
{
    const int ultimo = UltimaDataDeiCalcoli().year();
    if (anno <= ultimo)
        return {};
    return QStringLiteral("L'anno %1 è successivo al %2, ultimo anno utilizzabile").arg(anno).arg(ultimo);
}
