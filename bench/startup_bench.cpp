// The database work of every start on archives of 1,000 and 10,000 cases with
// 20 movements each: opening, clean-up and upgrade probes, the open end of
// the correction coefficients, and the rebuild of the case summary table.
// The rebuild is compared with a bare prepared insert of the same rows in one
// transaction, the least any rebuild can cost.
//
// Targets: rebuild within 2x of the bare insert; the whole start-up work for
// 10,000 cases under 1 s.

#include "casefile/management/RaccoltaInformazioni.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaDateCoefficienti.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using dao::Variant;

namespace
{

// The folder is made at the first call and shared by every benchmark of the run, so an archive
// built for one is found again by the next. Being a function static it lasts until the program
// ends, and QTemporaryDir then removes it with the archives inside.
QTemporaryDir &cartella()
{
    static QTemporaryDir d;
    return d;
}

// The number of cases is part of the file name, so the archives of both sizes stand side by side
// in the same folder, for example VestroRiv1000.mdb and VestroRiv10000.mdb.
QString archivio(int casi)
{
    return cartella().filePath(QStringLiteral("VestroRiv%1.mdb").arg(casi));
}

// Builds (once) an archive with the supplied reference rows and `casi` cases
// of 20 movements each.
void preparaArchivio(int casi)
{
    const QString percorso = archivio(casi);
    // The file itself is the mark that the archive was built. A benchmark that runs later
    // therefore also inherits the summary rows that earlier ones left in it.
    if (QFile::exists(percorso))
        return;
    auto db = CreaArchivioIniziale(percorso, ChiaveDatabase());
    // One transaction spans both tables: each case adds 21 rows, so 10,000 cases write 210,000
    // rows, which would be far slower if each were committed by itself.
    dao::TransactionGuard t;
    auto dati = db->OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
    auto scal = db->OpenRecordset(QStringLiteral("ScalTot"), dao::RecordsetType::Table);
    for (int i = 0; i < casi; ++i) {
        // The years cycle from 2000 to 2024: case 24 falls in 2024 and case 25 is back in 2000.
        // Every start date thus comes before the fixed end date of 2025.
        const int anno = 2000 + i % 25;
        // The key is fifteen digits: the number padded to nine, the four of the year and the
        // progressive padded to two. For i = 0 it is 000000001200001. The movements below repeat
        // it, which ties them to their case.
        const QString chiave = QStringLiteral("%1%2%3")
                                   .arg(i + 1, 9, 10, QLatin1Char('0'))
                                   .arg(anno)
                                   .arg(1, 2, 10, QLatin1Char('0'));
        dati->AddNew();
        dati->SetField(QStringLiteral("Anno"), Variant(anno));
        dati->SetField(QStringLiteral("Numero"), Variant(i + 1));
        dati->SetField(QStringLiteral("ProgressivoPratica"), Variant(1));
        dati->SetField(QStringLiteral("Chiave"), Variant(chiave));
        dati->SetField(QStringLiteral("Creditore"), Variant(QStringLiteral("Creditore %1").arg(i)));
        dati->SetField(QStringLiteral("Debitore"), Variant(QStringLiteral("Debitore %1").arg(i)));
        dati->SetField(QStringLiteral("Euro"), Variant(i % 3 != 0));
        dati->SetField(QStringLiteral("Capitale"), Variant(1000000.0 + i));
        dati->SetField(QStringLiteral("Precetto"), Variant(1200000.0 + i));
        dati->SetField(QStringLiteral("CapitaleE"), Variant(1000.0 + i));
        dati->SetField(QStringLiteral("PrecettoE"), Variant(1200.0 + i));
        dati->SetField(QStringLiteral("DataInizio"), Variant(QDate(anno, 1, 1)));
        dati->SetField(QStringLiteral("DataFine"), Variant(QDate(2025, 12, 31)));
        // Remainders by different divisors mix the options, so the cases do not all describe the
        // same choices. For i = 5 the credit type is 5, the index choice 5, the rate type 2 and
        // the legal rate is on.
        dati->SetField(QStringLiteral("TipoCredito"), Variant(i % 8));
        dati->SetField(QStringLiteral("RivalutazioneSuCapitale"), Variant(i % 2 == 0));
        dati->SetField(QStringLiteral("RivalutazioneEInteressi"), Variant(true));
        dati->SetField(QStringLiteral("CalcoloSuCapitaleRivalutato"), Variant(i % 4 == 0));
        dati->SetField(QStringLiteral("IndiciDaUtilizzare"), Variant(i % 10));
        dati->SetField(QStringLiteral("TipoTasso"), Variant(i % 3));
        dati->SetField(QStringLiteral("InteresseLegale"), Variant(i % 5 == 0));
        dati->SetField(QStringLiteral("TassoFisso"), Variant::byte(i % 3));
        dati->SetField(QStringLiteral("TassoConvenzionale"), Variant::currency(4.5));
        // The list has five names and i % 5 runs from 0 to 4, so the index stays in range; i = 3
        // gives MORA7.
        dati->SetField(QStringLiteral("TassoDaUtilizzare_19_1_9"),
                       Variant(QStringList{"EURIBOR", "UFFI", "PRIM", "MORA7", "LIBERO"}.at(i % 5)));
        dati->SetField(QStringLiteral("GiorniInAnno"), Variant(i % 2 ? 365 : 360));
        dati->SetField(QStringLiteral("VerificaUsura"), Variant(i % 2));
        dati->SetField(QStringLiteral("CategoriaOperazione"), Variant(QStringLiteral("Mutui a tasso fisso")));
        dati->Update();
        for (int m = 0; m < 20; ++m) {
            scal->AddNew();
            scal->SetField(QStringLiteral("Chiave"), Variant(chiave));
            // Movements fall on the first of successive months, the last one 19 months after the
            // first: a case of 2024 ends on 1 August 2025, still inside its period.
            scal->SetField(QStringLiteral("Data"), Variant(QDate(anno, 1, 1).addMonths(m)));
            scal->SetField(QStringLiteral("AnticipoE"), Variant(100.0 * (m + 1)));
            scal->SetField(QStringLiteral("Causale"), Variant(QStringLiteral("Pagamento %1").arg(m + 1)));
            // Only the first movement carries a rate other than zero.
            scal->SetField(QStringLiteral("Tasso_Deb"), Variant::single(m == 0 ? 0.001f : 0.0f));
            scal->Update();
        }
    }
    // Both recordsets are closed before the commit, and the database after it, so each benchmark
    // opens the finished file by itself.
    dati->Close();
    scal->Close();
    t.commit();
    db->close();
}

// Milliseconds of each phase, by archive size, for the summary at the end.
QMap<QString, QMap<int, std::vector<double>>> &tempi()
{
    // QMap keeps its keys sorted, so the summary lists phases alphabetically and sizes in
    // ascending order, whatever order the benchmarks ran in. Indexing with a new phase or size
    // creates an empty list.
    static QMap<QString, QMap<int, std::vector<double>>> t;
    return t;
}

// Works on its own copy, since sorting must not disturb the recorded times. With an odd count it
// returns the middle value (5, 9, 7 gives 7), with an even count the upper of the two middle ones.
// An empty list gives 0, which main relies on for benchmarks that did not run.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the function once and returns the elapsed wall time in milliseconds with its fraction:
// 2,500,000 ns become 2.5.
template <typename F> double cronometra(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The start on an archive that a previous start has already summarised:
// the usual case.
void LavoroAvvio(benchmark::State &state)
{
    const int casi = int(state.range(0));
    preparaArchivio(casi);
    {
        // Writes the summary before any measurement, so that even the first iteration finds it in
        // place. The inner scope lets go of this connection before the loop opens its own.
        auto db = dao::Database::open(archivio(casi), ChiaveDatabase());
        RicostruisciRaccoltaInformazioni(*db, QStringLiteral("€"));
    }
    for (auto _ : state) {
        double apertura = 0, aggiornamento = 0, coefficienti = 0, raccolta = 0;
        dao::DatabasePtr db;
        apertura = cronometra([&] { db = dao::Database::open(archivio(casi), ChiaveDatabase()); });
        // LeggiPreferenza is given no database, so the global one must be set before the next
        // phase; the assignment itself is not timed.
        dbArchivio = db;
        aggiornamento = cronometra([&] {
            AggiornaStrutturaArchivio(*db);
            LeggiPreferenza(QStringLiteral("SimboloEuro"));
            LeggiPreferenza(QStringLiteral("MemorizzaFinestre"));
            LeggiPreferenza(QStringLiteral("ArrotondamentoISTAT"));
        });
        coefficienti = cronometra([&] { AggiornaDateCoefficienti(*db, DataFineCoefficienti()); });
        raccolta = cronometra([&] { RicostruisciRaccoltaInformazioni(*db, QStringLiteral("€")); });
        // Both references go, outside the timed phases, so the next iteration has to open the
        // archive again and the closing is not counted.
        dbArchivio.reset();
        db.reset();
        tempi()["apertura"][casi].push_back(apertura);
        tempi()["pulizia e aggiornamento"][casi].push_back(aggiornamento);
        tempi()["coefficienti"][casi].push_back(coefficienti);
        tempi()["raccolta informazioni"][casi].push_back(raccolta);
        tempi()["totale"][casi].push_back(apertura + aggiornamento + coefficienti + raccolta);
        // The library expects seconds while the phases are in milliseconds: a sum of 850 is passed
        // as 0.85.
        state.SetIterationTime((apertura + aggiornamento + coefficienti + raccolta) / 1000.0);
    }
    state.counters["casi"] = casi;
}

// The rebuild that writes every row: the first start after the archive was
// made or restored.
void RaccoltaCompleta(benchmark::State &state)
{
    const int casi = int(state.range(0));
    preparaArchivio(casi);
    auto db = dao::Database::open(archivio(casi), ChiaveDatabase());
    for (auto _ : state) {
        // The reported time comes from cronometra alone, which starts after the emptying. The
        // pause keeps the deletion out of the CPU time that the library measures by itself.
        state.PauseTiming();
        db->Execute(QStringLiteral("DELETE * FROM RaccoltaInformazioni;"));
        state.ResumeTiming();
        const double ms = cronometra([&] { RicostruisciRaccoltaInformazioni(*db, QStringLiteral("€")); });
        tempi()["raccolta completa"][casi].push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["casi"] = casi;
}

// The floor: into the emptied table, insert 34 prepared rows per case in one
// transaction, straight on the engine, with texts already made.
void InserimentoNudo(benchmark::State &state)
{
    const int casi = int(state.range(0));
    preparaArchivio(casi);
    auto db = dao::Database::open(archivio(casi), ChiaveDatabase());
    std::vector<QByteArray> chiavi;
    {
        // The keys are read and converted to UTF-8 before the loop, so the timed part contains no
        // text conversion. The scope ends the recordset before the same connection is used for the
        // inserts.
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT Chiave FROM Dati;"), dao::RecordsetType::ForwardOnly);
        for (; !rs->eof(); rs->MoveNext())
            chiavi.push_back(rs->Fields(0).toString().toUtf8());
    }
    const QByteArray valore =
        QStringLiteral("Credito di lavoro (rapporti pubblici) maturato dal 1-1-1995").toUtf8();
    sqlite3 *h = db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM RaccoltaInformazioni", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        const double ms = cronometra([&] {
            // Without an explicit transaction SQLite would commit after each insert. At 34 rows
            // per case, 10,000 cases make 340,000 inserts under this single commit.
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h,
                               "INSERT INTO RaccoltaInformazioni (Chiave, Pannello, Valore) VALUES (?, ?, ?)",
                               -1, &st, nullptr);
            for (const QByteArray &k : chiavi)
                for (int n = 0; n < NumeroVociRaccolta; ++n) {
                    // SQLITE_STATIC tells SQLite not to copy the text, so the bytes must stay
                    // unchanged while bound: chiavi and valore are both filled before the loop and
                    // outlive the statement.
                    sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
                    sqlite3_bind_int(st, 2, n);
                    // Every third value is null: of the rows 0 to 33, twelve are null and
                    // twenty-two carry the text.
                    if (n % 3 == 0)
                        sqlite3_bind_null(st, 3);
                    else
                        sqlite3_bind_text(st, 3, valore.constData(), int(valore.size()), SQLITE_STATIC);
                    sqlite3_step(st);
                    // A stepped statement must be reset before it takes new values. The reset
                    // keeps the old bindings, which does no harm because all three are bound again
                    // for each row.
                    sqlite3_reset(st);
                }
            sqlite3_finalize(st);
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        });
        tempi()["inserimento nudo"][casi].push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["casi"] = casi;
}

