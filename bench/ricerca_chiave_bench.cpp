// Lookups by key on an archive of 50.030 cases with 200.031 bands and
// 200.120 movements: 200 lookups of a case (the program's lookup of one value
// by key), of the band rate of a case at a date (the computation's lookup at
// every row of a banded case) and of the count of a case's movements. Each
// runs on the archive as the release before this one left it (its indexes
// compare with the engine's comparison, the key columns with the program's:
// every lookup reads the whole table) and as this release's start leaves it
// (the key columns compare as their indexes: every lookup searches one).
//
// Target: a lookup of a case's rows costs what it costs on an archive of a
// few cases; 200 lookups of any kind well under 0,1 s. The first start of
// this release on such an archive, which makes those tables again once,
// stays within a few seconds.

#include "casefile/computation/TassiTabelle.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace
{

constexpr int kCasi = 50030;
constexpr int kScaglioni = 200031;
constexpr int kMovimentiACaso = 4;
constexpr int kRicerche = 200;

QTemporaryDir &cartella()
{
    static QTemporaryDir d;
    return d;
}

QString chiave(int caso)
{
    return QStringLiteral("%1%2%3").arg(caso + 1, 7, 10, QLatin1Char('0')).arg(2000 + caso % 25).arg(1, 4, 10,
                                                                                                     QLatin1Char('0'));
}

void esegui(sqlite3 *db, const char *sql)
{
    char *errore = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &errore) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", errore);
        std::abort();
    }
}

// The archive made once by the program's schema, its rows written straight
// into the engine (the writing is not measured).
QString archivioCompleto()
{
    const QString modello = cartella().filePath(QStringLiteral("modello.mdb"));
    if (QFile::exists(modello))
        return modello;
    auto db = dao::Database::create(modello);
    CreaTabelleArchivio(*db);
    sqlite3 *h = db->handle();
    esegui(h, "PRAGMA synchronous = OFF; BEGIN");
    sqlite3_stmt *dati = nullptr, *scaglione = nullptr, *movimento = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, DataInizio, DataFine) "
                       "VALUES (?, ?, 1, ?, 36526, 46022)",
                       -1, &dati, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimoE, "
                       "ImportoMassimoE, Tasso, TassoDebitore) VALUES (?, ?, 36526, 46022, ?, ?, ?, 0)",
                       -1, &scaglione, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO ScalTot (Data, Chiave, AnticipoE, TassoDebitore) VALUES (?, ?, -100, 0)", -1,
                       &movimento, nullptr);
    for (int i = 0; i < kCasi; ++i) {
        const QByteArray k = chiave(i).toUtf8();
        sqlite3_bind_int(dati, 1, 2000 + i % 25);
        sqlite3_bind_int(dati, 2, i + 1);
        sqlite3_bind_text(dati, 3, k.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(dati);
        sqlite3_reset(dati);
        for (int m = 0; m < kMovimentiACaso; ++m) {
            sqlite3_bind_double(movimento, 1, 36600 + 30 * m);
            sqlite3_bind_text(movimento, 2, k.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(movimento);
            sqlite3_reset(movimento);
        }
    }
    // Four brackets a case, the rest to the first cases.
    for (int s = 0; s < kScaglioni; ++s) {
        const int caso = s < 4 * kCasi ? s / 4 : s % kCasi;
        const int fascia = s % 4;
        const QByteArray k = chiave(caso).toUtf8();
        sqlite3_bind_int(scaglione, 1, s + 1);
        sqlite3_bind_text(scaglione, 2, k.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(scaglione, 3, fascia * 10000.0 + 0.01);
        sqlite3_bind_double(scaglione, 4, fascia == 3 ? 999999999999.99 : (fascia + 1) * 10000.0);
        sqlite3_bind_double(scaglione, 5, 2.0 + fascia);
        sqlite3_step(scaglione);
        sqlite3_reset(scaglione);
    }
    sqlite3_finalize(dati);
    sqlite3_finalize(scaglione);
    sqlite3_finalize(movimento);
    esegui(h, "COMMIT");
    db->close();
    return modello;
}

// The archive as the release before this one left it: the key columns
// compare with the program's comparison, their indexes with the engine's.
void comeLaVersionePrecedente(const QString &percorso)
{
    {
        auto db = dao::Database::open(percorso);
        db->Execute(QStringLiteral("DROP INDEX Chiave ON ScalTot;"));
        db->Execute(QStringLiteral("DROP INDEX Chiave ON RaccoltaInformazioni;"));
        db->close();
    }
    sqlite3 *h = nullptr;
    sqlite3_open(percorso.toUtf8().constData(), &h);
    int versione = 0;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "PRAGMA schema_version", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        versione = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    esegui(h, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '\"Chiave\" "
                             "TEXT COLLATE NOCASE', '\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = 'table'; "
                             "PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
                  .arg(versione + 1)
                  .toUtf8()
                  .constData());
    sqlite3_close(h);
}

// The archive of the benchmark's state open as dbArchivio: 0 as the release
// before this one left it, 1 after this release's start.
void apri(int stato)
{
    dbArchivio.reset();
    const QString percorso = cartella().filePath(QStringLiteral("archivio%1.mdb").arg(stato));
    if (!QFile::exists(percorso)) {
        QFile::copy(archivioCompleto(), percorso);
        comeLaVersionePrecedente(percorso);
        if (stato == 1) {
            auto db = dao::Database::open(percorso);
            AggiornaStrutturaArchivio(*db);
            db->close();
        }
    }
    dbArchivio = dao::Database::open(percorso);
}

void CasoPerChiave(benchmark::State &state)
{
    apri(int(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < kRicerche; ++i)
            benchmark::DoNotOptimize(CercaValore(*dbArchivio, QStringLiteral("Dati"), QStringLiteral("DataInizio"),
                                                 QStringLiteral("Chiave"), dao::Variant(chiave(i * 241 % kCasi))));
    dbArchivio.reset();
}

void TassoDelloScaglioneDelCaso(benchmark::State &state)
{
    apri(int(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < kRicerche; ++i)
            benchmark::DoNotOptimize(
                TassoScaglione(chiave(i * 241 % kCasi), QDate(2010, 6, 30), true, 25000.0, false));
    dbArchivio.reset();
}

void MovimentiDelCaso(benchmark::State &state)
{
    apri(int(state.range(0)));
    for (auto _ : state)
        for (int i = 0; i < kRicerche; ++i)
            benchmark::DoNotOptimize(ContaMovimentiPratica(chiave(i * 241 % kCasi)));
    dbArchivio.reset();
}

// The start of this release on the archive the release before it left: the
// steps that give the key columns their index's comparison (the tables of
// the cases, bands and movements made again with their rows) and the new
// indexes. Paid once, at the first start.
void PrimoAvvioSullArchivioDellaVersionePrecedente(benchmark::State &state)
{
    const QString percorso = cartella().filePath(QStringLiteral("primo-avvio.mdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(percorso);
        QFile::copy(archivioCompleto(), percorso);
        comeLaVersionePrecedente(percorso);
        auto db = dao::Database::open(percorso);
        state.ResumeTiming();
        AggiungiIndiceChiave(*db);
        IndiciConIlConfrontoDelMotore(*db);
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PrimoAvvioSullArchivioDellaVersionePrecedente)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CasoPerChiave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TassoDelloScaglioneDelCaso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MovimentiDelCaso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    dbArchivio.reset();
    return 0;
}
