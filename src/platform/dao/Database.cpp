#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"
#include "platform/dao/Recordset.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dao {

using namespace detail;

namespace {

// Every database open through the layer, so that workspace transactions
// reach them all.
std::vector<Database::Impl *> &openDatabases()
{
    static std::vector<Database::Impl *> v;
    return v;
}

int g_level = 0;

QString savepointName(int level)
{
    return QStringLiteral("vestro_tx_%1").arg(level);
}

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

Variant storedVariant(int kind, sqlite3_stmt *st, int col)
{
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
    return Variant();
}

// A statement borrowed from the cache, given back when it goes out of scope.
class Stmt
{
public:
    Stmt(Database::Impl *d, const QString &sql) : m_d(d), m_sql(sql), m_st(d->borrow(sql)) {}
    ~Stmt()
    {
        if (m_st)
            m_d->giveBack(m_sql, m_st);
    }
    sqlite3_stmt *get() const { return m_st; }
    void bind(const Params &params)
    {
        const int n = sqlite3_bind_parameter_count(m_st);
        if (n != params.size())
            raise(err::TooFewParameters, errorText(err::TooFewParameters, QString::number(n)));
        for (int i = 0; i < n; ++i)
            bindVariant(m_st, i + 1, params[i]);
    }
    bool step()
    {
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        m_d->fail(rc, m_sql);
    }

private:
    Database::Impl *m_d;
    QString m_sql;
    sqlite3_stmt *m_st;
};

// Tells a wrong password from a file that is no database: SQLCipher says
// "not a database" for both.
int classifyUnreadable(const QString &path, bool withKey, bool *plainSqlite)
{
    QFile f(path);
    *plainSqlite = false;
    if (!f.open(QIODevice::ReadOnly))
        return err::NotADatabase;
    const qint64 size = f.size();
    const QByteArray head = f.read(512);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        *plainSqlite = true;
        return withKey ? err::NotValidPassword : err::NotADatabase;
    }
    // An encrypted file is whole pages of random-looking bytes; anything
    // shorter than a page, not a whole number of pages, or that reads as
    // text is no database at all.
    if (size < 512 || size % 512 != 0)
        return err::NotADatabase;
    int printable = 0;
    for (char c : head) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 32 && u < 127) || u == '\n' || u == '\r' || u == '\t')
            ++printable;
    }
    if (printable > head.size() * 9 / 10)
        return err::NotADatabase;
    return err::NotValidPassword;
}

} // namespace

// ---------------------------------------------------------------------------
// Impl helpers

sqlite3_stmt *Database::Impl::borrow(const QString &sql)
{
    if (!db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
    auto it = stmtCache.find(sql);
    if (it != stmtCache.end()) {
        sqlite3_stmt *st = it->second;
        stmtCache.erase(it);
        --cachedCount;
        return st;
    }
    sqlite3_stmt *st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(rc, sql);
    }
    if (!st)
        raise(err::SyntaxError, errorText(err::SyntaxError, sql));
    return st;
}

void Database::Impl::giveBack(const QString &sql, sqlite3_stmt *st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!db) {
        sqlite3_finalize(st);
        return;
    }
    // Statements with literals seldom come back: start afresh rather than
    // let them crowd out the ones that do.
    if (cachedCount >= 200)
        clearCache();
    stmtCache.emplace(sql, st);
    ++cachedCount;
}

void Database::Impl::clearCache()
{
    for (auto &p : stmtCache)
        sqlite3_finalize(p.second);
    stmtCache.clear();
    cachedCount = 0;
}

void Database::Impl::fail(int rc, const QString &sql)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (msg.startsWith(QLatin1String("DAO:"))) {
        const int colon = int(msg.indexOf(QLatin1Char(':'), 4));
        raise(msg.mid(4, colon - 4).toInt(), msg.mid(colon + 1));
    }
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
        raise(err::DuplicateKey);
    if (ext == SQLITE_CONSTRAINT_NOTNULL)
        raise(err::FieldRequired, errorText(err::FieldRequired, msg.section(QLatin1Char(':'), 1).trimmed()));
    if (msg.startsWith(QLatin1String("no such table: ")))
        raise(err::TableNotFound, errorText(err::TableNotFound, msg.mid(15)));
    if (msg.startsWith(QLatin1String("no such column: ")))
        raise(err::TooFewParameters, errorText(err::TooFewParameters, QStringLiteral("1")));
    if (msg.contains(QLatin1String("has no column named "))) {
        raise(err::UnknownInsertField,
              errorText(err::UnknownInsertField, msg.section(QLatin1String("has no column named "), 1)));
    }
    if (msg.contains(QLatin1String("values were supplied")) || msg.contains(QLatin1String("values for")))
        raise(3346, QStringLiteral("Il numero dei valori della query non corrisponde a quello dei campi di destinazione."));
    if (msg.startsWith(QLatin1String("no such function: ")))
        raise(err::UndefinedFunction, errorText(err::UndefinedFunction, msg.mid(18)));
    if (msg.contains(QLatin1String("syntax error")) || msg.contains(QLatin1String("wrong number of arguments"))
        || msg.startsWith(QLatin1String("near ")))
        raise(err::SyntaxError, errorText(err::SyntaxError, sql));
    if ((rc & 0xff) == SQLITE_READONLY)
        raise(err::NotUpdatable);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        raise(3260, QStringLiteral("Impossibile aggiornare. Attualmente bloccato: %1").arg(msg));
    if ((rc & 0xff) == SQLITE_NOTADB)
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    raise(err::EngineError, errorText(err::EngineError, msg));
}

