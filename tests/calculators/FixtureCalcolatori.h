#pragma once

// A case database built with the program's own schema in a scratch folder,
// with the supplied reference rows of the tables a test names.

#include "casefile/computation/Indici.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <QDate>
#include <gtest/gtest.h>

class FixtureCalcolatori : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        bytArrotondamentoISTAT = 1;
    }

    void TearDown() override
    {
        dbArchivio.reset();
        db.reset();
    }

    void carica(std::initializer_list<const char *> tabelle)
    {
        dao::TransactionGuard t; // one commit, not one a row
        for (const char *n : tabelle)
            ASSERT_GT(CaricaDatiTabella(*db, QString::fromUtf8(n)), 0) << n;
        t.commit();
    }

    // One rate row as the program adds them.
    void tasso(const QString &tabella, const char *data, double t)
    {
        db->Execute(QStringLiteral("INSERT INTO %1 (Data, Tasso, Chiave, Causale, TassoAuto) "
                                   "VALUES (?, ?, \"VESTRO\", \"D.M.\", True);")
                        .arg(tabella),
                    {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
                     dao::Variant::single(float(t))});
    }

    long righeScal()
    {
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT Count(*) FROM Scal;"), dao::RecordsetType::Snapshot);
        return long(rs->Fields(0).toDouble());
    }

    TempDir dir;
    dao::DatabasePtr db;
};

// One year of an index table; months not listed are 0 (not published).
inline void indiciAnno(dao::Database &db, const QString &tabella, int anno, const QList<double> &mesi)
{
    static const char *const nomi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                         "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
    QStringList colonne{QStringLiteral("Anno")};
    QStringList segnaposto{QStringLiteral("?")};
    dao::Params valori{dao::Variant::integer(anno)};
    for (int m = 0; m < 12; ++m) {
        colonne << QString::fromLatin1(nomi[m]);
        segnaposto << QStringLiteral("?");
        valori << dao::Variant::single(float(m < mesi.size() ? mesi.at(m) : 0.0));
    }
    db.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                   .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
               valori);
}
