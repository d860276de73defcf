#include "platform/dao/Recordset.h"

#include "platform/dao/Internal.h"

#include <QRegularExpression>

namespace dao {

using namespace detail;

namespace {
constexpr int kNotSupported = 3251;  // operation not supported for this type of object
constexpr int kInvalidObject = 3420; // object invalid or no longer set
constexpr int kNotAnIndex = 3800;
} // namespace

struct Recordset::Impl {
    std::shared_ptr<Database> keep;
    Database::Impl *db = nullptr;
    RecordsetType type = RecordsetType::Dynaset;
    bool closed = false;

    // Columns.
    std::vector<QString> names;
    std::vector<FieldDef> fields;
    std::vector<char> typed;
    std::vector<int> baseCol; // column of the base table, -1 when not writable

    // Base table, for edits.
    std::shared_ptr<TableInfo> base;
    QString alias;
    QString keySql, fetchSql;
    Params params;

    // Forward-only: the statement is stepped as the caller moves.
    sqlite3_stmt *st = nullptr;
    QString stSql;
    bool fwdRow = false;
    bool fwdHeldLast = false; // MoveLast keeps a copy of the last row
    long visited = 0;

    // Snapshot (and read-only dynaset): the rows as they were.
    std::vector<std::vector<Variant>> rows;
    bool materialized = false;

    // Keyset (table and dynaset): row ids, fetched on access.
    std::vector<qint64> keys;
    bool keysLoaded = false;
    sqlite3_stmt *fetch = nullptr;
    std::vector<Variant> cur;
    long curPos = -2;
    bool curMissing = false;

    long pos = 0;
    bool currentDeleted = false;

    enum Mode { None, Adding, Editing } mode = None;
    std::vector<Variant> buf;
    std::vector<char> dirty;
    std::vector<Variant> defaults;
    bool defaultsReady = false;
    QString insertSql;
    sqlite3_stmt *insertStmt = nullptr;
    std::vector<int> insertCols; // recordset columns the insert binds
    bool noMatch = false;
    QStringList indexFields;

    bool keyset() const { return !materialized && type != RecordsetType::ForwardOnly; }
    bool updatable() const { return base && keyset(); }

    void check() const
    {
        if (closed || !db)
            raise(kInvalidObject, QStringLiteral("Oggetto non valido o non più impostato."));
    }

    int col(const QString &name) const
    {
        // Callers mostly spell a name as the table does: try that first.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].size() == name.size() && names[i].compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        raise(err::ItemNotFound);
    }

    void addColumn(const QString &name, const FieldDef *def, int baseIndex)
    {
        names.push_back(name);
        FieldDef f;
        if (def)
            f = *def;
        f.name = name;
        fields.push_back(f);
        typed.push_back(def ? 1 : 0);
        baseCol.push_back(baseIndex);
    }

    void describe(sqlite3_stmt *s)
    {
        const int n = sqlite3_column_count(s);
        for (int i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(s, i));
            const char *tbl = sqlite3_column_table_name(s, i);
            const char *orig = sqlite3_column_origin_name(s, i);
            const char *sch = sqlite3_column_database_name(s, i);
            const FieldDef *def = nullptr;
            int baseIndex = -1;
            if (tbl && orig) {
                const QString schema = QString::fromUtf8(sch ? sch : "main");
                const QString t = QString::fromUtf8(tbl);
                const TableInfo *info
                    = db->tableInfo(schema == QLatin1String("main") ? t : schema + QLatin1Char('.') + t);
                const int ci = info ? info->find(QString::fromUtf8(orig)) : -1;
                if (ci >= 0 && info->cols[ci].typed)
                    def = &info->cols[ci].def;
                if (ci >= 0 && base && schema == QLatin1String("main")
                    && t.compare(base->name, Qt::CaseInsensitive) == 0)
                    baseIndex = base->find(QString::fromUtf8(orig));
            }
            addColumn(name, def, baseIndex);
            origins.push_back(tbl ? QString::fromUtf8(tbl) : QString());
        }
        // The same name from two tables reads as "Table.Field", as the engine names them.
        for (size_t i = 0; i < names.size(); ++i) {
            bool dup = false;
            for (size_t j = 0; j < names.size(); ++j)
                if (i != j && names[i].compare(names[j], Qt::CaseInsensitive) == 0 && !origins[j].isEmpty())
                    dup = true;
            if (dup && !origins[i].isEmpty())
                renamed.push_back({i, origins[i] + QLatin1Char('.') + names[i]});
        }
        for (const auto &[i, n] : renamed) {
            names[i] = n;
            fields[i].name = n;
        }
    }
    std::vector<QString> origins;
    std::vector<std::pair<size_t, QString>> renamed;

