/*
 * Converts between lire and euro at the fixed LireEuro rate and turns the amounts into field and
 * report texts.
 */
#include "calculators/common/Euro.h"

#include "common/core/Format.h"

namespace calcolatori
{

QString TestoEuroDaLire(double lire)
{
    return Format(lire / LireEuro, QStringLiteral("#,##0.00"));
}

QString TestoLireDaEuro(double euro)
{
    return Format(euro * LireEuro, QStringLiteral("#,##0"));
}

double ValoreCampo(const QString &testo)
{
    double v = 0;
    if (testo.trimmed().isEmpty() || !LeggiNumero(testo, &v))
        return 0;
    return v;
}

QString EuroDaTestoLire(const QString &testoLire)
{
    if (testoLire.trimmed().isEmpty())
        return QString();
    // Rounding comes before formatting, so Format has no further decimals to round its own way.
    // 1.000.000 lire / 1936.27 = 516.4569 becomes 516,46; text that is not a number counts as 0.
    return Format(RoundHalfEven(ValoreCampo(testoLire) / LireEuro, 2), QStringLiteral("###,###,##0.00"));
}

QString FormaEuro(const QString &simbolo, double euro)
{
    return simbolo + QStringLiteral(". ") + Format(euro, QStringLiteral("#,##0.00"));
}

QString FormaLire(double lire)
{
    return QStringLiteral("L. ") + Format(lire, QStringLiteral("#,##0"));
}

} // namespace calcolatori
