#include "calculators/converter/ConversioneValuta.h"

#include "casefile/computation/Numeri.h"
#include "casefile/results/testi/NumeroInLettere.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"

namespace calcolatori
{

QString TestoConversione(double lire, double euro, bool daLire, bool inLettere)
{
    if (lire == 0 || euro == 0)
        return QString();
    const QString l = Format(lire, QStringLiteral("#,##0"));
    const QString e = Format(euro, QStringLiteral("#,##0.00"));
    if (!inLettere)
        return daLire ? QStringLiteral("Lire ") + l + QStringLiteral(" pari ad Euro ") + e
                      : QStringLiteral("Euro ") + e + QStringLiteral(" pari a Lire ") + l;
    // The euro value as a plain number (decimal comma, no grouping); without
    // decimals its cents read "zero".
    const QString piano = calcolo::TestoNumeroRegionale(euro);
    const QString parteIntera = EstraiCampo(piano, QStringLiteral(","), 1);
    const QString parteDecimale =
        piano.contains(QLatin1Char(',')) ? EstraiCampo(piano, QStringLiteral(","), 2) : QStringLiteral("0");
    const QString parole = NumeroInLettere(parteIntera) + QStringLiteral(" virgola ") +
                           NumeroInLettere(parteDecimale, 1, true);
    // The lire box may hold a fraction of a lira: it is read to the lira.
    const QString paroleLire = NumeroInLettere(RoundHalfAwayFromZero(lire, 0));
    return daLire ? QStringLiteral("Lire ") + l + QStringLiteral(" (") + paroleLire +
                        QStringLiteral(") pari ad Euro ") + e + QStringLiteral(" (") + parole +
                        QStringLiteral(")")
                  : QStringLiteral("Euro ") + e + QStringLiteral(" (") + parole +
                        QStringLiteral(") pari a Lire ") + l + QStringLiteral(" (") + paroleLire +
                        QStringLiteral(")");
}

} // namespace calcolatori
