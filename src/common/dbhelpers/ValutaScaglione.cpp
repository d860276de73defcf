#include "common/dbhelpers/ValutaScaglione.h"

#include "common/globals/Globals.h"

#include <cmath>
#include <optional>

QString ValutaScritta(const dao::Variant &valuta)
{
    if (valuta.isNull() || valuta.type() != dao::VarType::Text)
        return QString();
    const QString v = valuta.toString().trimmed();
    if (v.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("E");
    if (v.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("L");
    return QString();
}

namespace
{

// A figure of the band, where it is one.
std::optional<double> cifra(const dao::Variant &v)
{
    // A Yes/No in a bound's place is no figure of it.
    if (!v.isNumeric() || v.type() == dao::VarType::Boolean)
        return std::nullopt;
    const double d = v.toDouble();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// What one bound beside its euro bound tells: "E", "L", or empty (nothing:
// 0, missing, or neither).
QString dallaCoppia(const dao::Variant &limite, const dao::Variant &limiteE)
{
    const auto l = cifra(limite), e = cifra(limiteE);
    if (!l || !e || *l == 0)
        return QString();
    // The euro bound is stored to four decimals and was rounded to the cent.
    if (std::abs(*l - *e) < 0.006)
        return QStringLiteral("E");
    if (std::abs(*l / LIRE_PER_EURO - *e) < 0.006)
        return QStringLiteral("L");
    return QString();
}

} // namespace

QString ValutaScaglione(const LimitiScaglione &banda, const dao::Variant &euroPratica)
{
    if (const QString scritta = ValutaScritta(banda.valuta); !scritta.isEmpty())
        return scritta;
    const QString minimo = dallaCoppia(banda.minimo, banda.minimoE);
    const QString massimo = dallaCoppia(banda.massimo, banda.massimoE);
    if (!minimo.isEmpty() && (massimo.isEmpty() || massimo == minimo))
        return minimo;
    if (minimo.isEmpty() && !massimo.isEmpty())
        return massimo;
    if (minimo.isEmpty() && euroPratica.type() == dao::VarType::Boolean)
        return euroPratica.toBool() ? QStringLiteral("E") : QStringLiteral("L");
    return QString();
}

