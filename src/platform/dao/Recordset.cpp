// Recordsets: opening a table or a query, reading rows and moving between them.

#include "platform/dao/Recordset.h"

#include "platform/dao/RecordsetImpl.h"

#include <QRegularExpression>

namespace dao {

using namespace detail;

// Opens a table or a SELECT and lets the caller read and move over its rows. OpenRecordset picks
// one of three stores: a live statement stepped in place (forward-only), a copy of the rows
// (materialized), or a list of row ids whose rows are fetched when read (keyset). count,
// hasCurrent and field look at the store in use, while pos and currentDeleted say where the last
// two stand. The database lists an open recordset by raw pointer, so Close takes it off that list;
// once closed, check raises.
void Recordset::Impl::check() const
{
    if (closed || !db)
        raise(kInvalidObject, QStringLiteral("Oggetto non valido o non più impostato."));
}

// An exact spelling wins over one that differs in case, so with columns "id" and "ID" each is
// still reached by its own name.
int Recordset::Impl::col(const QString &name) const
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

void Recordset::Impl::addColumn(const QString &name, const FieldDef *def, int baseIndex)
{
    names.push_back(name);
    FieldDef f;
    if (def)
        f = *def;
    // The field takes the name the result shows, not the table's: Nome AS N keeps the definition
    // of Nome but is called N.
    f.name = name;
    fields.push_back(f);
    typed.push_back(def ? 1 : 0);
    baseCol.push_back(baseIndex);
}

// Ties each result column to its table column where there is one; an expression stays untyped with
// baseIndex -1. base must be set before the call, or no column becomes writable.
void Recordset::Impl::describe(sqlite3_stmt *s)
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
        // Renames are collected first and applied after the loop. With Id from A and Id from B,
        // renaming the first at once would leave the second without a duplicate, and it would stay
        // plain Id.
        if (dup && !origins[i].isEmpty())
            renamed.push_back({i, origins[i] + QLatin1Char('.') + names[i]});
    }
    for (const auto &[i, n] : renamed) {
        names[i] = n;
        fields[i].name = n;
    }
}

// Each statement goes back under the SQL text it was borrowed with. The pointers are cleared, so a
// second call does nothing.
void Recordset::Impl::releaseStatements()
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

void Recordset::Impl::bindAll(sqlite3_stmt *s, const Params &p)
{
    const int n = sqlite3_bind_parameter_count(s);
    // The count must match exactly: surplus values raise too, and the message carries the number
    // expected.
    if (n != p.size())
        raise(err::TooFewParameters, errorText(err::TooFewParameters, QString::number(n)));
    for (int i = 0; i < n; ++i)
        bindVariant(s, i + 1, p[i]);
}

bool Recordset::Impl::stepOrFail(sqlite3_stmt *s, const QString &sql)
{
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db->fail(rc, sql);
}

void Recordset::Impl::materialize(const QString &sql)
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
        // The borrowed statement goes back on failure as well, before the exception travels on.
        db->giveBack(sql, s);
        throw;
    }
    db->giveBack(sql, s);
    materialized = true;
}

void Recordset::Impl::loadKeys()
{
    keys.clear();
    sqlite3_stmt *s = db->borrow(keySql);
    try {
        // A table's key query has no parameters, so bindAll would raise if the caller had passed
        // some.
        if (type != RecordsetType::Table)
            bindAll(s, params);
        // Column 0 is the row id; the key query of a SELECT carries its select list after it,
        // which is not read here.
        while (stepOrFail(s, keySql))
            keys.push_back(sqlite3_column_int64(s, 0));
    } catch (...) {
        db->giveBack(keySql, s);
        throw;
    }
    db->giveBack(keySql, s);
    keysLoaded = true;
    // pos never goes below -1, so -2 matches no position and the next read fetches its row again.
    curPos = -2;
}

// A table recordset opens without reading its keys; the first call that needs the row count loads
// them here.
void Recordset::Impl::ensureKeys()
{
    if (keyset() && !keysLoaded)
        loadKeys();
}

long Recordset::Impl::count()
{
    if (type == RecordsetType::ForwardOnly)
        return visited;
    if (materialized)
        return long(rows.size());
    ensureKeys();
    return long(keys.size());
}

