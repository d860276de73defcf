// The analytic word-processor report of a long case: one block inserted and
// filled a movement, then the document written as RTF. Run from the source
// tree's folder or with VESTRO_SOURCE_DIR set, so the templates are found.

#include "casefile/results/word/ReportWord.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

QString cartellaModelli()
{
    // An unset variable and an empty one are treated alike: both give ./share/Modelli, relative to
    // the current folder.
    const QString sorgenti = qEnvironmentVariable("VESTRO_SOURCE_DIR");
    return (sorgenti.isEmpty() ? QStringLiteral(".") : sorgenti) + QStringLiteral("/share/Modelli");
}

void AnaliticoWord(benchmark::State &state)
{
    const int n = int(state.range(0));
    QVector<RisultatoMovimento> movimenti;
    for (int i = 0; i < n; ++i) {
        RisultatoMovimento m;
        m.NumeroMovimento = i + 1;
        // Periods of 30 days join without gaps: the first runs from 1 to 31 January 2000, the day
        // the second starts. Every other movement is a payment of 100.
        m.DataInizioPeriodo = QDate(2000, 1, 1).addDays(i * 30);
        m.DataMovimento = m.DataInizioPeriodo.addDays(30);
        m.GiorniPeriodo = 30;
        m.SommaDovuta = m.CapitaleResiduo = 10000 + i;
        m.InteressiPeriodo = 41.1;
        m.ImportoMovimento = i % 2 ? -100 : 0;
        m.ValutaOriginaria = QStringLiteral("E");
        m.CausaleMovimento = QStringLiteral("Rata");
        movimenti.append(m);
    }
    // A blank record ends the list, which so holds n + 1 entries, while the item count below stays
    // at n.
    movimenti.append(RisultatoMovimento{});
    reportword::DatiReportWord dati;
    // Only the address is stored, so movimenti must outlive dati; the same holds for word in
    // ambiente.
    dati.prospetto.movimenti = &movimenti;
    dati.prospetto.intestazione = QStringLiteral("Pratica");
    QTemporaryDir dir;
    wordproc::ImpostazioniWord impostazioni;
    // These replacements report the word processor as present and the document as opened without
    // starting anything, so only the making of the report is measured.
    impostazioni.disponibile = [] { return true; };
    impostazioni.apriDocumento = [](const QString &) { return true; };
    impostazioni.cartellaDocumenti = dir.path();
    wordproc::ObjWord word(impostazioni);
    reportword::AmbienteReportWord ambiente;
    ambiente.word = &word;
    ambiente.cartellaModelli = cartellaModelli();
    for (auto _ : state) {
        const reportword::EsitoReportWord e = reportword::StampaAnaliticoWord(dati, ambiente);
        // A failed report, for example without its templates, ends the run with its message
        // instead of giving a misleading time.
        if (e.stato != reportword::EsitoReportWord::Stato::Completato) {
            state.SkipWithError(e.messaggio.toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(AnaliticoWord)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
