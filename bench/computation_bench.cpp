// The two passes of the case computation over statements of 100, 1,000 and
// 10,000 rows in a local case database. Prints microseconds per row.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "common/globals/StatoProgramma.h"
#include "startup/schema/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// A statement of `righe` rows: monthly rate changes, a new sum or a payment
// every few rows, quarterly capitalisation rows and the final row.
void riempiScal(dao::Database &db, int righe)
{
    db.BeginTrans();
    QDate data(1990, 1, 1);
    for (int i = 0; i < righe - 1; ++i) {
        data = data.addDays(3);
        const dao::Variant d(data);
        switch (i % 4) {
        case 0:
            db.Execute(
                QStringLiteral("INSERT INTO Scal (Data, Tasso, Causale, TassoAuto) VALUES (?, ?, ?, True);"),
                {d, dao::Variant::single(float(2 + (i % 7))), dao::Variant(QStringLiteral("Decorre tasso"))});
            break;
        case 1:
            db.Execute(QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Tasso, Causale, TassoAuto, "
                                      "ValutaOriginaria) VALUES (?, 150, 5, ?, False, \"E\");"),
                       {d, dao::Variant(QStringLiteral("Fattura"))});
            break;
        case 2:
            db.Execute(QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Tasso, Causale, TassoAuto, "
                                      "ValutaOriginaria) VALUES (?, -100, 5, ?, False, \"E\");"),
                       {d, dao::Variant(QStringLiteral("Acconto"))});
            break;
        default:
            db.Execute(
                QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                {d, dao::Variant(QStringLiteral("capitalizzazione al ") + data.toString("dd-MM-yyyy"))});
            break;
        }
    }
    db.Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
               {dao::Variant(data.addDays(1)), dao::Variant(CausaleDataFinale)});
    db.CommitTrans();
}

void BM_DuePassate(benchmark::State &state)
{
    const int righe = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    dbArchivio = db;
    bRete = false;
    riempiScal(*db, righe);

    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.movimenti = &movimenti;
    ctx.txtDataInizio = QStringLiteral("01-01-1990");
    ctx.txtCapitale = ctx.txtPrecetto = 10000;
    ctx.curTassoConvenzionale = 5;
    ctx.bAnatocismo = true;
    ctx.bTassoUsura = true;
    CompletaTassiScal(ctx);
    CaricaNuoviCapitali(ctx);

    double microsecondi = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const EsitoCalcolo e = EseguiCalcolo(ctx);
        microsecondi += t.nsecsElapsed() / 1000.0;
        if (!e.riuscito)
            state.SkipWithError(e.Messaggio().toStdString().c_str());
        // A copy: the asm constraint of DoNotOptimize may pass a double through
        // an integer register and garble the member itself.
        double totale = ctx.dblTotInt;
        benchmark::DoNotOptimize(totale);
    }
    state.counters["us_per_riga"] = microsecondi / double(state.iterations()) / righe;
    state.counters["righe"] = righe;
    dbArchivio.reset();
}

// Step-by-step revaluation on the cost-of-living indexes with quarterly
// capitalisation, through both passes and the default services backed by the
// reference tables, over statements of 1,000 to 10,000 rows. Each sum is
// revalued from its own day, and the sums gather as the case goes on: a
// period must cost the same however many there are, and 10,000 rows stay
// under 0.25 s for both passes (as BM_DuePassateRivalutazione's).
// From 01-01-1990 a row every day: a new sum on the 10th and a payment on the 20th,
// the revaluation rows of every month end, the capitalisation rows of every
// quarter end, and the final row.
QDate riempiScalGiornaliero(dao::Database &db, int righe)
{
    db.BeginTrans();
    QDate data(1990, 1, 1);
    int scritte = 0;
    auto riga = [&](const QString &causale, double importo, bool automatica) {
        db.Execute(
            QStringLiteral("INSERT INTO Scal (Data, AnticipoE, Tasso, Causale, TassoAuto, ValutaOriginaria) "
                           "VALUES (?, ?, 5, ?, ?, ?);"),
            {dao::Variant(data), dao::Variant(importo), dao::Variant(causale), dao::Variant(automatica),
             automatica ? dao::Variant() : dao::Variant(QStringLiteral("E"))});
        ++scritte;
    };
    while (scritte < righe - 1) {
        data = data.addDays(1);
        const bool fineMese = data.day() == data.daysInMonth();
        if (fineMese && data.month() % 3 == 0)
            riga(QStringLiteral("capitalizzazione al ") + data.toString(QStringLiteral("dd-MM-yyyy")), 0,
                 true);
        else if (fineMese)
            riga(QStringLiteral("rivalutazione al ") + data.toString(QStringLiteral("dd-MM-yyyy")), 0, true);
        else if (data.day() == 10 || data.day() == 20)
            riga(data.day() == 10 ? QStringLiteral("Fattura") : QStringLiteral("Acconto"),
                 data.day() == 10 ? 150.0 : -100.0, false);
        else
            riga(QStringLiteral("Movimento"), 0, false);
    }
    data = data.addDays(1);
    db.Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
               {dao::Variant(data), dao::Variant(CausaleDataFinale)});
    db.CommitTrans();
    return data;
}

