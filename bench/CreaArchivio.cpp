// Creation of a new case archive with every supplied reference row: the
// first start of the program waits for it, so it must stay well under 5 s.

#include "startup/schema/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void CreaArchivioConDatiRiferimento(benchmark::State &state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const QString path = dir.filePath(QStringLiteral("VestroRiv%1.mdb").arg(n++));
        auto db = CreaArchivioIniziale(path, QStringLiteral("chiave"));
        benchmark::DoNotOptimize(db);
        db->close();
    }
}
BENCHMARK(CreaArchivioConDatiRiferimento)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
