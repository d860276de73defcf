// Data definition: tables, fields and indexes created, changed and dropped,
// with a table rebuilt where the engine cannot change a column in place.

#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"

#include <algorithm>
#include <limits>

namespace dao {

using namespace detail;

// The number is given after the insert, by an UPDATE on the row's own rowid: one more than the
// highest value in the table, or 1 when it holds none. A row that brings its own value keeps it,
// and counting goes on from the maximum: after 1, 2 and 10 comes 11. Deleting the row with the
// highest value frees that value for the next insert.
void Database::Impl::createCounterTrigger(const QString &table, const QString &column)
{
    exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN UPDATE %2 SET %3 = (SELECT "
                        "IFNULL(MAX(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
             .arg(quoteIdent(table + QStringLiteral("$counter$") + column), quoteIdent(table), quoteIdent(column)));
}

namespace
{
// Rows copied or changed between two reports of a long piece of work.
constexpr long kStretch = 50000;

// The rows a table's row ids span: what a change in stretches by row id
// goes through (a table made again keeps its rows' ids).
std::pair<qint64, qint64> rowIdSpan(Database::Impl *d, const QString &table)
{
    Stmt st(d, QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(quoteIdent(table)));
    // An aggregate over an empty table still returns one row, with Null in both columns. The pair
    // {0, -1} makes last - first + 1 come out as 0 and leaves a loop over the span with nothing to
    // do.
    if (!st.step() || sqlite3_column_type(st.get(), 0) == SQLITE_NULL)
        return {0, -1};
    // The span counts ids, not rows: a table with rows 1, 5 and 900 spans 900. Totals built on it
    // are upper bounds.
    return {sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1)};
}

// The engine's steps an index of `columns` columns takes over `rows` rows,
// as measured: about nine a row for one column, two more for each other.
qint64 indexSteps(qint64 rows, int columns)
{
    // Three columns over 1000 rows give 1000 * (9 + 4) = 13000 steps. The lower bound of 1 keeps
    // the total above zero for an empty table.
    return std::max<qint64>(1, rows * (9 + 2 * std::max(0, columns - 1)));
}
} // namespace

