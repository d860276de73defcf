#include "platform/grid/NumberValidator.h"

#include <cmath>

namespace
{
// The text without the currency mark and the blanks around it.
QString senzaMarca(const QString &text)
{
    QString t = text.trimmed();
    int i = 0;
    // "€ ", "L " or, as the summary lines write it, "€. ".
    while (i < t.size() &&
           (t[i] == QChar(0x20AC) || t[i] == QLatin1Char('L') || t[i] == QLatin1Char(' ') ||
            (i > 0 && t[i] == QLatin1Char('.') && i + 1 < t.size() && t[i + 1] == QLatin1Char(' '))))
        ++i;
    return t.mid(i).trimmed();
}
} // namespace

NumberValidator::NumberValidator(double minimum, double maximum, int decimals, QObject *parent)
    : QValidator(parent), m_minimum(minimum), m_maximum(maximum), m_decimals(decimals)
{
}

bool NumberValidator::read(const QString &text, double *value)
{
    QString t = senzaMarca(text);
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    const QString t = senzaMarca(input);
    if (t.isEmpty())
        return Acceptable;
    int i = 0;
    if (t[0] == QLatin1Char('-')) {
        if (m_minimum >= 0)
            return Invalid;
        ++i;
    }
    int virgole = 0, decimali = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char(',')) {
            if (++virgole > 1 || m_decimals == 0)
                return Invalid;
        } else if (c == QLatin1Char('.')) {
            if (virgole)
                return Invalid;
        } else if (c.isDigit()) {
            if (virgole && ++decimali > m_decimals)
                return Invalid;
        } else {
            return Invalid;
        }
    }
    double v = 0;
    if (!read(t, &v))
        return Intermediate; // a lone minus sign or comma
    if (v > m_maximum)
        return Invalid;
    return v < m_minimum ? Intermediate : Acceptable;
}
