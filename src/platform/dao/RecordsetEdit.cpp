// Recordset edits: new rows, changed rows and deleted rows, with the checks
// of their fields.

#include "platform/dao/Recordset.h"

#include "platform/dao/RecordsetImpl.h"

namespace dao {

using namespace detail;

// Writes new, changed and deleted rows to the base table. AddNew and Edit fill buf and clear
// dirty, SetField converts values into buf, and Update writes them through insertRow or updateRow;
// mode says which, and None means no edit is pending. Delete has no buffer and writes at once.
// Existing rows are addressed by the row id at keys[pos], so edits need a keyset recordset, and
// keys is kept in step with inserts and deletes.
void Recordset::Impl::prepareDefaults()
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
            // Required is left to checkRequired, which looks at the finished row, so preparing a
            // default does not raise for it.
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
        // Records which field feeds each ?. With baseCol {2, -1, 0} this gives {0, 2}: buf[0] goes
        // to the first parameter and buf[2] to the second.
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
            // Just the first such field is kept, for the error message. It raises when the row is
            // inserted, not at AddNew.
            missingRequired = base->name + QLatin1Char('.') + f.name;
        }
    }
    insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(quoteIdent(base->name), cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    defaultsReady = true;
}

void Recordset::Impl::checkRequired()
{
    // This concerns new rows alone; an update leaves the columns it does not show as they are.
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

void Recordset::Impl::insertRow()
{
    prepareDefaults();
    checkRequired();
    // The statement stays borrowed for the next insert and is reset after each run, on failure
    // too, so it can be bound again.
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
    // The new row goes to the end of keys whatever the index order, and pos does not move. If the
    // keys are not loaded yet, loadKeys will read the row with the others.
    if (keysLoaded)
        keys.push_back(sqlite3_last_insert_rowid(db->db));
}

void Recordset::Impl::updateRow()
{
    checkRequired();
    QStringList sets;
    Params values;
    for (size_t i = 0; i < names.size(); ++i) {
        // Unchanged columns stay out of the statement, and with none changed nothing is written.
        // SetField refuses fields without a base column, so baseCol is valid for each dirty one.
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
        // After the loop p is the parameter following the values: with two changed fields the row
        // id is number 3.
        sqlite3_bind_int64(s, p, keys[size_t(pos)]);
        stepOrFail(s, sql);
    } catch (...) {
        db->giveBack(sql, s);
        throw;
    }
    db->giveBack(sql, s);
    curPos = -2;
}

void Recordset::Impl::startChange()
{
    check();
    if (!updatable())
        raise(err::NotUpdatable);
    mode = None;
    // Tested before hasCurrent, which is also false for a deleted row and would give the less
    // exact error.
    if (currentDeleted)
        raise(err::RecordDeleted);
    if (!hasCurrent())
        raise(err::NoCurrentRecord);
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
    d->startChange();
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
    // Set after the conversion, so a value that raises leaves both buf and dirty as they were.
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
    // Reached when the write succeeds. If it raises, mode and buf stay, and the caller can correct
    // a field and call Update again or drop the edit.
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
    d->startChange();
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
    // pos stays and now points at the next row: keys {10, 20, 30} with pos 1 become {10, 30}, and
    // pos 1 is 30. currentDeleted keeps that row from being read as current until a move.
    d->keys.erase(d->keys.begin() + d->pos);
    d->currentDeleted = true;
    // cur may still hold the deleted row under this same position.
    d->curPos = -2;
}

} // namespace dao