// Checks the definition against the table, makes the index, writes it in the catalogue and, for a
// primary key, adds the triggers that refuse Null. It opens no unit of its own: the steps stand or
// fall together only inside a transaction or savepoint of the caller. It can also hand the whole
// work to rebuildTable, which calls back here.
void Database::Impl::createIndexImpl(const QString &table, const IndexDef &in)
{
    const TableInfo *info = &existingTable(table);
    IndexDef idx = in;
    if (idx.primary)
        idx.unique = true;
    QStringList cols;
    bool otherComparison = false;
    // Each field name is replaced in idx by the table's own spelling, because the catalogue and
    // the triggers below are written from idx.fields.
    for (QString &f : idx.fields) {
        const int i = info->find(f);
        if (i < 0)
            raise(err::ItemNotFound);
        f = info->cols[i].def.name;
        // An index compares its text with a comparison the engine has of its
        // own, so that the engine's standard tools can check the file and
        // group its rows without the program; NOCASE keeps the keys of the
        // program, digits and plain letters, equal without case as before.
        const JetType tipo = info->cols[i].def.type;
        const bool text = tipo == JetType::Text || tipo == JetType::Memo;
        cols << quoteIdent(f) + (text ? QStringLiteral(" COLLATE NOCASE") : QString());
        // One text column with another comparison is enough to send the whole index through a
        // rebuild.
        if (text && columnCollation(db, info->schema, info->name, f) != QLatin1String("NOCASE"))
            otherComparison = true;
    }
    // Both refusals come before anything is written. Names are compared without case and only
    // within this table, so two tables may each have an index of the same name.
    for (const IndexDef &other : info->indexes) {
        if (other.name.compare(idx.name, Qt::CaseInsensitive) == 0)
            raise(3375, QStringLiteral("La tabella '%1' ha già un indice denominato '%2'.").arg(info->name, idx.name));
        if (idx.primary && other.primary)
            raise(3283, QStringLiteral("Chiave primaria già esistente."));
    }
    // Kept as a copy, so that the steps below do not lean on info once the schema has changed.
    const QString tableName = info->name;
    if (otherComparison) {
        // The column compares as its index will, or no lookup on it could
        // search the index: the table is made again with the index among its
        // own, which sets the comparison of the columns it names.
        rebuildTable(tableName, [&](TableDef &def) { def.indexes.append(idx); }, QString(), QString());
        // Nothing is left to do: rebuildTable has called this method for each index of the table,
        // the new one included. By then the columns compare as NOCASE, so those calls took the
        // plain road below.
        return;
    }
    // Index names in SQLite are shared by the whole database, while here they belong to a table.
    // The table's name goes in front: index Codice of table Clienti becomes Clienti$Codice.
    const QString sqlName = tableName + QLatin1Char('$') + idx.name;
    {
        const QString create = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                   .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(sqlName),
                                        quoteIdent(tableName), cols.join(QStringLiteral(", ")));
        Work w;
        w.kind = Work::Kind::BuildIndex;
        w.table = tableName;
        w.index = idx.name;
        // The span is read only when somebody follows the work; otherwise the total stays at its
        // default and the query is spared. Gaps among the row ids make the estimate too high,
        // never too low.
        if (detail::watching()) {
            const auto [first, last] = rowIdSpan(this, tableName);
            w.total = indexSteps(last - first + 1, int(cols.size()));
        }
        // execWatched gives back the engine's code instead of throwing, so the failure is turned
        // into a DaoError here, while the connection still holds its message.
        if (const int rc = detail::execWatched(db, create, w); rc != SQLITE_OK)
            fail(rc, create);
    }
    // Written from idx and not from the definition passed in: idx has the corrected field names
    // and is marked unique when it is primary.
    writeIndexCatalogue(tableName, idx, sqlName);
    // A UNIQUE index in SQLite takes every Null as different from the others, so by itself it
    // would accept any number of rows with a Null key.
    if (idx.primary) {
        // A primary key holds no Null, on every road a row can take.
        QStringList nulls;
        // The conditions are joined with OR: in a key of two columns, a Null in either one refuses
        // the row.
        for (const QString &f : idx.fields)
            nulls << QStringLiteral("NEW.%1 IS NULL").arg(quoteIdent(f));
        // The message follows the form that fail() takes apart: the prefix DAO, the number 3058,
        // then the text shown to the user. The doubled apostrophe is one apostrophe inside an SQL
        // string.
        const QString raiseSql = QStringLiteral("SELECT RAISE(ABORT, 'DAO:3058:L''indice o la chiave primaria non può "
                                                "contenere un valore Null.')");
        // A trigger answers to one kind of statement, so there are two. DropIndex in runStatement
        // builds the same names again to drop them: the two places must agree on the suffix.
        for (const char *when : {"INSERT", "UPDATE"})
            exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN %5; END")
                     .arg(quoteIdent(sqlName + QStringLiteral("$notnull$") + QLatin1String(when)), QLatin1String(when),
                          quoteIdent(tableName), nulls.join(QStringLiteral(" OR ")), raiseSql));
    }
    schemaChanged();
}

// Makes the table, then its catalogue entries and counter triggers, then its indexes. Like
// createIndexImpl it opens no unit of its own, so a failure halfway is undone only by a
// transaction or savepoint of the caller.
void Database::Impl::createTableImpl(const TableDef &in)
{
    ensureCatalogue();
    if (in.name.isEmpty() || in.fields.isEmpty())
        raise(err::InvalidArgument);
    if (tableInfo(in.name))
        raise(err::TableExists, errorText(err::TableExists, in.name));
    // Worked on as a copy, since positions and sizes are put in order below and the catalogue must
    // receive the corrected values.
    TableDef def = in;
    QStringList cols;
    QStringList seen;
    for (int i = 0; i < def.fields.size(); ++i) {
        FieldDef &f = def.fields[i];
        // Field names differ by more than case, as the engine itself requires of its columns.
        if (seen.contains(f.name, Qt::CaseInsensitive))
            raise(3191, QStringLiteral("Impossibile definire il campo '%1' più di una volta.").arg(f.name));
        seen << f.name;
        // The position is the place in the list, from 0, whatever the definition said.
        f.ordinalPosition = i;
        // Only text has a size here: a text field without one gets 255, and the other types are
        // set to 0. addField keeps the same rule.
        if (f.type == JetType::Text && f.size <= 0)
            f.size = 255;
        if (f.type != JetType::Text)
            f.size = 0;
        // keyedField looks at the indexes of the same definition, so a column that an index will
        // name is declared with the right comparison from the start, and createIndexImpl need not
        // rebuild the table.
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f, keyedField(def, f.name));
    }
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(def.name), cols.join(QStringLiteral(", "))));
    for (const FieldDef &f : def.fields) {
        writeFieldCatalogue(def.name, f);
        if (f.autoIncrement)
            createCounterTrigger(def.name, f.name);
    }
    // createIndexImpl looks the table up by name, so the layer's picture of the schema must be
    // renewed before the first index is made.
    schemaChanged();
    for (const IndexDef &idx : def.indexes)
        createIndexImpl(def.name, idx);
}

