// The first start on a large archive of an earlier release: the table of
// movements (200.000 and 1.800.000 rows) made again with its rows, as the
// upgrade does once for a key column that compares with the program's
// comparison. Measured with the copy in one statement (nobody watching) and
// in stretches that tell how far they have gone (the start window watching).
//
// Target: the copy that tells its progress within 1.3x of the one that does
// not.
//
// And the whole first start of a workstation on a large archive of an
// earlier release (60.053 cases, 1.833.624 movements): every report the
// start window is given, with the time it came, in the order it came.
// Targets: no stretch of more than 2 s without a report, the bar never
// going back, no report that says a piece of work is done while it goes on.

#include "casefile/management/RaccoltaInformazioni.h"
#include "common/core/UtentiCollegati.h"
#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "common/globals/StatoProgramma.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/Settings.h"
#include "startup/avvio/AvanzamentoAvvio.h"
#include "startup/avvio/Avvio.h"
#include "startup/schema/Schema.h"
#include "startup/upgrade/AggiornaStrutturaArchivio.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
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

// ScalTot's key compared as an earlier release wrote it (JETTEXT), so that
// the start has to make the table again with its rows.
void ChiaveComePrecedente(dao::Database &db)
{
    int versione = 0;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.handle(), "PRAGMA schema_version", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        versione = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sql(db, QStringLiteral(
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                "'\"Chiave\" TEXT COLLATE NOCASE', '\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = "
                "'table' AND name = 'ScalTot'; PRAGMA schema_version = %1; PRAGMA writable_schema = OFF;")
                .arg(versione + 1));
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
    sql(*db,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO ScalTot (Chiave, Data, Causale, AnticipoE) SELECT printf('%015d', i % "
                       "60053), 40000 + i % 9000, 'Acconto della pratica', -10.5 FROM n;")
            .arg(righe));
    ChiaveComePrecedente(*db);
    db->close();
}

