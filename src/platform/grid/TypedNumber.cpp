#include "platform/grid/TypedNumber.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace typednumber
{

namespace
{

const QLocale &italiano()
{
    static const QLocale loc(QLocale::Italian, QLocale::Italy);
    return loc;
}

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

// The decimals typed so far: after the comma, or after a point that is the
// decimal point and can no longer become a thousands separator ("1.2" may
// still become "1.234" in an amount box).
int decimaliDi(const QString &cifre, int decimali)
{
    const int virgola = int(cifre.indexOf(QLatin1Char(',')));
    if (virgola >= 0)
        return int(cifre.size()) - virgola - 1;
    if (cifre.count(QLatin1Char('.')) != 1)
        return 0;
    const int prima = int(cifre.indexOf(QLatin1Char('.')));
    const int dopo = int(cifre.size()) - prima - 1;
    if (decimali >= 3)
        return dopo;
    return prima > 3 || prima == 0 || dopo > 3 ? dopo : 0;
}

// Digits separated by points only into groups of three ("1.500"); with
// `finoA`, also a last group still being typed ("1.", "1.5").
bool soloGruppi(const QString &cifre, bool finoA = false)
{
    static const QRegularExpression gruppi(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    static const QRegularExpression inCorso(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})*\\.[0-9]{0,2}$"));
    return gruppi.match(cifre).hasMatch() || (finoA && inCorso.match(cifre).hasMatch());
}

// A box of whole numbers: no decimals, none rounded off.
bool intero(const NumberLimits &limits)
{
    return decimalsTaken(limits) == 0;
}

// The limit as a message names it: grouped, with decimals only where it has them.
QString testoLimite(double limite, int decimali)
{
    const double a = std::fabs(limite);
    const int d = a == std::floor(a) ? 0 : decimali;
    return italiano().toString(limite, 'f', d);
}

} // namespace

int decimalsTaken(const NumberLimits &limits)
{
    return limits.roundsDecimals && limits.decimals == 0 ? RoundedDecimals : limits.decimals;
}

bool pointIsDecimal(const QString &digits, int decimals, bool takesDecimals)
{
    if (digits.count(QLatin1Char('.')) != 1 || !takesDecimals)
        return false;
    if (decimals >= 3)
        return true; // a rate's "2.125": no thousands in a box that takes three decimals
    static const QRegularExpression gruppi(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    return !gruppi.match(digits).hasMatch();
}

bool read(const QString &text, const NumberLimits &limits, double *value)
{
    const int decimals = limits.decimals;
    QString t = senzaMarca(text);
    if (t.isEmpty())
        return false;
    QString segno;
    if (t.startsWith(QLatin1Char('-'))) {
        segno = QStringLiteral("-");
        t = t.mid(1);
    }
    if (intero(limits) && (t.contains(QLatin1Char(',')) || (t.contains(QLatin1Char('.')) && !soloGruppi(t))))
        return false; // a count holds no decimals
    if (!t.contains(QLatin1Char(',')) && pointIsDecimal(t, decimals, decimalsTaken(limits) > 0)) {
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

Verdict check(const QString &input, const NumberLimits &limits)
{
    const QString t = senzaMarca(input);
    if (t.isEmpty())
        return Verdict::Acceptable;
    int i = 0;
    if (t[0] == QLatin1Char('-')) {
        if (limits.minimum >= 0)
            return Verdict::Invalid;
        ++i;
    }
    const int decimali = decimalsTaken(limits);
    int virgole = 0;
    for (int j = i; j < t.size(); ++j) {
        const QChar c = t[j];
        if (c == QLatin1Char(',')) {
            if (decimali == 0)
                return Verdict::NotWhole;
            if (++virgole > 1)
                return Verdict::Invalid;
        } else if (c == QLatin1Char('.')) {
            if (virgole)
                return Verdict::Invalid;
        } else if (!c.isDigit()) {
            return Verdict::Invalid;
        }
    }
    if (intero(limits) && t.mid(i).contains(QLatin1Char('.'))) {
        // A point of a count only separates thousands: one still on its way
        // to a group of three is taken only where the box holds a thousand.
        const QString cifre = t.mid(i);
        if (!soloGruppi(cifre, limits.maximum >= 1000))
            return Verdict::NotWhole;
        if (!soloGruppi(cifre))
            return Verdict::Intermediate;
    } else if (decimaliDi(t.mid(i), limits.decimals) > decimali) {
        return Verdict::Invalid;
    }
    double v = 0;
    const bool letto = read(t, limits, &v);
    // Digits that no number holds, a figure over the maximum or, where the
    // range runs below zero, under the minimum: no more typing brings them
    // within the limits.
    const bool cifre = std::any_of(t.begin() + i, t.end(), [](QChar c) { return c.isDigit(); });
    if ((!letto && cifre) || (letto && v > limits.maximum))
        return Verdict::TooLarge;
    if (letto && limits.minimum < 0 && v < limits.minimum)
        return Verdict::TooSmall;
    if (!letto)
        return Verdict::Intermediate; // a lone minus sign or comma
    return v < limits.minimum ? Verdict::Intermediate : Verdict::Acceptable;
}

QString text(double value, const NumberLimits &limits)
{
    const int d = std::max(0, limits.decimals);
    const double scala = std::pow(10.0, d);
    double v = std::round(value * scala) / scala; // halves away from zero
    if (v == 0)
        v = 0; // no "-0,00" after a rounding to zero
    if (limits.grouped)
        return italiano().toString(v, 'f', d);
    QString s = QString::number(v, 'f', d);
    // Beyond the third, decimals show only where they are not zero.
    const int minimi = std::min(d, 3);
    if (d > minimi) {
        int fine = int(s.size());
        while (fine > 0 && s[fine - 1] == QLatin1Char('0') && fine - 1 > s.indexOf(QLatin1Char('.')) + minimi)
            --fine;
        s.truncate(fine);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString tooLargeMessage(const NumberLimits &limits)
{
    return QStringLiteral("Il numero inserito è troppo grande: il massimo è %1")
        .arg(testoLimite(limits.maximum, limits.decimals));
}

QString tooSmallMessage(const NumberLimits &limits)
{
    return QStringLiteral("Il numero inserito è troppo piccolo: il minimo è %1")
        .arg(testoLimite(limits.minimum, limits.decimals));
}

QString notWholeMessage()
{
    return QStringLiteral("Il numero inserito deve essere intero, senza decimali");
}

QString widestText(const NumberLimits &limits)
{
    // An amount of 1.000.000.000,00; whole lire as many as that amount in
    // euro makes (at 1936,27 lire to the euro), which a lire box beside a
    // euro one shows.
    if (limits.grouped)
        return limits.decimals > 0 ? italiano().toString(1000000000.0, 'f', 2)
                                   : QStringLiteral("1.936.270.000.000");
    QString s = QString::number(limits.maximum, 'f', std::max(0, limits.decimals));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    if (limits.minimum < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace typednumber
