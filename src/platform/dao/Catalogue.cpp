// The catalogue: declared Jet types, field properties and indexes, kept in
// the file beside the tables they describe, and the work done on it when a
// file opens for writing (creating it, bringing older files up to date).

#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"

#include <algorithm>

namespace dao {

using namespace detail;

namespace {

// The catalogue of declared Jet types and field properties, kept inside the
// database file beside the tables it describes.
const char *kCatalogueSql[] = {
    "CREATE TABLE IF NOT EXISTS _vestro_fields (tbl TEXT NOT NULL COLLATE NOCASE, fld TEXT NOT NULL COLLATE "
    "NOCASE, ord INTEGER, jettype INTEGER, size INTEGER, autoinc INTEGER, defkind INTEGER, defval, allowzero "
    "INTEGER, required INTEGER, PRIMARY KEY (tbl, fld))",
    "CREATE TABLE IF NOT EXISTS _vestro_props (tbl TEXT NOT NULL COLLATE NOCASE, fld TEXT NOT NULL COLLATE "
    "NOCASE, name TEXT NOT NULL COLLATE NOCASE, jettype INTEGER, kind INTEGER, val, PRIMARY KEY (tbl, fld, "
    "name))",
    "CREATE TABLE IF NOT EXISTS _vestro_indexes (tbl TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE "
    "NOCASE, sqlname TEXT, fields TEXT, isprimary INTEGER, isunique INTEGER, PRIMARY KEY (tbl, name))",
};

// The catalogue keeps a value in an untyped column and the number of its Variant type beside it
// (defkind for a default, kind for a property). SQLite returns only integers, reals, text, blobs
// or NULL, so that number picks the type to rebuild: a stored 1 reads as True under Boolean, but
// as a one-byte number under Byte.
Variant storedVariant(int kind, sqlite3_stmt *st, int col)
{
    // NULL is settled before the kind is looked at, so the conversions below, the text pointer
    // among them, work on a value that is there.
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return Variant();
    switch (VarType(kind)) {
    case VarType::Null:
        return Variant();
    case VarType::Empty:
        return Variant::empty();
    case VarType::Boolean:
        return Variant(sqlite3_column_int64(st, col) != 0);
    case VarType::Byte:
        return Variant::byte(sqlite3_column_int(st, col));
    case VarType::Integer:
        return Variant::integer(sqlite3_column_int(st, col));
    case VarType::Long:
        return Variant(qint64(sqlite3_column_int64(st, col)));
    case VarType::Single:
        return Variant::single(float(sqlite3_column_double(st, col)));
    case VarType::Double:
        return Variant(sqlite3_column_double(st, col));
    case VarType::Currency:
        return Variant::currency(sqlite3_column_double(st, col));
    case VarType::Date:
        return Variant::dateSerial(sqlite3_column_double(st, col));
    case VarType::Text:
        return Variant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col))));
    }
    // A kind that none of the cases names ends here as Null and raises no error.
    return Variant();
}

} // namespace

