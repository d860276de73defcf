// What a long first start tells while it works: a small archive of an
// earlier release (its movements under a key column of the earlier
// comparison, without their index and without the floor-rate markers)
// stands for a large one. Every report the start window is given is kept in
// order with every statement the engine runs on the archive: the bar never
// goes back and is never full before the start ends, each piece of work is
// told before the engine does it (an index built after a table's rows are
// copied is not left under "all rows copied"), the rebuild of the
// summaries tells how far it has gone, and a long piece of work tells from
// inside itself while it goes on: the engine is slowed (as on a large
// archive) through the change of the movements' rows, on the start's own
// thread, and through the building of their index, which the engine runs on
// a thread of its own; each tells how it goes while it lasts, and the time
// between two reports stays short.

#include "CasaDiProva.h"

#include "casefile/management/RaccoltaInformazioni.h"
#include "platform/dao/Database.h"
#include "startup/avvio/AvanzamentoAvvio.h"
#include "startup/avvio/Avvio.h"
#include "startup/schema/Schema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>

#include <chrono>
#include <mutex>
#include <thread>

#include <sqlcipher/sqlite3.h>

namespace
{

void sql(dao::Database &db, const QString &istruzione)
{
    char *errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db.handle(), istruzione.toUtf8().constData(), nullptr, nullptr, &errore), SQLITE_OK)
        << errore;
}

// What happened, in order: the reports ("R" lines: the bar in thousandths,
// what and how) and the statements of the engine that build an index, give
// a table's space back, change all its rows or commit ("S" lines).
struct Diario {
    std::mutex m;
    QElapsedTimer orologio;
    QStringList righe;
    QList<qint64> quando; // ms since the start began, for each line
    void scrivi(const QString &r)
    {
        std::lock_guard<std::mutex> l(m);
        righe << r;
        quando << orologio.elapsed();
    }
    QString tutto() const
    {
        QStringList t;
        for (qsizetype i = 0; i < righe.size(); ++i)
            t << QStringLiteral("%1 ms  %2").arg(quando[i], 6).arg(righe[i]);
        return t.join(QLatin1Char('\n'));
    }
};

int traccia(unsigned tipo, void *diario, void *, void *x)
{
    if (tipo != SQLITE_TRACE_STMT)
        return 0;
    const QString testo = QString::fromUtf8(static_cast<const char *>(x)).simplified();
    static const QRegularExpression lunga(
        QStringLiteral("^(CREATE (UNIQUE )?INDEX|DROP TABLE|UPDATE|DELETE FROM|INSERT INTO \"_vestro_rebuild\"|COMMIT)"),
        QRegularExpression::CaseInsensitiveOption);
    if (lunga.match(testo).hasMatch())
        static_cast<Diario *>(diario)->scrivi(QStringLiteral("S ") + testo.left(120));
    return 0;
}

class AvanzamentoPrimoAvvio : public CasaDiProva
{
};

} // namespace