void Database::Impl::exec(const QString &sql)
{
    char *errmsg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &errmsg);
    sqlite3_free(errmsg);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

long Database::Impl::run(const QString &sql, const Params &params)
{
    Stmt st(this, sql);
    st.bind(params);
    while (st.step()) {
    }
    return long(sqlite3_changes(db));
}

void Database::Impl::schemaChanged()
{
    // A statement prepared before the change would report the old columns
    // until its first step (SELECT * in particular), so none is kept.
    clearCache();
    tables.clear();
    translations.clear();
    ++schemaVersion;
}

bool Database::Impl::hasCatalogue(const QString &schema)
{
    Stmt st(this, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE name = '_vestro_fields'").arg(quoteIdent(schema)));
    return st.step();
}

void Database::Impl::ensureCatalogue()
{
    if (hasCatalogue(QStringLiteral("main")))
        return;
    for (const char *sql : kCatalogueSql)
        exec(QString::fromLatin1(sql));
}

QString Database::Impl::resolveTableName(const QString &name)
{
    Stmt st(this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind({Variant(name)});
    if (st.step())
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    return QString();
}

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
            c.def.ordinalPosition = int(info->cols.size());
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
                if (i < 0)
                    continue;
                FieldDef &f = info->cols[i].def;
                info->cols[i].typed = true;
                f.type = JetType(sqlite3_column_int(st.get(), 1));
                f.size = sqlite3_column_int(st.get(), 2);
                f.autoIncrement = sqlite3_column_int(st.get(), 3) != 0;
                f.defaultValue = storedVariant(sqlite3_column_int(st.get(), 4), st.get(), 5);
                f.allowZeroLength = sqlite3_column_int(st.get(), 6) != 0;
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
            Stmt st(this, QStringLiteral("SELECT name, sqlname, fields, isprimary, isunique FROM %1._vestro_indexes WHERE "
                                         "tbl = ? ORDER BY rowid")
                              .arg(quoteIdent(schema)));
            st.bind({Variant(info->name)});
            while (st.step()) {
                IndexDef idx;
                idx.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
                idx.fields = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 2)))
                                 .split(QLatin1Char(';'), Qt::SkipEmptyParts);
                idx.primary = sqlite3_column_int(st.get(), 3) != 0;
                idx.unique = sqlite3_column_int(st.get(), 4) != 0;
                info->indexes << idx;
                info->indexSqlNames << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1)));
            }
        }
    }
    return info;
}

