/*
 * Counts, sums and labels computed movements for the results. The loops stop before the last
 * element, which is no movement, so an empty array or one with a single element gives 0.
 */
#include "casefile/computation/RisultatoMovimento.h"

QVector<RisultatoMovimento> MovimentiCalcolati(1);

int ContaRisultatiPositivi(const QVector<RisultatoMovimento> &movimenti)
{
    int n = 0;
    for (int i = 0; i < LimiteSuperiore(movimenti); ++i)
        if (movimenti.at(i).ImportoMovimento > 0)
            ++n;
    return n;
}

int ContaRisultatiNegativi(const QVector<RisultatoMovimento> &movimenti)
{
    int n = 0;
    for (int i = 0; i < LimiteSuperiore(movimenti); ++i)
        if (movimenti.at(i).ImportoMovimento < 0)
            ++n;
    return n;
}

double SommaRisultatiPerChiave(const QString &strChiave, const QVector<RisultatoMovimento> &movimenti)
{
    double somma = 0;
    for (int i = 0; i < LimiteSuperiore(movimenti); ++i) {
        const RisultatoMovimento &m = movimenti.at(i);
        // Negative amounts are left out, not netted off: 100, -30 and 50 in the same currency give
        // 150.
        if (m.ValutaOriginaria == strChiave && m.ImportoMovimento > 0)
            somma += m.ImportoMovimento;
    }
    return somma;
}

QString CausaleMostrata(const QString &causale)
{
    if (causale.startsWith(QLatin1String("zdata")))
        return causale.mid(1);
    // Cuts a fixed three characters, the sign and two digits: "#07abc" becomes "abc".
    if (causale.startsWith(QLatin1Char('#')))
        return causale.mid(3);
    return causale;
}