// Returns a position in cols, or -1 when no column has the name in any mix of case. Callers must
// test for the negative result before they index with it.
int detail::TableInfo::find(const QString &col) const
{
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[i].def.name.compare(col, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The definition is a copy, without the schema, the typed flags and the SQL names of the indexes,
// so a caller may keep it after the cached TableInfo is gone.
TableDef detail::TableInfo::toTableDef() const
{
    TableDef d;
    d.name = name;
    for (const ColumnInfo &c : cols)
        d.fields << c.def;
    d.indexes = indexes;
    return d;
}

void Database::Impl::schemaChanged()
{
    // A statement prepared before the change would report the old columns
    // until its first step (SELECT * in particular), so none is kept.
    clearCache();
    // The map owns the TableInfo objects, so a pointer or reference obtained from tableInfo or
    // existingTable must not be used after this. Code that still needs the table's name copies it
    // first.
    tables.clear();
    translations.clear();
    ++schemaVersion;
}

// Each attached file has its own sqlite_master, hence the schema argument. The presence of
// _vestro_fields stands for the whole catalogue, since ensureCatalogue creates the three tables
// together.
bool Database::Impl::hasCatalogue(const QString &schema)
{
    Stmt st(this, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = '_vestro_fields'").arg(quoteIdent(schema)));
    return st.step();
}

// Has to run before the first row is written by writeFieldCatalogue or writeIndexCatalogue, which
// insert into these tables without checking that they exist.
void Database::Impl::ensureCatalogue()
{
    if (hasCatalogue(QStringLiteral("main")))
        return;
    for (const char *sql : kCatalogueSql)
        exec(QString::fromLatin1(sql));
}

// Gives the name as the file spells it, whatever case the caller used: "ORDERS" finds a table
// created as "Orders" and returns "Orders". A null string means that there is no such table; views
// do not count.
QString Database::Impl::resolveTableName(const QString &name)
{
    Stmt st(this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind({Variant(name)});
    if (st.step())
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    return QString();
}

// Builds the layout in layers: the stored spelling of the name, the columns as SQLite reports
// them, then what the catalogue declares over that. A table without catalogue rows therefore still
// loads, with guessed types. Returns null when the schema has no such table; caching is left to
// tableInfo.
std::shared_ptr<TableInfo> Database::Impl::loadTable(const QString &schema, const QString &name)
{
    auto info = std::make_shared<TableInfo>();
    info->schema = schema;
    {
        Stmt st(this, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                          .arg(quoteIdent(schema)));
        st.bind({Variant(name)});
        if (!st.step())
            return nullptr;
        info->name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    }
    {
        Stmt st(this, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdent(schema), quoteIdent(info->name)));
        while (st.step()) {
            ColumnInfo c;
            c.def.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
            const QString decl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 2)))
                                     .toUpper();
            // Positions count from 0 and follow the physical order: the third column gets 2
            // because two are already in the list. The ord value in the catalogue is not read
            // back, so moving a field means rebuilding its table.
            c.def.ordinalPosition = int(info->cols.size());
            // A first guess from the start of the declared type, for columns the catalogue does
            // not describe: INTEGER gives Long, DOUBLE gives Double, and VARCHAR or no type at all
            // gives Memo. A catalogue row replaces the guess below.
            if (decl.startsWith(QLatin1String("INT")))
                c.def.type = JetType::Long;
            else if (decl.startsWith(QLatin1String("REAL")) || decl.startsWith(QLatin1String("DOUB")))
                c.def.type = JetType::Double;
            else
                c.def.type = JetType::Memo;
            c.def.required = sqlite3_column_int(st.get(), 3) != 0;
            info->cols.push_back(c);
        }
    }
    if (hasCatalogue(schema)) {
        {
            Stmt st(this, QStringLiteral("SELECT fld, jettype, size, autoinc, defkind, defval, allowzero, required FROM "
                                         "%1._vestro_fields WHERE tbl = ?")
                              .arg(quoteIdent(schema)));
            st.bind({Variant(info->name)});
            while (st.step()) {
                const int i = info->find(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
                // A row for a column that the table does not have is passed over; indexing with -1
                // would read outside cols.
                if (i < 0)
                    continue;
                FieldDef &f = info->cols[i].def;
                // Tells a declared type from one guessed from the SQL declaration.
                info->cols[i].typed = true;
                f.type = JetType(sqlite3_column_int(st.get(), 1));
                f.size = sqlite3_column_int(st.get(), 2);
                f.autoIncrement = sqlite3_column_int(st.get(), 3) != 0;
                f.defaultValue = storedVariant(sqlite3_column_int(st.get(), 4), st.get(), 5);
                f.allowZeroLength = sqlite3_column_int(st.get(), 6) != 0;
                // The catalogue's flag replaces the one taken from NOT NULL above, so from here on
                // the layout no longer shows whether the column itself carries the constraint.
                f.required = sqlite3_column_int(st.get(), 7) != 0;
            }
        }
        {
            Stmt st(this, QStringLiteral("SELECT fld, name, kind, val FROM %1._vestro_props WHERE tbl = ?").arg(quoteIdent(schema)));
            st.bind({Variant(info->name)});
            while (st.step()) {
                const int i = info->find(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
                if (i < 0)
                    continue;
                info->cols[i].def.properties.insert(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))),
                    storedVariant(sqlite3_column_int(st.get(), 2), st.get(), 3));
            }
        }
        {
            // Without the ORDER BY the rows could come in the order of the primary key; rowid
            // keeps the order in which they were written.
            Stmt st(this, QStringLiteral("SELECT name, sqlname, fields, isprimary, isunique FROM %1._vestro_indexes WHERE "
                                         "tbl = ? ORDER BY rowid")
                              .arg(quoteIdent(schema)));
            st.bind({Variant(info->name)});
            while (st.step()) {
                IndexDef idx;
                idx.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
                // The reverse of the join in writeIndexCatalogue: "City;Name" becomes two fields,
                // and an empty string becomes an empty list instead of one field without a name.
                idx.fields = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 2)))
                                 .split(QLatin1Char(';'), Qt::SkipEmptyParts);
                idx.primary = sqlite3_column_int(st.get(), 3) != 0;
                idx.unique = sqlite3_column_int(st.get(), 4) != 0;
                info->indexes << idx;
                // Runs parallel to indexes: entry i is the name in the file of index i, and
                // indexHealth relies on that. Both lists must grow together.
                info->indexSqlNames << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
            }
        }
    }
    return info;
}

