// The first start on a large archive of an earlier release: the table of
// movements (200.000 and 1.800.000 rows) made again with its rows, as the
// upgrade does once for a key column that compares with the program's
// comparison. Measured with the copy in one statement (nobody watching) and
// in stretches that tell how far they have gone (the start window watching).
//
// Target: the copy that tells its progress within 1.3x of the one that does
// not.

#include "common/dbhelpers/DbHelpers.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace
{

QTemporaryDir &cartella()
{
    static QTemporaryDir d;
    return d;
}

QString modello(int righe)
{
    return cartella().filePath(QStringLiteral("modello%1.mdb").arg(righe));
}

void sql(dao::Database &db, const QString &istruzione)
{
    char *errore = nullptr;
    if (sqlite3_exec(db.handle(), istruzione.toUtf8().constData(), nullptr, nullptr, &errore) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", errore);
        std::abort();
    }
}

// Once: an archive whose ScalTot holds `righe` movements under a key column
// of the earlier release (the program's comparison, no index).
void preparaModello(int righe)
{
    const QString percorso = modello(righe);
    if (QFile::exists(percorso))
        return;
    auto db = CreaArchivioIniziale(percorso, ChiaveDatabase());
    db->Execute(QStringLiteral("DROP INDEX Chiave ON ScalTot;"));
    sql(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO ScalTot (Chiave, Data, Causale, AnticipoE) SELECT printf('%015d', i % "
                            "60053), 40000 + i % 9000, 'Acconto della pratica', -10.5 FROM n;")
                 .arg(righe));
    int versione = 0;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db->handle(), "PRAGMA schema_version", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        versione = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sql(*db, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                            "'\"Chiave\" TEXT COLLATE NOCASE', '\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = "
                            "'table' AND name = 'ScalTot'; PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
                 .arg(versione + 1));
    db->close();
}

void Rifacimento(benchmark::State &state, bool avanzamento)
{
    const int righe = int(state.range(0));
    preparaModello(righe);
    qint64 segnalazioni = 0;
    if (avanzamento)
        dao::Database::setRebuildProgress([&](const QString &, qint64, qint64) { ++segnalazioni; });
    for (auto _ : state) {
        const QString copia = cartella().filePath(QStringLiteral("copia.mdb"));
        QFile::remove(copia);
        QFile::copy(modello(righe), copia);
        auto db = dao::Database::open(copia, ChiaveDatabase());
        QElapsedTimer t;
        t.start();
        AggiungiIndiceChiave(*db);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        db->close();
    }
    dao::Database::setRebuildProgress({});
    state.counters["segnalazioni"] = double(segnalazioni);
}

void RifacimentoSilenzioso(benchmark::State &state)
{
    Rifacimento(state, false);
}

void RifacimentoConAvanzamento(benchmark::State &state)
{
    Rifacimento(state, true);
}

} // namespace

BENCHMARK(RifacimentoSilenzioso)->Arg(200000)->Arg(1800000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RifacimentoConAvanzamento)
    ->Arg(200000)
    ->Arg(1800000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