    void releaseStatements()
    {
        if (st) {
            if (db)
                db->giveBack(stSql, st);
            else
                sqlite3_finalize(st);
            st = nullptr;
        }
        if (fetch) {
            if (db)
                db->giveBack(fetchSql, fetch);
            else
                sqlite3_finalize(fetch);
            fetch = nullptr;
        }
        if (insertStmt) {
            if (db)
                db->giveBack(insertSql, insertStmt);
            else
                sqlite3_finalize(insertStmt);
            insertStmt = nullptr;
        }
    }

    void bindAll(sqlite3_stmt *s, const Params &p)
    {
        const int n = sqlite3_bind_parameter_count(s);
        if (n != p.size())
            raise(err::TooFewParameters, errorText(err::TooFewParameters, QString::number(n)));
        for (int i = 0; i < n; ++i)
            bindVariant(s, i + 1, p[i]);
    }

    bool stepOrFail(sqlite3_stmt *s, const QString &sql)
    {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        db->fail(rc, sql);
    }

    Variant columnValue(sqlite3_stmt *s, int i) const { return readColumn(s, i, typed[i] ? &fields[i] : nullptr); }

    void materialize(const QString &sql)
    {
        sqlite3_stmt *s = db->borrow(sql);
        try {
            bindAll(s, params);
            const int n = int(names.size());
            while (stepOrFail(s, sql)) {
                std::vector<Variant> row;
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row.push_back(columnValue(s, i));
                rows.push_back(std::move(row));
            }
        } catch (...) {
            db->giveBack(sql, s);
            throw;
        }
        db->giveBack(sql, s);
        materialized = true;
    }

    void loadKeys()
    {
        keys.clear();
        sqlite3_stmt *s = db->borrow(keySql);
        try {
            if (type != RecordsetType::Table)
                bindAll(s, params);
            while (stepOrFail(s, keySql))
                keys.push_back(sqlite3_column_int64(s, 0));
        } catch (...) {
            db->giveBack(keySql, s);
            throw;
        }
        db->giveBack(keySql, s);
        keysLoaded = true;
        curPos = -2;
    }

    void ensureKeys()
    {
        if (keyset() && !keysLoaded)
            loadKeys();
    }

    long count()
    {
        if (type == RecordsetType::ForwardOnly)
            return visited;
        if (materialized)
            return long(rows.size());
        ensureKeys();
        return long(keys.size());
    }

    bool hasCurrent()
    {
        if (type == RecordsetType::ForwardOnly)
            return fwdRow || fwdHeldLast;
        const long n = count();
        return pos >= 0 && pos < n && !currentDeleted;
    }

    // The current row of a keyset recordset, fetched by its row id.
    const std::vector<Variant> &currentRow()
    {
        if (curPos == pos)
            return cur;
        if (!fetch)
            fetch = db->borrow(fetchSql);
        sqlite3_reset(fetch);
        sqlite3_bind_int64(fetch, 1, keys[size_t(pos)]);
        cur.clear();
        if (stepOrFail(fetch, fetchSql)) {
            const int n = int(names.size());
            cur.reserve(n);
            for (int i = 0; i < n; ++i)
                cur.push_back(columnValue(fetch, i));
            curMissing = false;
        } else {
            curMissing = true;
        }
        sqlite3_reset(fetch);
        curPos = pos;
        return cur;
    }

    Variant field(int i)
    {
        check();
        if (mode != None)
            return buf[size_t(i)];
        if (type == RecordsetType::ForwardOnly) {
            if (fwdHeldLast)
                return rows.back()[size_t(i)];
            if (!fwdRow)
                raise(err::NoCurrentRecord);
            return columnValue(st, i);
        }
        if (currentDeleted)
            raise(err::RecordDeleted);
        if (!hasCurrent())
            raise(err::NoCurrentRecord);
        if (materialized)
            return rows[size_t(pos)][size_t(i)];
        const auto &row = currentRow();
        if (curMissing)
            raise(err::RecordDeleted);
        return row[size_t(i)];
    }