void Rifacimento(benchmark::State &state, bool avanzamento)
{
    const int righe = int(state.range(0));
    preparaModello(righe);
    qint64 segnalazioni = 0;
    if (avanzamento)
        dao::Database::setWorkObserver([&](const dao::Database::Work &) { ++segnalazioni; });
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
    dao::Database::setWorkObserver({});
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

// --- the whole first start on an archive of an earlier release ---------

constexpr int CasiPrecedente = 60053;
constexpr int MovimentiPrecedente = 1833624;

// Made once, kept where VESTRO_BENCH_CARTELLA says (it takes a while), else
// in this run's temporary folder.
QString precedente()
{
    const QString cartellaFissa = qEnvironmentVariable("VESTRO_BENCH_CARTELLA");
    const QString c = cartellaFissa.isEmpty() ? cartella().path() : cartellaFissa;
    QDir().mkpath(c);
    return c + QStringLiteral("/precedente-%1-%2.mdb").arg(CasiPrecedente).arg(MovimentiPrecedente);
}

// An archive as an earlier release left it: the bands without their euro
// bounds, the movements without their floor-rate markers and the origin of
// their rates, the key column of the movements comparing with the program's
// comparison, no index on the keys, a 16-bit count of movements; then the
// cases, their movements and a hundred bands.
void preparaPrecedente()
{
    const QString percorso = precedente();
    if (QFile::exists(percorso))
        return;
    const QString provvisorio = percorso + QStringLiteral(".in-costruzione");
    QFile::remove(provvisorio);
    auto db = CreaArchivioIniziale(provvisorio, ChiaveDatabase());
    sql(*db, QStringLiteral("PRAGMA synchronous = OFF"));
    for (const char *t : {"Dati", "ScalTot", "Scaglioni", "RaccoltaInformazioni"})
        db->Execute(QStringLiteral("DROP INDEX Chiave ON %1;").arg(QString::fromLatin1(t)));
    for (const char *c : {"TassoMinimo", "TassoMinimo_Deb", "OrigineTassi"})
        db->Execute(QStringLiteral("ALTER TABLE ScalTot DROP COLUMN %1;").arg(QString::fromLatin1(c)));
    for (const char *c : {"ImportoMinimoE", "ImportoMassimoE"})
        db->Execute(QStringLiteral("ALTER TABLE Scaglioni DROP COLUMN %1;").arg(QString::fromLatin1(c)));
    db->Execute(QStringLiteral("ALTER TABLE Dati ALTER COLUMN Movimenti INTEGER;"));
    {
        dao::TransactionGuard t;
        auto dati = db->OpenRecordset(QStringLiteral("Dati"), dao::RecordsetType::Table);
        for (int i = 0; i < CasiPrecedente; ++i) {
            const int anno = 2000 + i % 25;
            const QString chiave = QStringLiteral("%1%2%3")
                                       .arg(i + 1, 9, 10, QLatin1Char('0'))
                                       .arg(anno)
                                       .arg(1, 2, 10, QLatin1Char('0'));
            dati->AddNew();
            dati->SetField(QStringLiteral("Anno"), dao::Variant(anno));
            dati->SetField(QStringLiteral("Numero"), dao::Variant(i + 1));
            dati->SetField(QStringLiteral("ProgressivoPratica"), dao::Variant(1));
            dati->SetField(QStringLiteral("Chiave"), dao::Variant(chiave));
            dati->SetField(QStringLiteral("Creditore"), dao::Variant(QStringLiteral("Creditore %1").arg(i)));
            dati->SetField(QStringLiteral("Debitore"), dao::Variant(QStringLiteral("Debitore %1").arg(i)));
            dati->SetField(QStringLiteral("Euro"), dao::Variant(i % 3 != 0));
            dati->SetField(QStringLiteral("Capitale"), dao::Variant(1000000.0 + i));
            dati->SetField(QStringLiteral("Precetto"), dao::Variant(1200000.0 + i));
            dati->SetField(QStringLiteral("CapitaleE"), dao::Variant(1000.0 + i));
            dati->SetField(QStringLiteral("PrecettoE"), dao::Variant(1200.0 + i));
            dati->SetField(QStringLiteral("DataInizio"), dao::Variant(QDate(anno, 1, 1)));
            dati->SetField(QStringLiteral("DataFine"), dao::Variant(QDate(2025, 12, 31)));
            dati->SetField(QStringLiteral("TipoCredito"), dao::Variant(i % 8));
            dati->SetField(QStringLiteral("RivalutazioneEInteressi"), dao::Variant(true));
            dati->SetField(QStringLiteral("IndiciDaUtilizzare"), dao::Variant(i % 10));
            dati->SetField(QStringLiteral("TassoDaUtilizzare_19_1_9"),
                           dao::Variant(QStringList{"EURIBOR", "UFFI", "PRIM", "MORA7", "LIBERO"}.at(i % 5)));
            dati->SetField(QStringLiteral("GiorniInAnno"), dao::Variant(i % 2 ? 365 : 360));
            dati->SetField(QStringLiteral("Movimenti"), dao::Variant(30));
            dati->Update();
        }
        dati->Close();
        t.commit();
    }
    // The movements of every case, about thirty each, in the order a case
    // saved after another writes them.
    sql(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "INSERT INTO ScalTot (Chiave, Data, Causale, AnticipoE, Tasso) SELECT "
                            "printf('%09d%04d01', i * %2 / %1 + 1, 2000 + (i * %2 / %1) % 25), "
                            "36526 + i % 9000, 'Acconto della pratica', -10.5, 2.5 FROM n;")
                 .arg(MovimentiPrecedente - 1)
                 .arg(CasiPrecedente));
    sql(*db,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                       "INSERT INTO Scaglioni (IDScaglione, Chiave, DataInizio, DataFine, ImportoMinimo, "
                       "ImportoMassimo, Tasso, Valuta, TassoDebitore) SELECT i, "
                       "printf('%09d%04d01', i, 2000 + (i - 1) % 25), 36526, 45000, 0, 1000000, 3.5, "
                       "'L', 0 FROM n;"));
    ChiaveComePrecedente(*db);
    db->close();
    db.reset();
    QFile::rename(provvisorio, percorso);
}

struct Segnalazione {
    qint64 ms;
    AvanzamentoAvvio a;
};

QString riga(const Segnalazione &s)
{
    const QString barra =
        s.a.totale > 0 ? QStringLiteral("%1%").arg(s.a.fatto * 100 / s.a.totale, 3) : QStringLiteral("  ?");
    return QStringLiteral("%1 ms  %2  %3 | %4").arg(s.ms, 7).arg(barra, s.a.cosa, s.a.dettaglio);
}