const TableInfo *Database::Impl::tableInfo(const QString &name)
{
    const QString key = name.toLower();
    auto it = tables.find(key);
    if (it != tables.end())
        return it.value().get();
    QString schema = QStringLiteral("main"), table = name;
    const int dot = int(name.indexOf(QLatin1Char('.')));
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

std::shared_ptr<Statement> Database::Impl::translated(const QString &jetSql)
{
    auto it = translations.find(jetSql);
    if (it != translations.end() && it->first == schemaVersion)
        return it->second;
    auto s = std::make_shared<Statement>(translate(jetSql, [this](const QString &n) { return tableInfo(n); }));
    if (translations.size() > 500)
        translations.clear();
    translations.insert(jetSql, {schemaVersion, s});
    return s;
}

void Database::Impl::writeFieldCatalogue(const QString &table, const FieldDef &f)
{
    Stmt st(this, QStringLiteral("INSERT OR REPLACE INTO _vestro_fields (tbl, fld, ord, jettype, size, autoinc, defkind, "
                                 "defval, allowzero, required) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    st.bind({Variant(table), Variant(f.name), Variant(f.ordinalPosition), Variant(int(f.type)), Variant(f.size),
             Variant(f.autoIncrement ? 1 : 0), Variant(int(f.defaultValue.type())), f.defaultValue,
             Variant(f.allowZeroLength ? 1 : 0), Variant(f.required ? 1 : 0)});
    st.step();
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

void Database::Impl::writeIndexCatalogue(const QString &table, const IndexDef &idx, const QString &sqlName)
{
    Stmt st(this, QStringLiteral("INSERT OR REPLACE INTO _vestro_indexes (tbl, name, sqlname, fields, isprimary, "
                                 "isunique) VALUES (?, ?, ?, ?, ?, ?)"));
    st.bind({Variant(table), Variant(idx.name), Variant(sqlName), Variant(idx.fields.join(QLatin1Char(';'))),
             Variant(idx.primary ? 1 : 0), Variant(idx.unique ? 1 : 0)});
    st.step();
}

void Database::Impl::createCounterTrigger(const QString &table, const QString &column)
{
    exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3 = (SELECT "
                        "IFNULL(MAX(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
             .arg(quoteIdent(table + QStringLiteral("$counter$") + column), quoteIdent(table), quoteIdent(column)));
}

namespace {
// Runs a piece of schema work all or nothing, inside or outside a transaction.
template <typename F>
void atomically(Database::Impl *d, F &&f)
{
    d->exec(QStringLiteral("SAVEPOINT vestro_ddl"));
    try {
        f();
    } catch (...) {
        try {
            d->exec(QStringLiteral("ROLLBACK TO vestro_ddl"));
            d->exec(QStringLiteral("RELEASE vestro_ddl"));
        } catch (...) {
        }
        d->schemaChanged();
        throw;
    }
    d->exec(QStringLiteral("RELEASE vestro_ddl"));
    d->schemaChanged();
}
} // namespace

void Database::Impl::createIndexImpl(const QString &table, const IndexDef &in)
{
    const TableInfo *info = tableInfo(table);
    if (!info)
        raise(err::TableNotFound, errorText(err::TableNotFound, table));
    IndexDef idx = in;
    if (idx.primary)
        idx.unique = true;
    QStringList cols;
    for (QString &f : idx.fields) {
        const int i = info->find(f);
        if (i < 0)
            raise(err::ItemNotFound);
        f = info->cols[i].def.name;
        cols << quoteIdent(f);
    }
    for (const IndexDef &other : info->indexes) {
        if (other.name.compare(idx.name, Qt::CaseInsensitive) == 0)
            raise(3375, QStringLiteral("La tabella '%1' ha già un indice denominato '%2'.").arg(info->name, idx.name));
        if (idx.primary && other.primary)
            raise(3283, QStringLiteral("Chiave primaria già esistente."));
    }
    const QString tableName = info->name;
    const QString sqlName = tableName + QLatin1Char('$') + idx.name;
    exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(sqlName), quoteIdent(tableName),
                  cols.join(QStringLiteral(", "))));
    writeIndexCatalogue(tableName, idx, sqlName);
    if (idx.primary) {
        // A primary key holds no Null, on every road a row can take.
        QStringList nulls;
        for (const QString &f : idx.fields)
            nulls << QStringLiteral("NEW.%1 IS NULL").arg(quoteIdent(f));
        const QString raiseSql = QStringLiteral("SELECT RAISE(ABORT, 'DAO:3058:L''indice o la chiave primaria non può "
                                                "contenere un valore Null.')");
        for (const char *when : {"INSERT", "UPDATE"})
            exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN %5; END")
                     .arg(quoteIdent(sqlName + QStringLiteral("$notnull$") + QLatin1String(when)), QLatin1String(when),
                          quoteIdent(tableName), nulls.join(QStringLiteral(" OR ")), raiseSql));
    }
    schemaChanged();
}

void Database::Impl::createTableImpl(const TableDef &in)
{
    if (in.name.isEmpty() || in.fields.isEmpty())
        raise(err::InvalidArgument);
    if (tableInfo(in.name))
        raise(err::TableExists, errorText(err::TableExists, in.name));
    TableDef def = in;
    QStringList cols;
    QStringList seen;
    for (int i = 0; i < def.fields.size(); ++i) {
        FieldDef &f = def.fields[i];
        if (seen.contains(f.name, Qt::CaseInsensitive))
            raise(3191, QStringLiteral("Impossibile definire il campo '%1' più di una volta.").arg(f.name));
        seen << f.name;
        f.ordinalPosition = i;
        if (f.type == JetType::Text && f.size <= 0)
            f.size = 255;
        if (f.type != JetType::Text)
            f.size = 0;
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f);
    }
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(def.name), cols.join(QStringLiteral(", "))));
    for (const FieldDef &f : def.fields) {
        writeFieldCatalogue(def.name, f);
        if (f.autoIncrement)
            createCounterTrigger(def.name, f.name);
    }
    schemaChanged();
    for (const IndexDef &idx : def.indexes)
        createIndexImpl(def.name, idx);
}

