// The salvage of a damaged archive of 1,500 cases with 30 movements each
// (45,000 movements), as the start's recovery and the restore of a damaged
// copy run it: pages garbled here and there over the file, forty pages in a
// row, and the file's last pages (the table's last leaves); and the forty
// pages in a row of an archive whose movements' row ids lie 50 apart, as
// many saves of its cases leave them.
//
// Target: a few seconds at most for each, the engine's key derivation of the
// two files included; the check of a sound copy's rows against its indexes
// well under a second.

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/FileCheck.h"
#include "platform/dao/IndexCheck.h"
#include "startup/schema/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

using dao::Variant;

namespace
{

QTemporaryDir &cartella()
{
    static QTemporaryDir d;
    return d;
}

// The sound archive (made once) and its page size.
const QString &archivio(int *lato)
{
    static int pagina = 0;
    static const QString percorso = [] {
        const QString p = cartella().filePath(QStringLiteral("VestroRiv.mdb"));
        auto db = dao::Database::create(p, ChiaveDatabase());
        CreaTabelleArchivio(*db);
        dao::TransactionGuard t;
        for (int c = 1; c <= 1500; ++c) {
            const QString k = QStringLiteral("%1%2%3")
                                  .arg(c, 7, 10, QLatin1Char('0'))
                                  .arg(2024)
                                  .arg(1, 4, 10, QLatin1Char('0'));
            db->Execute(
                QStringLiteral(
                    "INSERT INTO Dati (Anno, Numero, ProgressivoPratica, Chiave, Creditore, Euro, "
                    "CapitaleE, PrecettoE, Movimenti) VALUES (2024, ?, 1, ?, 'Rossi', True, 1000, 1200, 30)"),
                {Variant(c), Variant(k)});
            for (int m = 0; m < 30; ++m)
                db->Execute(QStringLiteral(
                                "INSERT INTO ScalTot (Data, AnticipoE, Chiave, Causale) VALUES (?, ?, ?, ?)"),
                            {Variant(QDate(2020, 1, 1).addDays(m)), Variant(10.0 * m), Variant(k),
                             Variant(QStringLiteral("Acconto numero %1 della pratica %2").arg(m).arg(c))});
        }
        t.commit();
        db->close();
        pagina = dao::checkFile(p, ChiaveDatabase()).pageSize;
        return p;
    }();
    *lato = pagina;
    return percorso;
}

// The same archive with the movements' row ids 50 apart, written anew.
const QString &archivioDistanziato(int *lato)
{
    static const QString percorso = [] {
        int l = 0;
        const QString p = cartella().filePath(QStringLiteral("distanziato.mdb"));
        QFile::copy(archivio(&l), p);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(p).constData(), &db);
        const QByteArray k = ChiaveDatabase().toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        // Below every id first, so that no new id meets an old one.
        sqlite3_exec(db, "UPDATE ScalTot SET rowid = -rowid; UPDATE ScalTot SET rowid = -rowid * 50; VACUUM;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return p;
    }();
    archivio(lato);
    return percorso;
}

// 64 bytes garbled in each of `pagine` (1-based).
QByteArray guasta(QByteArray b, const QList<qint64> &pagine, int lato)
{
    for (const qint64 p : pagine)
        b.replace((p - 1) * lato + lato / 3, 64, QByteArray(64, '\x5A'));
    return b;
}

void salva(benchmark::State &state, const QList<qint64> &(*pagine)(qint64 totale), bool distanziato = false)
{
    int lato = 0;
    const QString sorgente = distanziato ? archivioDistanziato(&lato) : archivio(&lato);
    QFile f(sorgente);
    f.open(QIODevice::ReadOnly);
    const QByteArray buono = f.readAll();
    const QByteArray guasto = guasta(buono, pagine(buono.size() / lato), lato);
    const QString danneggiato = cartella().filePath(QStringLiteral("danneggiato.mdb"));
    const QString copia = cartella().filePath(QStringLiteral("copia.mdb"));
    qint64 righe = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copia);
        QFile d(danneggiato);
        d.open(QIODevice::WriteOnly | QIODevice::Truncate);
        d.write(guasto);
        d.close();
        state.ResumeTiming();
        righe = dao::salvage(danneggiato, copia, ChiaveDatabase()).rows;
    }
    state.counters["righe"] = double(righe);
}

// Ten pages spread over the file, from the 50th on.
const QList<qint64> &sparse(qint64 totale)
{
    static QList<qint64> p;
    p.clear();
    for (int i = 0; i < 10; ++i)
        p << 50 + (totale - 60) * i / 10;
    return p;
}

// Forty pages in a row in the middle of the file: a bad stretch of disk.
const QList<qint64> &tratto(qint64 totale)
{
    static QList<qint64> p;
    p.clear();
    for (int i = 0; i < 40; ++i)
        p << totale / 2 + i;
    return p;
}

// The file's last three pages: the last leaves written.
const QList<qint64> &ultime(qint64 totale)
{
    static QList<qint64> p;
    p = {totale - 2, totale - 1, totale};
    return p;
}

void SalvataggioPagineSparse(benchmark::State &state)
{
    salva(state, &sparse);
}
void SalvataggioTrattoDiPagine(benchmark::State &state)
{
    salva(state, &tratto);
}
void SalvataggioUltimePagine(benchmark::State &state)
{
    salva(state, &ultime);
}
void SalvataggioTrattoDiPagineRigheDistanti(benchmark::State &state)
{
    salva(state, &tratto, true);
}

// The check of a sound copy's rows against its indexes, which the restore
// and the search make of every copy of ours before they read it (the file
// opened read-only, as they open it).
void ControlloRigheEIndici(benchmark::State &state)
{
    int lato = 0;
    const QString sorgente = archivio(&lato);
    qint64 discordi = 0;
    for (auto _ : state) {
        auto db = dao::Database::open(sorgente, ChiaveDatabase(), true);
        discordi = dao::tablesOutOfStepWithIndexes(*db).size();
        db->close();
    }
    state.counters["tabelle discordi"] = double(discordi);
}

} // namespace

BENCHMARK(ControlloRigheEIndici)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SalvataggioPagineSparse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SalvataggioTrattoDiPagine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SalvataggioUltimePagine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SalvataggioTrattoDiPagineRigheDistanti)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
