#include "platform/grid/TypedNumber.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace typednumber
{

namespace
{

const QLocale &italiano()
{
    static const QLocale loc(QLocale::Italian, QLocale::Italy);
    return loc;
}

// The blanks a text pasted from a document may separate thousands with
// (no-break, narrow no-break and thin spaces) are the plain blank.
QString blanchiSemplici(QString t)
{
    for (QChar &c : t)
        if (c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009))
            c = QLatin1Char(' ');
    return t;
}

// The text without the currency mark and the blanks around it.
QString senzaMarca(const QString &text)
{
    QString t = blanchiSemplici(text).trimmed();
    int i = 0;
    // "€ ", "L " or, as the summary lines write it, "€. ".
    while (i < t.size() &&
           (t[i] == QChar(0x20AC) || t[i] == QLatin1Char('L') || t[i] == QLatin1Char(' ') ||
            (i > 0 && t[i] == QLatin1Char('.') && i + 1 < t.size() && t[i + 1] == QLatin1Char(' '))))
        ++i;
    return t.mid(i).trimmed();
}

// Groups of three digits after a first group of one to three, separated by
// `sep` ("1.500.000", "12 345").
bool gruppiCompleti(const QString &cifre, QChar sep)
{
    static const QRegularExpression punti(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})+$"));
    static const QRegularExpression spazi(QStringLiteral("^[0-9]{1,3}( [0-9]{3})+$"));
    return (sep == QLatin1Char('.') ? punti : spazi).match(cifre).hasMatch();
}

// The same with its last group still being typed ("1.234.5", "12 3", "1.").
bool gruppiInCorso(const QString &cifre, QChar sep)
{
    static const QRegularExpression punti(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})*\\.[0-9]{0,2}$"));
    static const QRegularExpression spazi(QStringLiteral("^[0-9]{1,3}( [0-9]{3})* [0-9]{0,2}$"));
    return (sep == QLatin1Char('.') ? punti : spazi).match(cifre).hasMatch();
}

// Digits separated by points only into groups of three ("1.500"); with
// `finoA`, also a last group still being typed ("1.", "1.5").
bool soloGruppi(const QString &cifre, bool finoA = false)
{
    return gruppiCompleti(cifre, QLatin1Char('.')) || (finoA && gruppiInCorso(cifre, QLatin1Char('.')));
}

// A box of whole numbers: no decimals, none rounded off.
bool intero(const NumberLimits &limits)
{
    return decimalsTaken(limits) == 0;
}

// A box whose lone point is always the decimal point (a rate's "2.125"):
// no figure of it has thousands to separate.
bool puntoSempreDecimale(const NumberLimits &limits)
{
    return limits.decimals >= 3;
}

// The limit as a message names it: grouped, with decimals only where it has them.
QString testoLimite(double limite, int decimali)
{
    const double a = std::fabs(limite);
    const int d = a == std::floor(a) ? 0 : decimali;
    return italiano().toString(limite, 'f', d);
}

// What the digits of a text make, its mark and sign taken off: every
// character is accounted for, as a digit, the decimal comma (or the point
// that stands for it) or a separator of thousands, or the text is no figure.
struct Cifre {
    enum Forma {
        Figura,     // a figure: `interi`, and `decimali` after the decimal separator
        Incompleta, // nothing yet (",", a lone sign) or a group of thousands still being typed
        FuoriGruppo, // a point or a blank where no separator of thousands can stand
        DopoZero,   // thousands, whole or being typed, after a first group that begins with 0
        Estranea,   // a character no figure holds, or a second comma
    } forma = Estranea;
    QString interi;
    QString decimali;
};

