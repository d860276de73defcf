// The Jet functions that SQL text may call, registered on every connection.

#include "platform/dao/Internal.h"

#include <QLocale>
#include <cmath>

namespace dao {
namespace detail {

namespace {

// A DaoError inside a function travels to the statement as "DAO:<n>:<text>",
// which the layer turns back into the same error.
template <typename F>
void guarded(sqlite3_context *ctx, F &&f)
{
    // SQLite calls these functions from C code, which a C++ exception must not cross, so DaoError
    // is stopped here and becomes the statement's error. A `return` inside f leaves only f, not
    // the function around this call.
    try {
        f();
    } catch (const DaoError &e) {
        // The number goes in first and the description last, so a sequence such as "%1" inside the
        // description is not replaced in turn. A raise(5, ...) further down becomes "DAO:5:"
        // followed by its text.
        const QByteArray m = QStringLiteral("DAO:%1:%2").arg(e.number()).arg(e.description()).toUtf8();
        // SQLite copies the message during this call, so m may be destroyed right after it.
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
}

// There is no bounds check: i must be below the argument count the function was registered with.
// The result is Null, a whole number, a double or text. A date comes in as a bare serial or as
// text, so the caller has to know which arguments are dates and pass those to serialOf.
Variant arg(sqlite3_value **argv, int i)
{
    return fromSqliteValue(argv[i]);
}

// A value read in SQL text: text day first and with decimal comma.
double numberOf(const Variant &v)
{
    if (v.isText()) {
        double d;
        // Text that is not a number raises TypeMismatch instead of counting as zero.
        if (!parseNumber(v.toString(), &d))
            raise(err::TypeMismatch);
        return d;
    }
    // Null gets no special treatment here, so a function that must answer Null with Null, or with
    // an error, has to test the argument before calling.
    return v.toDouble();
}

// Gives a date as a serial, a double that counts days with the time of day as the fraction.
// Numbers pass as they are. Text is tried as a date first and as a number second, so text that
// both parsers accept is read as a date.
double serialOf(const Variant &v)
{
    if (v.isText()) {
        double s;
        if (!parseDate(v.toString(), &s)) {
            double d;
            // Text holding a plain number is accepted as the serial itself once parseDate has
            // refused it.
            if (parseNumber(v.toString(), &d))
                return d;
            raise(err::TypeMismatch);
        }
        return s;
    }
    return v.toDouble();
}

double vbRound(double x, int digits)
{
    const double p = std::pow(10.0, digits);
    return std::nearbyint(x * p) / p;
}

// Drops the time of day. The year, month, day and weekday functions use this, while the hour,
// minute and second functions take the time half of fromJetSerial instead.
QDate dateOf(double serial)
{
    return fromJetSerial(serial).date();
}

// Defines a function with the signature SQLite expects and runs its body as a lambda inside
// guarded, so a body may raise freely and may use `return` to stop early once it has set a result.
// The body can use ctx, argc and argv by name. The macro is variadic because commas in a body,
// outside parentheses, would otherwise split it into extra macro arguments.
#define JET_SCALAR(name, ...)                                                                                 \
    void name(sqlite3_context *ctx, int argc, sqlite3_value **argv)                                           \
    {                                                                                                         \
        Q_UNUSED(argc);                                                                                       \
        Q_UNUSED(argv);                                                                                       \
        guarded(ctx, [&] { __VA_ARGS__; });                                                                   \
    }

// Null in, Null out, for the conversions and the date parts.
#define NULL_IN_NULL_OUT                                                                                      \
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {                                                         \
        sqlite3_result_null(ctx);                                                                             \
        return;                                                                                               \
    }

JET_SCALAR(fnCDate, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    sqlite3_result_double(ctx, serialOf(arg(argv, 0)));
})
JET_SCALAR(fnDateValue, {
    NULL_IN_NULL_OUT
    sqlite3_result_double(ctx, std::floor(serialOf(arg(argv, 0))));
})
JET_SCALAR(fnCSng, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    sqlite3_result_double(ctx, double(float(numberOf(arg(argv, 0)))));
})
JET_SCALAR(fnCDbl, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    sqlite3_result_double(ctx, numberOf(arg(argv, 0)));
})
JET_SCALAR(fnCCur, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    sqlite3_result_double(ctx, roundCurrency(numberOf(arg(argv, 0))));
})
JET_SCALAR(fnCLng, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    const double r = std::nearbyint(numberOf(arg(argv, 0)));
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(err::Overflow);
    sqlite3_result_int64(ctx, sqlite3_int64(r));
})
JET_SCALAR(fnCInt, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    const double r = std::nearbyint(numberOf(arg(argv, 0)));
    if (!(r >= -32768.0 && r <= 32767.0))
        raise(err::Overflow);
    sqlite3_result_int64(ctx, sqlite3_int64(r));
})
JET_SCALAR(fnCByte, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    const double r = std::nearbyint(numberOf(arg(argv, 0)));
    if (!(r >= 0 && r <= 255))
        raise(err::Overflow);
    sqlite3_result_int64(ctx, sqlite3_int64(r));
})
JET_SCALAR(fnCBool, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    sqlite3_result_int(ctx, arg(argv, 0).toBool() ? -1 : 0);
})
JET_SCALAR(fnCStr, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    resultVariant(ctx, Variant(arg(argv, 0).toString()));
})
// The text form that '&' joins: Null is "".
JET_SCALAR(fnStr, {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL)
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    else if (t == SQLITE_TEXT)
        sqlite3_result_value(ctx, argv[0]);
    else
        resultVariant(ctx, Variant(arg(argv, 0).toString()));
})
JET_SCALAR(fnDateStr, {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        // SQLITE_STATIC tells SQLite that the literal outlives the call and needs no copy.
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    } else if (t == SQLITE_TEXT) {
        // Text is taken as already in its final form and is not parsed as a date.
        sqlite3_result_value(ctx, argv[0]);
    } else {
        // Any other value is taken as a serial, whether or not it was meant as a date, so the SQL
        // text must call this only for date expressions.
        const QDateTime dt = fromJetSerial(sqlite3_value_double(argv[0]));
        // The time is added only when it is not midnight: serial 1 gives "31/12/1899" and serial
        // 1.5 gives "31/12/1899 12:00:00".
        QString out = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        if (dt.time().msecsSinceStartOfDay() != 0)
            out += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        resultVariant(ctx, Variant(out));
    }
})
JET_SCALAR(fnVbStr, {
    NULL_IN_NULL_OUT
    const double d = numberOf(arg(argv, 0));
    const QString s = numberText(d, 15);
    resultVariant(ctx, Variant(d >= 0 ? QLatin1Char(' ') + s : s));
})
JET_SCALAR(fnVal, {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        raise(err::InvalidUseOfNull);
    // Val reads the leading number with a decimal point, ignoring blanks.
    QString s = arg(argv, 0).toString();
    s.remove(QLatin1Char(' '));
    int n = 0;
    QString num;
    if (n < s.size() && (s[n] == QLatin1Char('-') || s[n] == QLatin1Char('+')))
        num += s[n++];
    bool dot = false;
    while (n < s.size() && (s[n].isDigit() || (s[n] == QLatin1Char('.') && !dot))) {
        // Once a point has been seen, a second one ends the loop: "1.2.3" reads as 1.2 and "12abc"
        // as 12. If nothing numeric leads the text, num stays empty and the result is 0.
        dot = dot || s[n] == QLatin1Char('.');
        num += s[n++];
    }
    sqlite3_result_double(ctx, num.toDouble());
})
JET_SCALAR(fnIIf, {
    const int t = sqlite3_value_type(argv[0]);
    bool cond = false;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        cond = sqlite3_value_double(argv[0]) != 0.0;
    else if (t == SQLITE_TEXT)
        cond = arg(argv, 0).toBool();
    sqlite3_result_value(ctx, cond ? argv[1] : argv[2]);
})
JET_SCALAR(fnNz, {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
})
JET_SCALAR(fnIsNull, { sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0); })
JET_SCALAR(fnYear, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, dateOf(serialOf(arg(argv, 0))).year());
})
JET_SCALAR(fnMonth, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, dateOf(serialOf(arg(argv, 0))).month());
})
JET_SCALAR(fnDay, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, dateOf(serialOf(arg(argv, 0))).day());
})
JET_SCALAR(fnHour, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, fromJetSerial(serialOf(arg(argv, 0))).time().hour());
})
JET_SCALAR(fnMinute, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, fromJetSerial(serialOf(arg(argv, 0))).time().minute());
})
JET_SCALAR(fnSecond, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, fromJetSerial(serialOf(arg(argv, 0))).time().second());
})
JET_SCALAR(fnWeekday, {
    NULL_IN_NULL_OUT
    // Sunday = 1 as VB counts by default.
    sqlite3_result_int(ctx, dateOf(serialOf(arg(argv, 0))).dayOfWeek() % 7 + 1);
})
JET_SCALAR(fnNow, { sqlite3_result_double(ctx, toJetSerial(QDateTime::currentDateTime())); })
JET_SCALAR(fnDate, { sqlite3_result_double(ctx, toJetSerial(QDate::currentDate())); })
JET_SCALAR(fnTime, { sqlite3_result_double(ctx, QTime::currentTime().msecsSinceStartOfDay() / 86400000.0); })
JET_SCALAR(fnLeft, {
    NULL_IN_NULL_OUT
    const int n = int(numberOf(arg(argv, 1)));
    if (n < 0)
        raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    resultVariant(ctx, Variant(arg(argv, 0).toString().left(n)));
})
JET_SCALAR(fnRight, {
    NULL_IN_NULL_OUT
    const int n = int(numberOf(arg(argv, 1)));
    if (n < 0)
        raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    resultVariant(ctx, Variant(arg(argv, 0).toString().right(n)));
})
JET_SCALAR(fnMid, {
    NULL_IN_NULL_OUT
    const int start = int(numberOf(arg(argv, 1)));
    if (start < 1)
        raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    const QString s = arg(argv, 0).toString();
    const int len = argc > 2 ? int(numberOf(arg(argv, 2))) : -1;
    resultVariant(ctx, Variant(s.mid(start - 1, len)));
})
JET_SCALAR(fnLen, {
    NULL_IN_NULL_OUT
    sqlite3_result_int(ctx, int(arg(argv, 0).toString().size()));
})
JET_SCALAR(fnTrim, {
    NULL_IN_NULL_OUT
    QString s = arg(argv, 0).toString();
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    resultVariant(ctx, Variant(s));
})
JET_SCALAR(fnLTrim, {
    NULL_IN_NULL_OUT
    QString s = arg(argv, 0).toString();
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    resultVariant(ctx, Variant(s));
})
JET_SCALAR(fnRTrim, {
    NULL_IN_NULL_OUT
    QString s = arg(argv, 0).toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    resultVariant(ctx, Variant(s));
})
JET_SCALAR(fnUCase, {
    NULL_IN_NULL_OUT
    resultVariant(ctx, Variant(arg(argv, 0).toString().toUpper()));
})
JET_SCALAR(fnLCase, {
    NULL_IN_NULL_OUT
    resultVariant(ctx, Variant(arg(argv, 0).toString().toLower()));
})
JET_SCALAR(fnInt, {
    NULL_IN_NULL_OUT
    sqlite3_result_double(ctx, std::floor(numberOf(arg(argv, 0))));
})
JET_SCALAR(fnFix, {
    NULL_IN_NULL_OUT
    sqlite3_result_double(ctx, std::trunc(numberOf(arg(argv, 0))));
})
JET_SCALAR(fnAbs, {
    NULL_IN_NULL_OUT
    sqlite3_result_double(ctx, std::fabs(numberOf(arg(argv, 0))));
})
JET_SCALAR(fnSgn, {
    NULL_IN_NULL_OUT
    const double d = numberOf(arg(argv, 0));
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
})
// Round is the engine's: half to even.
JET_SCALAR(fnRound, {
    NULL_IN_NULL_OUT
    const int digits = argc > 1 ? int(numberOf(arg(argv, 1))) : 0;
    sqlite3_result_double(ctx, vbRound(numberOf(arg(argv, 0)), digits));
})
JET_SCALAR(fnDateSerial, {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            raise(err::InvalidUseOfNull);
    int y = int(numberOf(arg(argv, 0)));
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    const int m = int(numberOf(arg(argv, 1)));
    const int d = int(numberOf(arg(argv, 2)));
    // Months and days outside their range carry over, as DateSerial does.
    QDate base(y, 1, 1);
    base = base.addMonths(m - 1).addDays(d - 1);
    sqlite3_result_double(ctx, toJetSerial(base));
})
int intervalMonths(const QString &iv)
{
    // Gives the number of months in one unit of the interval, in either letter case. fnDateAdd
    // uses the result as its condition: non-zero means calendar arithmetic, zero means a fixed
    // length in days.
    const QString l = iv.toLower();
    if (l == QLatin1String("yyyy"))
        return 12;
    if (l == QLatin1String("q"))
        return 3;
    if (l == QLatin1String("m"))
        return 1;
    // Zero also covers intervals that do not exist; intervalDays is the one that rejects them.
    return 0;
}
// Gives the length of one unit in days, the unit that serials count in, so an hour is 1/24.
// Month-based intervals must be sorted out by intervalMonths beforehand, since here they would
// raise error 5.
double intervalDays(const QString &iv)
{
    const QString l = iv.toLower();
    // Day, day of year and weekday all move a date by single days when added.
    if (l == QLatin1String("d") || l == QLatin1String("y") || l == QLatin1String("w"))
        return 1;
    if (l == QLatin1String("ww"))
        return 7;
    if (l == QLatin1String("h"))
        return 1.0 / 24;
    // Minutes are "n" because "m" already stands for months.
    if (l == QLatin1String("n"))
        return 1.0 / 1440;
    if (l == QLatin1String("s"))
        return 1.0 / 86400;
    raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
}
// Months, quarters and years go through the calendar because their length varies; the other units
// are added straight to the serial. The count is cut towards zero first, so 1.9 adds one unit and
// -1.9 takes one away.
JET_SCALAR(fnDateAdd, {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        // The interval is not looked at when the count or the date is Null, so an unknown interval
        // raises nothing in that case.
        sqlite3_result_null(ctx);
        return;
    }
    const QString iv = arg(argv, 0).toString();
    const double n = std::trunc(numberOf(arg(argv, 1)));
    const double s = serialOf(arg(argv, 2));
    if (const int months = intervalMonths(iv)) {
        // Date and time are split so that addMonths moves only the date and the time of day is put
        // back unchanged. addMonths falls back to the last day of a shorter month: one month after
        // 31/01/2023 is 28/02/2023. With "q" and a count of 2 the shift is 2 * 3 = 6 months.
        const QDateTime dt = fromJetSerial(s);
        sqlite3_result_double(ctx, toJetSerial(QDateTime(dt.date().addMonths(int(n) * months), dt.time())));
    } else {
        // With "h" and a count of 12 this adds 12 * 1/24 = 0.5 to the serial.
        sqlite3_result_double(ctx, s + n * intervalDays(iv));
    }
})
JET_SCALAR(fnDateDiff, {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        // Years, quarters and months are counted by the calendar boundaries between the two dates,
        // not by elapsed time. From 31/12/2023 to 01/01/2024 the quarters are 2023 * 4 + 3 = 8095
        // and 2024 * 4 + 0 = 8096, so the result is 1, and "yyyy" and "m" also give 1. The result
        // is negative when the second date is the earlier one.
        sqlite3_result_null(ctx);
        return;
    }
    const QString iv = arg(argv, 0).toString().toLower();
    const QDateTime a = fromJetSerial(serialOf(arg(argv, 1)));
    const QDateTime b = fromJetSerial(serialOf(arg(argv, 2)));
    qint64 r;
    if (iv == QLatin1String("yyyy"))
        r = b.date().year() - a.date().year();
    else if (iv == QLatin1String("q"))
        r = (b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3);
    else if (iv == QLatin1String("m"))
        r = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
    else if (iv == QLatin1String("d") || iv == QLatin1String("y"))
        r = a.date().daysTo(b.date());
    else if (iv == QLatin1String("ww") || iv == QLatin1String("w"))
        r = a.date().daysTo(b.date()) / 7;
    else if (iv == QLatin1String("h"))
        r = a.secsTo(b) / 3600;
    else if (iv == QLatin1String("n"))
        r = a.secsTo(b) / 60;
    else if (iv == QLatin1String("s"))
        r = a.secsTo(b);
    else
        raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    sqlite3_result_int64(ctx, r);
})
JET_SCALAR(fnDatePart, {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        // Null is answered before the interval is read. For the parts computed below, November is
        // in quarter (11 - 1) / 3 + 1 = 4, and a Sunday, which Qt numbers 7, becomes 7 % 7 + 1 =
        // 1.
        sqlite3_result_null(ctx);
        return;
    }
    const QString iv = arg(argv, 0).toString().toLower();
    const QDateTime dt = fromJetSerial(serialOf(arg(argv, 1)));
    int r = 0;
    if (iv == QLatin1String("yyyy"))
        r = dt.date().year();
    else if (iv == QLatin1String("q"))
        r = (dt.date().month() - 1) / 3 + 1;
    else if (iv == QLatin1String("m"))
        r = dt.date().month();
    else if (iv == QLatin1String("d"))
        r = dt.date().day();
    else if (iv == QLatin1String("y"))
        r = dt.date().dayOfYear();
    else if (iv == QLatin1String("w"))
        r = dt.date().dayOfWeek() % 7 + 1;
    else if (iv == QLatin1String("h"))
        r = dt.time().hour();
    else if (iv == QLatin1String("n"))
        r = dt.time().minute();
    else if (iv == QLatin1String("s"))
        r = dt.time().second();
    else
        raise(5, QStringLiteral("Chiamata di routine o argomento non validi"));
    sqlite3_result_int(ctx, r);
})
JET_SCALAR(fnInStr, {
    // InStr([start,] s1, s2)
    int start = 1, a = 0;
    if (argc == 3) {
        // Positions count from 1 while indexOf counts from 0, hence the start - 1 and the + 1
        // below. Searching "Rosso" for "S" finds index 2 and returns 3; starting from 4 it returns
        // 4. Text that is not found gives -1 + 1 = 0.
        start = int(numberOf(arg(argv, 0)));
        // The two strings sit one place further on when a start is given, and a is the index of
        // the first of them in both forms.
        a = 1;
    }
    if (sqlite3_value_type(argv[a]) == SQLITE_NULL || sqlite3_value_type(argv[a + 1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s1 = arg(argv, a).toString(), s2 = arg(argv, a + 1).toString();
    sqlite3_result_int(ctx, int(s1.indexOf(s2, start - 1, Qt::CaseInsensitive)) + 1);
})
JET_SCALAR(fnReplace, {
    NULL_IN_NULL_OUT
    QString s = arg(argv, 0).toString();
    s.replace(arg(argv, 1).toString(), nzString(arg(argv, 2)), Qt::CaseInsensitive);
    resultVariant(ctx, Variant(s));
})
JET_SCALAR(fnSpace, {
    NULL_IN_NULL_OUT
    resultVariant(ctx, Variant(QString(int(numberOf(arg(argv, 0))), QLatin1Char(' '))));
})
JET_SCALAR(fnLikePat, {
    NULL_IN_NULL_OUT
    const QString jet = arg(argv, 0).toString();
    QString out;
    for (int i = 0; i < jet.size(); ++i) {
        // Each character of the Jet pattern becomes its LIKE equivalent, and characters that are
        // special only to LIKE are escaped: "a*b?" becomes "a%b_", and "50%*" becomes "50\%%". The
        // LIKE that uses the result must therefore declare the backslash as its escape character.
        const QChar c = jet[i];
        // "[*]", "[?]", "[[]": one literal character, as in a pattern written in the statement.
        if (c == QLatin1Char('[') && i + 2 < jet.size() && jet[i + 2] == QLatin1Char(']')) {
            const QChar lit = jet[i + 1];
            // A bracketed character must stay literal in LIKE too, so it is escaped only if LIKE
            // gives it a meaning: "[%]" becomes "\%", but "[*]" becomes a bare "*".
            if (lit == QLatin1Char('%') || lit == QLatin1Char('_') || lit == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += lit;
            // Together with the loop's own ++i this passes over all three characters of the group.
            i += 2;
        } else if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    resultVariant(ctx, Variant(out));
})
// jet_put(value, jetType, size, flags, name): the value a field stores, with
// its checks, for writes made by SQL text.
JET_SCALAR(fnPut, {
    FieldDef f;
    f.type = JetType(sqlite3_value_int(argv[1]));
    f.size = sqlite3_value_int(argv[2]);
    const int flags = sqlite3_value_int(argv[3]);
    f.required = flags & 1;
    f.allowZeroLength = flags & 2;
    f.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[4])));
    Variant v = fromSqliteValue(argv[0]);
    if (v.isText() && f.type != JetType::Text && f.type != JetType::Memo) {
        // Text written into a number or date field reads as the program writes it.
        if (f.type == JetType::Date)
            v = Variant::dateSerial(serialOf(v));
        else if (f.type == JetType::Boolean)
            v = Variant(v.toBool());
        else
            v = Variant(numberOf(v));
    }
    resultVariant(ctx, coerceForField(f, v, QString()));
})

// Format(value, pattern) for the patterns SQL text uses, Italian separators.
QString formatNumber(double v, const QString &pattern)
{
    // The pattern is not walked character by character. Instead three facts are taken from it
    // (decimals, grouping, whether a leading zero is wanted) and QLocale writes the number. For
    // 1234567.5 with "#,##0.00" that is two decimals, grouping on and a leading zero kept, giving
    // "1.234.567,50".
    QString p = pattern;
    const int semi = int(p.indexOf(QLatin1Char(';')));
    // Values below zero take the part after the first semicolon, zero and above the part before
    // it. Everything below must look at p, not at pattern, or it would count digits of both parts.
    if (semi >= 0)
        p = v < 0 ? p.mid(semi + 1) : p.left(semi);
    // Inside a pattern the decimal mark is a point and the grouping mark a comma, the reverse of
    // the Italian output.
    const int dot = int(p.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1; i < p.size() && (p[i] == QLatin1Char('0') || p[i] == QLatin1Char('#')); ++i)
            ++decimals;
    // Only a comma before the decimal point asks for grouping; its exact position does not matter.
    const bool group = p.left(dot < 0 ? p.size() : dot).contains(QLatin1Char(','));
    // The locale is named explicitly so that the text does not change with the regional settings
    // of the machine.
    QLocale it(QLocale::Italian, QLocale::Italy);
    // QLocale groups thousands unless told not to, so a pattern like "0.00" needs this to give
    // "1234567,50".
    if (!group)
        it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Format rounds half away from zero.
    const double scale = std::pow(10.0, decimals);
    // Rounding works on the absolute value, so negative numbers mirror positive ones. The small
    // addition makes up for binary fractions that fall just short of a half: 1.005 * 100 is stored
    // as slightly less than 100.5 and would round to 100, but with 1e-9 added it gives 101, hence
    // 1.01.
    const double r = std::round(std::fabs(v) * scale + 1e-9) / scale * (v < 0 && semi < 0 ? -1 : 1);
    QString s = it.toString(r, 'f', decimals);
    int minInt = 0;
    for (int i = 0; i < (dot < 0 ? p.size() : dot); ++i)
        if (p[i] == QLatin1Char('0'))
            ++minInt;
    // A pattern with no 0 before its decimal point wants no leading zero: 0.5 with ".00" is first
    // written "0,50" and ends as ",50".
    if (minInt == 0 && s.startsWith(QLatin1String("0,")))
        s = s.mid(1);
    return s;
}

// The tests run in a fixed order: no pattern, the named formats, date patterns, then numbers.
// "general number" and "percent" must be compared before the scan for date letters, because both
// contain an "n", which the scan would take for minutes.
JET_SCALAR(fnFormat, {
    NULL_IN_NULL_OUT
    const Variant v = arg(argv, 0);
    const QString pattern = argc > 1 ? nzString(arg(argv, 1)) : QString();
    if (pattern.isEmpty()) {
        // Without a pattern the value is simply turned into text.
        resultVariant(ctx, Variant(v.toString()));
        return;
    }
    const QString named = pattern.toLower();
    if (named == QLatin1String("short date") || named == QLatin1String("general date")
        || named == QLatin1String("long date")) {
        const QDateTime dt = fromJetSerial(serialOf(v));
        // The long form goes through the locale to get Italian day and month names, such as
        // "lunedì 1 gennaio 2024"; the other two forms hold digits only.
        QString out = named == QLatin1String("long date")
            ? QLocale(QLocale::Italian, QLocale::Italy).toString(dt.date(), QStringLiteral("dddd d MMMM yyyy"))
            : dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        // "short date" leaves the time out even when there is one.
        if (named == QLatin1String("general date") && dt.time().msecsSinceStartOfDay() != 0)
            out += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        resultVariant(ctx, Variant(out));
        return;
    }
    if (named == QLatin1String("general number")) {
        QString out = numberText(numberOf(v), 15);
        // numberText writes a decimal point, which fnVbStr keeps and this format turns into a
        // comma.
        out.replace(QLatin1Char('.'), QLatin1Char(','));
        resultVariant(ctx, Variant(out));
        return;
    }
    if (named == QLatin1String("percent")) {
        // 0.256 becomes 25.6 and then "25,60%".
        resultVariant(ctx, Variant(formatNumber(numberOf(v) * 100, QStringLiteral("0.00")) + QLatin1Char('%')));
        return;
    }
    static const QString datePatterns = QStringLiteral("dmyhns");
    bool isDatePattern = false;
    for (QChar c : pattern)
        if (datePatterns.contains(c.toLower()))
            isDatePattern = true;
    if (isDatePattern) {
        // A single date letter anywhere in the pattern, in either case, leads here, so the value
        // must then be readable as a date or serialOf raises TypeMismatch.
        const QDateTime dt = fromJetSerial(serialOf(v));
        QString q = pattern;
        // These replacements depend on their order. Months must become "MM" before minutes become
        // "mm", or minutes would turn into months. "dd/mm/yyyy hh:nn" goes through "dd/MM/yyyy
        // hh:nn" and "dd/MM/yyyy hh:mm" to "dd/MM/yyyy HH:mm".
        q.replace(QLatin1String("mm"), QLatin1String("MM"));
        q.replace(QLatin1String("nn"), QLatin1String("mm"));
        q.replace(QLatin1String("hh"), QLatin1String("HH"));
        // After hours, "mm" means minutes.
        q.replace(QLatin1String("HH:MM"), QLatin1String("HH:mm"));
        resultVariant(ctx, Variant(QLocale(QLocale::Italian, QLocale::Italy).toString(dt, q)));
        return;
    }
    const QString l = pattern.toLower();
    if (l == QLatin1String("currency") || l == QLatin1String("standard") || l == QLatin1String("fixed")) {
        resultVariant(ctx, Variant(formatNumber(numberOf(v), l == QLatin1String("fixed") ? QStringLiteral("0.00")
                                                                                           : QStringLiteral("#,##0.00"))));
        return;
    }
    resultVariant(ctx, Variant(formatNumber(numberOf(v), pattern)));
})

// First and Last as aggregates.
struct Keep {
    // An owned copy, because SQLite's argument values are valid only during the step call.
    // lastStep frees it when it is replaced, keepFinal at the end. The struct lives in memory that
    // SQLite hands out zeroed, without running a constructor, so all-zero bytes must go on meaning
    // "nothing kept".
    sqlite3_value *v = nullptr;
    // Marks that a row has been taken, so a Null in the first row still counts as the first value.
    bool set = false;
};
// Keeps the value of the first row SQLite delivers and ignores the rest. Which row that is depends
// on the order in which the query feeds the aggregate.
void firstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *k = static_cast<Keep *>(sqlite3_aggregate_context(ctx, sizeof(Keep)));
    // The context pointer is null when SQLite could not allocate the memory.
    if (k && !k->set) {
        k->v = sqlite3_value_dup(argv[0]);
        k->set = true;
    }
}
void lastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *k = static_cast<Keep *>(sqlite3_aggregate_context(ctx, sizeof(Keep)));
    if (k) {
        // On the first row there is nothing to free yet, and sqlite3_value_free accepts a null
        // pointer.
        sqlite3_value_free(k->v);
        k->v = sqlite3_value_dup(argv[0]);
        k->set = true;
    }
}
// Ends both aggregates and releases the copy that the step functions left behind.
void keepFinal(sqlite3_context *ctx)
{
    // Size 0 asks for the existing memory without allocating any, so a group without rows yields a
    // null pointer and the result is Null.
    auto *k = static_cast<Keep *>(sqlite3_aggregate_context(ctx, 0));
    if (k && k->v) {
        // sqlite3_result_value takes its own copy, so the kept value may be freed, but only after
        // this call.
        sqlite3_result_value(ctx, k->v);
        sqlite3_value_free(k->v);
    } else {
        sqlite3_result_null(ctx);
    }
}

} // namespace