void BM_RivalutazioneViaViaTrimestrale(benchmark::State &state)
{
    const int righe = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    db->BeginTrans();
    CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
    CaricaDatiTabella(*db, QStringLiteral("CoefficientiDiCorrezione"));
    db->CommitTrans();
    dbArchivio = db;
    bRete = false;
    const QDate fine = riempiScalGiornaliero(*db, righe);

    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.movimenti = &movimenti;
    bytArrotondamentoISTAT = 1;
    ctx.txtDataInizio = QStringLiteral("01-01-1990");
    ctx.txtDataFine = fine.toString(QStringLiteral("dd-MM-yyyy"));
    ctx.txtCapitale = ctx.txtPrecetto = 10000;
    ctx.curTassoConvenzionale = 5;
    ctx.bAnatocismo = true;
    ctx.bRivalutazioneSuCapitale = true;
    ctx.bRivalutazioneViaVia = true;
    ctx.bCalcoloSuCapitaleRivalutato = true;
    CompletaTassiScal(ctx);
    CaricaNuoviCapitali(ctx);

    double microsecondi = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ctx.bVerificaSanzioniCivili = true;
        const EsitoCalcolo e = EseguiCalcolo(ctx);
        microsecondi += double(t.nsecsElapsed()) / 1000.0;
        if (!e.riuscito)
            state.SkipWithError(e.Messaggio().toStdString().c_str());
        // A copy: the asm constraint of DoNotOptimize may pass a double through
        // an integer register and garble the variable itself.
        double totale = ctx.dblTotRiv;
        benchmark::DoNotOptimize(totale);
    }
    state.counters["us_per_riga"] = microsecondi / double(state.iterations()) / righe;
    state.counters["righe"] = righe;
    state.counters["movimenti"] = double(movimenti.size() - 1);
    state.counters["tot_rivalutazione"] = ctx.dblTotRiv;
    dbArchivio.reset();
}

} // namespace

// The same statements on a case that revalues by the cost-of-living indexes
// (supplied reference rows) and checks the usury thresholds.
void BM_DuePassateRivalutazione(benchmark::State &state)
{
    const int righe = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    dao::DatabasePtr db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    CaricaDatiTabella(*db, QStringLiteral("IndiciCostoVita"));
    CaricaDatiTabella(*db, QStringLiteral("CoefficientiDiCorrezione"));
    dbArchivio = db;
    bRete = false;
    riempiScal(*db, righe);

    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.movimenti = &movimenti;
    ctx.txtDataInizio = QStringLiteral("01-01-1990");
    ctx.txtCapitale = ctx.txtPrecetto = 10000;
    ctx.curTassoConvenzionale = 5;
    ctx.bRivalutazioneSuCapitale = true;
    ctx.bCalcoloSuCapitaleRivalutato = true;
    ctx.bRivalutazioneViaVia = true;
    CompletaTassiScal(ctx);
    CaricaNuoviCapitali(ctx);

    double microsecondi = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const EsitoCalcolo e = EseguiCalcolo(ctx);
        microsecondi += t.nsecsElapsed() / 1000.0;
        if (!e.riuscito)
            state.SkipWithError(e.Messaggio().toStdString().c_str());
        double totale = ctx.dblTotRiv; // a copy, as above
        benchmark::DoNotOptimize(totale);
    }
    state.counters["us_per_riga"] = microsecondi / double(state.iterations()) / righe;
    state.counters["righe"] = righe;
    dbArchivio.reset();
}

BENCHMARK(BM_DuePassateRivalutazione)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RivalutazioneViaViaTrimestrale)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DuePassate)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