Cifre scomponi(const QString &corpo, const NumberLimits &limits)
{
    Cifre c;
    for (QChar ch : corpo)
        if (!ch.isDigit() && ch != QLatin1Char('.') && ch != QLatin1Char(',') && ch != QLatin1Char(' '))
            return c;
    const qsizetype virgola = corpo.indexOf(QLatin1Char(','));
    if (virgola >= 0 && corpo.indexOf(QLatin1Char(','), virgola + 1) >= 0)
        return c;
    const QString prima = virgola >= 0 ? corpo.left(virgola) : corpo;
    const QString dopo = virgola >= 0 ? corpo.mid(virgola + 1) : QString();
    const auto figura = [&c](const QString &interi, const QString &decimali) {
        c.forma = interi.isEmpty() && decimali.isEmpty() ? Cifre::Incompleta : Cifre::Figura;
        c.interi = interi;
        c.decimali = decimali;
        return c;
    };
    c.forma = Cifre::FuoriGruppo;
    // Nothing but digits after the decimal comma.
    if (dopo.contains(QLatin1Char('.')) || dopo.contains(QLatin1Char(' ')))
        return c;
    const bool punti = prima.contains(QLatin1Char('.'));
    const bool spazi = prima.contains(QLatin1Char(' '));
    if (!punti && !spazi)
        return figura(prima, dopo);
    if (punti && spazi)
        return c;
    const QChar sep = punti ? QLatin1Char('.') : QLatin1Char(' ');
    const bool prende = decimalsTaken(limits) > 0;
    if (puntoSempreDecimale(limits) && prende) {
        // One decimal separator, the point or the comma, and no thousands.
        if (spazi || virgola >= 0 || prima.count(QLatin1Char('.')) > 1)
            return c;
        return figura(prima.section(QLatin1Char('.'), 0, 0), prima.section(QLatin1Char('.'), 1));
    }
    if (punti && virgola < 0 && pointIsDecimal(prima, limits.decimals, prende))
        return figura(prima.section(QLatin1Char('.'), 0, 0), prima.section(QLatin1Char('.'), 1));
    QString senza = prima;
    senza.remove(sep);
    const bool completi = gruppiCompleti(prima, sep);
    const bool inCorso = !completi && virgola < 0 && gruppiInCorso(prima, sep);
    // No figure with thousands begins with a zero: "0.500" is no 500, and
    // "0." or "0 " typed on leads to none.
    if ((completi || inCorso) && prima.startsWith(QLatin1Char('0'))) {
        c.forma = Cifre::DopoZero;
        return c;
    }
    if (completi)
        return figura(senza, dopo);
    if (inCorso)
        c.forma = Cifre::Incompleta;
    return c;
}