// One start of a workstation of a network installation, with the archive
// on the "server" and the work database in the program folder: every report
// the start window is given, with the time it came.
QList<Segnalazione> avvia()
{
    RegistraRicostruzioneTestiPratiche(
        [](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
    QList<Segnalazione> viste;
    QElapsedTimer t;
    ImpostaOsservatoreAvanzamento([&](const AvanzamentoAvvio &a) {
        viste.append({t.elapsed(), a});
        return false;
    });
    InterlocutoreAvvio io;
    io.informa = [](const QString &) {};
    io.chiedi = [](const QString &) { return false; };
    t.start();
    CaricaDatiAvvio(1280, 1024, io);
    viste.append({t.elapsed(), {QStringLiteral("(fine dell'avvio)"), QString(), 1, 1}});
    ImpostaOsservatoreAvanzamento({});
    dbArchivio.reset();
    dbScal.reset();
    TogliUtenteCollegato();
    return viste;
}

// The longest stretch without a report, the reports that took the bar back,
// and those that showed it full before the end.
struct Esame {
    qint64 intervallo = 0;
    int indietro = 0;
    int pienaPrima = 0;
};

Esame esamina(const QList<Segnalazione> &viste)
{
    Esame e;
    double ultimo = 0;
    for (qsizetype i = 0; i < viste.size(); ++i) {
        if (i > 0)
            e.intervallo = std::max(e.intervallo, viste[i].ms - viste[i - 1].ms);
        if (viste[i].a.totale <= 0)
            continue;
        const double quota = double(viste[i].a.fatto) / double(viste[i].a.totale);
        if (quota < ultimo)
            ++e.indietro;
        if (quota >= 1 && i + 1 < viste.size())
            ++e.pienaPrima;
        ultimo = quota;
    }
    return e;
}

void stampa(const char *quale, const QList<Segnalazione> &viste, const Esame &e)
{
    std::printf("\n%s (%d pratiche, %d movimenti), %lld segnalazioni:\n", quale, CasiPrecedente,
                MovimentiPrecedente, static_cast<long long>(viste.size()));
    for (const Segnalazione &s : viste)
        std::printf("  %s\n", qPrintable(riga(s)));
    std::printf("  intervallo più lungo senza segnalazioni: %lld ms; la barra torna indietro %d volte; "
                "piena prima della fine %d volte\n",
                static_cast<long long>(e.intervallo), e.indietro, e.pienaPrima);
}

// A workstation's first start on the archive of an earlier release, then
// its next start on the same archive (the summaries rebuilt, nothing else
// to do).
void PrimoAvvioPrecedente(benchmark::State &state)
{
    preparaPrecedente();
    QList<Segnalazione> prima, seconda;
    for (auto _ : state) {
        QTemporaryDir casa;
        const QString server = casa.filePath(QStringLiteral("server"));
        const QString programma = casa.filePath(QStringLiteral("programma"));
        QDir().mkpath(server);
        QDir().mkpath(programma);
        QFile::copy(precedente(), server + QStringLiteral("/VestroRiv.mdb"));
        qputenv("HOME", casa.path().toUtf8());
        sys::setSettingsFile(casa.filePath(QStringLiteral("impostazioni.ini")));
        sys::setResourceDir(programma);
        strCartellaProgramma = programma;
        strNomeDatabase = QStringLiteral("VestroRiv.mdb");
        SaveSetting(QStringLiteral("Preferenze"), QStringLiteral("Server"), server);
        bRete = true;
        prima = avvia();
        seconda = avvia();
        state.SetIterationTime(double(prima.last().ms) / 1000.0);
    }
    const Esame e1 = esamina(prima), e2 = esamina(seconda);
    stampa("Primo avvio su un archivio precedente", prima, e1);
    stampa("Avvio seguente sullo stesso archivio", seconda, e2);
    state.counters["segnalazioni"] = double(prima.size());
    state.counters["intervallo_massimo_ms"] = double(e1.intervallo);
    state.counters["indietro"] = e1.indietro;
    state.counters["piena_prima"] = e1.pienaPrima;
    state.counters["seguente_ms"] = double(seconda.last().ms);
    state.counters["seguente_intervallo_massimo_ms"] = double(e2.intervallo);
}

} // namespace

BENCHMARK(PrimoAvvioPrecedente)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RifacimentoSilenzioso)
    ->Arg(200000)
    ->Arg(1800000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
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
