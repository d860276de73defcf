// Data definition statements of Jet SQL (CREATE TABLE, CREATE INDEX, ALTER
// TABLE) and the mapping between Jet's field types and SQLite's columns.

#include "platform/dao/JetTranslator.h"

namespace dao {
namespace detail {
namespace jet {

// Reads a type name and an optional size in parentheses, starting at t[i], and moves i past them
// so that the caller can go on with whatever follows. For TEXT(50) the size is 50 and i moves by
// four tokens. The size must be one number closed at once by ")", so NUMERIC(10, 2) is refused
// with 3292, the same error an unknown type name gives.
FieldDef Translator::parseFieldType(const Tokens &t, int &i, const QString &fieldName) const
{
    if (i >= int(t.size()) || t[i].kind != Token::Ident)
        raise(3292, errorText(3292));
    const QString typeName = t[i].text;
    ++i;
    // Zero stands for "no size written"; jetTypeFromName turns it into 255 for text and leaves the
    // size at 0 for the other types.
    int size = 0;
    if (i < int(t.size()) && t[i].isPunct("(")) {
        if (i + 2 >= int(t.size()) || t[i + 1].kind != Token::Number || !t[i + 2].isPunct(")"))
            raise(3292, errorText(3292));
        size = t[i + 1].text.toInt();
        i += 3;
    }
    FieldDef f;
    if (!jetTypeFromName(typeName, size, &f))
        raise(3292, errorText(3292));
    f.name = fieldName;
    return f;
}

// Reads CONSTRAINT name followed by PRIMARY KEY or UNIQUE; other kinds of constraint fail. On
// return i stands on the token after the clause. The fields are left empty for createTable to
// fill: from the list in parentheses for a table constraint, or with the column itself for a
// column constraint.
IndexDef Translator::constraintClause(const Tokens &t, int &i, int last) const
{
    IndexDef idx;
    idx.name = name(t[i + 1]);
    i += 2;
    if (i < last && t[i].is("primary") && t[i + 1].is("key")) {
        // A primary key is marked unique as well, so code that tests only for uniqueness also
        // covers it.
        idx.primary = idx.unique = true;
        i += 2;
    } else if (t[i].is("unique")) {
        idx.unique = true;
        ++i;
    } else {
        fail();
    }
    return idx;
}

// Fills s.def with the fields and indexes and builds the SQLite text from the fields alone. Keys,
// unique constraints and NOT NULL do not appear in s.sql: they stay in s.def.indexes and in the
// required flag, so a caller that runs only the text gets a table without them.
Statement Translator::createTable(const Tokens &t)
{
    Statement s;
    s.kind = Statement::CreateTable;
    if (t.size() < 5)
        fail();
    s.table = name(t[2]);
    s.def.name = s.table;
    // The parenthesis opened at token 3 must close on the last token, so nothing may follow the
    // column list. In CREATE TABLE t (a LONG) the tokens are 0 to 6, the closing one is 6, and the
    // list handed to splitCommas is 4 to 5.
    if (!t[3].isPunct("(") || matchParen(t, 3) != int(t.size()) - 1)
        fail();
    for (auto [a, b] : splitCommas(t, 4, int(t.size()) - 2)) {
        int i = a;
        // A list item that begins with CONSTRAINT belongs to the table and yields an index but no
        // field, so it does not count in the ordinal positions.
        if (t[i].is("constraint")) {
            IndexDef idx = constraintClause(t, i, b);
            if (!t[i].isPunct("("))
                fail();
            const int close = matchParen(t, i);
            for (auto [c, d] : splitCommas(t, i + 1, close - 1))
                idx.fields << name(t[c]);
            s.def.indexes << idx;
            continue;
        }
        FieldDef f;
        const QString fname = name(t[i++]);
        f = parseFieldType(t, i, fname);
        // The words after the type may come in different orders and numbers. Each branch moves i
        // past what it has read, which is what ends the loop; a word that fits no branch fails.
        while (i <= b) {
            if (t[i].is("not") && i + 1 <= b && t[i + 1].is("null")) {
                f.required = true;
                i += 2;
            } else if (t[i].is("primary") && i + 1 <= b && t[i + 1].is("key")) {
                IndexDef idx;
                // A key written on the column without a constraint name needs an index name, and
                // gets this fixed one. A plain UNIQUE below takes the name of its column instead.
                idx.name = QStringLiteral("PrimaryKey");
                idx.primary = idx.unique = true;
                idx.fields << fname;
                s.def.indexes << idx;
                i += 2;
            } else if (t[i].is("unique")) {
                IndexDef idx;
                idx.name = fname;
                idx.unique = true;
                idx.fields << fname;
                s.def.indexes << idx;
                ++i;
            } else if (t[i].is("constraint") && i + 3 <= b) {
                IndexDef idx = constraintClause(t, i, b);
                idx.fields << fname;
                s.def.indexes << idx;
            } else {
                fail();
            }
        }
        // Taken before the field is appended, so positions count from 0.
        f.ordinalPosition = int(s.def.fields.size());
        s.def.fields << f;
    }
    // The column texts wait until the whole list is read, because a table constraint further on
    // can still make an earlier column keyed, and that changes its collation. For (a TEXT,
    // CONSTRAINT k UNIQUE (a)), column a is known as keyed only after the second item.
    QStringList cols;
    for (const FieldDef &f : s.def.fields)
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f, keyedField(s.def, f.name));
    s.sql = QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(s.table), cols.join(QStringLiteral(", ")));
    return s;
}

// i is the position of the index name: 2 after CREATE INDEX, 3 after CREATE UNIQUE INDEX. run()
// has checked the words before it.
Statement Translator::createIndex(const Tokens &t, int i)
{
    // CREATE [UNIQUE] INDEX name ON table (col [ASC|DESC], ...) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
    Statement s;
    s.kind = Statement::CreateIndex;
    if (t[1].is("unique"))
        s.index.unique = true;
    // The name, ON, the table and the opening parenthesis take positions i to i + 3, so this one
    // test covers the fixed reads below.
    if (i + 3 >= int(t.size()))
        fail();
    s.index.name = name(t[i]);
    if (!t[i + 1].is("on"))
        fail();
    s.table = name(t[i + 2]);
    int open = i + 3;
    if (!t[open].isPunct("("))
        fail();
    const int close = matchParen(t, open);
    if (close < 0)
        fail();
    for (auto [a, b] : splitCommas(t, open + 1, close - 1)) {
        s.index.fields << name(t[a]);
        // Besides its name a column may carry one more token, ASC or DESC. Anything longer, such
        // as an expression, fails.
        if (b > a && !(b == a + 1 && (t[b].is("asc") || t[b].is("desc"))))
            fail();
    }
    int k = close + 1;
    if (k < int(t.size())) {
        if (!t[k].is("with"))
            fail();
        for (++k; k < int(t.size()); ++k) {
            // WITH PRIMARY makes the index unique too. This has to be settled before the SQL is
            // built, as UNIQUE in the text depends on it even when the statement did not say
            // UNIQUE.
            if (t[k].is("primary"))
                s.index.primary = s.index.unique = true;
            else if (t[k].is("disallow") || t[k].is("ignore") || t[k].is("null"))
                continue;
            else
                fail();
        }
    }
    QStringList cols;
    for (const QString &c : s.index.fields)
        cols << quoteIdent(c);
    // SQLite keeps index names in one namespace per database, while Jet lets two tables use the
    // same index name. The table name and "$" in front keep them apart: index ByName on Orders
    // becomes "Orders$ByName". DROP INDEX in run() builds the same name, so the two must change
    // together.
    s.sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(s.index.unique ? QStringLiteral("UNIQUE ") : QString(),
                     quoteIdent(s.table + QLatin1Char('$') + s.index.name), quoteIdent(s.table),
                     cols.join(QStringLiteral(", ")));
    return s;
}

// Handles one column per statement. Token 3 is the action and the column name starts at 4, or at 5
// when the optional word COLUMN is there. Each branch then requires i to end exactly at the end of
// the tokens, so a list of several columns fails.
Statement Translator::alterTable(const Tokens &t)
{
    Statement s;
    if (t.size() < 5 || !t[1].is("table"))
        fail();
    s.table = name(t[2]);
    int i = 4;
    if (i < int(t.size()) && t[i].is("column"))
        ++i;
    if (i >= int(t.size()))
        fail();
    if (t[3].is("add")) {
        s.kind = Statement::AlterAdd;
        const QString fname = name(t[i++]);
        FieldDef f = parseFieldType(t, i, fname);
        // ADD accepts NOT NULL after the type. It is kept only as f.required, since the column
        // text does not state it.
        if (i + 1 < int(t.size()) && t[i].is("not") && t[i + 1].is("null")) {
            f.required = true;
            i += 2;
        }
        if (i != int(t.size()))
            fail();
        s.def.fields << f;
        s.column = fname;
        s.sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(quoteIdent(s.table), quoteIdent(fname), sqliteColumnType(f));
    } else if (t[3].is("drop")) {
        s.kind = Statement::AlterDrop;
        s.column = name(t[i++]);
        if (i != int(t.size()))
            fail();
        // This text is an SQL comment and changes nothing if it is run. The caller has to act on
        // the kind AlterDrop with s.table and s.column; the same holds for AlterAlter below, where
        // s.def also carries the new field.
        s.sql = QStringLiteral("-- rebuild %1 without %2").arg(quoteIdent(s.table), quoteIdent(s.column));
    } else if (t[3].is("alter")) {
        s.kind = Statement::AlterAlter;
        const QString fname = name(t[i++]);
        FieldDef f = parseFieldType(t, i, fname);
        if (i != int(t.size()))
            fail();
        s.def.fields << f;
        s.column = fname;
        s.sql = QStringLiteral("-- rebuild %1 with %2 %3")
                    .arg(quoteIdent(s.table), quoteIdent(fname), sqliteColumnType(f));
    } else {
        fail();
    }
    return s;
}

} // namespace jet

