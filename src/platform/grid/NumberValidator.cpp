#include "platform/grid/NumberValidator.h"

#include <QRegularExpression>

#include <algorithm>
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

// A number's digits (no sign, no comma) whose single point is the decimal
// point: it does not stand between groups of three digits ("3.5", "1.2",
// "1234.5", "1.2345").
bool puntoDecimale(const QString &cifre)
{
    static const QRegularExpression gruppi(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    return cifre.count(QLatin1Char('.')) == 1 && !gruppi.match(cifre).hasMatch();
}

// The decimals typed so far: after the comma, or after a point that can no
// longer become a thousands separator ("1.2" may still become "1.234").
int decimaliDi(const QString &cifre)
{
    const int virgola = int(cifre.indexOf(QLatin1Char(',')));
    if (virgola >= 0)
        return int(cifre.size()) - virgola - 1;
    if (cifre.count(QLatin1Char('.')) != 1)
        return 0;
    const int prima = int(cifre.indexOf(QLatin1Char('.')));
    const int dopo = int(cifre.size()) - prima - 1;
    return prima > 3 || prima == 0 || dopo > 3 ? dopo : 0;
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
    QString segno;
    if (t.startsWith(QLatin1Char('-'))) {
        segno = QStringLiteral("-");
        t = t.mid(1);
    }
    if (!t.contains(QLatin1Char(',')) && puntoDecimale(t)) {
        // The keypad's decimal point.
    } else {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    static const QRegularExpression numero(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    if (!numero.match(t).hasMatch() || t == QLatin1String("."))
        return false;
    bool ok = false;
    const double v = (segno + t).toDouble(&ok);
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
    const int decimali = m_arrotonda && m_decimals == 0 ? int(DecimaliArrotondati) : m_decimals;
    int virgole = 0;
    for (int j = i; j < t.size(); ++j) {
        const QChar c = t[j];
        if (c == QLatin1Char(',')) {
            if (++virgole > 1 || decimali == 0)
                return Invalid;
        } else if (c == QLatin1Char('.')) {
            if (virgole)
                return Invalid;
        } else if (!c.isDigit()) {
            return Invalid;
        }
    }
    if (decimaliDi(t.mid(i)) > decimali)
        return Invalid;
    double v = 0;
    if (!read(t, &v))
        return Intermediate; // a lone minus sign or comma
    if (v > m_maximum)
        return Invalid;
    return v < m_minimum ? Intermediate : Acceptable;
}