bool Recordset::Impl::hasCurrent()
{
    if (type == RecordsetType::ForwardOnly)
        return fwdRow || fwdHeldLast;
    const long n = count();
    // After a delete pos already points at the following row, which the range test alone would
    // accept; currentDeleted rules it out.
    return pos >= 0 && pos < n && !currentDeleted;
}

// The current row of a keyset recordset, fetched by its row id.
const std::vector<Variant> &Recordset::Impl::currentRow()
{
    // Reading several fields of one row costs one fetch. Code that changes the row at pos, or
    // which row pos refers to, must set curPos to -2, or the old values are served.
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
        // The row id is in keys but the row has gone from the table. cur is empty then, so callers
        // must test curMissing before indexing it.
        curMissing = true;
    }
    sqlite3_reset(fetch);
    curPos = pos;
    return cur;
}

Variant Recordset::Impl::field(int i)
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
    // Tested before hasCurrent, which is false for a deleted row too and would report
    // NoCurrentRecord instead.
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

void Recordset::Impl::fwdStep()
{
    fwdRow = stepOrFail(st, stSql);
    if (fwdRow)
        ++visited;
}

// Cuts a recordset off from its database. The statements must go back while db is still set, or
// they would be finalized instead. As closed is set, a later Close returns at once and does not
// touch the database's list.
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

    // A bare name may hold accented letters, as IndiciCollettivitàNazionale does.
    static const QRegularExpression tableName(QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|([\\w]+))\\s*;?\\s*$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = tableName.match(tableOrSql);
    // "[Mia Tabella];" puts the name in the first group and "Clienti" in the second. Other text,
    // such as "SELECT * FROM Clienti", is handled as a statement.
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
            // Result column i of fetchSql is read with definition i, so cols has to follow the
            // order in which SELECT * returns the columns.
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
        // fetchSql binds the row id as parameter 1, so a ? in the select list would take its
        // place. A SELECT that fails these tests keeps an empty keySql and is copied below as a
        // read-only result.
        if (type == RecordsetType::Dynaset && s->simpleSelect && !s->selectList.contains(QLatin1Char('?'))) {
            const TableInfo *info = d->tableInfo(s->baseTable);
            if (info) {
                impl->base = d->tables.value(s->baseTable.toLower());
                impl->alias = s->baseAlias;
                impl->keySql = QStringLiteral("SELECT %1.rowid, %2 FROM %3")
                                   .arg(quoteIdent(s->baseAlias), s->selectList, s->fromRest);
                // The fetch goes by row id alone, without the query's own conditions, so a row
                // edited out of them stays readable here.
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
    // Without a key query no row can be addressed for writing; dropping base makes updatable
    // false.
    if (!impl->base || impl->keySql.isEmpty()) {
        impl->base.reset();
    }
    if (type == RecordsetType::ForwardOnly) {
        impl->st = st;
        try {
            impl->bindAll(st, params);
            // The first row is read at opening, so eof can answer at once. An empty result leaves
            // visited at 0, and eof and bof are both true.
            impl->fwdStep();
        } catch (...) {
            // No Recordset exists yet whose destructor would give the statement back.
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
    // keep may hold the last reference to the Database, so leaving its list and returning the
    // statements must come before the reset.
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
    // pos runs from -1, before the first row, to n, after the last. With 3 rows eof is true at 3
    // and bof at -1; with no rows both are true.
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
        // sqlite3_reset keeps the bound parameters, so params need not be bound again.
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
            // A step replaces the statement's row, so each row is copied before stepping. When the
            // step reports the end, last holds the final row.
            last.clear();
            for (int i = 0; i < int(d->names.size()); ++i)
                last.push_back(d->columnValue(d->st, i));
            d->fwdStep();
        }
        d->rows.assign(1, last);
        // The statement has finished and fwdRow is false; this flag makes the copy the current row
        // until MoveNext drops it and reaches eof.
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
    // After a delete at position 1, pos 1 holds the row that followed, so 0 is the row before the
    // deleted one.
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
    // Positions count from 0: with the third row current, visited is 3 and the result 2.
    if (d->type == RecordsetType::ForwardOnly)
        return d->fwdRow ? d->visited - 1 : -1;
    return d->hasCurrent() ? d->pos : -1;
}

} // namespace dao
