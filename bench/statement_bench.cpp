// Construction of the working statement of a long case on the supplied
// reference data: Euribor monthly means (1999-2025), quarterly
// capitalisation, usury periods and the debtor legal rate, in local mode.

#include "casefile/statement/CostruisciScalare.h"
#include "common/globals/Globals.h"
#include "startup/schema/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Fills the global archive that the statement code works on. The folder is a member, so the
// database file exists as long as this object does.
struct Archivio {
    QTemporaryDir dir;
    Archivio()
    {
        dbArchivio = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
        CreaTabelleArchivio(*dbArchivio);
        CaricaDatiRiferimento(*dbArchivio);
        bRete = false;
    }
};

statement::ContestoScalare casoLungo()
{
    statement::ContestoScalare c;
    c.strStato = QStringLiteral("Modifica");
    c.dataInizio = QDate(1999, 1, 15);
    c.dataFine = QDate(2025, 12, 31);
    c.bAnatocismo = true;
    c.intAnatocismo = 1;
    c.bTassoUsura = true;
    c.creditore.bTas_Euribor = true;
    c.creditore.OpzioniEuribor.Frequenza = statement::FREQ_MEDIA_MENSILE;
    c.creditore.sngVariazioneTasso = 2.0f;
    c.bTassoDebitore = true;
    c.debitore.bInteresseLegale = true;
    return c;
}

void BM_CostruisciScalareCasoLungo(benchmark::State &state)
{
    // The library may enter this function several times while it settles the iteration count; the
    // static keeps the costly loading to the first entry, outside the timed loop.
    static Archivio archivio;
    statement::ContestoScalare c = casoLungo();
    for (auto _ : state) {
        statement::CostruisciScalare(c);
        // The same context serves all iterations, so notices left in it would pile up from one to
        // the next.
        c.avvisi.clear();
    }
}
BENCHMARK(BM_CostruisciScalareCasoLungo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The global would otherwise outlive main; it is released here while the temporary folder
    // still exists.
    dbArchivio.reset();
    return 0;
}
