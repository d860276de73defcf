#pragma once

// The state of an open recordset, shared by the layer's recordset sources.

#include "platform/dao/Internal.h"

namespace dao {

namespace detail {
constexpr int kNotSupported = 3251;  // operation not supported for this type of object
constexpr int kInvalidObject = 3420; // object invalid or no longer set
constexpr int kNotAnIndex = 3800;
} // namespace detail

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
    std::shared_ptr<detail::TableInfo> base;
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

    std::vector<QString> origins;
    std::vector<std::pair<size_t, QString>> renamed;
    QString missingRequired; // a required field the recordset does not show and that has no default

    bool keyset() const { return !materialized && type != RecordsetType::ForwardOnly; }
    bool updatable() const { return base && keyset(); }
    void check() const;

    // Columns and statements (Recordset.cpp).
    int col(const QString &name) const;
    void addColumn(const QString &name, const FieldDef *def, int baseIndex);
    void describe(sqlite3_stmt *s);
    void releaseStatements();
    void bindAll(sqlite3_stmt *s, const Params &p);
    bool stepOrFail(sqlite3_stmt *s, const QString &sql);
    Variant columnValue(sqlite3_stmt *s, int i) const { return detail::readColumn(s, i, typed[i] ? &fields[i] : nullptr); }

    // Rows (Recordset.cpp).
    void materialize(const QString &sql);
    void loadKeys();
    void ensureKeys();
    long count();
    bool hasCurrent();
    // The current row of a keyset recordset, fetched by its row id.
    const std::vector<Variant> &currentRow();
    Variant field(int i);
    void fwdStep();

    // Edits (RecordsetEdit.cpp).
    // Edit and Delete act on the current row: the recordset must be
    // updatable and stand on a row not deleted; an edit under way is dropped.
    void startChange();
    void prepareDefaults();
    void checkRequired();
    void insertRow();
    void updateRow();

    // Finding (RecordsetFind.cpp).
    bool matches(const QString &sqlCrit, long row);
    void find(const QString &criteria, long from, int step);
};

} // namespace dao
