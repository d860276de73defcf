/*
 * Converts VB-like values between numbers, text, dates and Yes/No, and tells whether a field takes
 * a value. Numbers, Booleans and dates share one double, a date being its day serial, so most
 * conversions between them only reread that number. Text is parsed when it is read as something
 * else, through the number and date parsers at the end, which return false on text they cannot
 * read; the accessors turn that into a DaoError. The field check runs the layer's own write
 * conversion and translates the error it raises into a reason.
 */
#include "platform/dao/Variant.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Internal.h"
#include "platform/dao/TableDef.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace dao {

// what() carries number and description in one UTF-8 text; the two are also kept apart so that
// callers can switch on the number.
DaoError::DaoError(int number, const QString &description)
    : std::runtime_error(QStringLiteral("%1 - %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
{
}

// ---------------------------------------------------------------------------
// Serial day numbers

static const QDate kEpoch(1899, 12, 30);

// 31-12-1899 gives 1 and 01-01-1900 gives 2.
double toJetSerial(const QDate &d)
{
    return double(kEpoch.daysTo(d));
}

double toJetSerial(const QDateTime &dt)
{
    // 29-12-1899 at 06:00 is day -1 with fraction 0.25, so the serial is -1.25 and not -0.75.
    const double days = double(kEpoch.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as Jet stores it.
    return days < 0 ? days - frac : days + frac;
}

QDateTime fromJetSerial(double serial)
{
    // Truncating towards zero and taking the fraction without its sign undoes the form above:
    // -1.25 is day -1 at 06:00. A floor would give day -2.
    const double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    qint64 days = qint64(whole);
    // Rounding to milliseconds can fill the whole day, which QTime does not accept. 1.9999999999
    // becomes day 2 at midnight; a negative serial moves one day further back.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

// ---------------------------------------------------------------------------
// Variant

Variant::Variant(bool v) : m_type(VarType::Boolean), m_num(v ? -1.0 : 0.0) {}
Variant::Variant(int v) : m_type(VarType::Long), m_num(v) {}
// A double holds whole numbers exactly up to 2^53, so a value beyond 32 bits is kept here and
// refused only when toLong reads it.
Variant::Variant(qint64 v) : m_type(VarType::Long), m_num(double(v)) {}
Variant::Variant(double v) : m_type(VarType::Double), m_num(v) {}
Variant::Variant(const QString &v) : m_type(VarType::Text), m_text(v) {}
// Without this overload a string literal would become a Boolean, as C++ prefers the built-in
// pointer-to-bool conversion to building a QString.
Variant::Variant(const char *v) : m_type(VarType::Text), m_text(QString::fromUtf8(v)) {}
Variant::Variant(const QDate &v)
{
    // An invalid date leaves the members at their defaults, so the value is Null.
    if (v.isValid()) {
        m_type = VarType::Date;
        m_num = toJetSerial(v);
    }
}
Variant::Variant(const QDateTime &v)
{
    if (v.isValid()) {
        m_type = VarType::Date;
        m_num = toJetSerial(v);
    }
}

Variant Variant::empty()
{
    return number(VarType::Empty, 0);
}

// Stores kind and number as given, with no range check; currency() rounds before it comes here.
Variant Variant::number(VarType type, double value)
{
    Variant r;
    r.m_type = type;
    r.m_num = value;
    return r;
}

Variant Variant::byte(int v)
{
    return number(VarType::Byte, v);
}

Variant Variant::integer(int v)
{
    return number(VarType::Integer, v);
}

Variant Variant::single(float v)
{
    return number(VarType::Single, double(v));
}

Variant Variant::currency(double v)
{
    return number(VarType::Currency, detail::roundCurrency(v));
}

Variant Variant::dateSerial(double jetSerial)
{
    return number(VarType::Date, jetSerial);
}

// Goes by kind, not content: Boolean counts as a number, while a Date and a text such as "12" do
// not.
bool Variant::isNumeric() const
{
    switch (m_type) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

// The accessors call this, directly or through one another, before they look at the value: a Null
// also has m_num 0 and would otherwise read as 0.
static void requireNotNull(VarType t)
{
    if (t == VarType::Null)
        detail::raise(err::InvalidUseOfNull);
}

bool Variant::toBool() const
{
    requireNotNull(m_type);
    if (m_type == VarType::Empty)
        return false;
    if (m_type == VarType::Text) {
        const QString t = m_text.trimmed();
        // The words are taken in English and Italian, in any case. Other text must be a number:
        // "-1" is true, "0,0" is false, and "maybe" raises the type mismatch.
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("falso"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (!detail::parseNumber(t, &d))
            detail::raise(err::TypeMismatch);
        return d != 0.0;
    }
    return m_num != 0.0;
}

// True reads as -1 and a date as its serial.
double Variant::toDouble() const
{
    requireNotNull(m_type);
    if (m_type == VarType::Empty)
        return 0.0;
    if (m_type == VarType::Text) {
        double d;
        if (!detail::parseNumber(m_text, &d))
            detail::raise(err::TypeMismatch);
        return d;
    }
    return m_num;
}

qint64 Variant::toLong() const
{
    const double d = toDouble();
    // VB rounds half to even when it converts to an integer type.
    const double r = std::nearbyint(d);
    // The test follows the rounding, so 2147483647.4 passes and 2147483647.5 overflows. Written as
    // a negation, it also catches NaN, for which both comparisons are false.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        detail::raise(err::Overflow);
    return qint64(r);
}

int Variant::toInt() const
{
    // toLong has already held the value to 32 bits, so the cast loses nothing.
    return int(toLong());
}

QString Variant::toString() const
{
    requireNotNull(m_type);
    switch (m_type) {
    case VarType::Empty:
        return QString();
    case VarType::Text:
        return m_text;
    case VarType::Boolean:
        return m_num != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Date: {
        const QDateTime dt = fromJetSerial(m_num);
        // Midnight is shown as a bare date. A time without a day has serial day 0 and comes out as
        // 30-12-1899 with the time.
        if (dt.time().msecsSinceStartOfDay() == 0)
            return dt.date().toString(QStringLiteral("dd-MM-yyyy"));
        return dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    }
    case VarType::Single:
        // 0.1 held as a Single widens to about 0.100000001490116; seven digits give back "0.1".
        return detail::numberText(m_num, 7);
    default:
        // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 reads "0.3".
        return detail::numberText(m_num, 15);
    }
}

QDateTime Variant::toDateTime() const
{
    requireNotNull(m_type);
    if (m_type == VarType::Text) {
        double serial;
        if (!detail::parseDate(m_text, &serial))
            detail::raise(err::TypeMismatch);
        return fromJetSerial(serial);
    }
    if (m_type == VarType::Empty)
        return fromJetSerial(0);
    return fromJetSerial(m_num);
}

QDate Variant::toDate() const
{
    // The day alone, without a local QDateTime: building one asks the time
    // zone, which reads the zone file on every call.
    const double serial = m_type == VarType::Date ? m_num : toDateSerial();
    const double whole = std::trunc(serial);
    qint64 days = qint64(whole);
    // The same carry as in fromJetSerial, so that toDate and toDateTime name the same day for a
    // time that rounds up to midnight.
    if (std::llround(std::fabs(serial - whole) * 86400000.0) >= 86400000)
        days += serial < 0 ? -1 : 1;
    return kEpoch.addDays(days);
}

double Variant::toDateSerial() const
{
    requireNotNull(m_type);
    if (m_type == VarType::Text) {
        double serial;
        if (!detail::parseDate(m_text, &serial))
            detail::raise(err::TypeMismatch);
        return serial;
    }
    if (m_type == VarType::Empty)
        return 0.0;
    return m_num;
}

// Null equals only Null, and Empty only Empty, not 0 or "". Text equals only text with the same
// characters, case included, so "1" differs from 1. The other kinds compare by number alone: True
// equals the Long -1, and a Date equals its serial.
bool Variant::operator==(const Variant &o) const
{
    if (m_type == VarType::Null || o.m_type == VarType::Null)
        return m_type == o.m_type;
    if (m_type == VarType::Empty || o.m_type == VarType::Empty)
        return m_type == o.m_type;
    if (m_type == VarType::Text || o.m_type == VarType::Text)
        return m_type == o.m_type && m_text == o.m_text;
    return m_num == o.m_num;
}

// Only Null and Empty give the default. Empty text is neither: here, as in nzLong and nzBool, it
// goes to the number parser and raises the type mismatch.
double nzDouble(const Variant &v, double def)
{
    return (v.isNull() || v.isEmpty()) ? def : v.toDouble();
}

qint64 nzLong(const Variant &v, qint64 def)
{
    return (v.isNull() || v.isEmpty()) ? def : v.toLong();
}

bool nzBool(const Variant &v, bool def)
{
    return (v.isNull() || v.isEmpty()) ? def : v.toBool();
}

QString nzString(const Variant &v, const QString &def)
{
    return (v.isNull() || v.isEmpty()) ? def : v.toString();
}

// ---------------------------------------------------------------------------
// TableDef

int FieldDef::textLength(const Variant &value) const
{
    // Counts the text form that toString gives, so 3.5 takes 3 characters and True takes 4.
    return (value.isNull() || value.isEmpty()) ? 0 : int(value.toString().size());
}

bool FieldDef::tooLong(const Variant &value) const
{
    // A size of 0 means no limit is known, and a Memo is never too long.
    return type == JetType::Text && size > 0 && textLength(value) > size;
}

FieldFit FieldDef::fit(const Variant &value) const
{
    try {
        // Only the error matters here; the converted value is dropped. Errors other than DaoError
        // go on to the caller.
        detail::coerceForField(*this, value, QString());
        return FieldFit::Fits;
    } catch (const DaoError &e) {
        switch (e.number()) {
        case err::FieldRequired:
            return FieldFit::Required;
        case err::ZeroLengthNotAllowed:
            return FieldFit::ZeroLength;
        case err::FieldTooSmall:
            return FieldFit::TooLong;
        case err::Overflow:
            return FieldFit::OutOfRange;
        // Takes the type mismatch and any number without a case above; a new error raised by the
        // conversion is reported as this until it gets its own case.
        default:
            return FieldFit::NotConvertible;
        }
    }
}

// The reference points into `fields` and holds only while that list stays unchanged.
const FieldDef &TableDef::field(const QString &n) const
{
    for (const FieldDef &f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return f;
    // raise() throws, so no return follows.
    detail::raise(err::ItemNotFound);
}

// Compares names as field() does: when this is true, field() finds the same name without raising.
bool TableDef::hasField(const QString &n) const
{
    for (const FieldDef &f : fields)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const IndexDef &TableDef::index(const QString &n) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    detail::raise(err::ItemNotFound);
}

// ---------------------------------------------------------------------------
// Text forms of numbers and dates

namespace detail {

// 0.03125 scales to 312.5 and goes to the even 312, giving 0.0312; 0.09375 scales to 937.5 and
// gives 0.0938.
double roundCurrency(double v)
{
    if (!std::isfinite(v))
        return v;
    // Four decimals, half to even as the engine's currency conversion does.
    return std::nearbyint(v * 10000.0) / 10000.0;
}

QString numberText(double v, int digits)
{
    // Whole numbers bypass the digit limit: the Single 12345678 keeps its eight digits, where
    // seven would turn it into an exponent form.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QString s = QString::number(v, 'g', digits);
    // The 'g' format turns to an exponent below 0.0001. 0.00001234 comes as "1.234e-05", is
    // written again as "0.000012340000000" and loses its closing zeros.
    if (s.contains(QLatin1Char('e'))) {
        // Keep the plain form for ordinary magnitudes.
        if (std::fabs(v) >= 1e-5 && std::fabs(v) < 1e15) {
            s = QString::number(v, 'f', digits);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        } else {
            // Very large or very small numbers keep the exponent, with a capital E: "1E+20".
            s = s.toUpper();
        }
    }
    return s;
}

// Strips sign, brackets and currency signs in that order, then settles the separators; `out` is
// written only on success.
bool parseNumber(const QString &text, double *out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    // Brackets mark a negative amount, as in accounts: "(5)" is -5. They flip a sign already read,
    // so "-(5)" is 5.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = !negative;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Currency signs that a formatted amount may carry.
    for (const QString &sym : {QStringLiteral("€"), QStringLiteral("L."), QStringLiteral("EUR")}) {
        if (t.startsWith(sym))
            t = t.mid(sym.size()).trimmed();
        if (t.endsWith(sym))
            t = t.left(t.size() - sym.size()).trimmed();
    }
    if (t.isEmpty())
        return false;
    const int commas = int(t.count(QLatin1Char(',')));
    const int dots = int(t.count(QLatin1Char('.')));
    QString plain;
    if (commas > 0 && dots > 0) {
        // Both separators: the last one is the decimal separator.
        const QChar dec = t.lastIndexOf(QLatin1Char(',')) > t.lastIndexOf(QLatin1Char('.')) ? QLatin1Char(',')
                                                                                           : QLatin1Char('.');
        const QChar group = dec == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        // The decimal separator may occur once. "1.234,56" and "1,234.56" both give 1234.56, while
        // "1,234.567.890" is refused.
        if (t.count(dec) > 1)
            return false;
        plain = t;
        plain.remove(group);
        plain.replace(dec, QLatin1Char('.'));
    } else if (commas > 0) {
        // A comma alone is the decimal separator, so "1,234" is 1.234 and a second comma has no
        // reading.
        if (commas > 1)
            return false;
        plain = t;
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (dots > 1) {
        // Two or more dots can only group thousands: "1.234.567" is 1234567. A single dot is taken
        // as decimal below, so "1.234" stays 1.234.
        plain = t;
        plain.remove(QLatin1Char('.'));
    } else {
        plain = t;
    }
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    if (!re.match(plain).hasMatch())
        return false;
    bool ok = false;
    double d = plain.toDouble(&ok);
    // The pattern sets no limit on the exponent; a number too large for a double, such as "1e999",
    // fails here.
    if (!ok)
        return false;
    *out = negative ? -d : d;
    return true;
}

static int fullYear(int y, int digits)
{
    // Counts the digits typed, not the value: "29" is 2029 and "30" is 1930, but "0030" stays the
    // year 30.
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

bool parseDate(const QString &text, double *serial)
{
    const QString t = text.trimmed();
    static const QRegularExpression dmy(QStringLiteral(
        "^(\\d{1,4})[-/.](\\d{1,2})[-/.](\\d{1,4})(?:[ T]+(\\d{1,2})[.:](\\d{1,2})(?:[.:](\\d{1,2}))?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{1,2})[.:](\\d{1,2})(?:[.:](\\d{1,2}))?$"));
    QRegularExpressionMatch m = dmy.match(t);
    // Dates are tried before times, and both allow dots: "1.2.3" is 1 February 2003, not two
    // minutes past one.
    if (m.hasMatch()) {
        const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
        QDate d;
        // Four digits in front can only be a year, so the order is year, month, day.
        if (a.size() == 4) {
            d = QDate(a.toInt(), b.toInt(), c.toInt());
        } else if (c.size() == 3) {
            return false;
        } else {
            const int year = fullYear(c.toInt(), int(c.size()));
            // Day first, as an Italian desktop reads it; when that is no
            // date, month first as the engine falls back to.
            d = QDate(year, b.toInt(), a.toInt());
            // "03-25-2024" has no month 25 and becomes 25 March; "03-04-2024" is a date day first
            // and stays 3 April.
            if (!d.isValid())
                d = QDate(year, a.toInt(), b.toInt());
        }
        if (!d.isValid())
            return false;
        QTime tm(0, 0);
        if (m.capturedLength(4) > 0) {
            // Seconds left out are an empty capture, which toInt reads as 0.
            tm = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
            if (!tm.isValid())
                return false;
        }
        *serial = toJetSerial(QDateTime(d, tm));
        return true;
    }
    // A time alone gives a fraction of day 0: "12:00" is 0.5.
    m = timeOnly.match(t);
    if (m.hasMatch()) {
        QTime tm(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!tm.isValid())
            return false;
        *serial = tm.msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    return false;
}

bool parseUsDate(const QString &text, double *serial)
{
    const QString t = text.trimmed();
    static const QRegularExpression mdy(QStringLiteral(
        "^(\\d{1,4})[-/](\\d{1,2})[-/](\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?$"));
    QRegularExpressionMatch m = mdy.match(t);
    // Text outside the month-first pattern, such as a date with dots or a time alone, is read by
    // parseDate and so day first.
    if (!m.hasMatch())
        return parseDate(text, serial);
    QDate d;
    if (m.captured(1).size() == 4)
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else
        d = QDate(fullYear(m.captured(3).toInt(), int(m.captured(3).size())), m.captured(1).toInt(),
                  m.captured(2).toInt());
    // A match has no second reading here: "25/12/2024" asks for month 25 and is refused, not
    // turned round.
    if (!d.isValid())
        return false;
    QTime tm(0, 0);
    if (m.capturedLength(4) > 0) {
        int h = m.captured(4).toInt();
        const QString ampm = m.captured(7).toLower();
        // In the 12-hour clock 12 opens each half: "12:30 am" is 00:30, "12:30 pm" stays 12:30 and
        // "1:00 pm" is 13:00.
        if (ampm == QLatin1String("pm") && h < 12)
            h += 12;
        if (ampm == QLatin1String("am") && h == 12)
            h = 0;
        tm = QTime(h, m.captured(5).toInt(), m.captured(6).toInt());
        if (!tm.isValid())
            return false;
    }
    *serial = toJetSerial(QDateTime(d, tm));
    return true;
}

} // namespace detail
} // namespace dao