void Database::Impl::rebuildTable(const QString &table, const std::function<void(TableDef &)> &change,
                                  const QString &droppedColumn, const QString &alteredColumn)
{
    const TableInfo *info = tableInfo(table);
    if (!info)
        raise(err::TableNotFound, errorText(err::TableNotFound, table));
    const QString name = info->name;
    const TableDef old = info->toTableDef();
    TableDef def = old;
    change(def);
    if (!droppedColumn.isEmpty()) {
        for (const IndexDef &idx : old.indexes)
            if (idx.fields.contains(droppedColumn, Qt::CaseInsensitive))
                raise(err::FieldInIndex);
    }
    const QString tmp = QStringLiteral("_vestro_rebuild");
    QStringList cols, names, exprs;
    for (int i = 0; i < def.fields.size(); ++i) {
        FieldDef &f = def.fields[i];
        f.ordinalPosition = i;
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f);
        names << quoteIdent(f.name);
        QString expr = quoteIdent(f.name);
        if (f.name.compare(alteredColumn, Qt::CaseInsensitive) == 0)
            expr = QStringLiteral("jet_put(%1, %2, %3, 2, %4)")
                       .arg(quoteIdent(f.name))
                       .arg(int(f.type))
                       .arg(f.size)
                       .arg(quoteString(name + QLatin1Char('.') + f.name));
        // Rows of older files may hold Null in a Yes/No field: they read False.
        if (f.type == JetType::Boolean)
            expr = QStringLiteral("IFNULL(%1, 0)").arg(expr);
        exprs << expr;
    }
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdent(tmp)));
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(tmp), cols.join(QStringLiteral(", "))));
    exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
             .arg(quoteIdent(tmp), names.join(QStringLiteral(", ")), exprs.join(QStringLiteral(", ")),
                  quoteIdent(name)));
    exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(name)));
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(name)));
    Stmt del(this, QStringLiteral("DELETE FROM _vestro_fields WHERE tbl = ?"));
    del.bind({Variant(name)});
    del.step();
    Stmt delp(this, QStringLiteral("DELETE FROM _vestro_props WHERE tbl = ?"));
    delp.bind({Variant(name)});
    delp.step();
    Stmt deli(this, QStringLiteral("DELETE FROM _vestro_indexes WHERE tbl = ?"));
    deli.bind({Variant(name)});
    deli.step();
    for (const FieldDef &f : def.fields) {
        writeFieldCatalogue(name, f);
        if (f.autoIncrement)
            createCounterTrigger(name, f.name);
    }
    schemaChanged();
    for (const IndexDef &idx : def.indexes)
        createIndexImpl(name, idx);
}

