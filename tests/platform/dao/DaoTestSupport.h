/*
 * Shared helpers for tests of the database layer: one checks that a statement fails with a given
 * DAO error number, one builds a wide table with many column types, and one flattens a query into
 * a list of text that can be compared in a single line. The error check catches only
 * dao::DaoError, so another kind of exception still fails the test by itself. A mismatch is
 * recorded without stopping the test.
 */
#pragma once

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Runs `statement` and checks that it raises the DAO error `number`.
#define EXPECT_DAO_ERROR(statement, expectedNumber)                                                                   \
    do {                                                                                                      \
        try {                                                                                                 \
            statement;                                                                                        \
            ADD_FAILURE() << "no error raised, expected " << (expectedNumber);                                       \
        } catch (const dao::DaoError &e_) {                                                                   \
            EXPECT_EQ(e_.number(), (expectedNumber)) << e_.description().toStdString();                               \
        }                                                                                                     \
    } while (0)

// The working-statement table with the fifteen columns in their order.
inline void createScal(dao::Database &db, const QString &name = QStringLiteral("Scal"))
{
    // The name is a parameter so that a second file can hold the same columns under another table
    // name.
    db.Execute(QStringLiteral("CREATE TABLE %1 (Tasso SINGLE, TassoSoglia SINGLE, Tasso_Deb SINGLE, Data DATETIME, "
                              "Anticipo CURRENCY, AnticipoE CURRENCY, Chiave TEXT(15), Causale TEXT(255), TassoAuto "
                              "LOGICAL, ValutaOriginaria TEXT(1), ImputazioneACapitale LOGICAL, TassoDebitore LOGICAL, "
                              "Accessorio LOGICAL, TassoMinimo LOGICAL, TassoMinimo_Deb LOGICAL);")
                   .arg(name));
}

// Reads the first column of every row of a query, as text.
inline QStringList column(dao::Database &db, const QString &sql, const dao::Params &params = {})
{
    QStringList out;
    auto rs = db.OpenRecordset(sql, dao::RecordsetType::Snapshot, params);
    while (!rs->eof()) {
        // Null becomes "<null>", which keeps it apart from an empty text in the expected lists.
        out << dao::nzString(rs->Fields(0), QStringLiteral("<null>"));
        rs->MoveNext();
    }
    // Rows come in the order of the query, so a test that expects several needs an ORDER BY.
    return out;
}
