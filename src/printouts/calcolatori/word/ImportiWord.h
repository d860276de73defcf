#pragma once

// What the calculators' word-processor reports share: the program's own data
// around the figures (header, footer, euro symbol, rounding method) and the
// amounts as the reports write them, read back from the result's texts.

#include "casefile/results/word/ReportWord.h"
#include "common/core/Format.h"

#include <QString>

namespace calcolatori
{

struct ContestoWordCalcolatori {
    QString simboloEuro = QStringLiteral("€");
    int arrotondamentoISTAT = 1;
    QString rigaProdotto;
    UtenteProgramma utente;
};

inline double ValoreTestoFinestra(const QString &testo)
{
    double v = 0;
    return LeggiNumero(testo, &v) ? v : 0;
}

inline QString EuroWord(const QString &simboloEuro, const QString &testo)
{
    return simboloEuro + QStringLiteral(". ") + Format(ValoreTestoFinestra(testo), QStringLiteral("#,##0.00"));
}

inline QString EuroWord(const QString &simboloEuro, double euro)
{
    return simboloEuro + QStringLiteral(". ") + Format(euro, QStringLiteral("#,##0.00"));
}

inline QString LireWord(const QString &testo)
{
    return QStringLiteral("L. ") + Format(ValoreTestoFinestra(testo), QStringLiteral("#,##0"));
}

inline QString LireWord(double lire)
{
    return QStringLiteral("L. ") + Format(lire, QStringLiteral("#,##0"));
}

} // namespace calcolatori