    void fwdStep()
    {
        fwdRow = stepOrFail(st, stSql);
        if (fwdRow)
            ++visited;
    }

    void prepareDefaults()
    {
        if (defaultsReady)
            return;
        defaults.assign(names.size(), Variant());
        for (size_t i = 0; i < names.size(); ++i) {
            if (baseCol[i] < 0)
                continue;
            const FieldDef &f = base->cols[size_t(baseCol[i])].def;
            if (!f.defaultValue.isNull()) {
                FieldDef loose = f;
                loose.required = false;
                defaults[i] = coerceForField(loose, f.defaultValue, base->name);
            } else if (f.type == JetType::Boolean) {
                defaults[i] = Variant(false); // a new row's Yes/No field is No, never Null
            }
        }
        // The insert binds the writable columns; columns of the table the
        // recordset does not show get their defaults in the statement.
        QStringList cols, vals;
        insertCols.clear();
        for (size_t i = 0; i < names.size(); ++i) {
            if (baseCol[i] < 0)
                continue;
            cols << quoteIdent(base->cols[size_t(baseCol[i])].def.name);
            vals << QStringLiteral("?");
            insertCols.push_back(int(i));
        }
        for (size_t c = 0; c < base->cols.size(); ++c) {
            if (std::find(baseCol.begin(), baseCol.end(), int(c)) != baseCol.end())
                continue;
            const FieldDef &f = base->cols[c].def;
            if (!f.defaultValue.isNull()) {
                cols << quoteIdent(f.name);
                vals << sqlLiteral(coerceForField(f, f.defaultValue, base->name));
            } else if (f.required && !f.autoIncrement && missingRequired.isEmpty()) {
                missingRequired = base->name + QLatin1Char('.') + f.name;
            }
        }
        insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoteIdent(base->name), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
        defaultsReady = true;
    }

    QString missingRequired; // a required field the recordset does not show and that has no default

    void checkRequired()
    {
        if (mode == Adding && !missingRequired.isEmpty())
            raise(err::FieldRequired, errorText(err::FieldRequired, missingRequired));
        for (size_t i = 0; i < names.size(); ++i) {
            if (baseCol[i] < 0)
                continue;
            const FieldDef &f = base->cols[size_t(baseCol[i])].def;
            if (f.required && buf[i].isNull() && !f.autoIncrement)
                raise(err::FieldRequired, errorText(err::FieldRequired, base->name + QLatin1Char('.') + f.name));
        }
    }

    void insertRow()
    {
        prepareDefaults();
        checkRequired();
        if (!insertStmt)
            insertStmt = db->borrow(insertSql);
        sqlite3_stmt *s = insertStmt;
        try {
            int p = 1;
            for (int i : insertCols)
                bindVariant(s, p++, buf[size_t(i)]);
            // A counter left empty is numbered by the table's trigger.
            stepOrFail(s, insertSql);
        } catch (...) {
            sqlite3_reset(s);
            throw;
        }
        sqlite3_reset(s);
        if (keysLoaded)
            keys.push_back(sqlite3_last_insert_rowid(db->db));
    }

