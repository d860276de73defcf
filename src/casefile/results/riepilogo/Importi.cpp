#include "casefile/results/riepilogo/Importi.h"

#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"

#include <QDate>

namespace risultati
{

QString TestoEuro(double euro)
{
    return Format(euro, QStringLiteral("#,##0.00"));
}

QString TestoLireDaEuro(double euro)
{
    return Format(euro * LIRE_PER_EURO, QStringLiteral("#,##0"));
}

QString TestoLire(double lire)
{
    return Format(lire, QStringLiteral("#,##0"));
}

QString TestoEuroDaLire(double lire)
{
    return Format(lire / LIRE_PER_EURO, QStringLiteral("#,##0.00"));
}

CoppiaImporto ImportoMovimento(double importo, const QString &valuta)
{
    if (valuta == QLatin1String("L"))
        return {TestoEuroDaLire(importo), TestoLire(importo)};
    return {TestoEuro(importo), TestoLireDaEuro(importo)};
}

double RiLeggi(const QString &testo)
{
    return ValoreDouble(testo);
}

CoppiaImporto TotaleVersamenti(double lire, double euro)
{
    return {TestoEuro(RiLeggi(TestoEuro(euro)) + RiLeggi(TestoEuroDaLire(lire))),
            TestoLire(RiLeggi(TestoLire(lire)) + RiLeggi(TestoLireDaEuro(euro)))};
}

QString TestoTasso(double tasso)
{
    return Format(tasso, QStringLiteral("##0.0000"));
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