// Writes the table afresh under a temporary name, copies the rows, drops the former table and
// renames the copy. The change works on the definition only: it may remove fields, alter them or
// add indexes, but each field it leaves must exist in the old table under the same name, since the
// copy selects by that name. droppedColumn serves just to refuse a column in use by an index;
// alteredColumn marks the one whose values are converted.
void Database::Impl::rebuildTable(const QString &table, const std::function<void(TableDef &)> &change,
                                  const QString &droppedColumn, const QString &alteredColumn)
{
    const TableInfo *info = &existingTable(table);
    const QString name = info->name;
    // Two definitions are kept: the old one still shows the indexes as they were before the
    // change, which the check on the dropped column needs.
    const TableDef old = info->toTableDef();
    TableDef def = old;
    change(def);
    if (!droppedColumn.isEmpty()) {
        // Refused before the database is touched. The indexes made again at the end can therefore
        // count on all their columns.
        for (const IndexDef &idx : old.indexes)
            if (idx.fields.contains(droppedColumn, Qt::CaseInsensitive))
                raise(err::FieldInIndex);
    }
    const QString tmp = QStringLiteral("_vestro_rebuild");
    QStringList cols, names, exprs;
    for (int i = 0; i < def.fields.size(); ++i) {
        FieldDef &f = def.fields[i];
        // Renumbered from 0, so that a dropped field leaves no gap: of positions 0, 1, 2, 3
        // without the second field remain 0, 1, 2.
        f.ordinalPosition = i;
        cols << quoteIdent(f.name) + QLatin1Char(' ') + sqliteColumnType(f, keyedField(def, f.name));
        names << quoteIdent(f.name);
        QString expr = quoteIdent(f.name);
        // An altered column is not copied as it stands: its value passes through jet_put with the
        // new type and size, along with the name of table and field. An empty alteredColumn
        // matches no field.
        if (f.name.compare(alteredColumn, Qt::CaseInsensitive) == 0)
            expr = QStringLiteral("jet_put(%1, %2, %3, 2, %4)")
                       .arg(quoteIdent(f.name))
                       .arg(int(f.type))
                       .arg(f.size)
                       .arg(quoteString(name + QLatin1Char('.') + f.name));
        // Rows of older files may hold Null in a Yes/No field: they read False.
        if (f.type == JetType::Boolean)
            expr = QStringLiteral("IFNULL(%1, 0)").arg(expr);
        // names and exprs grow together: the expression at each place fills the column at the same
        // place.
        exprs << expr;
    }
    // A table of this name may still be there, and CREATE TABLE would fail on it.
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdent(tmp)));
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(tmp), cols.join(QStringLiteral(", "))));
    // The rowid is copied by name. Left out, the engine would number the rows anew, and the
    // stretches below, which go on from the highest id copied, would lose their place.
    const QString copia = QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %3 FROM %4")
                              .arg(quoteIdent(tmp), names.join(QStringLiteral(", ")),
                                   exprs.join(QStringLiteral(", ")), quoteIdent(name));
    if (!detail::watching()) {
        exec(copia);
    } else {
        // In stretches of rows by row id, each told as it is copied: the
        // rows and their order are the same as in one statement.
        // Counted in one go by the engine: told while it counts.
        qint64 total = 0;
        {
            Work conta;
            conta.kind = Work::Kind::CopyRows;
            conta.table = name;
            // Prepared by hand because runWatched wants a piece of work that answers with an
            // engine code.
            const QByteArray sql = QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdent(name)).toUtf8();
            const int rc = detail::runWatched(conta, [this, &sql, &total] {
                sqlite3_stmt *st = nullptr;
                int r = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
                // A row is the good outcome of this step, so SQLITE_ROW becomes SQLITE_OK for the
                // check after runWatched. Any other code passes through and ends in fail().
                if (r == SQLITE_OK && (r = sqlite3_step(st)) == SQLITE_ROW) {
                    total = sqlite3_column_int64(st, 0);
                    r = SQLITE_OK;
                }
                sqlite3_finalize(st);
                return r;
            });
            if (rc != SQLITE_OK)
                fail(rc, QString::fromUtf8(sql));
        }
        const auto told = [&](qint64 copied) {
            Work w;
            w.kind = Work::Kind::CopyRows;
            w.table = name;
            w.done = copied;
            // The total never falls below what is already copied, so the work done cannot exceed
            // it.
            w.total = std::max(total, copied);
            return w;
        };
        detail::tellWork(told(0));
        qint64 copied = 0;
        // The lowest possible value, so that the first stretch takes in negative row ids too.
        qint64 last = std::numeric_limits<qint64>::min();
        // With 120000 rows the stretches are 50000, 50000 and 20000, and the short one ends the
        // loop. With exactly 100000 the second stretch is full, so a third runs, copies nothing
        // and stops at the first check.
        for (;;) {
            long rows = 0;
            {
                detail::CurrentWork current(told(copied));
                // The limit counts rows and not ids, so gaps among the ids do not shorten a
                // stretch. ORDER BY is needed: without it the highest id copied would not mark
                // where the next stretch starts.
                rows = run(copia + QStringLiteral(" WHERE rowid > ? ORDER BY rowid LIMIT %1").arg(kStretch),
                           {Variant(last)});
            }
            if (rows <= 0)
                break;
            copied += rows;
            // Rows go over in order of id, so the highest id in the copy is that of the last row
            // copied.
            Stmt m(this, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteIdent(tmp)));
            if (m.step())
                last = sqlite3_column_int64(m.get(), 0);
            detail::tellWork(told(copied));
            if (rows < kStretch)
                break;
        }
    }
    {
        // The former copy's pages are given back (and cleared) in one go.
        Work w;
        w.kind = Work::Kind::FreeSpace;
        w.table = name;
        // Dropping the table also removes its indexes and triggers. Their names become free again,
        // and all of them have to be made anew below.
        const QString drop = QStringLiteral("DROP TABLE %1").arg(quoteIdent(name));
        if (const int rc = detail::execWatched(db, drop, w); rc != SQLITE_OK)
            fail(rc, drop);
    }
    // Possible only now that the former table has left its name free. Counters and indexes come
    // after it, because their names and statements contain the final table name.
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdent(tmp), quoteIdent(name)));
    // The catalogue rows of the table are cleared and written again from def, which was read
    // before the drop. Index rows must go as well: createIndexImpl refuses a name the table
    // already lists.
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
    // As in createTableImpl, the schema is read anew before createIndexImpl looks for the table
    // and its columns.
    schemaChanged();
    for (const IndexDef &idx : def.indexes)
        createIndexImpl(name, idx);
}