// Matches without regard to case and returns false for a name it does not know or a text size
// above 255. Only type, size and autoIncrement are written, and size and autoIncrement are reset
// even when the result is false, so f is of use only after true.
bool jetTypeFromName(const QString &typeName, int size, FieldDef *f)
{
    const QString l = typeName.toLower();
    f->size = 0;
    f->autoIncrement = false;
    if (l == QLatin1String("text") || l == QLatin1String("char") || l == QLatin1String("varchar")
        || l == QLatin1String("string") || l == QLatin1String("alphanumeric") || l == QLatin1String("nvarchar")) {
        f->type = JetType::Text;
        // No size means Jet's largest, 255. TEXT(300) keeps 300 here and is then refused by the
        // next test.
        f->size = size > 0 ? size : 255;
        if (f->size > 255)
            return false;
    } else if (l == QLatin1String("memo") || l == QLatin1String("longtext") || l == QLatin1String("longchar")
               || l == QLatin1String("note") || l == QLatin1String("ntext")) {
        f->type = JetType::Memo;
    } else if (l == QLatin1String("byte") || l == QLatin1String("tinyint") || l == QLatin1String("integer1")) {
        f->type = JetType::Byte;
    } else if (l == QLatin1String("short") || l == QLatin1String("smallint") || l == QLatin1String("integer2")) {
        f->type = JetType::Integer;
    } else if (l == QLatin1String("integer") || l == QLatin1String("long") || l == QLatin1String("int")
               || l == QLatin1String("integer4")) {
        // In Jet SQL INTEGER is the 32-bit Long.
        f->type = JetType::Long;
    } else if (l == QLatin1String("counter") || l == QLatin1String("autoincrement")
               || l == QLatin1String("identity")) {
        // A counter is an ordinary Long with a flag. The flag later makes wrapPut and the defaults
        // in insert() pass the field over.
        f->type = JetType::Long;
        f->autoIncrement = true;
    } else if (l == QLatin1String("single") || l == QLatin1String("real") || l == QLatin1String("float4")
               || l == QLatin1String("ieeesingle")) {
        f->type = JetType::Single;
    } else if (l == QLatin1String("double") || l == QLatin1String("float") || l == QLatin1String("float8")
               || l == QLatin1String("number") || l == QLatin1String("numeric")
               || l == QLatin1String("ieeedouble")) {
        f->type = JetType::Double;
    } else if (l == QLatin1String("currency") || l == QLatin1String("money")) {
        f->type = JetType::Currency;
    } else if (l == QLatin1String("datetime") || l == QLatin1String("date") || l == QLatin1String("time")
               || l == QLatin1String("timestamp")) {
        f->type = JetType::Date;
    } else if (l == QLatin1String("logical") || l == QLatin1String("bit") || l == QLatin1String("yesno")
               || l == QLatin1String("logical1") || l == QLatin1String("boolean")) {
        f->type = JetType::Boolean;
    } else {
        return false;
    }
    return true;
}