long Database::Impl::runStatement(const Statement &s, const Params &params)
{
    switch (s.kind) {
    case Statement::Select:
        raise(3065, QStringLiteral("Impossibile eseguire una query di selezione."));
    case Statement::Insert:
    case Statement::Update:
    case Statement::Delete:
        return run(s.sql, params);
    case Statement::InsertSelectByName: {
        QStringList names;
        {
            Stmt st(this, s.sql);
            for (int i = 0; i < sqlite3_column_count(st.get()); ++i)
                names << quoteIdent(QString::fromUtf8(sqlite3_column_name(st.get(), i)));
        }
        const int dot = int(s.table.indexOf(QLatin1Char('.')));
        const QString target = dot > 0 ? quoteIdent(s.table.left(dot)) + QLatin1Char('.') + quoteIdent(s.table.mid(dot + 1))
                                       : quoteIdent(s.table);
        return run(QStringLiteral("INSERT INTO %1 (%2) %3").arg(target, names.join(QStringLiteral(", ")), s.sql), params);
    }
    case Statement::SelectInto: {
        if (tableInfo(s.table))
            raise(err::TableExists, errorText(err::TableExists, s.table));
        TableDef def;
        def.name = s.table;
        {
            Stmt st(this, s.sql);
            st.bind(params);
            bool stepped = false, hasRow = false;
            for (int i = 0; i < sqlite3_column_count(st.get()); ++i) {
                FieldDef f;
                f.name = QString::fromUtf8(sqlite3_column_name(st.get(), i));
                const char *tbl = sqlite3_column_table_name(st.get(), i);
                const char *col = sqlite3_column_origin_name(st.get(), i);
                const char *sch = sqlite3_column_database_name(st.get(), i);
                const TableInfo *src = nullptr;
                if (tbl && col) {
                    const QString schema = QString::fromUtf8(sch ? sch : "main");
                    src = tableInfo(schema == QLatin1String("main") ? QString::fromUtf8(tbl)
                                                                   : schema + QLatin1Char('.') + QString::fromUtf8(tbl));
                }
                const int ci = src ? src->find(QString::fromUtf8(col)) : -1;
                if (ci >= 0) {
                    const FieldDef &o = src->cols[ci].def;
                    f.type = o.type;
                    f.size = o.size;
                } else {
                    // An expression: its type from the first row.
                    if (!stepped) {
                        hasRow = st.step();
                        stepped = true;
                    }
                    const int t = hasRow ? sqlite3_column_type(st.get(), i) : SQLITE_FLOAT;
                    f.type = t == SQLITE_INTEGER ? JetType::Long : t == SQLITE_TEXT ? JetType::Memo : JetType::Double;
                }
                def.fields << f;
            }
        }
        createTableImpl(def);
        QStringList names;
        for (const FieldDef &f : def.fields)
            names << quoteIdent(f.name);
        return run(QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteIdent(s.table), names.join(QStringLiteral(", ")), s.sql),
                   params);
    }
    case Statement::CreateTable:
        atomically(this, [&] { createTableImpl(s.def); });
        return 0;
    case Statement::CreateIndex:
        atomically(this, [&] { createIndexImpl(s.table, s.index); });
        return 0;
    case Statement::AlterAdd:
        self->addField(s.table, s.def.fields.first());
        return 0;
    case Statement::AlterDrop: {
        const TableInfo *info = tableInfo(s.table);
        if (!info)
            raise(err::TableNotFound, errorText(err::TableNotFound, s.table));
        if (info->find(s.column) < 0)
            raise(err::ItemNotFound);
        atomically(this, [&] {
            rebuildTable(
                s.table,
                [&](TableDef &d) {
                    for (int i = 0; i < d.fields.size(); ++i)
                        if (d.fields[i].name.compare(s.column, Qt::CaseInsensitive) == 0)
                            d.fields.removeAt(i--);
                },
                s.column, QString());
        });
        return 0;
    }
    case Statement::AlterAlter: {
        const TableInfo *info = tableInfo(s.table);
        if (!info)
            raise(err::TableNotFound, errorText(err::TableNotFound, s.table));
        if (info->find(s.column) < 0)
            raise(err::ItemNotFound);
        atomically(this, [&] {
            rebuildTable(
                s.table,
                [&](TableDef &d) {
                    for (FieldDef &f : d.fields) {
                        if (f.name.compare(s.column, Qt::CaseInsensitive) == 0) {
                            const FieldDef &n = s.def.fields.first();
                            f.type = n.type;
                            f.size = n.size;
                            f.autoIncrement = n.autoIncrement;
                        }
                    }
                },
                QString(), s.column);
        });
        return 0;
    }
    case Statement::DropTable: {
        if (!tableInfo(s.table))
            raise(err::TableDoesNotExist, errorText(err::TableDoesNotExist, s.table));
        self->dropTable(s.table);
        return 0;
    }
    case Statement::DropIndex: {
        const TableInfo *info = tableInfo(s.table);
        if (!info)
            raise(err::TableNotFound, errorText(err::TableNotFound, s.table));
        int found = -1;
        for (int i = 0; i < info->indexes.size(); ++i)
            if (info->indexes[i].name.compare(s.index.name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            raise(err::ItemNotFound);
        const QString sqlName = info->indexSqlNames[found];
        const QString tableName = info->name, indexName = info->indexes[found].name;
        atomically(this, [&] {
            exec(QStringLiteral("DROP INDEX %1").arg(quoteIdent(sqlName)));
            for (const char *when : {"INSERT", "UPDATE"})
                exec(QStringLiteral("DROP TRIGGER IF EXISTS %1")
                         .arg(quoteIdent(sqlName + QStringLiteral("$notnull$") + QLatin1String(when))));
            Stmt st(this, QStringLiteral("DELETE FROM _vestro_indexes WHERE tbl = ? AND name = ?"));
            st.bind({Variant(tableName), Variant(indexName)});
            st.step();
        });
        return 0;
    }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Database

Database::Database() : d(std::make_unique<Impl>())
{
    d->self = this;
}

Database::~Database()
{
    close();
}

namespace {

sqlite3 *openConnection(const QString &path, const QString &password, int flags, int *rcOut)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray k = password.toUtf8();
        rc = sqlite3_key(db, k.constData(), int(k.size()));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    *rcOut = rc;
    return db;
}

void joinWorkspace(Database::Impl *d)
{
    for (int level = 1; level <= g_level; ++level) {
        d->exec(level == 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT ") + savepointName(level));
        d->txLevel = level;
    }
    openDatabases().push_back(d);
}

// Files written before Yes/No fields kept out Null hold such fields without
// the constraint (and maybe Null rows, which "WHERE x = False" would miss):
// each such table is rebuilt once, its Nulls becoming False.
void closeYesNoFields(Database::Impl *d)
{
    QStringList tables;
    {
        Stmt st(d, QStringLiteral("SELECT DISTINCT tbl FROM _vestro_fields WHERE jettype = %1")
                       .arg(int(JetType::Boolean)));
        while (st.step())
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    }
    for (const QString &t : tables) {
        const TableInfo *info = d->tableInfo(t);
        if (!info)
            continue;
        bool open = false;
        {
            Stmt st(d, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(info->name)));
            while (st.step()) {
                const int i = info->find(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1))));
                if (i >= 0 && info->cols[size_t(i)].def.type == JetType::Boolean && sqlite3_column_int(st.get(), 3) == 0)
                    open = true;
            }
        }
        if (open) {
            const QString name = info->name;
            atomically(d, [&] { d->rebuildTable(name, [](TableDef &) {}, QString(), QString()); });
        }
    }
}