    void updateRow()
    {
        checkRequired();
        QStringList sets;
        Params values;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!dirty[i])
                continue;
            sets << quoteIdent(base->cols[size_t(baseCol[i])].def.name) + QStringLiteral(" = ?");
            values << buf[i];
        }
        if (sets.isEmpty())
            return;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteIdent(base->name), sets.join(QStringLiteral(", ")));
        sqlite3_stmt *s = db->borrow(sql);
        try {
            int p = 1;
            for (const Variant &v : values)
                bindVariant(s, p++, v);
            sqlite3_bind_int64(s, p, keys[size_t(pos)]);
            stepOrFail(s, sql);
        } catch (...) {
            db->giveBack(sql, s);
            throw;
        }
        db->giveBack(sql, s);
        curPos = -2;
    }

    bool matches(const QString &sqlCrit, long row)
    {
        sqlite3_stmt *s = nullptr;
        QString sql;
        if (!materialized) {
            sql = QStringLiteral("SELECT 1 FROM %1 AS %2 WHERE %2.rowid = ? AND (%3)")
                      .arg(quoteIdent(base->name), quoteIdent(alias), sqlCrit);
            s = db->borrow(sql);
            sqlite3_bind_int64(s, 1, keys[size_t(row)]);
        } else {
            QStringList cols;
            for (size_t i = 0; i < names.size(); ++i)
                cols << QStringLiteral("? COLLATE JETTEXT AS ") + quoteIdent(names[i]);
            sql = QStringLiteral("SELECT CASE WHEN (%1) THEN 1 ELSE 0 END FROM (SELECT %2)").arg(sqlCrit, cols.join(QStringLiteral(", ")));
            s = db->borrow(sql);
            for (size_t i = 0; i < names.size(); ++i)
                bindVariant(s, int(i) + 1, rows[size_t(row)][i]);
        }
        bool found = false;
        try {
            found = stepOrFail(s, sql) && sqlite3_column_int(s, 0) != 0;
        } catch (...) {
            db->giveBack(sql, s);
            throw;
        }
        db->giveBack(sql, s);
        return found;
    }

    void find(const QString &criteria, long from, int step)
    {
        check();
        if (type == RecordsetType::ForwardOnly || type == RecordsetType::Table)
            raise(kNotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
        mode = None;
        const QString crit = translateExpression(criteria);
        const long n = count();
        for (long i = from; i >= 0 && i < n; i += step) {
            if (matches(crit, i)) {
                pos = i;
                currentDeleted = false;
                noMatch = false;
                return;
            }
        }
        noMatch = true;
    }
};

void detail::detachRecordset(Recordset::Impl *r)
{
    r->releaseStatements();
    r->closed = true;
    r->db = nullptr;
    r->keep.reset();
}

// ---------------------------------------------------------------------------
// Opening

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &tableOrSql, RecordsetType type, const Params &params)
{
    if (!d->db)
        raise(err::InvalidOperation, QStringLiteral("Il database è chiuso."));
    auto impl = std::make_unique<Recordset::Impl>();
    impl->keep = shared_from_this();
    impl->db = d.get();
    impl->type = type;
    impl->params = params;

    static const QRegularExpression tableName(QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|([\\w]+))\\s*;?\\s*$"));
    const QRegularExpressionMatch m = tableName.match(tableOrSql);
    const bool isSelect = !m.hasMatch();
    QString sql;
    if (!isSelect) {
        const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const TableInfo *info = name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive) ? nullptr : d->tableInfo(name);
        if (!info)
            raise(err::TableNotFound, errorText(err::TableNotFound, name));
        impl->base = d->tables.value(name.toLower());
        impl->alias = info->name;
        if (type == RecordsetType::Table) {
            for (size_t i = 0; i < info->cols.size(); ++i)
                impl->addColumn(info->cols[i].def.name, info->cols[i].typed ? &info->cols[i].def : nullptr, int(i));
            impl->keySql = QStringLiteral("SELECT rowid FROM %1").arg(quoteIdent(info->name));
            impl->fetchSql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(info->name));
            return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
        }
        sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdent(info->name));
        impl->stSql = sql;
        if (type == RecordsetType::Dynaset) {
            impl->keySql = QStringLiteral("SELECT rowid FROM %1").arg(quoteIdent(info->name));
            impl->fetchSql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quoteIdent(info->name));
        }
    } else {
        if (type == RecordsetType::Table)
            raise(err::InvalidOperation);
        auto s = d->translated(tableOrSql);
        if (s->kind != Statement::Select)
            raise(err::InvalidOperation);
        sql = s->sql;
        if (type == RecordsetType::Dynaset && s->simpleSelect && !s->selectList.contains(QLatin1Char('?'))) {
            const TableInfo *info = d->tableInfo(s->baseTable);
            if (info) {
                impl->base = d->tables.value(s->baseTable.toLower());
                impl->alias = s->baseAlias;
                impl->keySql = QStringLiteral("SELECT %1.rowid, %2 FROM %3")
                                   .arg(quoteIdent(s->baseAlias), s->selectList, s->fromRest);
                impl->fetchSql = QStringLiteral("SELECT %1 FROM %2 AS %3 WHERE %3.rowid = ?")
                                     .arg(s->selectList, quoteIdent(info->name), quoteIdent(s->baseAlias));
            }
        }
    }
    impl->stSql = sql;

    // Columns from the statement itself.
    sqlite3_stmt *st = d->borrow(sql);
    try {
        impl->describe(st);
    } catch (...) {
        d->giveBack(sql, st);
        throw;
    }
    if (!impl->base || impl->keySql.isEmpty()) {
        impl->base.reset();
    }
    if (type == RecordsetType::ForwardOnly) {
        impl->st = st;
        try {
            impl->bindAll(st, params);
            impl->fwdStep();
        } catch (...) {
            impl->releaseStatements();
            throw;
        }
    } else {
        d->giveBack(sql, st);
        if (impl->keySql.isEmpty() || type == RecordsetType::Snapshot) {
            impl->base.reset();
            impl->materialize(sql);
        } else {
            impl->loadKeys();
        }
    }
    return std::unique_ptr<Recordset>(new Recordset(std::move(impl)));
}

