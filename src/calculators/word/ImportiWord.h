#pragma once

// The amounts of a calculator's result window, as the word-processor reports
// write them: figures read back from the window's Italian text.

#include "common/core/Format.h"

#include <QString>

namespace calcolatori
{

inline double ValoreTestoFinestra(const QString &testo)
{
    double v = 0;
    return LeggiNumero(testo, &v) ? v : 0;
}

inline QString EuroWord(const QString &simboloEuro, const QString &testo)
{
    return simboloEuro + QStringLiteral(". ") + Format(ValoreTestoFinestra(testo), QStringLiteral("#,##0.00"));
}

inline QString LireWord(const QString &testo)
{
    return QStringLiteral("L. ") + Format(ValoreTestoFinestra(testo), QStringLiteral("#,##0"));
}

} // namespace calcolatori
