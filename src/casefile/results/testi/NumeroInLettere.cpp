/*
 * Spells whole amounts in Italian by cutting them into four groups of three digits and joining the
 * words picked by index from one table. The string overload of NumeroInLettere does the checking:
 * the integer and double overloads, EuroInLettere and LireInLettere turn their value into text and
 * end there. It answers zero and unwritable input itself, so Intero gets only plain digits with at
 * least one that is not zero. The last table entry is the text for a value that cannot be written.
 */
#include "casefile/results/testi/NumeroInLettere.h"

#include "common/core/Format.h"

#include <array>
#include <cmath>

const QString ValoreNonCalcolabile = QStringLiteral("** Valore non calcolabile **");

namespace
{

// Entries 0..43: zero, one to nineteen, the tens, the hundreds, then the
// scale words (singular, plural) of thousands, millions and milliards.
const std::array<QString, 44> &Parole()
{
    // Callers reach the entries by arithmetic, so the order is fixed: 1 to 19 are the numbers
    // themselves, 18 + t is a tens word from t = 2 (20 "venti"), 27 + h a hundreds word (28
    // "cento"), 37 to 42 the scale words and 43 the failure text.
    static const std::array<QString, 44> parole = {
        QStringLiteral("zero"),      QStringLiteral("uno"),          QStringLiteral("due"),
        QStringLiteral("tre"),       QStringLiteral("quattro"),      QStringLiteral("cinque"),
        QStringLiteral("sei"),       QStringLiteral("sette"),        QStringLiteral("otto"),
        QStringLiteral("nove"),      QStringLiteral("dieci"),        QStringLiteral("undici"),
        QStringLiteral("dodici"),    QStringLiteral("tredici"),      QStringLiteral("quattordici"),
        QStringLiteral("quindici"),  QStringLiteral("sedici"),       QStringLiteral("diciassette"),
        QStringLiteral("diciotto"),  QStringLiteral("diciannove"),   QStringLiteral("venti"),
        QStringLiteral("trenta"),    QStringLiteral("quaranta"),     QStringLiteral("cinquanta"),
        QStringLiteral("sessanta"),  QStringLiteral("settanta"),     QStringLiteral("ottanta"),
        QStringLiteral("novanta"),   QStringLiteral("cento"),        QStringLiteral("duecento"),
        QStringLiteral("trecento"),  QStringLiteral("quattrocento"), QStringLiteral("cinquecento"),
        QStringLiteral("seicento"),  QStringLiteral("settecento"),   QStringLiteral("ottocento"),
        QStringLiteral("novecento"), QStringLiteral("mille"),        QStringLiteral("mila"),
        QStringLiteral("unmilione"), QStringLiteral("milioni"),      QStringLiteral("unmiliardo"),
        QStringLiteral("miliardi"),  ValoreNonCalcolabile,
    };
    return parole;
}

QString Parola(int i)
{
    return Parole()[std::size_t(i)];
}

// The whole number of at most 12 digits, in words (not zero).
QString Intero(const QString &cifre)
{
    // Padding to 12 keeps the groups aligned: "21000" becomes "000000021000", read as 000, 000,
    // 021, 000.
    const QString testo = cifre.rightJustified(12, QLatin1Char('0'));
    QString risultato;
    // Scale words per group: singular, plural; the units group has none.
    const int singolare[] = {41, 39, 37};
    // Both arrays run from milliards down to thousands; the loop stops at g = 3 before it would
    // index them.
    const int plurale[] = {42, 40, 38};
    for (int g = 0; g < 4; ++g) {
        const QString gruppo = testo.mid(g * 3, 3);
        const int h = gruppo.at(0).digitValue();
        const int t = gruppo.at(1).digitValue();
        const int u = gruppo.at(2).digitValue();
        if (h > 0)
            risultato += Parola(27 + h);
        // Ten to nineteen are single words, so the units digit is used up here: 15 takes entry 25
        // - 10 = 15, "quindici".
        if (t == 1) {
            risultato += Parola(10 + u);
        } else if (t >= 2) {
            risultato += Parola(18 + t);
            if (u == 1 || u == 8)
                risultato.chop(1); // ventuno, ventotto: the tens word drops its vowel
            if (u > 0)
                risultato += Parola(u);
        } else if (u > 0) {
            risultato += Parola(u);
        }
        if (g == 3)
            break;
        // Only a group of exactly 001 takes the singular. 1001 builds "uno", drops it for "mille",
        // then adds the units: "milleuno". 101000 keeps its words and the plural: "centounomila".
        if (gruppo == QLatin1String("001")) {
            risultato.chop(Parola(1).size()); // "mille", not "unomille"
            risultato += Parola(singolare[g]);
        } else if (gruppo != QLatin1String("000")) {
            risultato += Parola(plurale[g]);
        }
    }
    return risultato;
}

} // namespace

QString NumeroInLettere(const QString &valore, quint8 lingua, bool decimali)
{
    Q_UNUSED(lingua); // Italian is the only language of the program
    QString testo = valore;
    testo.remove(QLatin1Char('.'));
    testo = testo.trimmed();
    if (testo.isEmpty() || testo.size() > 12)
        return Parola(43);
    // Compared with '0' and '9' rather than by digit class, so digits of other scripts, signs and
    // the decimal comma are refused.
    for (const QChar c : testo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Parola(43);
    const QString cifre = testo;
    int primaCifra = 0;
    while (primaCifra < cifre.size() && cifre.at(primaCifra) == QLatin1Char('0'))
        ++primaCifra;
    // Zeros alone end here, also with `decimali`: "00" gives "zero", not "zero zero".
    if (primaCifra == cifre.size())
        return Parola(0);
    if (decimali) {
        if (primaCifra == 2)
            return QStringLiteral("zero zero ") + Intero(cifre.mid(primaCifra));
        if (primaCifra == 1)
            return QStringLiteral("zero ") + Intero(cifre.mid(primaCifra));
    }
    return Intero(cifre.mid(primaCifra));
}

QString NumeroInLettere(qint64 valore, quint8 lingua, bool decimali)
{
    if (valore < 0)
        return Parola(43);
    return NumeroInLettere(QString::number(valore), lingua, decimali);
}

QString NumeroInLettere(double valore, quint8 lingua, bool decimali)
{
    // 1e12 is the first number with 13 digits. Format 'f' with no decimals keeps large values out
    // of exponent notation, which the digit check would refuse.
    if (!std::isfinite(valore) || valore < 0 || valore != std::floor(valore) || valore >= 1e12)
        return Parola(43);
    return NumeroInLettere(QString::number(valore, 'f', 0), lingua, decimali);
}

QString EuroInLettere(double euro)
{
    // The amount as it is printed, "#,##0.00", split at the decimal comma.
    const QString testo = Format(std::fabs(euro), QStringLiteral("#,##0.00"));
    // 1234.05 is split into "1.234" and "05"; the string overload drops the separator, and without
    // `decimali` the cents read "cinque".
    const int virgola = int(testo.indexOf(QLatin1Char(',')));
    const QString intero = testo.left(virgola);
    const QString centesimi = testo.mid(virgola + 1);
    return NumeroInLettere(intero) + QStringLiteral(" e ") + NumeroInLettere(centesimi) +
           QStringLiteral(" centesimi");
}

QString LireInLettere(double lire)
{
    return NumeroInLettere(Format(std::fabs(lire), QStringLiteral("#,##0")));
}