// Looks in the cache first and loads on a miss. The key is the whole name in lower case, schema
// prefix included, so "Orders" and "ORDERS" share an entry while "old.Orders" has its own. The
// cache keeps ownership of the result. A failed lookup is not remembered, so a table created later
// is found on the next call.
const TableInfo *Database::Impl::tableInfo(const QString &name)
{
    const QString key = name.toLower();
    auto it = tables.find(key);
    if (it != tables.end())
        return it.value().get();
    QString schema = QStringLiteral("main"), table = name;
    const int dot = int(name.indexOf(QLatin1Char('.')));
    // Splits at the first dot: "old.Orders" is table Orders in schema old. A name without a dot,
    // or with one at its very start, is looked up whole in main.
    if (dot > 0) {
        schema = name.left(dot);
        table = name.mid(dot + 1);
    }
    std::shared_ptr<TableInfo> info;
    try {
        info = loadTable(schema, table);
    } catch (const DaoError &) {
        return nullptr; // unknown schema
    }
    if (!info)
        return nullptr;
    tables.insert(key, info);
    return info.get();
}

// For callers that cannot go on without the table: the error carries the name that was asked for.
// The reference lives only as long as the cache entry behind tableInfo.
const TableInfo &Database::Impl::existingTable(const QString &name)
{
    const TableInfo *info = tableInfo(name);
    if (!info)
        raise(err::TableNotFound, errorText(err::TableNotFound, name));
    return *info;
}