void finishOpen(Database::Impl *d)
{
    registerFunctions(d->db);
    sqlite3_busy_timeout(d->db, 5000);
    if (!d->readOnly) {
        d->ensureCatalogue();
        closeYesNoFields(d);
    }
    joinWorkspace(d);
}

} // namespace

std::shared_ptr<Database> Database::open(const QString &path, const QString &password, bool readOnly)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        raise(err::FileNotFound, errorText(err::FileNotFound, path));
    if (fi.size() == 0)
        raise(err::NotADatabase, errorText(err::NotADatabase, path));
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = SQLITE_OK;
    sqlite3 *db = openConnection(path, password, flags, &rc);
    if (!db) {
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
            bool plain = false;
            const int number = classifyUnreadable(path, !password.isEmpty(), &plain);
            // A file without password opens whatever password is offered, as
            // the engine did.
            if (plain && !password.isEmpty())
                db = openConnection(path, QString(), flags, &rc);
            if (!db)
                raise(number, errorText(number, path));
        } else if (rc == SQLITE_CANTOPEN || rc == SQLITE_PERM || rc == SQLITE_READONLY) {
            // The file is there (checked above): it cannot be opened as asked.
            raise(3051, QStringLiteral("Impossibile aprire il file '%1'. Il file è già aperto in modalità esclusiva "
                                       "o non si dispone dell'autorizzazione per visualizzarne i dati.")
                            .arg(path));
        } else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            raise(3045, QStringLiteral("Impossibile utilizzare '%1'; file già in uso.").arg(path));
        } else {
            raise(err::EngineError, errorText(err::EngineError, QString::fromUtf8(sqlite3_errstr(rc))));
        }
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = fi.absoluteFilePath();
    result->d->readOnly = readOnly;
    finishOpen(result->d.get());
    return result;
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    if (QFileInfo::exists(path))
        raise(err::DatabaseExists, errorText(err::DatabaseExists, path));
    int rc = SQLITE_OK;
    sqlite3 *db = openConnection(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
    if (!db) {
        if (rc == SQLITE_CANTOPEN)
            raise(err::FileNotFound, errorText(err::FileNotFound, path));
        raise(err::EngineError, errorText(err::EngineError, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    std::shared_ptr<Database> result(new Database());
    result->d->db = db;
    result->d->path = QFileInfo(path).absoluteFilePath();
    try {
        finishOpen(result->d.get());
    } catch (...) {
        result->close();
        QFile::remove(path);
        throw;
    }
    return result;
}

void Database::close()
{
    if (!d || !d->db)
        return;
    const auto recordsets = d->recordsets;
    for (Recordset::Impl *r : recordsets)
        detachRecordset(r);
    d->recordsets.clear();
    auto &v = openDatabases();
    v.erase(std::remove(v.begin(), v.end(), d.get()), v.end());
    d->clearCache();
    // A transaction still open on this file is rolled back by closing it.
    sqlite3_close_v2(d->db);
    d->db = nullptr;
    d->txLevel = 0;
    d->tables.clear();
    d->translations.clear();
}

bool Database::isOpen() const
{
    return d && d->db;
}

QString Database::path() const
{
    return d->path;
}

sqlite3 *Database::handle() const
{
    return d->db;
}

static void requireOpen(const Database::Impl *d)
{
    if (!d->db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
}

long Database::Execute(const QString &jetSql, bool failOnError)
{
    return Execute(jetSql, Params(), failOnError);
}

long Database::Execute(const QString &jetSql, const Params &params, bool failOnError)
{
    requireOpen(d.get());
    d->recordsAffected = 0;
    try {
        auto s = d->translated(jetSql);
        const long n = d->runStatement(*s, params);
        d->recordsAffected = n;
        return n;
    } catch (const DaoError &e) {
        if (failOnError || e.number() == err::SyntaxError)
            throw;
        return 0;
    }
}

long Database::RecordsAffected() const
{
    return d->recordsAffected;
}

QStringList Database::TableNames() const
{
    requireOpen(d.get());
    QStringList out;
    Stmt st(d.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE '\\_vestro\\_%' "
                                    "ESCAPE '\\' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name COLLATE NOCASE"));
    while (st.step())
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0)));
    return out;
}

