// Step-by-step revaluation on the cost-of-living indexes with quarterly
// capitalisation, through both passes of the computation and the services
// backed by the reference tables, over statements of 1,000 to 10,000 rows.
// Prints microseconds per row: a flat figure means linear time.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/computation/rivalutazione/ServiziCalcoloCompleti.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// From 01-01-1990 a row every day: a new sum on the 10th and a payment on the 20th,
// the revaluation rows of every month end, the capitalisation rows of every
// quarter end, and the final row.
QDate riempiScal(dao::Database &db, int righe)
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
    const QDate fine = riempiScal(*db, righe);

    RecordPratica pratica;
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> movimenti(1);
    ctx.pratica = &pratica;
    ctx.movimenti = &movimenti;
    rivalutazione::ServiziCalcoloCompleti servizi(ctx);
    servizi.arrotondamentoISTAT = 1;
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

BENCHMARK(BM_RivalutazioneViaViaTrimestrale)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
