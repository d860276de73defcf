#pragma once

#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>

namespace dao {

// A DAO-like recordset. Table and dynaset recordsets see their own edits;
// a snapshot is a copy taken when it opens and does not see later changes;
// forward-only reads once, front to back. Reading a field with no current
// record (EOF or BOF) raises 3021.
class Recordset
{
public:
    ~Recordset();

    RecordsetType type() const;

    // Field access by name (case insensitive; unknown name raises 3265) or index.
    Variant Fields(const QString &name) const;
    Variant Fields(int index) const;
    int fieldCount() const;
    QString fieldName(int index) const;
    QStringList fieldNames() const;

    bool eof() const;
    bool bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long RecordCount() const; // rows visited so far for forward-only, else all rows
    long AbsolutePosition() const;

    // Editing (table and dynaset). AddNew starts a new row with the field
    // defaults; Edit the current row; SetField assigns; Update writes (TEXT
    // length 3163, Required 3314, zero-length 3315, duplicate key 3022);
    // CancelUpdate drops the pending edit.
    void AddNew();
    void Edit();
    void SetField(const QString &name, const Variant &value);
    void SetField(int index, const Variant &value);
    void Update();
    void CancelUpdate();
    void Delete();

    // Table-type only: Index = "PrimaryKey", then Seek("=", values) or the
    // comparison operators "<", "<=", ">=", ">"; NoMatch tells whether it found a row.
    void setIndex(const QString &indexName);
    void Seek(const QString &op, const Params &keyValues);
    // Dynaset/snapshot: FindFirst/FindNext/FindLast/FindPrevious with a Jet criteria expression.
    void FindFirst(const QString &criteria);
    void FindNext(const QString &criteria);
    void FindLast(const QString &criteria);
    void FindPrevious(const QString &criteria);
    bool NoMatch() const;

    void Close();

    struct Impl;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace dao
