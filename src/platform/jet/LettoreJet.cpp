/*
 * Reads a Jet file by running a separate reader process and turning its tab-separated answer into
 * results or exceptions. CopiaTabelle and ContaRighe first check the file in this process, then
 * both go through esegui, which works out the limits, starts the reader, feeds its standard input,
 * polls it and parses what it printed. The limits and the two executable paths are process-wide
 * statics read again at each run, so a change applies from the next read.
 */
#include "platform/jet/LettoreJet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

using dao::DaoError;

namespace jet
{

namespace
{

Limiti &limitiImposti()
{
    static Limiti l;
    return l;
}

QString &lettoreImposto()
{
    static QString s;
    return s;
}

const QString kNomeLettore = QStringLiteral("vestro-lettore-jet");

// The limits of one run, with the zeros of Limiti already replaced by defaults; memoria and
// scrittura are in bytes.
struct LimitiEffettivi {
    int secondi;
    rlim_t memoria;
    rlim_t scrittura;
};

} // namespace

qint64 LimiteMemoria(qint64 lunghezzaFile, qint64 memoriaMacchina)
{
    // A 100 MB file gets the 1 GB floor. A 500 MB file asks for 2000 MB, which a machine with 4 GB
    // cuts to 1 GB.
    const qint64 limite = std::max<qint64>(qint64(1) << 30, 4 * lunghezzaFile);
    return memoriaMacchina > 0 ? std::min(limite, memoriaMacchina / 4) : limite;
}

qint64 MemoriaMacchina()
{
    const long pagine = sysconf(_SC_PHYS_PAGES);
    const long pagina = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure; the 0 returned then makes LimiteMemoria skip its cap. Widening
    // before the product avoids overflow where long has 32 bits.
    return pagine > 0 && pagina > 0 ? qint64(pagine) * pagina : 0;
}

namespace
{

LimitiEffettivi limitiPer(const QString &origine)
{
    const qint64 lunghezza = std::max<qint64>(QFileInfo(origine).size(), 0);
    const Limiti &imposti = limitiImposti();
    LimitiEffettivi l;
    // Whole megabytes only: a 90 MB file gets 30 + 90 = 120 seconds, one under a megabyte gets 30.
    l.secondi = imposti.secondi > 0 ? imposti.secondi : 30 + int(lunghezza / (1024 * 1024));
    l.memoria = rlim_t(imposti.memoria > 0 ? imposti.memoria : LimiteMemoria(lunghezza, MemoriaMacchina()));
    // The work copy holds what the file holds, in another format.
    l.scrittura = rlim_t((qint64(256) << 20) + 16 * lunghezza);
    return l;
}

// What the reader answered: "OK" and a number, "DANNEGGIATO" and the
// reason, or "ERRORE", the number and the description of an error of ours.
struct Risposta {
    QString esito;
    QStringList campi;
    QList<dao::LostRows> tratti;
    QList<RigheIlleggibili> tabelleIlleggibili;
    QList<TipoDanneggiato> tipi;
};

// The fields of a table's loss in an answer.
constexpr int kCampiPerdita = 11;

// Reads kCampiPerdita fields starting at `da`, in the order the reader writes them. The caller
// must have checked that they are there, since the list is indexed directly.
RigheIlleggibili perdita(const QStringList &campi, int da)
{
    RigheIlleggibili p;
    p.tabella = campi[da];
    p.illeggibili = campi[da + 1].toLongLong();
    p.totali = campi[da + 2].toLongLong();
    p.pagine = campi[da + 3].toInt();
    p.fantasma = campi[da + 4].toLongLong();
    p.inPiu = campi[da + 5].toLongLong();
    p.dichiarate = campi[da + 6].toLongLong();
    p.contiOltre = campi[da + 7].toInt();
    p.fuoriMappa = campi[da + 8].toInt();
    p.oltreFine = campi[da + 9].toInt();
    p.contiSotto = campi[da + 10].toInt();
    return p;
}

// Returns only when the reader answered "OK"; every other outcome leaves as an exception, so
// callers need not look at `esito`.
Risposta esegui(const QString &origine, const QStringList &argomenti, const QByteArray &ingresso,
                const Continua &continua)
{
    const LimitiEffettivi limiti = limitiPer(origine);
    const QString lettore = EseguibileLettore();
    if (!QFileInfo(lettore).isExecutable())
        throw DaoError(dao::err::EngineError,
                       QStringLiteral("Manca il lettore dei file del programma per Windows: il file '%1' non c'è "
                                      "accanto al programma o non si può eseguire. Reinstallare il programma.")
                           .arg(QDir::toNativeSeparators(lettore)));
    QProcess p;
    p.setProgram(lettore);
    p.setArguments(argomenti);
    // libmdb's warnings can run to gigabytes on a damaged file.
    p.setStandardErrorFile(QProcess::nullDevice());
    // Taken before the fork, so that the child can tell whether its parent is still this program.
    const pid_t programma = getpid();
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed:
    // keep it to plain system calls, with no allocation and no Qt.
    p.setChildProcessModifier([limiti, programma] {
#ifdef Q_OS_LINUX
        // A reader outlives no program: killed midway, the program leaves
        // nobody to answer, and the reader would go on writing the copy of
        // the backup's cases.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        // If the program died before prctl took effect, no death signal would ever come; the
        // changed parent tells that case.
        if (getppid() != programma)
            _exit(1);
        rlimit r;
        r.rlim_cur = r.rlim_max = limiti.memoria;
        setrlimit(RLIMIT_AS, &r);
        // Five seconds beyond the limit the loop below keeps, so that the loop normally ends the
        // reader first and can give the reason. This one still holds while nobody polls.
        r.rlim_cur = r.rlim_max = rlim_t(limiti.secondi + 5);
        setrlimit(RLIMIT_CPU, &r);
        r.rlim_cur = r.rlim_max = limiti.scrittura;
        // Applies to each file the reader writes: for a 10 MB source, 256 + 160 = 416 MB.
        setrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = r.rlim_max = 0;
        setrlimit(RLIMIT_CORE, &r);
    });
    p.start();
    if (!p.waitForStarted(30000))
        throw DaoError(dao::err::EngineError,
                       QStringLiteral("Impossibile avviare il lettore dei file del programma per Windows ('%1'): %2")
                           .arg(QDir::toNativeSeparators(p.program()), p.errorString()));
    p.write(ingresso);
    // Gives the reader its end of input once the pending bytes are written.
    p.closeWriteChannel();

    QElapsedTimer tempo;
    tempo.start();
    while (p.state() != QProcess::NotRunning) {
        // Also moves the data through the pipes while it waits. The short wait keeps `continua`
        // called often; without it only the time limit needs checking.
        if (p.waitForFinished(continua ? 30 : 250))
            break;
        if (continua && !continua()) {
            p.kill();
            // Waits for the reader to be gone before throwing, because CopiaTabelle then removes
            // the file it was writing.
            p.waitForFinished();
            throw LetturaInterrotta{};
        }
        if (tempo.elapsed() > qint64(limiti.secondi) * 1000) {
            p.kill();
            p.waitForFinished();
            throw ErroreLettura(origine,
                                QStringLiteral("la lettura non è terminata entro %1 secondi").arg(limiti.secondi));
        }
    }
    const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Splitting yields at least one element even for empty output, so takeFirst has something to
    // take; the empty outcome then matches no accepted form.
    QStringList campi = righe.value(0).split(QLatin1Char('\t'));
    Risposta r;
    r.esito = campi.takeFirst();
    // With the outcome taken off, an "OK" with two losses has 1 + 22 = 23 fields, and 23 % 11 is
    // 1. An "OK" without its number leaves 0 and is refused, so campi[0] exists for callers.
    r.campi = campi;
    // Losses of tables come in elevens after the number or the reason, their
    // stretches on the lines that follow.
    bool attesa = (r.esito == QLatin1String("OK") && r.campi.size() % kCampiPerdita == 1) ||
                  (r.esito == QLatin1String("DANNEGGIATO") &&
                   (r.campi.size() == 1 || r.campi.size() == 1 + kCampiPerdita)) ||
                  (r.esito == QLatin1String("ERRORE") && r.campi.size() == 2);
    // Stops at the first line of unknown form, which condemns the whole answer. TABELLA and TIPO
    // lines count only after "OK".
    for (int i = 1; i < righe.size() && attesa; ++i) {
        if (righe[i].isEmpty())
            continue;
        const QStringList t = righe[i].split(QLatin1Char('\t'));
        if (t.size() == 3 && t[0] == QLatin1String("TABELLA") && r.esito == QLatin1String("OK")) {
            RigheIlleggibili tabella;
            tabella.tabella = t[1];
            tabella.illeggibile = t[2];
            r.tabelleIlleggibili << tabella;
            continue;
        }
        if (t.size() == 6 && t[0] == QLatin1String("TIPO") && r.esito == QLatin1String("OK")) {
            // The last field carries two flags: "1" sets the first, "2" the second, and other
            // values neither.
            r.tipi << TipoDanneggiato{t[1], t[2], t[3] == QLatin1String("1"), dao::JetType(t[4].toInt()),
                                      t[5] == QLatin1String("1"), t[5] == QLatin1String("2")};
            continue;
        }
        attesa = t.size() == 5 && t[0] == QLatin1String("TRATTO");
        if (attesa)
            r.tratti << dao::LostRows{t[1], t[2].toLongLong(), t[3].toLongLong(), t[4].toLongLong()};
    }
    // Killed by a limit, or ended by libmdb itself: no answer, or half of one.
    if (p.exitStatus() != QProcess::NormalExit || !attesa)
        throw ErroreLettura(origine, QStringLiteral("la lettura si è interrotta prima della fine"));
    if (r.esito == QLatin1String("DANNEGGIATO")) {
        if (r.campi.size() == 1 + kCampiPerdita)
            throw ErroreLettura(origine, perdita(r.campi, 1));
        throw ErroreLettura(origine, r.campi[0]);
    }
    // An error raised in the reader is thrown again here with its own number and text.
    if (r.esito == QLatin1String("ERRORE"))
        throw DaoError(r.campi[0].toInt(), r.campi[1]);
    return r;
}

// Checked here too, before a process is started: most copies cut short are
// told by their length alone.
void controllaFile(const QString &origine)
{
    if (!QFileInfo(origine).isFile())
        throw DaoError(dao::err::FileNotFound,
                       QStringLiteral("Impossibile trovare il file '%1'.").arg(QDir::toNativeSeparators(origine)));
    const Versione versione = VersioneFile(origine);
    if (versione == Versione::Nessuna)
        throw ErroreLettura(origine, QStringLiteral("non è un database Jet"));
    ContaPagine(origine, versione);
}

} // namespace

void CopiaTabelle(const QString &origine, const QString &destinazione, const QString &chiave,
                  const QStringList &tabelle, const Continua &continua, QList<RigheIlleggibili> *perdite,
                  ControlloTipi *tipi)
{
    // Outside the try: a source refused here leaves the destination untouched. Any later failure
    // deletes whatever is at that path, even if the reader never started.
    controllaFile(origine);
    try {
        const QString modo = perdite ? QStringLiteral("copia-leggibili") : QStringLiteral("copia");
        // The key goes through standard input because a process's arguments can be seen by others
        // on the machine. It is the first line; the CAMPO lines follow it.
        QByteArray ingresso = chiave.toUtf8() + '\n';
        if (tipi)
            for (const TipiDelCampo &c : std::as_const(tipi->attesi)) {
                QStringList codici;
                for (const dao::JetType t : c.tipi)
                    codici << QString::number(int(t));
                ingresso += (QStringList{QStringLiteral("CAMPO"), c.tabella, c.campo, codici.join(QLatin1Char(','))}
                                 .join(QLatin1Char('\t')) +
                             QLatin1Char('\n'))
                                .toUtf8();
            }
        const Risposta r = esegui(origine, QStringList{modo, origine, destinazione} + tabelle, ingresso, continua);
        if (tipi)
            tipi->danneggiati = r.tipi;
        // Skips the number in campi[0]: with 23 fields, `i` takes 1 and 12, then stops.
        if (perdite)
            for (int i = 1; i + kCampiPerdita - 1 < r.campi.size(); i += kCampiPerdita) {
                RigheIlleggibili p = perdita(r.campi, i);
                for (const dao::LostRows &t : std::as_const(r.tratti))
                    if (t.table == p.tabella)
                        p.tratti << t;
                *perdite << p;
            }
        // Added after the partial losses, so `perdite` does not follow the order of `tabelle`.
        if (perdite)
            *perdite << r.tabelleIlleggibili;
    } catch (...) {
        QFile::remove(destinazione);
        // A killed reader can leave SQLite's rollback journal behind, which could be applied to a
        // later database of the same name.
        QFile::remove(destinazione + QStringLiteral("-journal"));
        throw;
    }
}

qint64 ContaRighe(const QString &origine, const QString &tabella, const Continua &continua)
{
    controllaFile(origine);
    return esegui(origine, {QStringLiteral("conta"), origine, tabella}, QByteArray(), continua)
        .campi[0]
        .toLongLong();
}

void ImpostaLimiti(const Limiti &limiti)
{
    limitiImposti() = limiti;
}

QString &lettorePredefinito()
{
    static QString s;
    return s;
}

// A path set by ImpostaLettore wins over the one from ImpostaLettorePredefinito, and both over the
// program's folder. Without a QCoreApplication that folder is unknown, and the bare name is
// returned.
QString EseguibileLettore()
{
    if (!lettoreImposto().isEmpty())
        return lettoreImposto();
    if (!lettorePredefinito().isEmpty())
        return lettorePredefinito();
    // Only the reader installed with the program: a copy found elsewhere
    // (a build folder, the search path) may be of another version.
    return QCoreApplication::instance()
               ? QDir(QCoreApplication::applicationDirPath()).filePath(kNomeLettore)
               : kNomeLettore;
}

void ImpostaLettore(const QString &eseguibile)
{
    lettoreImposto() = eseguibile;
}

void ImpostaLettorePredefinito(const QString &eseguibile)
{
    lettorePredefinito() = eseguibile;
}

} // namespace jet