// A figure's value, from its digits; false when no double holds it.
bool valore(const QString &segno, const QString &interi, const QString &decimali, double *value)
{
    QString n = segno + (interi.isEmpty() ? QStringLiteral("0") : interi);
    if (!decimali.isEmpty())
        n += QLatin1Char('.') + decimali;
    bool ok = false;
    const double v = n.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

int decimalsTaken(const NumberLimits &limits)
{
    return limits.roundsDecimals && limits.decimals == 0 ? RoundedDecimals : limits.decimals;
}

bool pointIsDecimal(const QString &digits, int decimals, bool takesDecimals)
{
    if (digits.count(QLatin1Char('.')) != 1 || !takesDecimals)
        return false;
    if (decimals >= 3)
        return true; // a rate's "2.125": no thousands in a box that takes three decimals
    return !gruppiCompleti(digits, QLatin1Char('.'));
}

bool read(const QString &text, const NumberLimits &limits, double *value)
{
    QString t = senzaMarca(text);
    if (t.isEmpty())
        return false;
    QString segno;
    if (t.startsWith(QLatin1Char('-'))) {
        segno = QStringLiteral("-");
        t = t.mid(1);
    }
    if (intero(limits) && (t.contains(QLatin1Char(',')) || (t.contains(QLatin1Char('.')) && !soloGruppi(t))))
        return false; // a count holds no decimals
    const Cifre c = scomponi(t, limits);
    return c.forma == Cifre::Figura && valore(segno, c.interi, c.decimali, value);
}

Verdict check(const QString &input, const NumberLimits &limits)
{
    const QString t = senzaMarca(input);
    if (t.isEmpty())
        return Verdict::Acceptable;
    QString segno;
    if (t[0] == QLatin1Char('-')) {
        if (limits.minimum >= 0)
            return Verdict::Invalid;
        segno = QStringLiteral("-");
    }
    const QString corpo = t.mid(segno.size());
    const int decimali = decimalsTaken(limits);
    const Cifre c = scomponi(corpo, limits);
    if (c.forma == Cifre::Estranea)
        return Verdict::Invalid;
    if (decimali == 0 && corpo.contains(QLatin1Char(',')))
        return Verdict::NotWhole;
    if (intero(limits) && corpo.contains(QLatin1Char('.'))) {
        // A point of a count only separates thousands: one still on its way
        // to a group of three is taken only where the box holds a thousand.
        if (!soloGruppi(corpo, limits.maximum >= 1000))
            return Verdict::NotWhole;
        if (c.forma == Cifre::DopoZero)
            return Verdict::ThousandsAfterZero;
        if (!soloGruppi(corpo))
            return Verdict::Intermediate;
    }
    if (c.forma == Cifre::DopoZero)
        return Verdict::ThousandsAfterZero;
    if (c.forma == Cifre::FuoriGruppo)
        return Verdict::Misgrouped;
    if (c.forma == Cifre::Incompleta)
        return Verdict::Intermediate; // its size is judged once its group is whole
    double v = 0;
    if (c.decimali.size() > decimali)
        return Verdict::TooManyDecimals;
    // Digits that no number holds, a figure over the maximum or, where the
    // range runs below zero, under the minimum: no more typing brings them
    // within the limits.
    if (!valore(segno, c.interi, c.decimali, &v) || v > limits.maximum)
        return Verdict::TooLarge;
    if (limits.minimum < 0 && v < limits.minimum)
        return Verdict::TooSmall;
    return v < limits.minimum ? Verdict::Intermediate : Verdict::Acceptable;
}

bool unfinished(const QString &text, const NumberLimits &limits)
{
    double v = 0;
    return !senzaMarca(text).isEmpty() && check(text, limits) == Verdict::Intermediate && !read(text, limits, &v);
}

QString text(double value, const NumberLimits &limits)
{
    const int d = std::max(0, limits.decimals);
    const double scala = std::pow(10.0, d);
    double v = std::round(value * scala) / scala; // halves away from zero
    if (v == 0)
        v = 0; // no "-0,00" after a rounding to zero
    if (limits.grouped)
        return italiano().toString(v, 'f', d);
    QString s = QString::number(v, 'f', d);
    // Beyond the third, decimals show only where they are not zero.
    const int minimi = std::min(d, 3);
    if (d > minimi) {
        int fine = int(s.size());
        while (fine > 0 && s[fine - 1] == QLatin1Char('0') && fine - 1 > s.indexOf(QLatin1Char('.')) + minimi)
            --fine;
        s.truncate(fine);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString tooLargeMessage(const NumberLimits &limits)
{
    return QStringLiteral("Il numero inserito è troppo grande: il massimo è %1")
        .arg(testoLimite(limits.maximum, limits.decimals));
}

QString tooSmallMessage(const NumberLimits &limits)
{
    return QStringLiteral("Il numero inserito è troppo piccolo: il minimo è %1")
        .arg(testoLimite(limits.minimum, limits.decimals));
}

QString notWholeMessage()
{
    return QStringLiteral("Il numero inserito deve essere intero, senza decimali");
}

QString tooManyDecimalsMessage(const NumberLimits &limits)
{
    const int d = decimalsTaken(limits);
    return QStringLiteral("Il numero inserito ha troppi decimali: al massimo %1 dopo la virgola")
        .arg(d == 1 ? QStringLiteral("uno") : QString::number(d));
}

namespace
{
QString regolaSeparatori(const NumberLimits &limits)
{
    if (puntoSempreDecimale(limits) && decimalsTaken(limits) > 0)
        return QStringLiteral("qui non si separano le migliaia, e i decimali si separano una volta sola, "
                              "con la virgola o con il punto");
    return QStringLiteral("il punto e lo spazio separano le migliaia solo fra gruppi di tre cifre, "
                          "come in 1.234.567,89");
}
} // namespace

QString misgroupedMessage(const NumberLimits &limits)
{
    return QStringLiteral("Il numero inserito non è valido: ") + regolaSeparatori(limits);
}

QString thousandsAfterZeroMessage(const NumberLimits &limits)
{
    // The rule of the separators, and why this figure breaks it though its
    // groups have three digits; where the box takes decimals, how to write
    // the one the user most likely meant.
    QString m = misgroupedMessage(limits) + QStringLiteral(", mai dopo uno 0 iniziale");
    if (decimalsTaken(limits) > 0)
        m += QStringLiteral("; i decimali vanno dopo la virgola, come in 0,5");
    return m;
}

QString unfinishedMessage(const QString &typed, const QString &kept, const NumberLimits &limits)
{
    const QString t = senzaMarca(typed);
    const bool gruppo = t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(' '));
    QString m = QStringLiteral("Il numero \"%1\" è incompleto").arg(t);
    if (gruppo)
        m += QStringLiteral(": ") + regolaSeparatori(limits);
    m += QStringLiteral(". ");
    const QString k = kept.trimmed();
    m += k.isEmpty() || senzaMarca(k).isEmpty() ? QStringLiteral("La casella torna vuota.")
                                                : QStringLiteral("La casella torna a %1.").arg(k);
    return m;
}

QString widestText(const NumberLimits &limits)
{
    // An amount of 1.000.000.000,00; whole lire as many as that amount in
    // euro makes (at 1936,27 lire to the euro), which a lire box beside a
    // euro one shows.
    if (limits.grouped)
        return limits.decimals > 0 ? italiano().toString(1000000000.0, 'f', 2)
                                   : QStringLiteral("1.936.270.000.000");
    QString s = QString::number(limits.maximum, 'f', std::max(0, limits.decimals));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    if (limits.minimum < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

} // namespace typednumber
