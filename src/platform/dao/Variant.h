#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace dao {

// Jet field type codes, as DAO reports them in Field.Type.
enum class JetType : int {
    Boolean = 1,  // Yes/No (LOGICAL)
    Byte = 2,
    Integer = 3,  // 16-bit
    Long = 4,     // 32-bit (COUNTER is a Long with auto-increment)
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,     // DATETIME
    Text = 10,
    Memo = 12,
};

// The value kinds a field or expression can hold, with VB's meaning.
enum class VarType { Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency, Date, Text };

// A VB-like variant. Null is not empty text and not 0: the to...() accessors
// raise error 94 on Null, as VB does; the nz...() helpers are the explicit way
// to read "Null as default".
class Variant
{
public:
    Variant() = default; // Null
    Variant(bool v);
    Variant(int v);        // Long
    Variant(qint64 v);     // Long (range checked when written)
    Variant(double v);     // Double
    Variant(const QString &v);
    Variant(const char *v);
    Variant(const QDate &v);      // Date at midnight
    Variant(const QDateTime &v);  // Date with time

    static Variant null() { return Variant(); }
    static Variant empty();
    static Variant byte(int v);
    static Variant integer(int v);
    static Variant single(float v);
    static Variant currency(double v); // rounded to four decimals
    static Variant dateSerial(double jetSerial);

    VarType type() const { return m_type; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isNumeric() const;
    bool isText() const { return m_type == VarType::Text; }
    bool isDate() const { return m_type == VarType::Date; }

    // VB conversions (CBool, CLng, CDbl, CStr, CDate). Null raises error 94;
    // text that is no number raises error 13.
    bool toBool() const;
    int toInt() const;
    qint64 toLong() const;
    double toDouble() const;
    QString toString() const;    // numbers in invariant form ("3.5"), dates dd-mm-yyyy
    QDate toDate() const;
    QDateTime toDateTime() const;
    double toDateSerial() const; // days since 30-12-1899

    bool operator==(const Variant &o) const;
    bool operator!=(const Variant &o) const { return !(*this == o); }

private:
    static Variant number(VarType type, double value);
    VarType m_type = VarType::Null;
    double m_num = 0.0; // numbers, booleans (-1/0) and dates (serial)
    QString m_text;
};

// Nz()-like reads: the default when the value is Null (or Empty).
double nzDouble(const Variant &v, double def = 0.0);
qint64 nzLong(const Variant &v, qint64 def = 0);
bool nzBool(const Variant &v, bool def = false);
QString nzString(const Variant &v, const QString &def = QString());

// Jet serial day numbers (days since 30-12-1899, fraction = time of day).
double toJetSerial(const QDate &d);
double toJetSerial(const QDateTime &dt);
QDateTime fromJetSerial(double serial);

} // namespace dao