TEST_F(AvanzamentoPrimoAvvio, TheBarFollowsTheWorkNeverGoesBackAndNothingShowsDoneWhileItWorks)
{
    // 2.000 cases and 110.000 movements of an earlier release.
    {
        QDir().mkpath(strCartellaDati);
        auto db = CreaArchivioIniziale(PercorsoArchivio(), ChiaveDatabase());
        db->Execute(QStringLiteral("DROP INDEX Chiave ON ScalTot;"));
        for (const char *c : {"TassoMinimo", "TassoMinimo_Deb"})
            db->Execute(QStringLiteral("ALTER TABLE ScalTot DROP COLUMN %1;").arg(QString::fromLatin1(c)));
        sql(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                "INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore, CapitaleE, "
                                "PrecettoE, Euro) SELECT i, 2020, 1, printf('%09d202001', i), 'Creditore ' || i, "
                                "1000 + i, 1200 + i, -1 FROM n;"));
        sql(*db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 109999) "
                                "INSERT INTO ScalTot (Chiave, Data, Causale) SELECT printf('%09d202001', i / 55 + "
                                "1), 43831 + i % 365, 'Acconto' FROM n;"));
        int versione = 0;
        {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db->handle(), "PRAGMA schema_version", -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                versione = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sql(*db, QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                                "'\"Chiave\" TEXT COLLATE NOCASE', '\"Chiave\" TEXT COLLATE JETTEXT') WHERE type = "
                                "'table' AND name = 'ScalTot'; PRAGMA schema_version = %1; PRAGMA writable_schema = "
                                "OFF;")
                     .arg(versione + 1));
        db->close();
    }

    Diario diario;
    struct Barra {
        qint64 fatto, totale;
        QString testo;
    };
    QList<Barra> barre;
    ImpostaOsservatoreAvanzamento([&](const AvanzamentoAvvio &a) {
        if (a.totale > 0)
            barre << Barra{a.fatto, a.totale, a.cosa + QStringLiteral(" | ") + a.dettaglio};
        diario.scrivi(QStringLiteral("R %1 %2 | %3").arg(a.totale > 0 ? a.fatto * 1000 / a.totale : -1).arg(a.cosa,
                                                                                                          a.dettaglio));
        return false;
    });
    // Once the archive is open, its statements go into the diary too.
    ImpostaOsservatorePassiAvvio([&](PassoAvvio p) {
        if (p == PassoAvvio::Aggiornamento)
            sqlite3_trace_v2(dbArchivio->handle(), SQLITE_TRACE_STMT, traccia, &diario);
    });
    RegistraRicostruzioneTestiPratiche([](const AvanzamentoRicostruzione &a) { RicostruisciRaccoltaInformazioni(a); });
    // The engine slowed, a millisecond every thousand of its steps, for the
    // first half second of two long pieces: from the first to the last
    // pause, the piece is at work.
    using Lavoro = dao::Database::Work;
    struct Rallentato {
        qint64 inizio = -1, fine = -1, pausa = 0;
    };
    std::mutex mr;
    QHash<int, Rallentato> rallentati;
    constexpr qint64 Pausa = 500;
    dao::Database::setStepPause([&](const Lavoro &w) {
        const bool lento = w.table == QLatin1String("ScalTot") &&
                           (w.kind == Lavoro::Kind::ChangeRows ||
                            (w.kind == Lavoro::Kind::BuildIndex && w.index == QLatin1String("Chiave")));
        if (!lento)
            return;
        {
            std::lock_guard<std::mutex> l(mr);
            Rallentato &r = rallentati[int(w.kind)];
            if (r.pausa >= Pausa)
                return;
            if (r.inizio < 0)
                r.inizio = diario.orologio.elapsed();
        }
        const qint64 prima = diario.orologio.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> l(mr);
        Rallentato &r = rallentati[int(w.kind)];
        r.pausa += std::max<qint64>(1, diario.orologio.elapsed() - prima);
        r.fine = diario.orologio.elapsed();
    });
    InterlocutoreAvvio io;
    io.informa = [](const QString &) {};
    io.chiedi = [](const QString &) { return false; };
    diario.orologio.start();
    CaricaDatiAvvio(1280, 1024, io);
    dao::Database::setStepPause({});
    sqlite3_trace_v2(dbArchivio->handle(), 0, nullptr, nullptr);
    ImpostaOsservatoreAvanzamento({});
    ImpostaOsservatorePassiAvvio({});
    RegistraRicostruzioneTestiPratiche({});
    const QString tutto = diario.tutto();

    // While a slowed piece is at work it tells how it goes, from inside,
    // five times a second: at least once in its half second, and never a
    // second without a report (twice the two seconds' promise, shrunk to
    // the half second: a loaded machine keeps well within it).
    for (const Lavoro::Kind k : {Lavoro::Kind::ChangeRows, Lavoro::Kind::BuildIndex}) {
        SCOPED_TRACE(int(k));
        const Rallentato r = rallentati.value(int(k));
        ASSERT_GE(r.pausa, Pausa) << tutto.toStdString();
        QList<qint64> tempi{r.inizio};
        for (qsizetype i = 0; i < diario.righe.size(); ++i)
            if (diario.righe[i].startsWith(QLatin1String("R ")) && diario.quando[i] > r.inizio &&
                diario.quando[i] < r.fine)
                tempi << diario.quando[i];
        tempi << r.fine;
        EXPECT_GE(tempi.size(), 3) << "no report from " << r.inizio << " to " << r.fine << " ms\n"
                                   << tutto.toStdString();
        for (qsizetype i = 1; i < tempi.size(); ++i)
            EXPECT_LE(tempi[i] - tempi[i - 1], 1000) << "from " << tempi[i - 1] << " ms\n" << tutto.toStdString();
    }

    // The bar never goes back, and is never full while the start works.
    ASSERT_GT(barre.size(), 10) << tutto.toStdString();
    for (qsizetype i = 0; i < barre.size(); ++i) {
        EXPECT_LT(barre[i].fatto, barre[i].totale) << "full at: " << barre[i].testo.toStdString();
        if (i > 0) {
            EXPECT_GE(barre[i].fatto * barre[i - 1].totale, barre[i - 1].fatto * barre[i].totale)
                << "back from «" << barre[i - 1].testo.toStdString() << "» to «" << barre[i].testo.toStdString()
                << "»";
        }
    }

    // Each long statement on the movements runs under a report that names
    // it, never under one that says the rows are all done.
    struct Attesa {
        QString istruzione; // how the statement begins
        QString detto;      // what the last report before it says
    };
    const QList<Attesa> attese = {
        {QStringLiteral("UPDATE \"ScalTot\" SET"), QStringLiteral("tabella ScalTot: aggiornamento delle righe")},
        {QStringLiteral("INSERT INTO \"_vestro_rebuild\""), QStringLiteral("tabella ScalTot: copia delle righe")},
        {QStringLiteral("DROP TABLE \"ScalTot\""),
         QStringLiteral("tabella ScalTot: liberazione dello spazio delle righe precedenti")},
        {QStringLiteral("CREATE INDEX \"ScalTot$Chiave\""),
         QStringLiteral("tabella ScalTot: costruzione dell'indice Chiave")},
        // Among them the summaries' rows, never under "all rows written".
        {QStringLiteral("COMMIT"), QStringLiteral("salvataggio delle modifiche nel file VestroRiv.mdb")},
    };
    for (const Attesa &a : attese) {
        SCOPED_TRACE(a.istruzione.toStdString());
        int viste = 0;
        QString ultimo;
        for (const QString &r : diario.righe) {
            if (r.startsWith(QLatin1String("R ")))
                ultimo = r;
            else if (r.mid(2).startsWith(a.istruzione, Qt::CaseInsensitive)) {
                ++viste;
                EXPECT_TRUE(ultimo.contains(a.detto)) << "under «" << ultimo.toStdString() << "»";
                static const QRegularExpression tutteLeRighe(QStringLiteral("(\\d[\\d.]*) su \\1\\b"));
                EXPECT_FALSE(tutteLeRighe.match(ultimo).hasMatch()) << "under «" << ultimo.toStdString() << "»";
            }
        }
        EXPECT_GT(viste, 0) << tutto.toStdString();
    }

    // The summaries tell how far they have gone, case by case and row by row.
    for (const char *parte : {"lettura delle pratiche: ([\\d.]+) su 2\\.000", "scrittura dei riepiloghi: ([\\d.]+) righe su 68\\.000"}) {
        QStringList contati;
        const QRegularExpression cerca(QString::fromUtf8(parte));
        for (auto m = cerca.globalMatch(tutto); m.hasNext();)
            contati << m.next().captured(1);
        EXPECT_GE(contati.size(), 1) << parte << "\n" << tutto.toStdString();
    }
}