// ---------------------------------------------------------------------------
// Recordset

Recordset::Recordset(std::unique_ptr<Impl> impl) : d(std::move(impl))
{
    if (d->db)
        d->db->recordsets.push_back(d.get());
}

Recordset::~Recordset()
{
    Close();
}

void Recordset::Close()
{
    if (!d || d->closed)
        return;
    if (d->db)
        d->db->recordsets.removeAll(d.get());
    d->releaseStatements();
    d->closed = true;
    d->keep.reset();
    d->db = nullptr;
}

RecordsetType Recordset::type() const
{
    return d->type;
}

Variant Recordset::Fields(const QString &name) const
{
    d->check();
    return d->field(d->col(name));
}

Variant Recordset::Fields(int index) const
{
    d->check();
    if (index < 0 || index >= int(d->names.size()))
        raise(err::ItemNotFound);
    return d->field(index);
}

int Recordset::fieldCount() const
{
    return int(d->names.size());
}

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= int(d->names.size()))
        raise(err::ItemNotFound);
    return d->names[size_t(index)];
}

QStringList Recordset::fieldNames() const
{
    QStringList out;
    for (const QString &n : d->names)
        out << n;
    return out;
}

bool Recordset::eof() const
{
    d->check();
    if (d->type == RecordsetType::ForwardOnly)
        return !d->fwdRow && !d->fwdHeldLast;
    const long n = d->count();
    return n == 0 || d->pos >= n;
}

bool Recordset::bof() const
{
    d->check();
    if (d->type == RecordsetType::ForwardOnly)
        return d->visited == 0;
    const long n = d->count();
    return n == 0 || d->pos < 0;
}

void Recordset::MoveFirst()
{
    d->check();
    d->mode = Impl::None;
    if (d->type == RecordsetType::ForwardOnly) {
        // Reading again from the start runs the statement again.
        if (d->visited <= 1 && !d->fwdHeldLast)
            return;
        sqlite3_reset(d->st);
        d->visited = 0;
        d->fwdHeldLast = false;
        d->rows.clear();
        d->fwdStep();
        return;
    }
    d->currentDeleted = false;
    if (d->count() == 0)
        raise(err::NoCurrentRecord);
    d->pos = 0;
}

void Recordset::MoveLast()
{
    d->check();
    d->mode = Impl::None;
    if (d->type == RecordsetType::ForwardOnly) {
        if (!d->fwdRow)
            raise(err::NoCurrentRecord);
        std::vector<Variant> last;
        while (d->fwdRow) {
            last.clear();
            for (int i = 0; i < int(d->names.size()); ++i)
                last.push_back(d->columnValue(d->st, i));
            d->fwdStep();
        }
        d->rows.assign(1, last);
        d->fwdHeldLast = true;
        return;
    }
    d->currentDeleted = false;
    const long n = d->count();
    if (n == 0)
        raise(err::NoCurrentRecord);
    d->pos = n - 1;
}

