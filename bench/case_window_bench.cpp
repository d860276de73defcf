// A long case through the case window, as the user waits for it: a credit of
// 1.000.000,00 euro from 01-01-2010 to 31-12-2020 at the legal rate, with
// 1.000, 5.000 and 10.000 movements typed into the grid (a new sum every
// fifth row, payments between), on an archive as a new installation makes
// it, in a folder on the disk (VESTRO_BENCH_DIR, else the system's temporary
// folder: each commit there waits for the disk).
//
// Each step is what a button of the window runs: the computation ("Calcola",
// the statement built again from the answers), the movements tab opened from
// the results, "Registra", and the case opened again from the archive. Beside
// the computation, the engine's own two passes over the statement it left.
// For each step: the time, the commits (each one a flush of the archive to
// the disk) and the statements run per movement.
//
//   case_window_bench [movements...]      default 1000 5000 10000
//
// Goals: the window's computation of 10.000 movements under 2 s, the
// movements tab and "Registra" under 1 s each and linear in the rows, a
// handful of commits for one computation whatever the rows.

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/computation/RisultatoMovimento.h"
#include "casefile/entry/FineInserimento.h"
#include "casefile/entry/ui/DatiPratica.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/record/ui/GrigliaMovimenti.h"
#include "common/globals/Globals.h"
#include "common/ui/Messaggi.h"
#include "platform/dao/Conteggi.h"
#include "platform/dao/Database.h"
#include "platform/grid/SpreadGrid.h"
#include "startup/schema/Schema.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>