// Runs an UPDATE or DELETE and returns the number of rows changed. It goes in stretches only when
// somebody follows the work, the statement is marked row by row and the table is known; otherwise
// it runs as a single statement.
long Database::Impl::changeRows(const Statement &s, const Params &params)
{
    if (!detail::watching() || !s.rowWise || !tableInfo(s.table))
        return run(s.sql, params);
    const QString table = tableInfo(s.table)->name;
    if (s.kind == Statement::Delete && s.rowWiseCondition.isEmpty()) {
        // Every row: the engine empties the table in one go.
        Work w;
        w.kind = Work::Kind::EmptyTable;
        w.table = table;
        // The SQL goes without parameters: a DELETE with no condition has none to bind.
        if (const int rc = detail::execWatched(db, s.sql, w); rc != SQLITE_OK)
            fail(rc, s.sql);
        return long(sqlite3_changes(db));
    }
    const auto [first, last] = rowIdSpan(this, table);
    // Under 100000 ids a single statement does. An empty table comes this way too, with a span of
    // -1.
    if (last - first < 2 * kStretch)
        return run(s.sql, params);
    // In stretches by row id, all in one unit: the same rows change as in
    // one statement, each reading only itself.
    const QString stretch =
        s.rowWiseHead + QStringLiteral(" WHERE ") +
        (s.rowWiseCondition.isEmpty() ? QString() : QStringLiteral("(") + s.rowWiseCondition + QStringLiteral(") AND ")) +
        QStringLiteral("rowid > ? AND rowid <= ?");
    // Progress is counted in ids: from = first - 1 gives 0 done, from = last gives the whole
    // total.
    const auto told = [&](qint64 from) {
        Work w;
        w.kind = Work::Kind::ChangeRows;
        w.table = table;
        w.done = from - first + 1;
        w.total = last - first + 1;
        return w;
    };
    // A savepoint works both inside an open transaction and outside one, where it begins its own.
    exec(QStringLiteral("SAVEPOINT vestro_tratti"));
    long changed = 0;
    try {
        // Each stretch leaves out its lower bound and takes in the upper one, so no row is changed
        // twice or skipped. With ids 1 to 120000 they are 0 to 50000, 50000 to 100000 and 100000
        // to 150000.
        for (qint64 from = first - 1; from < last; from += kStretch) {
            detail::tellWork(told(from));
            detail::CurrentWork current(told(from));
            Params p = params;
            // The bounds go last because their two question marks stand at the end of the
            // statement, after those of the condition.
            p << Variant(from) << Variant(from + kStretch);
            changed += run(stretch, p);
        }
        detail::tellWork(told(last));
        exec(QStringLiteral("RELEASE vestro_tratti"));
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE must follow.
        // Both go straight to the engine and their codes are ignored: a second error would hide
        // the one being thrown.
        sqlite3_exec(db, "ROLLBACK TO vestro_tratti", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE vestro_tratti", nullptr, nullptr, nullptr);
        throw;
    }
    return changed;
}

// Carries out a translated statement. Statements that write rows return how many; those that
// define tables, fields or indexes return 0.
long Database::Impl::runStatement(const Statement &s, const Params &params)
{
    // ALTER TABLE names a column of a table that must both exist.
    const auto existingColumn = [&] {
        if (existingTable(s.table).find(s.column) < 0)
            raise(err::ItemNotFound);
    };
    switch (s.kind) {
    case Statement::Select:
        raise(3065, QStringLiteral("Impossibile eseguire una query di selezione."));
    case Statement::Insert:
        return run(s.sql, params);
    case Statement::Update:
    case Statement::Delete:
        return changeRows(s, params);
    // The target columns are those the query names, not the order of the table's columns. The
    // names are known once the statement is prepared, so it is neither bound nor run here.
    case Statement::InsertSelectByName: {
        QStringList names;
        {
            Stmt st(this, s.sql);
            for (int i = 0; i < sqlite3_column_count(st.get()); ++i)
                names << quoteIdent(QString::fromUtf8(sqlite3_column_name(st.get(), i)));
        }
        // A name such as archivio.Clienti is a table of an attached file: its two parts are quoted
        // apart, since quoted together they would be one name.
        const int dot = int(s.table.indexOf(QLatin1Char('.')));
        const QString target = dot > 0 ? quoteIdent(s.table.left(dot)) + QLatin1Char('.') + quoteIdent(s.table.mid(dot + 1))
                                       : quoteIdent(s.table);
        return run(QStringLiteral("INSERT INTO %1 (%2) %3").arg(target, names.join(QStringLiteral(", ")), s.sql), params);
    }
    // The new table's fields are drawn from the result columns of the query, then the query runs
    // again to fill it.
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
                // The engine tells from which table and column a result column comes, and gives
                // null for an expression. A column found this way takes the type and size recorded
                // for its source.
                const char *tbl = sqlite3_column_table_name(st.get(), i);
                const char *col = sqlite3_column_origin_name(st.get(), i);
                const char *sch = sqlite3_column_database_name(st.get(), i);
                const TableInfo *src = nullptr;
                if (tbl && col) {
                    const QString schema = QString::fromUtf8(sch ? sch : "main");
                    // A table of an attached file is looked up with its alias in front, one of the
                    // main file by its bare name.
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
                        // The query is stepped once at most, however many expressions it has.
                        hasRow = st.step();
                        stepped = true;
                    }
                    // An integer gives Long, a text Memo. A real number, a Null or a query with no
                    // rows gives Double.
                    const int t = hasRow ? sqlite3_column_type(st.get(), i) : SQLITE_FLOAT;
                    f.type = t == SQLITE_INTEGER ? JetType::Long : t == SQLITE_TEXT ? JetType::Memo : JetType::Double;
                }
                def.fields << f;
            }
        }
        // Done after the block above has let go of the reading statement.
        createTableImpl(def);
        QStringList names;
        for (const FieldDef &f : def.fields)
            names << quoteIdent(f.name);
        // The parameters are bound a second time, since this is a new statement around the same
        // query.
        return run(QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteIdent(s.table), names.join(QStringLiteral(", ")), s.sql),
                   params);
    }
    case Statement::CreateTable:
        atomically(this, [&] { createTableImpl(s.def); });
        return 0;
    case Statement::CreateIndex:
        atomically(this, [&] { createIndexImpl(s.table, s.index); });
        return 0;
    // The engine can add a column in place, so no rebuild is needed; addField brings its own unit.
    case Statement::AlterAdd:
        self->addField(s.table, s.def.fields.first());
        return 0;
    case Statement::AlterDrop: {
        existingColumn();
        atomically(this, [&] {
            rebuildTable(
                s.table,
                [&](TableDef &d) {
                    // After a removal the next field slides into place i, so the index steps back
                    // to look at it.
                    for (int i = 0; i < d.fields.size(); ++i)
                        if (d.fields[i].name.compare(s.column, Qt::CaseInsensitive) == 0)
                            d.fields.removeAt(i--);
                },
                s.column, QString());
        });
        return 0;
    }
    case Statement::AlterAlter: {
        existingColumn();
        atomically(this, [&] {
            rebuildTable(
                s.table,
                [&](TableDef &d) {
                    // Only type, size and counter come from the new definition; what else the
                    // field had stays.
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
        // Checked here although dropTable checks too: SQL gets the error for a missing table, a
        // direct call the one for a missing item.
        if (!tableInfo(s.table))
            raise(err::TableDoesNotExist, errorText(err::TableDoesNotExist, s.table));
        self->dropTable(s.table);
        return 0;
    }
    case Statement::DropIndex: {
        const TableInfo *info = &existingTable(s.table);
        int found = -1;
        for (int i = 0; i < info->indexes.size(); ++i)
            if (info->indexes[i].name.compare(s.index.name, Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            raise(err::ItemNotFound);
        // The engine's name and the program's name of the index are both copied before anything is
        // dropped.
        const QString sqlName = info->indexSqlNames[found];
        const QString tableName = info->name, indexName = info->indexes[found].name;
        atomically(this, [&] {
            // The catalogue may list an index the engine lost (one a salvage
            // could not make again): dropping it mends the catalogue.
            exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteIdent(sqlName)));
            // Only a primary key has these triggers, hence IF EXISTS.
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

void Database::createTable(const TableDef &def)
{
    requireOpen(d.get());
    atomically(d.get(), [&] { d->createTableImpl(def); });
}

// The program's own tables are answered as if they did not exist, so a caller cannot drop the
// catalogue through here.
void Database::dropTable(const QString &name)
{
    requireOpen(d.get());
    const TableInfo *info = d->tableInfo(name);
    if (!info || name.startsWith(QLatin1String("_vestro_"), Qt::CaseInsensitive))
        raise(err::ItemNotFound);
    const QString table = info->name;
    atomically(d.get(), [&] {
        d->exec(QStringLiteral("DROP TABLE %1").arg(quoteIdent(table)));
        // The engine removes the indexes and triggers with the table, but the catalogue is made of
        // ordinary rows and has to be cleared by table name.
        for (const char *cat : {"_vestro_fields", "_vestro_props", "_vestro_indexes"}) {
            Stmt st(d.get(), QStringLiteral("DELETE FROM %1 WHERE tbl = ?").arg(QLatin1String(cat)));
            st.bind({Variant(table)});
            st.step();
        }
    });
}

// Adds a column at the end without rebuilding the table, and writes its catalogue entry in the
// same unit.
void Database::addField(const QString &table, const FieldDef &field)
{
    requireOpen(d.get());
    const TableInfo *info = d->tableInfo(table);
    if (!info)
        raise(err::ItemNotFound);
    if (info->find(field.name) >= 0)
        raise(err::FieldExists, errorText(err::FieldExists, field.name));
    FieldDef f = field;
    // Positions count from 0, so the number of present columns is the place of the new one.
    f.ordinalPosition = int(info->cols.size());
    if (f.type == JetType::Text && f.size <= 0)
        f.size = 255;
    if (f.type != JetType::Text)
        f.size = 0;
    const QString name = info->name;
    atomically(d.get(), [&] {
        // No index can name the column yet, so none is passed on. Should one be made later that
        // needs another comparison, createIndexImpl rebuilds the table.
        d->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdent(name), quoteIdent(f.name), sqliteColumnType(f)));
        d->writeFieldCatalogue(name, f);
        if (f.autoIncrement)
            d->createCounterTrigger(name, f.name);
    });
}

} // namespace dao