// Stores the whole definition of one field, properties included. It takes several statements, so
// callers run it as one unit, as changeField does with atomically; a stop halfway would otherwise
// leave the field without some of its properties.
void Database::Impl::writeFieldCatalogue(const QString &table, const FieldDef &f)
{
    // The primary key (tbl, fld) ignores case, so writing a field again replaces its row even if
    // the spelling differs.
    Stmt st(this, QStringLiteral("INSERT OR REPLACE INTO _vestro_fields (tbl, fld, ord, jettype, size, autoinc, defkind, "
                                 "defval, allowzero, required) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The type number of the default goes in next to the value, because storedVariant cannot tell
    // a date from a plain number without it. The order must match the column list above.
    st.bind({Variant(table), Variant(f.name), Variant(f.ordinalPosition), Variant(int(f.type)), Variant(f.size),
             Variant(f.autoIncrement ? 1 : 0), Variant(int(f.defaultValue.type())), f.defaultValue,
             Variant(f.allowZeroLength ? 1 : 0), Variant(f.required ? 1 : 0)});
    st.step();
    // The properties in f are the complete set. The old rows go first, or a property no longer in
    // f would come back at the next load.
    Stmt del(this, QStringLiteral("DELETE FROM _vestro_props WHERE tbl = ? AND fld = ?"));
    del.bind({Variant(table), Variant(f.name)});
    del.step();
    for (auto it = f.properties.begin(); it != f.properties.end(); ++it) {
        Stmt p(this, QStringLiteral("INSERT OR REPLACE INTO _vestro_props (tbl, fld, name, jettype, kind, val) VALUES (?, ?, "
                                    "?, ?, ?, ?)"));
        p.bind({Variant(table), Variant(f.name), Variant(it.key()), Variant(0), Variant(int(it.value().type())),
                it.value()});
        p.step();
    }
}

// Records the index under the name the program uses, together with sqlName, the one it has in the
// file. indexHealth needs the second to find the real index.
void Database::Impl::writeIndexCatalogue(const QString &table, const IndexDef &idx, const QString &sqlName)
{
    Stmt st(this, QStringLiteral("INSERT OR REPLACE INTO _vestro_indexes (tbl, name, sqlname, fields, isprimary, "
                                 "isunique) VALUES (?, ?, ?, ?, ?, ?)"));
    st.bind({Variant(table), Variant(idx.name), Variant(sqlName), Variant(idx.fields.join(QLatin1Char(';'))),
             Variant(idx.primary ? 1 : 0), Variant(idx.unique ? 1 : 0)});
    st.step();
}

namespace {

// Files written before Yes/No fields kept out Null hold such fields without
// the constraint (and maybe Null rows, which "WHERE x = False" would miss):
// each such table is rebuilt once, its Nulls becoming False.
void closeYesNoFields(Database::Impl *d)
{
    // The names are collected before the loop, so that the query over the catalogue is finished
    // when tables are rebuilt.
    QStringList tables;
    {
        Stmt st(d, QStringLiteral("SELECT DISTINCT tbl FROM _vestro_fields WHERE jettype = %1")
                       .arg(int(JetType::Boolean)));
        while (st.step())
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    }
    for (const QString &t : tables) {
        const TableInfo *info = d->tableInfo(t);
        // The catalogue may still name a table that the file does not have.
        if (!info)
            continue;
        bool open = false;
        {
            // The constraint is read from the file again because loadTable has already overwritten
            // the required flag with the catalogue's, which says nothing about the column itself.
            Stmt st(d, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(info->name)));
            while (st.step()) {
                const int i = info->find(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))));
                // Column 3 is 0 when the column may hold NULL. One such Yes/No field is enough to
                // rebuild the table.
                if (i >= 0 && info->cols[size_t(i)].def.type == JetType::Boolean && sqlite3_column_int(st.get(), 3) == 0)
                    open = true;
            }
        }
        if (open) {
            // Copied because info belongs to the cache, which schemaChanged empties.
            const QString name = info->name;
            // The edit function leaves the definition as it is: the table is rebuilt for the sake
            // of the rebuild, not to change a field.
            atomically(d, [&] { d->rebuildTable(name, [](TableDef &) {}, QString(), QString()); });
        }
    }
}

} // namespace

void detail::openCatalogue(Database::Impl *d)
{
    // Opening writes nothing into a file that is not the layer's own (a file
    // of another program is refused before anything is written into it): the
    // catalogue comes with the first definition the layer writes.
    if (d->hasCatalogue(QStringLiteral("main")))
        closeYesNoFields(d);
}

QStringList Database::TableNames() const
{
    requireOpen(d.get());
    QStringList out;
    // An underscore matches any character in LIKE, so it is escaped: unescaped, 'sqlite_%' would
    // also hide a user's table called "sqliteData". The C++ literal doubles the backslash, and
    // SQLite sees one.
    Stmt st(d.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '\\_vestro\\_%' "
                                    "ESCAPE '\\' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"));
    while (st.step())
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    return out;
}

// The catalogue's own tables are reported as missing, in step with TableNames, which leaves them
// out.
bool Database::hasTable(const QString &name) const
{
    requireOpen(d.get());
    if (name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive))
        return false;
    return d->tableInfo(name) != nullptr;
}

// Hands out a copy, which later schema changes do not touch. The catalogue's own tables raise the
// same error as a table that does not exist.
TableDef Database::tableDef(const QString &name) const
{
    requireOpen(d.get());
    const TableInfo *info = name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive) ? nullptr : d->tableInfo(name);
    if (!info)
        raise(err::ItemNotFound);
    return info->toTableDef();
}

