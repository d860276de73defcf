#pragma once

#include "platform/dao/Variant.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dao {

// Whether a field takes a value, and if not why: a row that holds such a
// value is refused when it is written, with the error in brackets.
enum class FieldFit {
    Fits,
    Required,       // Null where the field requires a value (3314)
    ZeroLength,     // empty text where the field forbids it (3315)
    TooLong,        // more characters than a Text field holds (3163)
    OutOfRange,     // a number beyond what the field's type holds (6)
    NotConvertible, // a value that is no number, date or Yes/No, as the field's type asks (13)
};

// A field as DAO describes it. `type` is the Jet code; `size` is the text
// length for Text fields (0 elsewhere). Properties such as "Format",
// "DecimalPlaces" and "DisplayControl" live in `properties`, by name (case
// insensitive lookups go through TableDef/Database helpers).
struct FieldDef {
    QString name;
    JetType type = JetType::Text;
    int size = 0;
    bool autoIncrement = false; // COUNTER
    int ordinalPosition = 0;
    Variant defaultValue;       // Null when none
    bool allowZeroLength = true;
    bool required = false;
    QMap<QString, Variant> properties;

    // The characters `value` takes as the text of this field (0 for Null),
    // and whether that is more than a Text field holds: writing such a value
    // raises 3163.
    int textLength(const Variant &value) const;
    bool tooLong(const Variant &value) const;
    // Whether the field takes `value` as a row written through the layer
    // gives it: the very conversion the layer makes when it writes, asked
    // beforehand, so that a caller can leave out or name a row it would
    // refuse.
    FieldFit fit(const Variant &value) const;
};

struct IndexDef {
    QString name;   // "PrimaryKey" for the primary index
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;

    // Case-insensitive lookups; a missing field or index raises 3265.
    const FieldDef &field(const QString &name) const;
    bool hasField(const QString &name) const;
    const IndexDef &index(const QString &name) const;
};

} // namespace dao