// What the rebuild of an unchanged archive reads: every case and every
// summary row, through the database layer.
void LetturaPerRicostruzione(benchmark::State &state)
{
    const int casi = int(state.range(0));
    preparaArchivio(casi);
    auto db = dao::Database::open(archivio(casi), ChiaveDatabase());
    // Makes sure there are summary rows to read, whichever benchmark used the archive before.
    RicostruisciRaccoltaInformazioni(*db, QStringLiteral("€"));
    for (auto _ : state) {
        const double dati = cronometra([&] {
            auto rs =
                db->OpenRecordset(QStringLiteral("SELECT * FROM Dati;"), dao::RecordsetType::ForwardOnly);
            const int campi = rs->fieldCount();
            for (; !rs->eof(); rs->MoveNext())
                for (int i = 0; i < campi; ++i)
                    benchmark::DoNotOptimize(rs->Fields(i));
        });
        const double righe = cronometra([&] {
            auto rs = db->OpenRecordset(
                QStringLiteral("SELECT Chiave, Pannello, Valore FROM RaccoltaInformazioni;"),
                dao::RecordsetType::ForwardOnly);
            for (; !rs->eof(); rs->MoveNext()) {
                benchmark::DoNotOptimize(rs->Fields(0));
                benchmark::DoNotOptimize(rs->Fields(2));
            }
        });
        tempi()["lettura pratiche"][casi].push_back(dati);
        tempi()["lettura righe esistenti"][casi].push_back(righe);
        state.SetIterationTime((dati + righe) / 1000.0);
    }
}