// Compares what the catalogue says of an index with what the file holds. An unknown table or an
// index not in the catalogue is Absent, and one in the catalogue but not in the file is Lost. For
// the rest the collations of its columns decide, and ProgramText outranks Unsearched.
IndexHealth Database::indexHealth(const QString &table, const QString &index) const
{
    requireOpen(d.get());
    const TableInfo *info = d->tableInfo(table);
    if (!info)
        return IndexHealth::Absent;
    for (int i = 0; i < info->indexes.size(); ++i) {
        if (info->indexes[i].name.compare(index, Qt::CaseInsensitive) != 0)
            continue;
        bool present = false;
        {
            // Looked up by its name in the file, taken from the same position in the parallel
            // list.
            Stmt st(d.get(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
            st.bind({Variant(info->indexSqlNames[i])});
            present = st.step();
        }
        if (!present)
            return IndexHealth::Lost;
        // seqno, cid, name, desc, coll, key: the columns of the index, then
        // those of the row it points at (key 0).
        Stmt st(d.get(), QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdent(info->indexSqlNames[i])));
        bool unsearched = false;
        while (st.step()) {
            // Entries with key 0 only lead back to the row and are not part of what the index
            // sorts by, so their collation does not matter.
            if (sqlite3_column_int(st.get(), 5) == 0)
                continue;
            const auto *coll = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 4));
            const QString collation = coll ? QString::fromUtf8(coll).toUpper() : QString();
            // One such column settles the answer for the whole index, even if an earlier one was
            // already marked unsearched; that is why the flag below does not return at once.
            if (collation == QLatin1String("JETTEXT"))
                return IndexHealth::ProgramText;
            const auto *column = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 2));
            // SQLite uses an index for a comparison only when their collations agree. A NOCASE
            // index over a BINARY column is therefore passed by when a query compares that column
            // in the ordinary way. The name is null for an entry that is not a plain column, and
            // such entries are skipped.
            if (column && collation == QLatin1String("NOCASE") &&
                columnCollation(d->db, info->schema, info->name, QString::fromUtf8(column)) != collation)
                unsearched = true;
        }
        return unsearched ? IndexHealth::Unsearched : IndexHealth::Sound;
    }
    return IndexHealth::Absent;
}

namespace {
// The layout of a field that a property change names, and its column: a
// missing table or field is an item not found (3265) here.
std::pair<const TableInfo *, int> fieldToChange(Database::Impl *d, const QString &table, const QString &field)
{
    requireOpen(d);
    const TableInfo *info = d->tableInfo(table);
    if (!info)
        raise(err::ItemNotFound);
    const int i = info->find(field);
    if (i < 0)
        raise(err::ItemNotFound);
    return {info, i};
}

// Common path of the property setters: copies the definition, lets change edit the copy, then
// writes the whole of it back. Since change runs before atomically, an error raised in it leaves
// the catalogue untouched. Only catalogue rows are written; the table and its data stay as they
// are.
template <typename F>
void changeField(Database::Impl *d, const QString &table, const QString &field, F &&change)
{
    const auto [info, i] = fieldToChange(d, table, field);
    FieldDef f = info->cols[i].def;
    change(f);
    const QString name = info->name;
    atomically(d, [&] { d->writeFieldCatalogue(name, f); });
}
} // namespace

void Database::setFieldDefault(const QString &table, const QString &field, const Variant &value)
{
    changeField(d.get(), table, field, [&](FieldDef &f) { f.defaultValue = value; });
}

void Database::setFieldAllowZeroLength(const QString &table, const QString &field, bool allow)
{
    changeField(d.get(), table, field, [&](FieldDef &f) { f.allowZeroLength = allow; });
}

void Database::setFieldRequired(const QString &table, const QString &field, bool required)
{
    changeField(d.get(), table, field, [&](FieldDef &f) { f.required = required; });
}

