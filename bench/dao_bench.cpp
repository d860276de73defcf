// The database layer against raw SQLite calls on the same encrypted file
// layout: 100,000 rows of a movements table written in one transaction and
// read back front to back. The program's hot paths are these two (storing a
// case's movements, reading a statement), so the layer must cost little on
// top of the engine.

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Also the factor in every SetItemsProcessed call, so the items per second reported are rows per
// second.
constexpr int kRows = 100000;
// Both sides must use this same key: makeFile creates the files with it through the layer, and
// rawOpen hands it to the engine.
const char *kPassword = "chiave-di-prova";

// The column order matters to rawRead, which reads by position: 0 is Chiave, 1 to 5 are numbers, 6
// is Causale, 7 and 8 are flags. Changing the order here means changing the indexes there.
const char *kCreate = "CREATE TABLE ScalTot (Chiave TEXT(15), Data DATETIME, Anticipo CURRENCY, AnticipoE CURRENCY, "
                      "Tasso SINGLE, Tasso_Deb SINGLE, Causale TEXT(255), TassoAuto LOGICAL, TassoDebitore LOGICAL)";

// A row before any conversion, in Qt types, so that both writers pay for turning it into what the
// file stores.
struct Row {
    QString chiave;
    QDate data;
    double anticipo;
    double anticipoE;
    float tasso;
    float tassoDeb;
    QString causale;
    bool tassoAuto;
    bool tassoDebitore;
};

// Built on the first call and shared afterwards; the values depend on the index alone, so every
// run writes the same data.
const std::vector<Row> &rows()
{
    static const std::vector<Row> r = [] {
        std::vector<Row> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            Row row;
            // Seven digits, the year and four digits fill the 15 characters of the column. Fifty
            // rows in succession share a key: row 120 gives 120 / 50 + 1 = 3, hence
            // 000000320040001.
            row.chiave = QStringLiteral("%1%2%3").arg(i / 50 + 1, 7, 10, QLatin1Char('0')).arg(2004).arg(1, 4, 10, QLatin1Char('0'));
            row.data = QDate(1990, 1, 1).addDays(i % 9000);
            // Signs alternate: row 2 gives 1000.74, row 3 gives -1001.11.
            row.anticipo = (i % 2 ? -1 : 1) * (1000.0 + i * 0.37);
            row.anticipoE = row.anticipo / 1936.27;
            // Steps of 0.125 from 2.5 to 7.375 are exact in a float, so widening them to double
            // loses nothing.
            row.tasso = float(2.5 + (i % 40) * 0.125);
            row.tassoDeb = float(i % 7);
            row.causale = QStringLiteral("Pagamento parziale n. %1").arg(i);
            row.tassoAuto = i % 3 == 0;
            row.tassoDebitore = i % 5 == 0;
            v.push_back(row);
        }
        return v;
    }();
    return r;
}

// The keys are the names passed to record, and main looks them up by the same text: a name changed
// in one place only would make its ratio line disappear.
std::map<std::string, double> g_best; // seconds per run, the best of the repetitions

void record(const char *name, double seconds)
{
    auto it = g_best.find(name);
    if (it == g_best.end() || seconds < it->second)
        g_best[name] = seconds;
}

// Days counted from 30-12-1899, so 01-01-1990 becomes 32874.
double serial(const QDate &d)
{
    return double(QDate(1899, 12, 30).daysTo(d));
}

// A file with the table, made through the layer so both sides read the same thing.
QString makeFile(QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // An earlier iteration leaves its file under the same name; removing it makes each insert
    // start from an empty table.
    QFile::remove(path);
    auto db = dao::Database::create(path, QString::fromLatin1(kPassword));
    db->Execute(QString::fromLatin1(kCreate));
    return path;
}

void layerInsert(const QString &path)
{
    // Opening the file falls inside the measured time, as rawOpen does on the other side.
    auto db = dao::Database::open(path, QString::fromLatin1(kPassword));
    auto rs = db->OpenRecordset(QStringLiteral("ScalTot"), dao::RecordsetType::Table);
    // One transaction around all the rows, the counterpart of BEGIN and COMMIT in rawInsert; the
    // comparison holds only while both sides commit once.
    dao::TransactionGuard tx;
    for (const Row &r : rows()) {
        rs->AddNew();
        rs->SetField(QStringLiteral("Chiave"), dao::Variant(r.chiave));
        rs->SetField(QStringLiteral("Data"), dao::Variant(r.data));
        rs->SetField(QStringLiteral("Anticipo"), dao::Variant(r.anticipo));
        rs->SetField(QStringLiteral("AnticipoE"), dao::Variant(r.anticipoE));
        rs->SetField(QStringLiteral("Tasso"), dao::Variant::single(r.tasso));
        rs->SetField(QStringLiteral("Tasso_Deb"), dao::Variant::single(r.tassoDeb));
        rs->SetField(QStringLiteral("Causale"), dao::Variant(r.causale));
        rs->SetField(QStringLiteral("TassoAuto"), dao::Variant(r.tassoAuto));
        rs->SetField(QStringLiteral("TassoDebitore"), dao::Variant(r.tassoDebitore));
        rs->Update();
    }
    tx.commit();
}

// The caller owns the handle and must close it.
sqlite3 *rawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The key has to be given before the first statement touches the file, since the encrypted
    // pages cannot be read without it.
    sqlite3_key(db, kPassword, int(strlen(kPassword)));
    return db;
}