void Recordset::MoveNext()
{
    d->check();
    d->mode = Impl::None;
    if (d->type == RecordsetType::ForwardOnly) {
        if (d->fwdHeldLast) {
            d->fwdHeldLast = false;
            d->rows.clear();
            return;
        }
        if (!d->fwdRow)
            raise(err::NoCurrentRecord);
        d->fwdStep();
        return;
    }
    const long n = d->count();
    if (n == 0 || d->pos >= n)
        raise(err::NoCurrentRecord);
    if (d->currentDeleted)
        d->currentDeleted = false; // the next row took the deleted one's place
    else
        ++d->pos;
}

void Recordset::MovePrevious()
{
    d->check();
    d->mode = Impl::None;
    if (d->type == RecordsetType::ForwardOnly)
        raise(kNotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
    const long n = d->count();
    if (n == 0 || d->pos < 0)
        raise(err::NoCurrentRecord);
    d->currentDeleted = false;
    if (d->pos > n)
        d->pos = n;
    --d->pos;
}

long Recordset::RecordCount() const
{
    d->check();
    return d->count();
}

long Recordset::AbsolutePosition() const
{
    d->check();
    if (d->type == RecordsetType::ForwardOnly)
        return d->fwdRow ? d->visited - 1 : -1;
    return d->hasCurrent() ? d->pos : -1;
}

void Recordset::AddNew()
{
    d->check();
    if (!d->updatable())
        raise(err::NotUpdatable);
    d->prepareDefaults();
    d->buf = d->defaults;
    d->dirty.assign(d->names.size(), 0);
    d->mode = Impl::Adding;
}

void Recordset::Edit()
{
    d->check();
    if (!d->updatable())
        raise(err::NotUpdatable);
    d->mode = Impl::None;
    if (d->currentDeleted)
        raise(err::RecordDeleted);
    if (!d->hasCurrent())
        raise(err::NoCurrentRecord);
    const auto &row = d->currentRow();
    if (d->curMissing)
        raise(err::RecordDeleted);
    d->buf = row;
    d->dirty.assign(d->names.size(), 0);
    d->mode = Impl::Editing;
}

void Recordset::SetField(const QString &name, const Variant &value)
{
    d->check();
    SetField(d->col(name), value);
}

void Recordset::SetField(int index, const Variant &value)
{
    d->check();
    if (index < 0 || index >= int(d->names.size()))
        raise(err::ItemNotFound);
    if (d->mode == Impl::None)
        raise(err::UpdateWithoutEdit);
    const int bc = d->baseCol[size_t(index)];
    if (bc < 0)
        raise(err::FieldNotUpdatable, errorText(err::FieldNotUpdatable, d->names[size_t(index)]));
    const FieldDef &f = d->base->cols[size_t(bc)].def;
    // Required is checked when the row is written.
    d->buf[size_t(index)] = d->base->cols[size_t(bc)].typed
        ? coerceForField(f, value, d->base->name, false)
        : value;
    d->dirty[size_t(index)] = 1;
}

void Recordset::Update()
{
    d->check();
    if (d->mode == Impl::None)
        raise(err::UpdateWithoutEdit);
    if (d->mode == Impl::Adding)
        d->insertRow();
    else
        d->updateRow();
    d->mode = Impl::None;
}

void Recordset::CancelUpdate()
{
    d->check();
    if (d->mode == Impl::None)
        raise(err::UpdateWithoutEdit);
    d->mode = Impl::None;
}

void Recordset::Delete()
{
    d->check();
    if (!d->updatable())
        raise(err::NotUpdatable);
    d->mode = Impl::None;
    if (d->currentDeleted)
        raise(err::RecordDeleted);
    if (!d->hasCurrent())
        raise(err::NoCurrentRecord);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdent(d->base->name));
    sqlite3_stmt *s = d->db->borrow(sql);
    try {
        sqlite3_bind_int64(s, 1, d->keys[size_t(d->pos)]);
        d->stepOrFail(s, sql);
    } catch (...) {
        d->db->giveBack(sql, s);
        throw;
    }
    d->db->giveBack(sql, s);
    d->keys.erase(d->keys.begin() + d->pos);
    d->currentDeleted = true;
    d->curPos = -2;
}