// These names live in members of FieldDef, not in its properties. CreateProperty refuses them
// because fieldProperty answers them from the members first, and an added property of that name
// could not be read.
static bool isBuiltInProperty(const QString &name)
{
    static const char *names[] = {"Name", "Type", "Size", "DefaultValue", "AllowZeroLength", "Required", "OrdinalPosition"};
    for (const char *n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::CreateProperty(const QString &table, const QString &field, const QString &name, JetType type,
                              const Variant &value)
{
    changeField(d.get(), table, field, [&](FieldDef &f) {
        if (isBuiltInProperty(name))
            raise(err::ObjectExists);
        // Compared one by one because "Format" and "format" are the same property: the key of
        // _vestro_props ignores case, so two spellings would end up in one row.
        for (auto it = f.properties.begin(); it != f.properties.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                raise(err::ObjectExists);
        // A made-up field of the requested type, so that the value goes through the same
        // conversion as one stored in a real field. Null skips it and is kept as Null.
        FieldDef holder;
        holder.name = name;
        holder.type = type;
        holder.size = 255;
        f.properties.insert(name, value.isNull() ? value : coerceForField(holder, value, QString()));
    });
}

// Sends the built-in properties that can change to their own setters, moves the field for
// OrdinalPosition, and otherwise changes a property that exists already. It creates none: an
// unknown name raises PropertyNotFound, and so do Name, Type and Size, unless the field's
// properties hold such a key.
void Database::setFieldProperty(const QString &table, const QString &field, const QString &name, const Variant &value)
{
    if (name.compare(QLatin1String("DefaultValue"), Qt::CaseInsensitive) == 0)
        return setFieldDefault(table, field, value);
    if (name.compare(QLatin1String("AllowZeroLength"), Qt::CaseInsensitive) == 0)
        return setFieldAllowZeroLength(table, field, value.toBool());
    if (name.compare(QLatin1String("Required"), Qt::CaseInsensitive) == 0)
        return setFieldRequired(table, field, value.toBool());
    if (name.compare(QLatin1String("OrdinalPosition"), Qt::CaseInsensitive) == 0) {
        // Positions are the physical column order here: the field moves to
        // that place (the last one at most) and the others close up behind it.
        const std::pair<const TableInfo *, int> found = fieldToChange(d.get(), table, field);
        const TableInfo *info = found.first;
        const int from = found.second;
        // Out-of-range positions are pulled to the nearest end: with five fields, 9 becomes 4 and
        // -2 becomes 0.
        const int to = std::clamp(value.toInt(), 0, int(info->cols.size()) - 1);
        // Nothing to move, so the cost of rebuilding the table is saved.
        if (to == from)
            return;
        const QString name = info->name;
        atomically(d.get(), [&] {
            // Moving from 0 to 2 turns A, B, C, D into B, C, A, D.
            d->rebuildTable(
                name, [&](TableDef &def) { def.fields.move(from, to); }, QString(), QString());
        });
        return;
    }
    changeField(d.get(), table, field, [&](FieldDef &f) {
        for (auto it = f.properties.begin(); it != f.properties.end(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                it.value() = value;
                return;
            }
        }
        raise(err::PropertyNotFound);
    });
}

// Built-in names are answered from the definition, and other names are searched in the added
// properties without regard to case. A missing table is reported by tableDef.
Variant Database::fieldProperty(const QString &table, const QString &field, const QString &name) const
{
    const FieldDef f = tableDef(table).field(field);
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Name"))
        return f.name;
    if (is("Type"))
        return Variant::integer(int(f.type));
    // Only Text has a size to report; for other types the answer is 0, whatever number the
    // catalogue holds.
    if (is("Size"))
        return Variant(f.type == JetType::Text ? f.size : 0);
    if (is("DefaultValue"))
        return f.defaultValue;
    if (is("AllowZeroLength"))
        return Variant(f.allowZeroLength);
    if (is("Required"))
        return Variant(f.required);
    if (is("OrdinalPosition"))
        return Variant::integer(f.ordinalPosition);
    for (auto it = f.properties.begin(); it != f.properties.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    // Leaves by an exception, as no value is returned after it.
    raise(err::PropertyNotFound);
}

} // namespace dao
