#pragma once

// The scratch case database both computation fixtures start from: the
// program's own schema in a scratch folder, an empty context over an empty
// case, and the helpers every computation test writes its rows with.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

class FixtureCaso : public ::testing::Test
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
    }

    void TearDown() override
    {
        ctx.rsScal.reset();
        ctx.rsScalProvvisorio.reset();
        dbArchivio.reset();
        db.reset();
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
        if (verificaSanzioniCivili)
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
    bool verificaSanzioniCivili = false; // set on the context just before computing
};