// Gives the declaration that follows the column name. `keyed` matters for text only: NOCASE is
// built into SQLite, while JETTEXT has to be registered on a connection before it can compare
// there. A counter gets plain INTEGER, which does not make SQLite number the rows.
QString sqliteColumnType(const FieldDef &f, bool keyed)
{
    switch (f.type) {
    case JetType::Text:
    case JetType::Memo:
        return keyed ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("TEXT COLLATE JETTEXT");
    case JetType::Boolean:
        // A Yes/No field is never Null, as in Jet, where its one bit cannot
        // tell Null from No: a row that gives no value, or gives Null by any
        // road, holds False. Null is turned into False rather than refused
        // with an error because older backups and older preference rows are
        // copied field by field, and may carry Null there.
        return QStringLiteral("INTEGER NOT NULL ON CONFLICT REPLACE DEFAULT 0");
    case JetType::Byte:
    case JetType::Integer:
    case JetType::Long:
        return QStringLiteral("INTEGER");
    // Single, Double, Currency and Date end here, so dates and money are stored as floating point
    // numbers.
    default:
        return QStringLiteral("REAL");
    }
}

// True if the field is part of some index in def, in whatever position. Case is ignored, so a
// constraint on (ID) also marks a column written as id.
bool keyedField(const TableDef &def, const QString &name)
{
    for (const IndexDef &idx : def.indexes)
        if (idx.fields.contains(name, Qt::CaseInsensitive))
            return true;
    return false;
}

// Returns the collation in capitals, ready for comparison, or an empty string when SQLite cannot
// find the column. A column declared without a collation comes back as BINARY.
QString columnCollation(sqlite3 *db, const QString &schema, const QString &table, const QString &column)
{
    const char *collation = nullptr;
    if (sqlite3_table_column_metadata(db, schema.toUtf8().constData(), table.toUtf8().constData(),
                                      column.toUtf8().constData(), nullptr, &collation, nullptr, nullptr,
                                      nullptr) != SQLITE_OK ||
        !collation)
        return QString();
    // The name belongs to SQLite, so it is copied into a QString at once instead of being kept as
    // a pointer.
    return QString::fromUtf8(collation).toUpper();
}

} // namespace detail
} // namespace dao
