#include "casefile/computation/Numeri.h"

#include "platform/dao/DaoError.h"

#include <QLocale>
#include <cmath>

namespace calcolo
{

namespace
{

// Rounds the decimal text of `valore` (15 significant digits) to `decimali`
// places. `pari` picks halves to even, else halves away from zero.
double arrotonda(double valore, int decimali, bool pari)
{
    if (!std::isfinite(valore) || valore == 0.0)
        return valore;
    const bool negativo = valore < 0;
    // Digits and exponent of the value with 15 significant digits.
    const QString e = QString::number(std::fabs(valore), 'e', 14); // d.dddddddddddddde±xx
    const int posE = e.indexOf(QLatin1Char('e'));
    QString cifre = e.left(posE);
    cifre.remove(QLatin1Char('.'));
    const int esponente = e.mid(posE + 1).toInt();
    // The value is 0.cifre × 10^(esponente + 1). Digits kept: those up to
    // position (esponente + 1 + decimali).
    const int tenute = esponente + 1 + decimali;
    if (tenute >= cifre.size())
        return valore; // nothing to round
    if (tenute < 0)
        return 0.0;
    // Integer from the kept digits, then decide on the rest.
    long double intero = 0;
    for (int i = 0; i < tenute; ++i)
        intero = intero * 10 + (cifre.at(i).unicode() - '0');
    const int prima = cifre.at(tenute).unicode() - '0';
    bool restoOltre = false;
    for (int i = tenute + 1; i < cifre.size(); ++i)
        if (cifre.at(i) != QLatin1Char('0'))
            restoOltre = true;
    bool suSu = false;
    if (prima > 5 || (prima == 5 && restoOltre))
        suSu = true;
    else if (prima == 5) // an exact half
        suSu = pari ? (std::fmod(intero, 2.0L) != 0) : true;
    if (suSu)
        intero += 1;
    const double risultato = static_cast<double>(intero / std::pow(10.0L, decimali));
    return negativo ? -risultato : risultato;
}

} // namespace

double ArrotondaFormato(double valore, int decimali)
{
    return arrotonda(valore, decimali, false);
}

double ArrotondaPari(double valore, int decimali)
{
    return arrotonda(valore, decimali, true);
}

QString FormattaImporto(double valore)
{
    const double r = ArrotondaFormato(valore, 2);
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::DefaultNumberOptions);
    QString s = it.toString(std::fabs(r), 'f', 2);
    if (r < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString TestoNumeroRegionale(double valore)
{
    QString s = QString::number(valore, 'g', 15);
    if (s.contains(QLatin1Char('e'))) // very small or large: write it out
        s = QString::number(valore, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString AllineaTesto(const QString &testo, int lunghezza, QChar riempimento)
{
    const QString t = testo.trimmed();
    if (t.size() > lunghezza)
        return t.left(lunghezza);
    return QString(lunghezza - t.size(), riempimento) + t;
}

double ValoreDouble(const dao::Variant &valore)
{
    if (valore.isNumeric())
        return valore.toDouble();
    if (valore.isText()) {
        QString t = valore.toString().trimmed();
        if (t.isEmpty())
            return 0.0;
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
        return d;
    }
    return 0.0;
}

QString TestoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd-MM-yyyy"));
}

QDate LeggiData(const QString &testo)
{
    const QString t = testo.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace calcolo