bool Database::hasTable(const QString &name) const
{
    requireOpen(d.get());
    if (name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive))
        return false;
    return d->tableInfo(name) != nullptr;
}

TableDef Database::tableDef(const QString &name) const
{
    requireOpen(d.get());
    const TableInfo *info = name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive) ? nullptr : d->tableInfo(name);
    if (!info)
        raise(err::ItemNotFound);
    return info->toTableDef();
}

void Database::createTable(const TableDef &def)
{
    requireOpen(d.get());
    atomically(d.get(), [&] { d->createTableImpl(def); });
}

void Database::dropTable(const QString &name)
{
    requireOpen(d.get());
    const TableInfo *info = d->tableInfo(name);
    if (!info || name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive))
        raise(err::ItemNotFound);
    const QString table = info->name;
    atomically(d.get(), [&] {
        d->exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
        for (const char *cat : {"_vestro_fields", "_vestro_props", "_vestro_indexes"}) {
            Stmt st(d.get(), QStringLiteral("DELETE FROM %1 WHERE tbl = ?").arg(QLatin1String(cat)));
            st.bind({Variant(table)});
            st.step();
        }
    });
}

void Database::addField(const QString &table, const FieldDef &field)
{
    requireOpen(d.get());
    const TableInfo *info = d->tableInfo(table);
    if (!info)
        raise(err::ItemNotFound);
    if (info->find(field.name) >= 0)
        raise(err::FieldExists, errorText(err::FieldExists, field.name));
    FieldDef f = field;
    f.ordinalPosition = int(info->cols.size());
    if (f.type == JetType::Text && f.size <= 0)
        f.size = 255;
    if (f.type != JetType::Text)
        f.size = 0;
    const QString name = info->name;
    atomically(d.get(), [&] {
        d->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdent(name), quoteIdent(f.name), sqliteColumnType(f)));
        d->writeFieldCatalogue(name, f);
        if (f.autoIncrement)
            d->createCounterTrigger(name, f.name);
    });
}

