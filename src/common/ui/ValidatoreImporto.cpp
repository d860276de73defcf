/*
 * Refuses any edit that would put a foreign character, a second comma or a value above the maximum
 * in the box, and accepts all else, an empty text included.
 */
#include "common/ui/ValidatoreImporto.h"

#include "common/core/Format.h"

ValidatoreImporto::ValidatoreImporto(double massimo, QObject *parent) : QValidator(parent), m_massimo(massimo) {}

QValidator::State ValidatoreImporto::validate(QString &testo, int &) const
{
    QString cifre;
    for (const QChar ch : testo) {
        if (ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char(','))
            cifre += ch;
        else if (ch != QChar(0x20AC) && ch != QLatin1Char('L') && ch != QLatin1Char(' '))
            return Invalid;
    }
    if (cifre.count(QLatin1Char(',')) > 1)
        return Invalid;
    double valore = 0;
    // Text that LeggiNumero cannot read passes unmeasured.
    if (LeggiNumero(cifre, &valore) && valore > m_massimo)
        return Invalid;
    return Acceptable;
}
