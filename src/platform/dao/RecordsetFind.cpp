// Finding rows in a recordset: Seek on a table's index and the Find
// methods on a criteria expression.

#include "platform/dao/Recordset.h"

#include "platform/dao/RecordsetImpl.h"

namespace dao {

using namespace detail;

// Looks for rows in two ways. The Find methods translate a criterion once and walk the positions
// up or down, asking matches about each row. Seek instead runs one query on the index fields for a
// row id and then looks up its position in keys. setIndex must come before Seek, as it supplies
// those fields and the key order. Both ways set pos, currentDeleted and noMatch, and a search that
// finds nothing leaves pos where it was.
bool Recordset::Impl::matches(const QString &sqlCrit, long row)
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
        // The copied row becomes a one-row table, so the criterion can use the field names. Bound
        // values carry no collation of their own, hence the explicit one.
        for (size_t i = 0; i < names.size(); ++i)
            cols << QStringLiteral("? COLLATE JETTEXT AS ") + quoteIdent(names[i]);
        // A criterion that gives Null, as a comparison with a Null field does, falls to ELSE and
        // counts as no match.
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

void Recordset::Impl::find(const QString &criteria, long from, int step)
{
    check();
    if (type == RecordsetType::ForwardOnly || type == RecordsetType::Table)
        raise(kNotSupported, QStringLiteral("Operazione non supportata per questo tipo di oggetto."));
    mode = None;
    const QString crit = translateExpression(criteria);
    const long n = count();
    // A start outside the rows, such as -1 from FindLast on an empty recordset, skips the loop and
    // sets noMatch. On a keyset each step runs a query, so a long search costs one per row.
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
    // The row id settles the order of equal keys. Seek sorts the same way, so "=" lands on the
    // first of several equal rows.
    d->keySql = QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(quoteIdent(d->base->name), order.join(QStringLiteral(", ")));
    d->mode = Impl::None;
    // The new order gives every position another meaning, so the keys are read again and pos
    // returns to the first row.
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
    // Fewer values than index fields search on the leading fields; surplus values are ignored.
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
        // A search value is compared, not stored, so the field's storage rules are lifted: an
        // empty string may be looked for even where it could not be saved.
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
    // Built from the last field to the first, with binds kept in the order of the ? marks. For
    // ">=" on A, B with values 1, 2 the first pass gives B >= ?, the second (A > ? OR (A = ? AND B
    // >= ?)), and binds is 1, 1, 2.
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
    // The nearest row must come first for LIMIT 1. With keys 10, 20, 30, "<" 25 sorts downwards
    // and finds 20; sorted upwards it would give 10.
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
    // Cleared again only once the row id has been found in keys and pos is set.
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
    // After a delete pos already stands on the next row, so adding 1 would skip it.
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
    // At the end of 5 rows pos is 5 and the search starts at 4, the last row.
    d->find(criteria, std::min(d->pos, d->count()) - 1, -1);
}

bool Recordset::NoMatch() const
{
    return d->noMatch;
}

} // namespace dao
