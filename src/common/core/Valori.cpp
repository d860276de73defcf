/*
 * Reads loosely typed values as numbers, formats them, orders them, and converts between lire and
 * euro. The Variant and text readers pass through comeNumero, and the currency ones end in the
 * double overload, where range and rounding are applied. Minimo and Massimo rest on confronta,
 * which reads the types in its own way. The last two functions write the shared currency globals;
 * the formatters take their pattern from the caller instead.
 */
#include "common/core/Valori.h"

#include "common/core/ErroriVB.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"

#include <cfloat>
#include <cmath>

namespace {

double comeNumero(const dao::Variant &v)
{
    switch (v.type()) {
    case dao::VarType::Byte:
    case dao::VarType::Integer:
    case dao::VarType::Long:
    case dao::VarType::Single:
    case dao::VarType::Double:
    case dao::VarType::Currency:
        return v.toDouble();
    case dao::VarType::Text: {
        const QString t = v.toString();
        // A blank text counts as 0 here, before LeggiNumero is asked whether it is a number.
        if (t.isEmpty())
            return 0.0;
        double d;
        if (!LeggiNumero(t, &d))
            vb::errore(vb::TypeMismatch);
        return d;
    }
    default:
        return 0.0;
    }
}

constexpr double kMaxCurrency = 922337203685477.5807;

int confronta(const dao::Variant &a, const dao::Variant &b, bool *ok)
{
    *ok = !a.isNull() && !b.isNull();
    if (!*ok)
        return 0;
    // Two texts compare as texts even when both look like numbers: "10" comes before "9". Against
    // the number 9, the text "10" is read as 10 and comes after it.
    if (a.isText() && b.isText()) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    double x = 0, y = 0;
    const bool nx = a.isText() ? LeggiNumero(a.toString(), &x) : (a.isEmpty() ? (x = 0, true) : (x = a.toDouble(), true));
    const bool ny = b.isText() ? LeggiNumero(b.toString(), &y) : (b.isEmpty() ? (y = 0, true) : (y = b.toDouble(), true));
    if (!nx || !ny) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

double ValoreDouble(const dao::Variant &valore)
{
    return comeNumero(valore);
}

float ValoreSingle(const dao::Variant &valore)
{
    const double d = comeNumero(valore);
    // Tested before the cast, since converting a double outside the range of float is undefined.
    if (std::fabs(d) > FLT_MAX)
        vb::errore(vb::Overflow);
    return float(d);
}

double ValoreCurrency(const dao::Variant &valore)
{
    return ValoreCurrency(comeNumero(valore));
}

double ValoreCurrency(double valore)
{
    if (std::fabs(valore) > kMaxCurrency)
        vb::errore(vb::Overflow);
    return RoundHalfEven(valore, 4);
}

double ValoreCurrency(const QString &valore)
{
    return ValoreCurrency(dao::Variant(valore));
}

float ValoreSingle(const QString &valore)
{
    return ValoreSingle(dao::Variant(valore));
}

double ValoreDouble(const QString &valore)
{
    return ValoreDouble(dao::Variant(valore));
}

QString FormattaValore(const dao::Variant &valore, const QString &formato)
{
    if (valore.isNumeric())
        return valore.toDouble() == 0 ? QStringLiteral("0") : Format(valore.toDouble(), formato);
    if (valore.isText()) {
        const QString t = valore.toString();
        if (t == QLatin1String("0"))
            return t;
        if (t.isEmpty())
            return QString();
        double d;
        // A text zero such as "0,00" does take the pattern; a numeric zero and the exact text "0"
        // skip it.
        return LeggiNumero(t, &d) ? Format(d, formato) : t;
    }
    return QString();
}

QString FormattaValore(double valore, const QString &formato)
{
    return valore == 0 ? QStringLiteral("0") : Format(valore, formato);
}

dao::Variant Minimo(const dao::Variant &a, const dao::Variant &b)
{
    bool ok;
    const int c = confronta(a, b, &ok);
    return ok && c < 0 ? a : b;
}

dao::Variant Massimo(const dao::Variant &a, const dao::Variant &b)
{
    bool ok;
    const int c = confronta(a, b, &ok);
    return ok && c > 0 ? a : b;
}

double EuroDaLire(double lire)
{
    return RoundHalfAwayFromZero(lire / LIRE_PER_EURO, 2);
}

double LireDaEuro(double euro)
{
    // 10000 lire become 5.16 euro, and 5.16 times 1936.27 is 9991.15, shown as 9991: the way back
    // does not restore the first amount.
    return RoundHalfAwayFromZero(RoundHalfAwayFromZero(euro, 2) * LIRE_PER_EURO, 0);
}

void ImpostaEuro()
{
    bEuro = true;
    strFormatoValuta = QStringLiteral("#,##0.00");
    strNomeValuta = QStringLiteral("Euro");
}

void ImpostaLire()
{
    bEuro = false;
    strFormatoValuta = QStringLiteral("#,##0");
    strNomeValuta = QStringLiteral("Lire");
}
