#pragma once

// A case database built with the program's own schema in a scratch folder;
// a test loads the supplied rows of the tables it names.

#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDate>
#include <gtest/gtest.h>

class FixtureTabelle : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
    }

    void TearDown() override
    {
        dbArchivio.reset();
        db.reset();
    }

    void carica(std::initializer_list<const char *> tabelle)
    {
        dao::TransactionGuard t;
        for (const char *n : tabelle)
            ASSERT_GT(CaricaDatiTabella(*db, QString::fromUtf8(n)), 0) << n;
        t.commit();
    }

    static QDate d(const char *testo)
    {
        return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd-MM-yyyy"));
    }

    long conta(const QString &sql, const dao::Params &p = {})
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
        return rs->eof() ? 0 : long(dao::nzLong(rs->Fields(0)));
    }

    // Rows of a supplied CSV, header and comments left out.
    static int righeCsv(const QString &tabella)
    {
        return int(LeggiCsv(DatiRiferimentoCsv(tabella)).size()) - 1;
    }

    TempDir dir;
    dao::DatabasePtr db;
};
