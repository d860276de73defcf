#include "common/core/TestoTasso.h"

#include "common/core/Format.h"
#include "common/core/Valori.h"

QString TestoTassoPratica(double tasso)
{
    return Format(tasso, QStringLiteral("##0.000#"));
}

QString TestoTassoStampato(double tasso)
{
    return Format(tasso, QStringLiteral("##0.0000"));
}

QString TestoTassoNellaForma(double tasso, FormaTasso forma)
{
    return forma == FormaTasso::Stampata ? TestoTassoStampato(tasso) : TestoTassoPratica(tasso);
}

QString TestoTassoPratica(const dao::Variant &tasso)
{
    const std::optional<double> t = TassoDellaColonna(tasso);
    return t ? TestoTassoPratica(*t) : QString();
}

bool LeggiTassoPratica(const QString &testo, std::optional<double> *tasso)
{
    if (testo.trimmed().isEmpty()) {
        tasso->reset();
        return true;
    }
    double v = 0;
    if (!LeggiNumero(testo, &v))
        return false;
    *tasso = v;
    return true;
}

dao::Variant ValoreTassoPratica(const std::optional<double> &tasso)
{
    return tasso ? dao::Variant::single(float(*tasso)) : dao::Variant();
}

std::optional<double> TassoDellaColonna(const dao::Variant &valore)
{
    if (valore.isNull() || valore.isEmpty())
        return std::nullopt;
    if (valore.isText() && valore.toString().trimmed().isEmpty())
        return std::nullopt;
    // Four decimals, as a currency keeps them: below 1.024 a single lies
    // within less than half a fourth decimal of the figure it was written
    // from, so the figure comes back whole.
    return ValoreCurrency(valore);
}