// Manual time makes the library report what SetIterationTime receives, and the fixed three
// iterations give the median three samples.
BENCHMARK(LetturaPerRicostruzione)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LavoroAvvio)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RaccoltaCompleta)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Benchmarks run by default in the order of registration. This one leaves its own fixed texts in
// the summary table of the shared archive, so one placed after it would start from those rows
// instead of a real summary.
BENCHMARK(InserimentoNudo)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nLavoro di avvio, mediana in ms (e ms per 1.000 pratiche):\n");
    for (auto it = tempi().cbegin(); it != tempi().cend(); ++it)
        for (auto jt = it.value().cbegin(); jt != it.value().cend(); ++jt) {
            const double ms = mediana(jt.value());
            std::printf("  %-26s %6d pratiche: %9.1f ms  (%7.1f ms / 1.000)\n", qPrintable(it.key()),
                        jt.key(), ms, ms * 1000.0 / jt.key());
        }
    for (int casi : {1000, 10000}) {
        // Indexing adds an empty list for a benchmark that a filter left out. This must come after
        // the loop above, which would otherwise print such entries as 0 ms.
        const double r = mediana(tempi()["raccolta completa"][casi]);
        const double n = mediana(tempi()["inserimento nudo"][casi]);
        // A zero median means there is no bare insert to divide by. Otherwise 900 ms against 500
        // ms prints 1.80, inside the target of 2.
        if (n > 0)
            std::printf("  ricostruzione completa / inserimento nudo, %d pratiche: %.2f\n", casi, r / n);
    }
    return 0;
}