namespace
{

struct Misura {
    double secondi = 0;
    double cpu = 0; // the seconds of processor this process took: on a busy machine the rest is waiting
    dao::Conteggi conteggi;
};

double secondiCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Misura misura(const std::function<void()> &passo)
{
    const dao::Conteggi prima = dao::conteggi();
    const double cpu = secondiCpu();
    QElapsedTimer t;
    t.start();
    passo();
    QCoreApplication::processEvents();
    return {double(t.nsecsElapsed()) / 1e9, secondiCpu() - cpu, dao::conteggi() - prima};
}

QString importo(double v)
{
    return QLocale(QLocale::Italian).toString(v, 'f', 2);
}

// The movements as the grid holds them once typed: dates spread over the
// case period, several on a day for the longest cases.
void scriviMovimenti(SpreadGrid &g, int movimenti)
{
    const QDate inizio(2010, 1, 1);
    const int giorni = int(inizio.daysTo(QDate(2020, 12, 31)));
    g.setMaxRows(movimenti + 1);
    for (int i = 0; i < movimenti; ++i) {
        const QDate d = inizio.addDays(1 + qint64(i) * (giorni - 1) / movimenti);
        const bool nuovo = i % 5 == 4;
        const QStringList celle{d.toString(QStringLiteral("dd-MM-yyyy")),
                                nuovo ? QStringLiteral("Nuovo capitale") : QStringLiteral("Pagamento"),
                                QStringLiteral("Euro"),
                                nuovo ? importo(100) : importo(-10),
                                nuovo ? QString() : QStringLiteral("ad Interessi"),
                                QStringLiteral("1,000"),
                                QString(),
                                QStringLiteral("Movimento %1").arg(i + 1)};
        for (int c = 0; c < celle.size(); ++c)
            g.setText(i + 2, c + 1, celle[c]);
    }
}

void stampa(const char *passo, int movimenti, const Misura &m, const char *obiettivo = "")
{
    std::printf("%-30s %7d %9.3f %9.3f %8llu %13.2f  %s\n", passo, movimenti, m.secondi, m.cpu,
                static_cast<unsigned long long>(m.conteggi.commit),
                double(m.conteggi.istruzioni) / std::max(1, movimenti), obiettivo);
    std::fflush(stdout);
}

const char *entro(double secondi, double limite)
{
    return secondi <= limite ? "entro l'obiettivo" : "OLTRE l'obiettivo";
}

void pratica(dao::Database &db, int numero, int movimenti)
{
    AzzeraDatiPratica(false);
    PraticaCorrente.Numero = qint16(numero);
    PraticaCorrente.Anno = 2024;
    PraticaCorrente.ProgressivoPratica = 1;
    PraticaCorrente.Creditore = QStringLiteral("Rossi Mario");
    PraticaCorrente.Chiave = ChiavePratica(numero, 2024, 1);
    db.Execute(QStringLiteral("INSERT INTO Dati (Numero, Anno, ProgressivoPratica, Chiave, Creditore) "
                              "VALUES (?, 2024, 1, ?, 'Rossi Mario');"),
               {dao::Variant(numero), dao::Variant(PraticaCorrente.Chiave)});

    DatiPratica w;
    w.strStato = QStringLiteral("Nuovo");
    w.strChiavePratica = PraticaCorrente.Chiave;
    if (!w.Carica()) {
        std::printf("la pratica non si apre\n");
        return;
    }
    w.show();
    w.txtCapitale->setText(QStringLiteral("1.000.000,00"));
    w.Premi(1);
    w.Premi(1);
    w.txtDataInizio->setText(QStringLiteral("01-01-2010"));
    w.Premi(1);
    w.txtDataFine->setText(QStringLiteral("31-12-2020"));
    for (int i = 0; i < 40 && w.guida().g.intPassoCorrente < 35; ++i)
        w.Premi(1);
    w.Premi(2);
    scriviMovimenti(*w.griglia(), movimenti);

    const Misura calcolo = misura([&] { w.Premi(11); });
    if (!w.ultimoCalcoloRiuscito())
        std::printf("il calcolo non è riuscito\n");
    const double totale = w.dblTotInt;

    // The engine alone, on the statement the window's computation left.
    ContestoCalcolo ctx;
    QVector<RisultatoMovimento> risultati(1);
    ctx.movimenti = &risultati;
    entry::ImpostaContestoCalcolo(ctx, w.guida());
    ctx.curTassoConvenzionale = TassoPrimaDellaData(ctx.txtDataInizio, ctx.curTassoConvenzionale);
    ctx.bVerificaSanzioniCivili = true;
    CaricaNuoviCapitali(ctx);
    const Misura motore = misura([&] { EseguiCalcolo(ctx); });
    if (qAbs(ctx.dblTotInt - totale) > 0.005)
        std::printf("il motore da solo dà interessi %.2f, la finestra %.2f\n", ctx.dblTotInt, totale);

    const Misura scheda = misura([&] { w.CambiaScheda(1); });
    const Misura registra = misura([&] { w.Premi(7); });
    if (!PraticaCorrente.PraticaSalvata)
        std::printf("la pratica non è stata registrata\n");
    w.hide();

    Misura riapertura;
    {
        DatiPratica r;
        r.strStato = QStringLiteral("Modifica");
        r.strChiavePratica = PraticaCorrente.Chiave;
        riapertura = misura([&] {
            r.Carica();
            r.show();
            r.CambiaScheda(1);
        });
        const qsizetype righe = RigheComplete(LeggiRigheMovimento(*r.griglia())).size();
        if (righe != movimenti)
            std::printf("riaperta con %d movimenti invece di %d\n", int(righe), movimenti);
        r.hide();
    }

    stampa("calcolo della finestra", movimenti, calcolo, movimenti == 10000 ? entro(calcolo.secondi, 2) : "");
    stampa("  di cui il motore", movimenti, motore);
    stampa("scheda movimenti", movimenti, scheda, movimenti == 10000 ? entro(scheda.secondi, 1) : "");
    stampa("Registra", movimenti, registra, movimenti == 10000 ? entro(registra.secondi, 1) : "");
    stampa("riapertura (scheda movimenti)", movimenti, riapertura);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QList<int> casi;
    for (int i = 1; i < argc; ++i)
        casi << QString::fromLocal8Bit(argv[i]).toInt();
    if (casi.isEmpty())
        casi = {1000, 5000, 10000};

    // Every message the window shows is answered as Enter answers it.
    ImpostaEsecutoreDialoghi([](QDialog &d) {
        if (auto *m = qobject_cast<QMessageBox *>(&d))
            return m->standardButtons() & QMessageBox::Yes ? int(QMessageBox::No) : int(QMessageBox::Ok);
        return int(QDialog::Rejected);
    });

    const QString cartella = qEnvironmentVariable("VESTRO_BENCH_DIR");
    QTemporaryDir dir(cartella.isEmpty() ? QDir::tempPath() + QStringLiteral("/vestro-bench-XXXXXX")
                                         : cartella + QStringLiteral("/vestro-bench-XXXXXX"));
    auto db = dao::Database::create(dir.filePath(QStringLiteral("VestroRiv.mdb")));
    CreaTabelleArchivio(*db);
    CaricaDatiRiferimento(*db);
    dbArchivio = db;
    bRete = false;

    std::printf("%-30s %7s %9s %9s %8s %13s\n", "passo", "movim.", "secondi", "CPU", "commit",
                "istr./movim.");
    int numero = 1;
    for (int n : casi)
        pratica(*db, numero++, n);
    dbArchivio.reset();
    return 0;
}