// Functions belong to a single SQLite connection, so this must run on each connection before SQL
// text that uses the jet_ names is prepared.
void registerFunctions(sqlite3 *db)
{
    registerTextComparison(db);
    struct Fn {
        const char *name;
        // SQLite chooses by name and argument count, so a function with an optional argument has
        // one row per count, as jet_mid has for 2 and 3, and the shared code looks at argc. The
        // count must cover every argv index the function reads.
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        // A promise that equal arguments give equal results, which lets SQLite reuse a result
        // within a statement. It is false for jet_now, jet_date and jet_time because they read the
        // clock.
        bool deterministic;
    };
    static const Fn fns[] = {
        {"jet_cdate", 1, fnCDate, true},      {"jet_datevalue", 1, fnDateValue, true},
        {"jet_csng", 1, fnCSng, true},        {"jet_cdbl", 1, fnCDbl, true},
        {"jet_ccur", 1, fnCCur, true},        {"jet_clng", 1, fnCLng, true},
        {"jet_cint", 1, fnCInt, true},        {"jet_cbyte", 1, fnCByte, true},
        {"jet_cbool", 1, fnCBool, true},      {"jet_cstr", 1, fnCStr, true},
        {"jet_str", 1, fnStr, true},          {"jet_datestr", 1, fnDateStr, true},          {"jet_vbstr", 1, fnVbStr, true},
        {"jet_val", 1, fnVal, true},          {"jet_iif", 3, fnIIf, true},
        {"jet_nz", 1, fnNz, true},            {"jet_nz", 2, fnNz, true},
        {"jet_isnull", 1, fnIsNull, true},    {"jet_year", 1, fnYear, true},
        {"jet_month", 1, fnMonth, true},      {"jet_day", 1, fnDay, true},
        {"jet_hour", 1, fnHour, true},        {"jet_minute", 1, fnMinute, true},
        {"jet_second", 1, fnSecond, true},    {"jet_weekday", 1, fnWeekday, true},
        {"jet_now", 0, fnNow, false},         {"jet_date", 0, fnDate, false},
        {"jet_time", 0, fnTime, false},       {"jet_left", 2, fnLeft, true},
        {"jet_right", 2, fnRight, true},      {"jet_mid", 2, fnMid, true},
        {"jet_mid", 3, fnMid, true},          {"jet_len", 1, fnLen, true},
        {"jet_trim", 1, fnTrim, true},        {"jet_ltrim", 1, fnLTrim, true},
        {"jet_rtrim", 1, fnRTrim, true},      {"jet_ucase", 1, fnUCase, true},
        {"jet_lcase", 1, fnLCase, true},      {"jet_int", 1, fnInt, true},
        {"jet_fix", 1, fnFix, true},          {"jet_abs", 1, fnAbs, true},
        {"jet_sgn", 1, fnSgn, true},          {"jet_round", 1, fnRound, true},
        {"jet_round", 2, fnRound, true},      {"jet_dateserial", 3, fnDateSerial, true},
        {"jet_dateadd", 3, fnDateAdd, true},  {"jet_datediff", 3, fnDateDiff, true},
        {"jet_datepart", 2, fnDatePart, true}, {"jet_instr", 2, fnInStr, true},
        {"jet_instr", 3, fnInStr, true},      {"jet_replace", 3, fnReplace, true},
        {"jet_space", 1, fnSpace, true},      {"jet_likepat", 1, fnLikePat, true},
        {"jet_put", 5, fnPut, true},          {"jet_format", 1, fnFormat, true},
        {"jet_format", 2, fnFormat, true},
    };
    for (const Fn &f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0),
                                    nullptr, f.fn, nullptr, nullptr, nullptr);
    // An aggregate leaves the scalar slot null and fills the step and final slots instead, the
    // opposite of the loop above.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, keepFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, keepFinal, nullptr);
}

} // namespace detail
} // namespace dao

