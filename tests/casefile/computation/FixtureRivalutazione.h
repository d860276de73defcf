#pragma once

// A scratch case database built with the program's own schema, with helpers
// that write the reference rows a test needs and the statement rows as the
// builders and the movements grid would, and a computation context served by
// the default services (the reference tables of the case database).

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/avvio/StatoProgramma.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class FixtureRivalutazione : public ::testing::Test
{
  protected:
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
        bytArrotondamentoISTAT = 1; // the preference's default
    }

    void TearDown() override
    {
        ctx.rsScal.reset();
        ctx.rsScalProvvisorio.reset();
        bytArrotondamentoISTAT = 1;
        dbArchivio.reset();
        db.reset();
    }

    static QDate d(const char *testo)
    {
        return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd-MM-yyyy"));
    }

    // One year of an index table; months not given are 0 (not published).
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

    // Every year from `primo` to `ultimo` with the same value in each month.
    void indiciCostanti(const QString &tabella, int primo, int ultimo, double valore)
    {
        for (int a = primo; a <= ultimo; ++a)
            indici(tabella, a, QList<double>(12, valore));
    }

    void correzione(int indice, const char *inizioMin, const char *inizioMax, const char *fineMin,
                    const char *fineMax, double coefficiente, double coefficiente2011)
    {
        db->Execute(
            QStringLiteral("INSERT INTO CoefficientiDiCorrezione (Indice, DataInizioMin, DataInizioMax, "
                           "DataFineMin, DataFineMax, Coefficiente, Coefficiente2011) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?);"),
            {dao::Variant::integer(indice), dao::Variant(d(inizioMin)), dao::Variant(d(inizioMax)),
             dao::Variant(d(fineMin)), dao::Variant(d(fineMax)), dao::Variant::single(float(coefficiente)),
             dao::Variant(coefficiente2011)});
    }

    // The supplied rows of one reference table.
    void riferimento(const QString &tabella)
    {
        db->BeginTrans();
        CaricaDatiTabella(*db, tabella);
        db->CommitTrans();
    }

    // A row the program builds, with its rate and key.
    void automatica(const char *data, const QString &causale, double tasso, const QString &chiave = QString())
    {
        db->Execute(
            QStringLiteral(
                "INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Chiave) VALUES (?, ?, True, ?, ?);"),
            {dao::Variant(d(data)), dao::Variant(causale), dao::Variant::single(float(tasso)),
             chiave.isNull() ? dao::Variant() : dao::Variant(chiave)});
    }

    // The final row as the compute command writes it.
    void finale(const char *data)
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                    {dao::Variant(d(data)), dao::Variant(CausaleDataFinale)});
    }

    // A user movement in euro as the grid writes it.
    void movimento(const char *data, double importo, const QString &causale, double tasso,
                   const QString &chiave = QStringLiteral("000000120210001"))
    {
        db->Execute(QStringLiteral("INSERT INTO Scal (Data, Anticipo, AnticipoE, Tasso, Causale, TassoAuto, "
                                   "ValutaOriginaria, Chiave) VALUES (?, 0, ?, ?, ?, False, \"E\", ?);"),
                    {dao::Variant(d(data)), dao::Variant(importo), dao::Variant::single(float(tasso)),
                     dao::Variant(causale), dao::Variant(chiave)});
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
        ctx.bVerificaSanzioniCivili = true;
        return EseguiCalcolo(ctx);
    }

    const RisultatoMovimento &m(int k) const { return movimenti.at(k - 1); }
    int numeroMovimenti() const { return movimenti.size() - 1; }

    TempDir dir;
    int numeroDatabase = 0;
    dao::DatabasePtr db;
    RecordPratica pratica;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti{RisultatoMovimento{}};
};
