#pragma once

// A case database built with the program's own schema in a scratch folder,
// with helpers that write statement rows as the builders and the movements
// grid would.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

class FixtureCalcolo : public ::testing::Test
{
  protected:
    static constexpr double NESSUNO = std::numeric_limits<double>::quiet_NaN(); // a Null rate

    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv%1.mdb").arg(++numeroDatabase)));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        pratica = RecordPratica{};
        ctx = ContestoCalcolo{};
        movimenti = QVector<RisultatoMovimento>(1);
        ctx.pratica = &pratica;
        ctx.movimenti = &movimenti;
        ctx.bytTassoFisso = 1;
        ctx.intGiorniInAnno = 365;
    }

    void TearDown() override
    {
        ctx.rsScal.reset();
        ctx.rsScalProvvisorio.reset();
        dbArchivio.reset();
        db.reset();
    }

    static dao::Variant tasso(double t)
    {
        return std::isnan(t) ? dao::Variant() : dao::Variant::single(float(t));
    }

    // A row the program builds (rate change, capitalisation, final row).
    void automatica(const char *data, const QString &causale, double tassoCred = NESSUNO,
                    bool debitore = false, double tassoDeb = 0)
    {
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Tasso_Deb, TassoDebitore) "
                           "VALUES (?, ?, True, ?, ?, ?);"),
            {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
             dao::Variant(causale), tasso(tassoCred), tasso(tassoDeb), dao::Variant(debitore)});
    }

    // A capitalisation or final row inserted naming only date, text and flag.
    void senzaTasso(const char *data, const QString &causale)
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                    {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
                     dao::Variant(causale)});
    }

    // A user movement in euro as the grid writes it.
    void movimento(const char *data, double importo, const QString &causale, double tassoCred,
                   bool aCapitale = false, bool accessorio = false, double tassoDeb = 0)
    {
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, Anticipo, AnticipoE, ImputazioneACapitale, Tasso, "
                           "Tasso_Deb, Causale, TassoAuto, ValutaOriginaria, Accessorio) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, False, \"E\", ?);"),
            {dao::Variant(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd-MM-yyyy"))),
             dao::Variant(importo), dao::Variant(aCapitale), tasso(tassoCred), tasso(tassoDeb),
             dao::Variant(causale), dao::Variant(accessorio)});
    }

    // One year of an index table; a month not listed is 0 (not published).
    void indici(const QString &tabella, int anno, const QList<double> &mesi)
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
        db->Execute(
            QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);")
                .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
            valori);
    }

    void caso(const char *inizio, const char *fine, double capitale, double tassoConvenzionale)
    {
        ctx.txtDataInizio = QString::fromLatin1(inizio);
        ctx.txtDataFine = QString::fromLatin1(fine);
        ctx.txtCapitale = capitale;
        ctx.txtPrecetto = capitale;
        ctx.curTassoConvenzionale = tassoConvenzionale;
    }

    // The compute command's part that belongs to the computation.
    EsitoCalcolo calcola()
    {
        CompletaTassiScal(ctx);
        CaricaNuoviCapitali(ctx);
        return EseguiCalcolo(ctx);
    }

    const RisultatoMovimento &m(int k) const { return movimenti.at(k - 1); }
    int numeroMovimenti() const { return movimenti.size() - 1; }

    dao::Variant campo(const QString &sql, const QString &nome)
    {
        auto rs = db->OpenRecordset(sql, dao::RecordsetType::Snapshot);
        if (rs->eof())
            return dao::Variant();
        return rs->Fields(nome);
    }

    TempDir dir;
    int numeroDatabase = 0;
    dao::DatabasePtr db;
    RecordPratica pratica;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti{RisultatoMovimento{}};
};
