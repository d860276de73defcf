// Values between the layer and SQLite: what a field stores, how a column
// reads back, and values bound into statements and returned by functions.

#include "platform/dao/Internal.h"

#include <cmath>

namespace dao {
namespace detail {

// Turns a value into the one the field stores, or raises if the field cannot take it. Null is
// settled first, so the type conversions below never see it. jet_put passes an empty table name,
// so its messages name only the field.
Variant coerceForField(const FieldDef &f, const Variant &in, const QString &table, bool checkRequired)
{
    // The name for messages, made only when one is raised.
    const auto qualifiedName = [&] { return table.isEmpty() ? f.name : table + QLatin1Char('.') + f.name; };
    Variant v = in;
    // An Empty value counts as Null, so it too is refused by a required field.
    if (v.isEmpty())
        v = Variant();
    if (v.isNull()) {
        // With checkRequired false, Null passes through even for a required field.
        if (f.required && checkRequired)
            raise(err::FieldRequired, errorText(err::FieldRequired, qualifiedName()));
        return v;
    }
    switch (f.type) {
    case JetType::Boolean:
        return Variant(v.toBool());
    case JetType::Byte: {
        const qint64 n = v.toLong();
        // The range is tested on the wide integer, before narrowing to int: 256 raises Overflow
        // instead of being cut down.
        if (n < 0 || n > 255)
            raise(err::Overflow);
        return Variant::byte(int(n));
    }
    case JetType::Integer: {
        const qint64 n = v.toLong();
        if (n < -32768 || n > 32767)
            raise(err::Overflow);
        return Variant::integer(int(n));
    }
    case JetType::Long:
        return Variant(v.toLong());
    case JetType::Currency:
        // A date going into a numeric field is stored as its serial.
        if (v.isDate())
            return Variant::currency(v.toDateSerial());
        return Variant::currency(v.toDouble());
    case JetType::Single:
        if (v.isDate())
            return Variant::single(float(v.toDateSerial()));
        return Variant::single(float(v.toDouble()));
    case JetType::Double:
        if (v.isDate())
            return Variant(v.toDateSerial());
        return Variant(v.toDouble());
    case JetType::Date:
        return Variant::dateSerial(v.toDateSerial());
    case JetType::Text:
    case JetType::Memo: {
        const QString s = v.toString();
        // Null and "" follow separate rules: Null depends on required, handled above, and "" on
        // allowZeroLength.
        if (s.isEmpty() && !f.allowZeroLength)
            raise(err::ZeroLengthNotAllowed, errorText(err::ZeroLengthNotAllowed, qualifiedName()));
        // Text that is too long is refused, not shortened.
        if (f.tooLong(v))
            raise(err::FieldTooSmall);
        return Variant(s);
    }
    }
    return v;
}

// SQLite types each value, not each column, so the stored type is looked at first and the field's
// type second. f may be null, for a column with no field behind it; numbers then come back as
// plain integers or doubles, and a date stays a bare serial.
Variant readColumn(sqlite3_stmt *st, int i, const FieldDef *f)
{
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL)
        return Variant();
    // A blob is read as UTF-8 text whatever the field says.
    if (!f || t == SQLITE_BLOB) {
        switch (t) {
        case SQLITE_INTEGER:
            return Variant(qint64(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return Variant(sqlite3_column_double(st, i));
        default:
            return Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                             sqlite3_column_bytes(st, i)));
        }
    }
    // Text found in a number or date field is returned as it is. Reading it through
    // sqlite3_column_double would turn "abc" into 0 without notice.
    if (t == SQLITE_TEXT && f->type != JetType::Text && f->type != JetType::Memo)
        return Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                         sqlite3_column_bytes(st, i)));
    switch (f->type) {
    case JetType::Boolean:
        // Any non-zero number is True, so -1 and 1 read alike.
        return Variant(sqlite3_column_double(st, i) != 0.0);
    case JetType::Byte:
        return Variant::byte(sqlite3_column_int(st, i));
    case JetType::Integer:
        return Variant::integer(sqlite3_column_int(st, i));
    case JetType::Long:
        return Variant(qint64(sqlite3_column_int64(st, i)));
    case JetType::Currency:
        return Variant::currency(sqlite3_column_double(st, i));
    case JetType::Single:
        return Variant::single(float(sqlite3_column_double(st, i)));
    case JetType::Double:
        return Variant(sqlite3_column_double(st, i));
    case JetType::Date:
        return Variant::dateSerial(sqlite3_column_double(st, i));
    case JetType::Text:
    case JetType::Memo:
        return Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                         sqlite3_column_bytes(st, i)));
    }
    return Variant();
}

// Blobs share the text branch. The byte count is passed along, so text with an embedded zero is
// not cut there.
Variant fromSqliteValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Variant();
    case SQLITE_INTEGER:
        return Variant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return Variant(sqlite3_value_double(v));
    default:
        return Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                         sqlite3_value_bytes(v)));
    }
}

// Parameter indexes start at 1 in SQLite. Dates are bound as serials, the form readColumn expects
// back.
void bindVariant(sqlite3_stmt *st, int index, const Variant &v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case VarType::Null:
    case VarType::Empty:
        rc = sqlite3_bind_null(st, index);
        break;
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        rc = sqlite3_bind_int64(st, index, sqlite3_int64(v.toDouble()));
        break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        rc = sqlite3_bind_double(st, index, v.toDouble());
        break;
    case VarType::Date:
        rc = sqlite3_bind_double(st, index, v.toDateSerial());
        break;
    case VarType::Text: {
        const QByteArray u = v.toString().toUtf8();
        // u is destroyed at the end of this case, before the statement runs, so SQLite must take
        // its own copy.
        rc = sqlite3_bind_text(st, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        raiseEngine(rc, QString());
}

// The counterpart of bindVariant for function results, with the same mapping from Variant types to
// SQLite types.
void resultVariant(sqlite3_context *ctx, const Variant &v)
{
    switch (v.type()) {
    case VarType::Null:
    case VarType::Empty:
        sqlite3_result_null(ctx);
        break;
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        sqlite3_result_int64(ctx, sqlite3_int64(v.toDouble()));
        break;
    case VarType::Date:
        sqlite3_result_double(ctx, v.toDateSerial());
        break;
    case VarType::Text: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    // Takes Single, Double and Currency. A new VarType would be returned as a double here, while
    // bindVariant, which has no default, would bind nothing for it.
    default:
        sqlite3_result_double(ctx, v.toDouble());
    }
}

} // namespace detail
} // namespace dao
