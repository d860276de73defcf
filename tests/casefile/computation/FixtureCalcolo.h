#pragma once

// A case database built with the program's own schema in a scratch folder and
// an empty case, for every computation test. Statement rows go in as the
// program writes them: the builders' rows with an empty rate where a row
// carries none (`automatica`), the movements as the grid's rows that the
// compute command writes into Scal without a key (`movimento`), and the
// computation runs through the compute command itself (`calcola`), which adds
// the final row, completes the rates and trims the statement to the period.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/entry/ComandoCalcolo.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

class FixtureCalcolo : public ::testing::Test
{
  protected:
    static constexpr double NESSUNO = std::numeric_limits<double>::quiet_NaN(); // an empty rate

    void SetUp() override
    {
        db = dao::Database::create(dir.file(QStringLiteral("VestroRiv%1.mdb").arg(++numeroDatabase)));
        CreaTabelleArchivio(*db);
        dbArchivio = db;
        dbScal.reset();
        bRete = false;
        bytArrotondamentoISTAT = 1; // the preference's default
        ctx = ContestoCalcolo{};
        movimenti = QVector<RisultatoMovimento>(1);
        righe.clear();
        costruito.reset();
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
        bytArrotondamentoISTAT = 1;
    }

    static QDate d(const char *testo)
    {
        return QDate::fromString(QString::fromLatin1(testo), QStringLiteral("dd-MM-yyyy"));
    }

    static dao::Variant tasso(double t)
    {
        return std::isnan(t) ? dao::Variant() : dao::Variant::single(float(t));
    }

    // The case: period, capital (also the gross amount) and conventional rate.
    void caso(const char *inizio, const char *fine, double capitale, double tassoConvenzionale)
    {
        ctx.txtDataInizio = QString::fromLatin1(inizio);
        ctx.txtDataFine = QString::fromLatin1(fine);
        ctx.txtCapitale = capitale;
        ctx.txtPrecetto = capitale;
        ctx.curTassoConvenzionale = tassoConvenzionale;
    }

    // A row a builder writes: a rate change, a capitalisation or usury-period
    // row (no rate), a debtor rate row. An absent rate is empty, as the
    // builders leave it; `chiave` is the key the row copies from its table.
    void automatica(const char *data, const QString &causale, double tassoCred = NESSUNO,
                    bool debitore = false, double tassoDeb = NESSUNO, const QString &chiave = QString())
    {
        db->Execute(
            QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Tasso, Tasso_Deb, TassoDebitore, "
                           "Chiave) VALUES (?, ?, True, ?, ?, ?, ?);"),
            {dao::Variant(d(data)), dao::Variant(causale), tasso(tassoCred), tasso(tassoDeb),
             dao::Variant(debitore), chiave.isNull() ? dao::Variant() : dao::Variant(chiave)});
    }

    // A movement of the grid in euro: a payment when `importo` is negative
    // (to capital with `aCapitale`, else to interest first), otherwise a new
    // sum (an accessory with `accessorio`). The rates are the texts of the
    // rate cells as the grid writes them; a debtor cell the user never
    // entered stays empty (NESSUNO).
    void movimento(const char *data, double importo, const QString &causale, double tassoCred,
                   bool aCapitale = false, bool accessorio = false, double tassoDeb = NESSUNO)
    {
        RigaMovimento r;
        r.data = QString::fromLatin1(data);
        r.tipo = importo < 0  ? testi_griglia::Pagamento
                 : accessorio ? testi_griglia::Accessorio
                              : testi_griglia::NuovoCapitale;
        r.valuta = testi_griglia::Euro;
        r.importo = Format(std::fabs(importo), QStringLiteral("#,##0.00"));
        if (importo < 0)
            r.imputazione = aCapitale ? testi_griglia::AlCapitale : testi_griglia::AdInteressi;
        r.tassoCred = std::isnan(tassoCred) ? QString() : TestoTassoPratica(tassoCred);
        r.tassoDeb = std::isnan(tassoDeb) ? QString() : TestoTassoPratica(tassoDeb);
        r.causale = causale;
        righe << r;
    }

    // A movement of the grid entered in lire; AnticipoE is its euro value.
    void movimentoLire(const char *data, double importoLire, const QString &causale, double tassoCred,
                       bool aCapitale = false)
    {
        movimento(data, importoLire, causale, tassoCred, aCapitale);
        righe.last().valuta = testi_griglia::Lire;
        righe.last().importo = Format(std::fabs(importoLire), QStringLiteral("#,##0"));
    }

    // The compute command over the rows written so far. The builders' rows
    // written before the first computation are the statement as built: the
    // case window builds it again before every computation, since one
    // rewrites it, and so does this fixture, writing those rows again.
    EsitoCalcolo calcola()
    {
        if (!costruito)
            costruito = leggiAutomatiche();
        else
            riscriviAutomatiche();
        return entry::EseguiComandoCalcolo(ctx, righe);
    }

    std::optional<QList<dao::Params>> leggiAutomatiche()
    {
        QList<dao::Params> r;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE TassoAuto = True;"),
                                    dao::RecordsetType::Snapshot);
        campiAutomatiche.clear();
        for (int i = 0; i < rs->fieldCount(); ++i)
            campiAutomatiche << QLatin1Char('[') + rs->fieldName(i) + QLatin1Char(']');
        for (; !rs->eof(); rs->MoveNext()) {
            dao::Params riga;
            for (int i = 0; i < rs->fieldCount(); ++i)
                riga << rs->Fields(i);
            r << riga;
        }
        return r;
    }
    void riscriviAutomatiche()
    {
        db->Execute(QStringLiteral("DELETE * FROM Scal WHERE TassoAuto = True;"));
        const QString sql = QStringLiteral("INSERT INTO Scal (%1) VALUES (%2);")
                                .arg(campiAutomatiche.join(QStringLiteral(", ")),
                                     QStringList(campiAutomatiche.size(), QStringLiteral("?"))
                                         .join(QStringLiteral(", ")));
        for (const dao::Params &riga : *costruito)
            db->Execute(sql, riga);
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

    long conta(const QString &condizione)
    {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM Scal WHERE ") + condizione +
                                        QStringLiteral(";"),
                                    dao::RecordsetType::Snapshot);
        return long(rs->Fields(0).toLong());
    }

    // --- Reference rows ---------------------------------------------------------------

    // One year of an index table; a month not listed is 0 (not published).
    void indici(const QString &tabella, int anno, const QList<double> &mesi)
    {
        static const char *const nomi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                                             "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
        QStringList colonne{QStringLiteral("Anno")};
        QStringList segnaposto{QStringLiteral("?")};
        dao::Params valori{dao::Variant::integer(anno)};
        for (int k = 0; k < 12; ++k) {
            colonne << QString::fromLatin1(nomi[k]);
            segnaposto << QStringLiteral("?");
            valori << dao::Variant::single(float(k < mesi.size() ? mesi.at(k) : 0.0));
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

    TempDir dir;
    int numeroDatabase = 0;
    dao::DatabasePtr db;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti{RisultatoMovimento{}};
    QList<RigaMovimento> righe; // the grid's movement rows
    // The builders' rows as the first computation found them.
    std::optional<QList<dao::Params>> costruito;
    QStringList campiAutomatiche;
};