void Recordset::setIndex(const QString &indexName)
{
    d->check();
    if (d->type != RecordsetType::Table)
        raise(kNotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
    const IndexDef *found = nullptr;
    for (const IndexDef &idx : d->base->indexes)
        if (idx.name.compare(indexName, Qt::CaseInsensitive) == 0)
            found = &idx;
    if (!found)
        raise(kNotAnIndex, QStringLiteral("'%1' non è un indice in questa tabella.").arg(indexName));
    d->indexFields = found->fields;
    QStringList order;
    for (const QString &f : d->indexFields)
        order << quoteIdent(f);
    d->keySql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(quoteIdent(d->base->name), order.join(QStringLiteral(", ")));
    d->mode = Impl::None;
    d->loadKeys();
    d->pos = 0;
    d->currentDeleted = false;
}

void Recordset::Seek(const QString &op, const Params &keyValues)
{
    d->check();
    if (d->type != RecordsetType::Table)
        raise(kNotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
    if (d->indexFields.isEmpty())
        raise(3019, QStringLiteral("Operazione non valida senza un indice corrente."));
    const QString o = op.trimmed();
    if (o != QLatin1String("=") && o != QLatin1String("<") && o != QLatin1String("<=") && o != QLatin1String(">")
        && o != QLatin1String(">="))
        raise(err::InvalidArgument);
    const int k = std::min(int(keyValues.size()), int(d->indexFields.size()));
    if (k == 0)
        raise(err::InvalidArgument);
    d->mode = Impl::None;
    // Key values take the types of the index fields.
    Params values;
    for (int i = 0; i < k; ++i) {
        const int ci = d->base->find(d->indexFields[i]);
        const FieldDef f = d->base->cols[size_t(ci)].def;
        FieldDef loose = f;
        loose.required = false;
        loose.allowZeroLength = true;
        loose.size = 0;
        values << (d->base->cols[size_t(ci)].typed ? coerceForField(loose, keyValues[i], d->base->name) : keyValues[i]);
    }
    // Tuple comparison on the first k fields of the index.
    QString cond;
    Params binds;
    const bool equal = o == QLatin1String("=");
    const QString strict = o.left(1);
    for (int i = k - 1; i >= 0; --i) {
        const QString c = quoteIdent(d->indexFields[i]);
        if (equal) {
            cond = cond.isEmpty() ? c + QStringLiteral(" = ?") : c + QStringLiteral(" = ? AND ") + cond;
            binds.prepend(values[i]);
        } else if (cond.isEmpty()) {
            cond = c + QLatin1Char(' ') + o + QStringLiteral(" ?");
            binds.prepend(values[i]);
        } else {
            cond = QStringLiteral("(%1 %2 ? OR (%1 = ? AND %3))").arg(c, strict, cond);
            Params pre;
            pre << values[i] << values[i];
            binds = pre + binds;
        }
    }
    const bool backwards = o.startsWith(QLatin1Char('<'));
    QStringList order;
    for (const QString &f : d->indexFields)
        order << quoteIdent(f) + (backwards ? QStringLiteral(" DESC") : QString());
    order << (backwards ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                            .arg(quoteIdent(d->base->name), cond, order.join(QStringLiteral(", ")));
    sqlite3_stmt *s = d->db->borrow(sql);
    qint64 rowid = 0;
    bool found = false;
    try {
        d->bindAll(s, binds);
        found = d->stepOrFail(s, sql);
        if (found)
            rowid = sqlite3_column_int64(s, 0);
    } catch (...) {
        d->db->giveBack(sql, s);
        throw;
    }
    d->db->giveBack(sql, s);
    d->noMatch = true;
    if (!found)
        return;
    d->ensureKeys();
    for (size_t i = 0; i < d->keys.size(); ++i) {
        if (d->keys[i] == rowid) {
            d->pos = long(i);
            d->currentDeleted = false;
            d->noMatch = false;
            return;
        }
    }
}

void Recordset::FindFirst(const QString &criteria)
{
    d->find(criteria, 0, 1);
}

void Recordset::FindNext(const QString &criteria)
{
    d->check();
    d->find(criteria, d->currentDeleted ? d->pos : d->pos + 1, 1);
}

void Recordset::FindLast(const QString &criteria)
{
    d->check();
    d->find(criteria, d->count() - 1, -1);
}

void Recordset::FindPrevious(const QString &criteria)
{
    d->check();
    d->find(criteria, std::min(d->pos, d->count()) - 1, -1);
}

bool Recordset::NoMatch() const
{
    return d->noMatch;
}

} // namespace dao
