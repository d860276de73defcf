/*
 * Turns amounts, rates, day counts and dates into printed text, a fixed Format pattern for each
 * kind, with RiLeggi reading such a text back as a number.
 */
#include "casefile/results/riepilogo/Importi.h"

#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"

#include <QDate>

namespace risultati
{

QString TestoEuro(double euro)
{
    return Format(euro, QStringLiteral("#,##0.00"));
}

QString TestoLireDaEuro(double euro)
{
    // Converts first and formats after, so the text carries whole lire: 1 euro is 1936,27 lire and
    // prints as "1.936".
    return TestoLire(LireDaEuro(euro));
}

QString TestoLire(double lire)
{
    return Format(lire, QStringLiteral("#,##0"));
}

CoppiaImporto Testi(const Cifra &cifra)
{
    return {TestoEuro(cifra.euro), TestoLire(cifra.lire)};
}

double RiLeggi(const QString &testo)
{
    return ValoreDouble(testo);
}

QString TestoTasso(double tasso)
{
    return TestoTassoStampato(tasso);
}

QString TestoGiorni(int giorni)
{
    return Format(double(giorni), QStringLiteral("###,##0"));
}

QString TestoGenerale(double valore)
{
    return Format(valore, QStringLiteral("General Number"));
}

QString TestoData(const QDate &data)
{
    return Format(data, QStringLiteral("dd-mm-yyyy"));
}

} // namespace risultati
