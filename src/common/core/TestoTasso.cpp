#include "common/core/TestoTasso.h"

#include "common/core/Format.h"

QString TestoTassoPratica(double tasso)
{
    return Format(tasso, QStringLiteral("##0.000#"));
}

QString TestoTassoStampato(double tasso)
{
    return Format(tasso, QStringLiteral("##0.0000"));
}

QString TestoTassoPratica(const dao::Variant &tasso)
{
    if (tasso.isNull() || tasso.isEmpty())
        return QString();
    if (tasso.isText() && tasso.toString().trimmed().isEmpty())
        return QString();
    return TestoTassoPratica(tasso.toDouble());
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
