/*
 * Turns a written length into twips: "2,5cm" becomes 25 mm and then about 1417 twips. The text
 * constructors share the one parser and turn its false into an exception.
 */
#include "platform/print/Measure.h"

#include <QRegularExpression>
#include <stdexcept>

namespace print
{

bool parseMeasure(const QString &text, double *twips)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([-+]?(?:\d+(?:[.,]\d*)?|[.,]\d+))\s*(mm|cm|in|pt|tw|twips)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    *twips = 0;
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    QString number = m.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok)
        return false;
    // Without a unit this is empty and falls to the last branch, as "tw" and "twips" do.
    const QString unit = m.captured(2).toLower();
    if (unit == QLatin1String("mm"))
        *twips = mmToTwips(value);
    else if (unit == QLatin1String("cm"))
        *twips = mmToTwips(value * 10.0);
    else if (unit == QLatin1String("in"))
        *twips = value * TwipsPerInch;
    else if (unit == QLatin1String("pt"))
        *twips = value * 20.0;
    else
        *twips = value;
    return true;
}

Measure::Measure(const QString &text)
{
    if (!parseMeasure(text, &m_twips))
        throw std::invalid_argument(("Misura non valida: \"" + text + "\"").toStdString());
}

Measure::Measure(const char *text) : Measure(QString::fromUtf8(text)) {}

} // namespace print