namespace {
template <typename F>
void changeField(Database::Impl *d, const QString &table, const QString &field, F &&change)
{
    requireOpen(d);
    const TableInfo *info = d->tableInfo(table);
    if (!info)
        raise(err::ItemNotFound);
    const int i = info->find(field);
    if (i < 0)
        raise(err::ItemNotFound);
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
        for (auto it = f.properties.begin(); it != f.properties.end(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                raise(err::ObjectExists);
        FieldDef holder;
        holder.name = name;
        holder.type = type;
        holder.size = 255;
        f.properties.insert(name, value.isNull() ? value : coerceForField(holder, value, QString()));
    });
}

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
        requireOpen(d.get());
        const TableInfo *info = d->tableInfo(table);
        if (!info)
            raise(err::ItemNotFound);
        const int from = info->find(field);
        if (from < 0)
            raise(err::ItemNotFound);
        const int to = std::clamp(value.toInt(), 0, int(info->cols.size()) - 1);
        if (to == from)
            return;
        const QString name = info->name;
        atomically(d.get(), [&] {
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

Variant Database::fieldProperty(const QString &table, const QString &field, const QString &name) const
{
    const FieldDef f = tableDef(table).field(field);
    const auto is = [&](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Name"))
        return f.name;
    if (is("Type"))
        return Variant::integer(int(f.type));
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
    raise(err::PropertyNotFound);
}

void Database::BeginTrans()
{
    Workspace::BeginTrans();
}

void Database::CommitTrans()
{
    Workspace::CommitTrans();
}

void Database::Rollback()
{
    Workspace::Rollback();
}

void Database::CompactTo(const QString &destPath, const QString &destPassword)
{
    requireOpen(d.get());
    if (QFileInfo::exists(destPath))
        raise(err::DatabaseExists, errorText(err::DatabaseExists, destPath));
    if (d->txLevel > 0)
        raise(err::InvalidOperation, QStringLiteral("Impossibile compattare il database durante una transazione."));
    {
        // The connection may not create files: the copy starts as an empty file.
        QFile dest(destPath);
        if (!dest.open(QIODevice::WriteOnly))
            raise(err::FileNotFound, errorText(err::FileNotFound, destPath));
    }
    {
        Stmt st(d.get(), QStringLiteral("ATTACH DATABASE ? AS vestro_compact KEY ?"));
        st.bind({Variant(QFileInfo(destPath).absoluteFilePath()), Variant(destPassword.isEmpty() ? QString(QLatin1String("")) : destPassword)});
        st.step();
    }
    try {
        Stmt st(d.get(), QStringLiteral("SELECT sqlcipher_export('vestro_compact')"));
        st.step();
    } catch (...) {
        try {
            d->exec(QStringLiteral("DETACH DATABASE vestro_compact"));
        } catch (...) {
        }
        QFile::remove(destPath);
        throw;
    }
    d->clearCache();
    d->exec(QStringLiteral("DETACH DATABASE vestro_compact"));
}

void Database::attach(const QString &path, const QString &alias, const QString &password)
{
    requireOpen(d.get());
    if (!QFileInfo::exists(path))
        raise(err::FileNotFound, errorText(err::FileNotFound, path));
    const QString abs = QFileInfo(path).absoluteFilePath();
    auto tryAttach = [&](const QString &key) -> int {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(quoteIdent(alias)).toUtf8();
        int rc = sqlite3_prepare_v2(d->db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            bindVariant(st, 1, Variant(abs));
            bindVariant(st, 2, Variant(key.isEmpty() ? QString(QLatin1String("")) : key));
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
                return rc;
            d->fail(rc, QString::fromUtf8(sql));
        }
        rc = sqlite3_exec(d->db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(alias)).toUtf8().constData(),
                                    nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            d->clearCache();
            sqlite3_exec(d->db, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
        }
        return rc;
    };
    int rc = tryAttach(password);
    if (rc != SQLITE_OK) {
        bool plain = false;
        const int number = classifyUnreadable(abs, !password.isEmpty(), &plain);
        if (plain && !password.isEmpty())
            rc = tryAttach(QString());
        if (rc != SQLITE_OK)
            raise(number, errorText(number, path));
    }
    d->schemaChanged();
}

void Database::detach(const QString &alias)
{
    requireOpen(d.get());
    d->clearCache();
    d->exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
    d->schemaChanged();
}

// ---------------------------------------------------------------------------
// Workspace

namespace Workspace {

void BeginTrans(Database *writeLock)
{
    Database::Impl *locked = writeLock ? writeLock->impl() : nullptr;
    if (locked) {
        requireOpen(locked);
        if (locked->readOnly)
            raise(err::NotUpdatable);
    }
    const int next = g_level + 1;
    std::vector<Database::Impl *> done;
    try {
        for (Database::Impl *d : openDatabases()) {
            if (next == 1)
                d->exec(d == locked ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
            else
                d->exec(QStringLiteral("SAVEPOINT ") + savepointName(next));
            d->txLevel = next;
            done.push_back(d);
        }
        // Inside an outer transaction the lock comes with a write that
        // changes nothing; the engine keeps it to the end of the outermost one.
        if (locked && next > 1)
            locked->exec(QStringLiteral("UPDATE _vestro_fields SET ord = ord WHERE 0"));
    } catch (...) {
        for (Database::Impl *d : done) {
            try {
                if (next == 1)
                    d->exec(QStringLiteral("ROLLBACK"));
                else
                    d->exec(QStringLiteral("RELEASE ") + savepointName(next));
            } catch (...) {
            }
            d->txLevel = next - 1;
        }
        throw;
    }
    g_level = next;
}

void CommitTrans()
{
    if (g_level == 0)
        raise(err::NoTransaction);
    const int level = g_level;
    g_level = level - 1;
    QString firstError;
    int firstNumber = 0;
    for (Database::Impl *d : openDatabases()) {
        if (d->txLevel < level)
            continue;
        try {
            d->exec(level == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepointName(level));
        } catch (const DaoError &e) {
            if (!firstNumber) {
                firstNumber = e.number();
                firstError = e.description();
            }
            // A commit that fails leaves nothing half done on this file.
            if (level == 1)
                sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        d->txLevel = level - 1;
    }
    if (firstNumber)
        raise(firstNumber, firstError);
}

void Rollback()
{
    if (g_level == 0)
        raise(err::NoTransaction);
    const int level = g_level;
    g_level = level - 1;
    for (Database::Impl *d : openDatabases()) {
        if (d->txLevel < level)
            continue;
        if (level == 1) {
            sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const QByteArray sp = savepointName(level).toUtf8();
            sqlite3_exec(d->db, ("ROLLBACK TO " + sp).constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(d->db, ("RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
        }
        d->txLevel = level - 1;
        d->schemaChanged();
    }
}

int transactionLevel()
{
    return g_level;
}

} // namespace Workspace

TransactionGuard::TransactionGuard()
{
    Workspace::BeginTrans();
}

TransactionGuard::TransactionGuard(Database &writeLock)
{
    Workspace::BeginTrans(&writeLock);
}

TransactionGuard::~TransactionGuard()
{
    if (!m_done) {
        try {
            Workspace::Rollback();
        } catch (...) {
        }
    }
}

void TransactionGuard::commit()
{
    m_done = true;
    Workspace::CommitTrans();
}

void CompactDatabase(const QString &src, const QString &dest, const QString &srcPassword, const QString &destPassword)
{
    auto db = Database::open(src, srcPassword);
    db->CompactTo(dest, destPassword);
    db->close();
}

} // namespace dao
