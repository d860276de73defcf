/*
 * Turns numbers, dates and variants into Italian text by pattern, and reads such text back. The
 * Format overloads meet in two places: formatSection for numbers, which takes its digits from
 * roundDecimal, and formatDate for dates; isDatePattern decides between them. Text input is first
 * read by LeggiDataOra or LeggiNumero and then formatted as the value found. The rounding
 * functions share roundDecimal too, so a rounded number and a printed one agree on what counts as
 * a half. Names such as "Standard" have to be replaced by namedPattern before isDatePattern sees
 * them, because their letters would pass for date codes.
 */
#include "common/core/Format.h"

#include "platform/grid/TypedNumber.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Indexed by month - 1. The names are plain ASCII, which is why they can be read with fromLatin1.
const char *const kMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                             "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
// Monday comes first to match QDate::dayOfWeek() - 1. The accented ì makes these UTF-8, so they
// must be read with fromUtf8.
const char *const kGiorni[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};

// |value| rounded to `decimals` places, as decimal digits: the integer part
// without leading zeros ("" for zero) and exactly `decimals` fraction digits.
// Works on the 15 significant digits that a double holds reliably.
void roundDecimal(double value, int decimals, bool halfEven, std::string &intPart, std::string &fracPart)
{
    value = std::fabs(value);
    // Infinity and NaN are treated like zero here, since they have no digits to split.
    if (value == 0.0 || !std::isfinite(value)) {
        intPart.clear();
        fracPart.assign(decimals, '0');
        return;
    }
    char buf[64];
    // Gives one digit, a separator and 14 more digits: 2.665 becomes "2.66500000000000e+00".
    // Copying from buf + 2 skips the separator, whatever character the C locale uses for it.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string mant(1, buf[0]);
    mant.append(buf + 2, 14);
    // 2.665 has exponent 0, so with 2 decimals keep is 3: "266" stays and "500000000000" is
    // dropped. 0.004 has exponent -3, so keep is 0 and nothing stays.
    const int exp = std::atoi(std::strchr(buf, 'e') + 1);
    // Digit k of mant weighs 10^(exp-k); keep those weighing at least 10^-decimals.
    const int keep = exp + decimals + 1;
    std::string kept;
    bool up = false;
    // All 15 digits are wanted, so nothing is rounded and the places beyond them are filled with
    // zeros. A negative keep enters neither branch: the value is too small to reach the last
    // decimal and becomes zero.
    if (keep >= 15) {
        kept = mant + std::string(keep - 15, '0');
    } else if (keep >= 0) {
        kept = mant.substr(0, keep);
        const std::string dropped = mant.substr(keep);
        const char first = dropped[0];
        const bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
        // Above a half always goes up. On an exact half the modes part: 2.665 to 2 decimals keeps
        // "266", whose last digit is even, so half-even gives 2.66 and the other mode 2.67.
        if (first > '5' || (first == '5' && restNonZero))
            up = true;
        else if (first == '5') {
            // With no digit kept, the last digit counts as an even 0: 0.005 to 2 decimals gives
            // 0.00 under half-even and 0.01 otherwise.
            const int last = kept.empty() ? 0 : kept.back() - '0';
            up = halfEven ? (last % 2 == 1) : true;
        }
    }
    if (up) {
        int i = int(kept.size()) - 1;
        // Carries through trailing nines. 9.995 to 2 decimals keeps "999", which turns into "000"
        // and then gets a leading 1: "1000", split below into "10" and "00".
        while (i >= 0 && kept[i] == '9')
            kept[i--] = '0';
        if (i >= 0)
            ++kept[i];
        else
            kept.insert(kept.begin(), '1');
    }
    // Guarantees at least one digit before the fraction, so the split below cannot start before
    // the text. A kept "1" with 2 decimals becomes "001", that is 0.01.
    if (int(kept.size()) < decimals + 1)
        kept.insert(0, std::string(decimals + 1 - kept.size(), '0'));
    intPart = kept.substr(0, kept.size() - decimals);
    fracPart = kept.substr(kept.size() - decimals);
    const auto nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Rounds the magnitude and puts the sign back at the end, so both modes act symmetrically around
// zero. Plain arithmetic serves the clear cases; values close to a half go through the decimal
// text.
double roundTo(double value, int decimals, bool halfEven)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // Away from a half the binary value and its decimal text round the same
    // way, and the division of two exact integers gives the double of the
    // rounded decimal: only near a half is the text needed.
    static const double potenze[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    if (decimals >= 0 && decimals <= 10) {
        const double p = potenze[decimals];
        const double scalato = std::fabs(value) * p;
        // Below this bound the scaled value still has a usable fraction in a double; larger ones
        // take the text path.
        if (scalato < 1e14) {
            const double intero = std::floor(scalato);
            const double resto = scalato - intero;
            // The decimal text of 15 significant digits lies within a few
            // parts in 10^15 of the binary value.
            if (std::fabs(resto - 0.5) > scalato * 1e-14 + 1e-12) {
                // 1234.567 to 2 decimals scales to about 123456.7, goes up to 123457 and is
                // divided back to 1234.57. 2.675 scales to about 267.5, fails the test above and
                // is settled by its text.
                const double r = (resto > 0.5 ? intero + 1 : intero) / p;
                return value < 0 ? -r : r;
            }
        }
    }
    std::string i, f;
    roundDecimal(value, decimals, halfEven, i, f);
    QString text = QString::fromStdString(i.empty() ? std::string("0") : i);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::fromStdString(f);
    const double r = text.toDouble();
    return value < 0 ? -r : r;
}

// Cuts a pattern at the semicolons outside quotes. Quotes and backslashes stay in the pieces
// because formatSection interprets them itself. The list has at least one entry, even for an empty
// pattern, so callers may take the first unchecked.
QStringList splitSections(const QString &pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        // Copies the escaped pair whole, so "\;" does not split and an escaped quote does not open
        // a quoted text.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == QLatin1Char(';') && !quoted) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString namedPattern(const QString &p)
{
    const QString l = p.trimmed().toLower();
    if (l == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (l == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (l == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    // The second section writes its own minus before the euro sign; Format adds none when it uses
    // that section.
    if (l == QLatin1String("currency"))
        return QStringLiteral("€ #,##0.00;-€ #,##0.00");
    return p;
}

// Writes up to 15 significant digits without grouping: 1234.5 gives "1234,5".
QString generalNumber(double v)
{
    // Also catches negative zero, so no sign can appear.
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s.replace(QLatin1Char('e'), QLatin1Char('E'));
        // Drops the padding zero of a two-digit exponent: "1e-07" ends as "1E-7", while "1E+20" is
        // left alone.
        s.replace(QLatin1String("E+0"), QLatin1String("E+"));
        s.replace(QLatin1String("E-0"), QLatin1String("E-"));
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// One piece of a parsed section: a digit placeholder, whose text is empty, or literal text to
// copy.
struct Tok
{
    enum Kind { Zero, Hash, Lit } kind;
    QString text;
};

// One section of a numeric pattern applied to |v| (the caller adds the sign).
QString formatSection(double v, const QString &section, bool *allZero)
{
    // Tokens collect in the integer list until the first point, then in the fraction list.
    // Grouping and percent are only noted here and applied once the digits are known.
    QList<Tok> intToks, fracToks;
    bool seenPoint = false, grouping = false, percent = false;
    QList<Tok> *cur = &intToks;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const QString lit = end < 0 ? section.mid(i + 1) : section.mid(i + 1, end - i - 1);
            cur->append({Tok::Lit, lit});
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            cur->append({Tok::Lit, QString(section[++i])});
        } else if (c == QLatin1Char('0')) {
            cur->append({Tok::Zero, QString()});
        } else if (c == QLatin1Char('#')) {
            cur->append({Tok::Hash, QString()});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            cur = &fracToks;
        } else if (c == QLatin1Char(',') && !seenPoint) {
            // A comma before the point switches grouping on for the whole number, wherever it
            // stands; groups are always of three digits.
            grouping = true;
        } else if (c == QLatin1Char('%')) {
            // The sign multiplies the value by 100 and is also printed where it stands: 0.5 with
            // "0%" gives "50%".
            percent = true;
            cur->append({Tok::Lit, QStringLiteral("%")});
        } else {
            cur->append({Tok::Lit, QString(c)});
        }
    }
    int decimals = 0;
    for (const Tok &t : fracToks)
        if (t.kind != Tok::Lit)
            ++decimals;
    std::string ip, fp;
    // Rounding comes before the zero test, so the caller can leave the minus off a value that
    // shows as zero: -0.001 with "0.00" gives "0,00".
    roundDecimal(percent ? v * 100.0 : v, decimals, false, ip, fp);
    *allZero = ip.empty() && fp.find_first_not_of('0') == std::string::npos;

    // Integer part.
    int placeholders = 0, firstZero = -1;
    for (const Tok &t : intToks)
        if (t.kind != Tok::Lit) {
            if (t.kind == Tok::Zero && firstZero < 0)
                firstZero = placeholders;
            ++placeholders;
        }
    QString digits = QString::fromStdString(ip);
    // Every placeholder from the first '0' rightwards needs a digit. "#,##0" has 4 placeholders
    // with the '0' at index 3, so at least 1 digit; "0##" asks for 3.
    const int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    if (digits.size() < minDigits)
        digits = QString(minDigits - digits.size(), QLatin1Char('0')) + digits;
    QString out;
    if (placeholders == 0) {
        for (const Tok &t : intToks)
            out += t.text;
        if (!digits.isEmpty() && !intToks.isEmpty() && decimals == 0)
            out += digits; // a pattern without placeholders still shows the number
    } else if (grouping) {
        QString grouped;
        for (int i = 0; i < digits.size(); ++i) {
            // A separator goes in wherever the digits still to come are a multiple of three:
            // 1234567 becomes "1.234.567".
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += QLatin1Char('.');
            grouped += digits[i];
        }
        // The grouped number is written whole at the first placeholder. Literals before the first
        // or after the last placeholder are kept; those in between are left out.
        int seen = 0;
        for (const Tok &t : intToks) {
            if (t.kind == Tok::Lit) {
                if (seen == 0 || seen == placeholders)
                    out += t.text;
            } else if (++seen == 1) {
                out += grouped;
            }
        }
    } else {
        // Digits fill the placeholders from the right; extra ones go to the leftmost.
        QStringList slot(placeholders);
        // 1012005 with "##-##-####" fills seven places from the right and leaves the first empty,
        // giving "1-01-2005". Literals between placeholders are kept even when the places around
        // them are empty.
        int d = digits.size() - 1;
        for (int p = placeholders - 1; p >= 0; --p) {
            if (p == 0)
                slot[p] = digits.left(d + 1);
            else if (d >= 0)
                slot[p] = digits[d--];
        }
        int p = 0;
        for (const Tok &t : intToks)
            out += t.kind == Tok::Lit ? t.text : slot[p++];
    }

    // Fraction part: '#' places drop trailing zeros.
    if (seenPoint) {
        QString frac = QString::fromStdString(fp);
        QList<Tok::Kind> kinds;
        for (const Tok &t : fracToks)
            if (t.kind != Tok::Lit)
                kinds << t.kind;
        // Only zeros at the end that stand on '#' places are dropped: 1.5 with "0.0##" gives
        // "1,5". The comma stays even if no digit follows, so 2 with "0.##" gives "2,".
        int keep = frac.size();
        while (keep > 0 && kinds[keep - 1] == Tok::Hash && frac[keep - 1] == QLatin1Char('0'))
            --keep;
        out += QLatin1Char(',');
        int pos = 0;
        for (const Tok &t : fracToks) {
            if (t.kind == Tok::Lit)
                out += t.text;
            else if (pos < keep)
                out += frac[pos++];
        }
    }
    return out;
}

// Tells a date pattern from a numeric one. A single '0' or '#' outside quotes and escapes makes it
// numeric, even after date letters; otherwise one date letter is enough.
bool isDatePattern(const QString &pattern)
{
    bool quoted = false, dateChar = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            return false;
        if (QStringLiteral("dmyhnswqc").contains(c.toLower()))
            dateChar = true;
    }
    return dateChar;
}

QString pad2(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

// Walks the pattern in runs of the same letter, upper or lower case alike; the run's length
// selects the form, as in d, dd, ddd, dddd. Runs it does not know are copied as they are.
QString formatDate(const QDateTime &dt, const QString &pattern)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // The default form adds the time only when it is not midnight. The inner calls pass non-empty
    // patterns, so the recursion ends there.
    if (pattern.isEmpty()) {
        QString s = Format(dt, QStringLiteral("dd/mm/yyyy"));
        if (t != QTime(0, 0))
            s += Format(dt, QStringLiteral(" hh:nn:ss"));
        return s;
    }
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            out += end < 0 ? pattern.mid(i + 1) : pattern.mid(i + 1, end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        const QChar lc = c.toLower();
        int n = 1;
        while (i + n < pattern.size() && pattern[i + n].toLower() == lc)
            ++n;
        if (lc == QLatin1Char('d')) {
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += pad2(d.day());
            else if (n == 3)
                out += QString::fromUtf8(kGiorni[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromUtf8(kGiorni[d.dayOfWeek() - 1]);
            lastWasHour = false;
        } else if (lc == QLatin1Char('m')) {
            // m right after an hour, or right before seconds, is minutes.
            int j = i + n;
            // Looks past separators to the next letter, so "mm:ss" reads as minutes. Runs of three
            // or more are always a month name.
            while (j < pattern.size() && !pattern[j].isLetter())
                ++j;
            const bool minutes = n <= 2 && (lastWasHour || (j < pattern.size() && pattern[j].toLower() == QLatin1Char('s')));
            if (minutes)
                out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad2(d.month());
            else if (n == 3)
                out += QString::fromLatin1(kMesi[d.month() - 1]).left(3).toLower();
            else
                out += QString::fromLatin1(kMesi[d.month() - 1]).toLower();
            lastWasHour = false;
        } else if (lc == QLatin1Char('y')) {
            // A single y is the day of the year, not a short year.
            if (n == 1)
                out += QString::number(d.dayOfYear());
            else if (n == 2)
                out += pad2(d.year() % 100);
            else
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            lastWasHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour()) : pad2(t.hour());
            lastWasHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            lastWasHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second()) : pad2(t.second());
            lastWasHour = false;
        } else if (lc == QLatin1Char('w') && n == 1) {
            // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Monday 2.
            out += QString::number(d.dayOfWeek() % 7 + 1); // Sunday = 1
        } else if (lc == QLatin1Char('q') && n == 1) {
            out += QString::number((d.month() - 1) / 3 + 1);
        } else if (lc == QLatin1Char('c') && n == 1) {
            out += formatDate(dt, QString());
        } else {
            // lastWasHour is left untouched here: the colon in "hh:mm" passes through this branch,
            // and the mm after it must still be taken as minutes.
            out += pattern.mid(i, n);
            i += n;
            continue;
        }
        i += n;
    }
    return out;
}

} // namespace

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value, int decimals)
{
    return roundTo(value, decimals, true);
}

// Exact halves grow in magnitude: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAwayFromZero(double value, int decimals)
{
    return roundTo(value, decimals, false);
}

QString Format(double value, const QString &patternIn)
{
    const QString pattern = namedPattern(patternIn);
    // This name has to be caught before isDatePattern, which would take its n and m for date
    // codes.
    if (pattern.isEmpty() || pattern.compare(QLatin1String("General Number"), Qt::CaseInsensitive) == 0)
        return generalNumber(value);
    // With a date pattern the number is taken as a Jet date serial.
    if (isDatePattern(pattern))
        return formatDate(dao::fromJetSerial(value), pattern);
    const QStringList sections = splitSections(pattern);
    QString section = sections[0];
    bool sign = value < 0;
    // A negative section replaces the automatic minus: -5 with "Currency" gives "-€ 5,00". If that
    // section is missing or empty, the first one is used and the minus is added below.
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        sign = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    bool allZero = false;
    QString out = formatSection(value, section, &allZero);
    if (sign && !allZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString Format(const QDate &value, const QString &pattern)
{
    // A date has no time zone: read as UTC, its midnight always exists (a
    // local one may fall in a daylight-saving gap), and no zone is looked up
    // for each of the thousands of dates a long case shows.
    return formatDate(QDateTime(value, QTime(0, 0), Qt::UTC), namedPattern(pattern));
}

QString Format(const QDateTime &value, const QString &pattern)
{
    return formatDate(value, namedPattern(pattern));
}

QString Format(const QString &value, const QString &pattern)
{
    if (pattern.isEmpty())
        return value;
    // With a date pattern the text is tried as a date first, then as a number, which the numeric
    // overload turns into a date. A text that is neither comes back unchanged.
    if (isDatePattern(namedPattern(pattern))) {
        QDateTime dt;
        if (LeggiDataOra(value, &dt))
            return formatDate(dt, namedPattern(pattern));
        double n;
        if (LeggiNumero(value, &n))
            return Format(n, pattern);
        return value;
    }
    double n;
    if (LeggiNumero(value, &n))
        return Format(n, pattern);
    return value;
}

QString Format(const char *value, const QString &pattern)
{
    return Format(QString::fromUtf8(value), pattern);
}

QString Format(const dao::Variant &value, const QString &pattern)
{
    // The pattern has no effect on null, empty and boolean values. Types without a case of their
    // own are formatted as doubles.
    switch (value.type()) {
    case dao::VarType::Null:
    case dao::VarType::Empty:
        return QString();
    case dao::VarType::Boolean:
        return value.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case dao::VarType::Date:
        return Format(value.toDateTime(), pattern);
    case dao::VarType::Text:
        return Format(value.toString(), pattern);
    default:
        return Format(value.toDouble(), pattern);
    }
}

// Peels off the euro mark, the exponent and the sign in that order, then leaves the figure to
// typednumber::read. The output is written only on success and may be null when the caller just
// wants the test.
bool LeggiNumero(const QString &textIn, double *out)
{
    // The rule of a typed number, read as an amount box reads it, signed;
    // a sign "+", a blank after the sign, a mark "€" after the figure and
    // an exponent ("1,5E3", as a value written out whole may carry) besides.
    QString t = textIn.trimmed();
    if (t.endsWith(QStringLiteral("€")))
        t = t.chopped(1).trimmed();
    // The exponent counts only after a digit or separator and up to the end of the text.
    static const QRegularExpression esponente(QStringLiteral("^(.*[0-9.,])[eE]([+-]?[0-9]+)$"));
    QString e;
    if (const auto m = esponente.match(t); m.hasMatch()) {
        t = m.captured(1);
        e = m.captured(2);
    }
    QString segno;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        segno = t[0] == QLatin1Char('-') ? QStringLiteral("-") : QString();
        t = t.mid(1).trimmed();
        // A second sign is refused here, so "--5" is no number although "- 5" is.
        if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
            return false;
    }
    static const NumberLimits testo{-1e308, 1e308, 2, false, true};
    double v = 0;
    if (!typednumber::read(segno + t, testo, &v))
        return false;
    if (!e.isEmpty()) {
        bool ok = false;
        // Joins figure and exponent as text: "1,5E3" gives 1.5 and "3", read back as 1500.
        // Seventeen digits carry the double through unchanged, and a result too large clears ok.
        v = QStringLiteral("%1e%2").arg(QString::number(v, 'g', 17), e).toDouble(&ok);
        if (!ok)
            return false;
    }
    if (out)
        *out = v;
    return true;
}

namespace
{

// The date and time a text names, as LeggiDataOra reads them. The reading
// of a date alone never builds a local date-time: its time zone costs more
// than the reading, and a long case reads thousands of dates.
bool leggiDataEOra(const QString &textIn, QDate *data, QTime *ora)
{
    const QString t = textIn.trimmed();
    static const QRegularExpression dmy(QStringLiteral(
        "^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{1,4})(?:\\s+(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?)?$"));
    static const QRegularExpression ymd(QStringLiteral(
        "^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[\\sT]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    int day, month, year;
    QRegularExpressionMatch m = dmy.match(t);
    if (m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
        if (m.capturedLength(3) <= 2)
            year += year < 30 ? 2000 : 1900;
    } else {
        m = ymd.match(t);
        if (!m.hasMatch())
            return false;
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    }
    // Refuses years that were written with three or four digits but are still below 100, such as
    // "050"; two-digit years have already been moved to a century.
    if (year < 100)
        return false;
    const QDate d(year, month, day);
    // Rejects days the calendar does not have, such as 31-02-2005.
    if (!d.isValid())
        return false;
    // A text without a time means midnight, and missing seconds count as 0.
    QTime time(0, 0);
    if (m.capturedLength(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return false;
    }
    *data = d;
    *ora = time;
    return true;
}

} // namespace

bool LeggiDataOra(const QString &textIn, QDateTime *out)
{
    QDate d;
    QTime time;
    if (!leggiDataEOra(textIn, &d, &time))
        return false;
    // This date-time is in local time, unlike the UTC one Format builds from a plain date.
    if (out)
        *out = QDateTime(d, time);
    return true;
}

bool LeggiData(const QString &text, QDate *out)
{
    QDate d;
    QTime time;
    if (!leggiDataEOra(text, &d, &time))
        return false;
    if (out)
        *out = d;
    return true;
}

double Val(const QString &text)
{
    QString s;
    // Blanks are removed everywhere, not just in front, so "1 2" reads as 12.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num += s[i++];
    bool digits = false, point = false;
    while (i < s.size()) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            num += s[i];
            digits = true;
        } else if (s[i] == QLatin1Char('.') && !point) {
            num += s[i];
            point = true;
        } else {
            // The first other character ends the number: "12abc" gives 12, and "1,5" gives 1
            // because the comma is no decimal point here.
            break;
        }
        ++i;
    }
    if (!digits)
        return 0.0;
    // The exponent is added only if it has a digit, so "3e" and "3e+" still give 3.
    if (i + 1 < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString e = QStringLiteral("e");
        if (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))
            e += s[j++];
        bool ed = false;
        while (j < s.size() && s[j].isDigit()) {
            e += s[j++];
            ed = true;
        }
        if (ed)
            num += e;
    }
    return num.toDouble();
}

// A month outside 1 to 12 gives an empty text.
QString NomeMese(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMesi[month - 1]) : QString();
}

QString TestoMeseAnno(const QDate &d)
{
    return d.isValid() ? NomeMese(d.month()).toLower() + QLatin1Char(' ') + QString::number(d.year()) : QString();
}

// Each pass takes the longest run starting at i, with j on its last month. March, April and June
// 2005 give "da marzo 2005 a aprile 2005, giugno 2005". A repeated month does not continue a run
// and starts a new part; an empty list gives an empty text.
QString TestoMesi(const QList<QDate> &mesi)
{
    QStringList parti;
    for (int i = 0; i < mesi.size();) {
        int j = i;
        while (j + 1 < mesi.size() && mesi.at(j + 1) == mesi.at(j).addMonths(1))
            ++j;
        parti << (j == i ? TestoMeseAnno(mesi.at(i))
                         : QStringLiteral("da %1 a %2").arg(TestoMeseAnno(mesi.at(i)), TestoMeseAnno(mesi.at(j))));
        i = j + 1;
    }
    return parti.join(QStringLiteral(", "));
}
