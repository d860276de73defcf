#include "calculators/converter/ConversioneValuta.h"

#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/core/Testo.h"

namespace calcolatori
{

namespace
{

const char *const unita[10] = {"", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
const char *const dieci[10] = {"dieci",    "undici", "dodici",      "tredici",  "quattordici",
                               "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
const char *const decine[10] = {"",          "",         "venti",    "trenta",  "quaranta",
                                "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};
const char *const centinaia[10] = {
    "",         "cento",      "duecento",  "trecento", "quattrocento", "cinquecento",
    "seicento", "settecento", "ottocento", "novecento"};

QString gruppo(const QString &tre)
{
    const int c = tre.at(0).digitValue();
    const int d = tre.at(1).digitValue();
    const int u = tre.at(2).digitValue();
    QString s = QString::fromLatin1(centinaia[c]);
    if (d == 1) {
        s += QString::fromLatin1(dieci[u]);
    } else {
        QString dec = QString::fromLatin1(decine[d]);
        if (!dec.isEmpty() && (u == 1 || u == 8))
            dec.chop(1);
        s += dec + QString::fromLatin1(unita[u]);
    }
    return s;
}

QString intero(const QString &cifre)
{
    const QString t = cifre.rightJustified(12, QLatin1Char('0'));
    static const char *const plurale[3] = {"miliardi", "milioni", "mila"};
    static const char *const singolare[3] = {"unmiliardo", "unmilione", "mille"};
    QString s;
    for (int g = 0; g < 4; ++g) {
        const QString tre = t.mid(g * 3, 3);
        if (g < 3) {
            if (tre == QLatin1String("000"))
                continue;
            if (tre == QLatin1String("001"))
                s += QString::fromLatin1(singolare[g]);
            else
                s += gruppo(tre) + QString::fromLatin1(plurale[g]);
        } else {
            s += gruppo(tre);
        }
    }
    return s;
}

} // namespace

QString NumeroInLettere(const QString &valore, bool decimali)
{
    QString t = valore.trimmed();
    t.remove(QLatin1Char('.'));
    bool numerico = !t.isEmpty();
    for (const QChar ch : t)
        numerico = numerico && ch.isDigit();
    if (t.size() > 12 || !numerico)
        return QStringLiteral("** Valore non calcolabile **");
    if (t.toLongLong() == 0)
        return QStringLiteral("zero");
    if (decimali && t.startsWith(QLatin1String("00")))
        return QStringLiteral("zero zero ") + intero(t);
    if (decimali && t.startsWith(QLatin1Char('0')))
        return QStringLiteral("zero ") + intero(t);
    return intero(t);
}

QString NumeroInLettere(double valore)
{
    return NumeroInLettere(QString::number(RoundHalfAwayFromZero(valore, 0), 'f', 0));
}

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
    const QString parole =
        NumeroInLettere(parteIntera) + QStringLiteral(" virgola ") + NumeroInLettere(parteDecimale, true);
    const QString paroleLire = NumeroInLettere(lire);
    return daLire ? QStringLiteral("Lire ") + l + QStringLiteral(" (") + paroleLire +
                        QStringLiteral(") pari ad Euro ") + e + QStringLiteral(" (") + parole +
                        QStringLiteral(")")
                  : QStringLiteral("Euro ") + e + QStringLiteral(" (") + parole +
                        QStringLiteral(") pari a Lire ") + l + QStringLiteral(" (") + paroleLire +
                        QStringLiteral(")");
}

} // namespace calcolatori