void rawInsert(const QString &path)
{
    sqlite3 *db = rawOpen(path);
    // Without it SQLite would commit after each INSERT, 100,000 times in all.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ScalTot (Chiave, Data, Anticipo, AnticipoE, Tasso, Tasso_Deb, Causale, TassoAuto, "
                       "TassoDebitore) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    for (const Row &r : rows()) {
        // The same work a caller has to do: text to UTF-8, dates to serials,
        // currency to four decimals, booleans to -1/0.
        const QByteArray chiave = r.chiave.toUtf8();
        const QByteArray causale = r.causale.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
        sqlite3_bind_text(st, 1, chiave.constData(), int(chiave.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 2, serial(r.data));
        sqlite3_bind_double(st, 3, std::nearbyint(r.anticipo * 10000.0) / 10000.0);
        // For the first row 1000 / 1936.27 is about 0.516457, stored as 0.5165.
        sqlite3_bind_double(st, 4, std::nearbyint(r.anticipoE * 10000.0) / 10000.0);
        sqlite3_bind_double(st, 5, double(r.tasso));
        sqlite3_bind_double(st, 6, double(r.tassoDeb));
        sqlite3_bind_text(st, 7, causale.constData(), int(causale.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 8, r.tassoAuto ? -1 : 0);
        sqlite3_bind_int(st, 9, r.tassoDebitore ? -1 : 0);
        sqlite3_step(st);
        // Makes the prepared statement ready to run again. The old bindings survive a reset, but
        // the next row replaces all nine.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

// Totals that use every value read, so that neither reader can skip the work of fetching a column.
struct Sums {
    double numbers = 0;
    qint64 chars = 0;
    int flags = 0;
};

// Fields are looked up by name on every row, while rawRead uses positions; that lookup is part of
// the cost measured.
Sums layerRead(const QString &path)
{
    Sums s;
    auto db = dao::Database::open(path, QString::fromLatin1(kPassword));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM ScalTot"), dao::RecordsetType::ForwardOnly);
    while (!rs->eof()) {
        s.chars += rs->Fields(QStringLiteral("Chiave")).toString().size();
        s.numbers += rs->Fields(QStringLiteral("Data")).toDateSerial();
        s.numbers += rs->Fields(QStringLiteral("Anticipo")).toDouble();
        s.numbers += rs->Fields(QStringLiteral("AnticipoE")).toDouble();
        s.numbers += rs->Fields(QStringLiteral("Tasso")).toDouble();
        s.numbers += rs->Fields(QStringLiteral("Tasso_Deb")).toDouble();
        s.chars += rs->Fields(QStringLiteral("Causale")).toString().size();
        s.flags += rs->Fields(QStringLiteral("TassoAuto")).toBool();
        s.flags += rs->Fields(QStringLiteral("TassoDebitore")).toBool();
        rs->MoveNext();
    }
    return s;
}

Sums rawRead(const QString &path)
{
    Sums s;
    sqlite3 *db = rawOpen(path);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM ScalTot", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Text becomes QString as the program needs it.
        s.chars += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)).size();
        for (int c = 1; c <= 5; ++c)
            s.numbers += sqlite3_column_double(st, c);
        s.chars += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 6)), sqlite3_column_bytes(st, 6)).size();
        // The stored -1 counts as 1, matching the sum of toBool results in layerRead.
        s.flags += sqlite3_column_int(st, 7) != 0;
        s.flags += sqlite3_column_int(st, 8) != 0;
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return s;
}

template <typename F>
double timed(F &&f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One folder for the whole run, created on first use and removed when the program ends.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Creating the empty file is kept out of both clocks: the pause hides it from the library, and
// timed wraps only the insert.
void BM_InsertLayer(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = makeFile(scratch(), "layer-insert.db");
        state.ResumeTiming();
        record("insert layer", timed([&] { layerInsert(path); }));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertRaw(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = makeFile(scratch(), "raw-insert.db");
        state.ResumeTiming();
        record("insert raw", timed([&] { rawInsert(path); }));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Filled once through the raw calls, so both read benchmarks go over the same file. They ask for
// it before their loops, which keeps the filling out of the timings.
const QString &readFile()
{
    static const QString path = [] {
        const QString p = makeFile(scratch(), "read.db");
        rawInsert(p);
        return p;
    }();
    return path;
}

void BM_ReadLayer(benchmark::State &state)
{
    const QString &path = readFile();
    for (auto _ : state) {
        Sums s;
        record("read layer", timed([&] { s = layerRead(path); }));
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadRaw(benchmark::State &state)
{
    const QString &path = readFile();
    for (auto _ : state) {
        Sums s;
        record("read raw", timed([&] { s = rawRead(path); }));
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertLayer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Builds the rows beforehand; otherwise the first insert benchmark would include their
    // construction in its time.
    rows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto ratio = [](const char *layer, const char *raw) {
        // A benchmark filter on the command line can leave one side unrun, and then no ratio is
        // printed. With both present, 130 ms against 100 ms prints 1.30.
        if (g_best.count(layer) && g_best.count(raw))
            std::printf("%-7s layer %.1f ms, raw %.1f ms, layer/raw = %.2f\n", layer[0] == 'i' ? "insert" : "read",
                        g_best[layer] * 1000, g_best[raw] * 1000, g_best[layer] / g_best[raw]);
    };
    ratio("insert layer", "insert raw");
    ratio("read layer", "read raw");
    return 0;
}
