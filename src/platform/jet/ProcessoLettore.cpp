// The reader process, "vestro-lettore-jet": reads one Jet file through libmdb
// for the program (LettoreJet.h), under the limits the program set on it.
//
//   vestro-lettore-jet copia <file> <work copy> <table>...   (the key on the first line of the input)
//   vestro-lettore-jet copia-leggibili <file> <work copy> <table>...
//   vestro-lettore-jet conta <file> <table>
//
// One line answers on the standard output: "OK\t<number>",
// "DANNEGGIATO\t<reason>" or "ERRORE\t<number>\t<description>". A table
// whose rows are not what it says follows as eleven more fields,
// "<table>\t<lost>\t<rows>\t<pages>\t<places without a row>\t<rows beyond>\t
// <rows counted>\t<pages counting more rows than they hold>\t<pages its map
// did not name>\t<pages past the end its map named>\t<pages counting fewer
// rows than they hold>":
// after the reason, or, when "copia-leggibili" copied what could be read,
// after the number, once for every such table; then, one a line, where its
// lost rows lay among those copied: "TRATTO\t<table>\t<row id before the
// stretch>\t<row id after it>\t<rows lost, -1 when unknown>"; then, one a
// line, the tables of which nothing could be read, left out of the copy:
// "TABELLA\t<table>\t<reason>"; then, one a line, the columns whose type
// or place was damaged: "TIPO\t<table>\t<field>\t<1 read as the type, 0
// left out>\t<type>\t<1 its place, 0 its type>". After the key, the input may name the types the layouts
// give a field, one a line: "CAMPO\t<table>\t<field>\t<type>,<type>...".
// libmdb
// writes its own warnings on the standard streams, so the answer goes on a
// copy of the standard output taken before both are silenced. A reader that
// reaches its memory limit answers so ("DANNEGGIATO" and the limit), as
// libmdb can ask for ever more memory on a damaged file.

#include "platform/jet/LetturaMdb.h"

#include <QFile>
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <exception>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

FILE *risposta = stdout;

// The answer when the memory limit is reached, made at the start: there is
// no memory left to make it then.
char rispostaMemoria[160];
size_t lunghezzaRispostaMemoria = 0;

void preparaRispostaMemoria()
{
    rlimit r{};
    QString motivo = QStringLiteral("la lettura ha raggiunto il limite di memoria");
    if (getrlimit(RLIMIT_AS, &r) == 0 && r.rlim_cur != RLIM_INFINITY)
        motivo += QStringLiteral(" di %1 MB").arg(qulonglong(r.rlim_cur >> 20));
    const QByteArray testo = (QStringLiteral("DANNEGGIATO\t") + motivo + QLatin1Char('\n')).toUtf8();
    lunghezzaRispostaMemoria = std::min(sizeof rispostaMemoria, size_t(testo.size()));
    std::memcpy(rispostaMemoria, testo.constData(), lunghezzaRispostaMemoria);
}

[[noreturn]] void memoriaEsaurita()
{
    std::fflush(risposta);
    [[maybe_unused]] const auto scritti = write(fileno(risposta), rispostaMemoria, lunghezzaRispostaMemoria);
    _exit(3);
}

} // namespace

#ifdef __GLIBC__
// Every allocation of the process passes here, libmdb's, GLib's, Qt's and the
// engine's alike: one that fails is the memory limit reached, whoever asked.
// Left to the caller, a failed allocation would end the reader without an
// answer (libmdb uses what it gets without a look), or come back as another
// error (a table "damaged" because the engine ran out of memory writing the
// copy, a bare std::bad_alloc), and the file would be blamed for the limit.
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);

void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    if (!p && n)
        memoriaEsaurita();
    return p;
}

void *calloc(size_t n, size_t dimensione)
{
    void *p = __libc_calloc(n, dimensione);
    if (!p && n && dimensione)
        memoriaEsaurita();
    return p;
}

void *realloc(void *vecchio, size_t n)
{
    void *p = __libc_realloc(vecchio, n);
    if (!p && n)
        memoriaEsaurita();
    return p;
}
}
#endif

namespace
{

// libmdb allocates through GLib, which ends the process when an allocation
// fails: its last message is heard first, and answered with the limit.
GLogWriterOutput scrittoreLog(GLogLevelFlags livello, const GLogField *campi, gsize n, gpointer)
{
    if (livello & G_LOG_LEVEL_ERROR)
        for (gsize i = 0; i < n; ++i)
            if (std::strcmp(campi[i].key, "MESSAGE") == 0 && campi[i].length < 0 &&
                std::strstr(static_cast<const char *>(campi[i].value), "failed to allocate"))
                memoriaEsaurita();
    return G_LOG_WRITER_HANDLED;
}

void rispondi(const QStringList &campi)
{
    QStringList puliti;
    for (QString c : campi)
        puliti << c.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs((puliti.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8().constData(), risposta);
    std::fflush(risposta);
}

QStringList perdita(const jet::RigheIlleggibili &p)
{
    return {p.tabella, QString::number(p.illeggibili), QString::number(p.totali), QString::number(p.pagine),
            QString::number(p.fantasma), QString::number(p.inPiu), QString::number(p.dichiarate),
            QString::number(p.contiOltre), QString::number(p.fuoriMappa), QString::number(p.oltreFine),
            QString::number(p.contiSotto)};
}

// The stretches of the losses, one a line after the answer.
void rispondiTratti(const QList<jet::RigheIlleggibili> &perdite)
{
    for (const jet::RigheIlleggibili &p : perdite)
        for (const dao::LostRows &t : p.tratti)
            rispondi({QStringLiteral("TRATTO"), p.tabella, QString::number(t.after), QString::number(t.before),
                      QString::number(t.rows)});
}

QString argomento(char **argv, int i)
{
    return QFile::decodeName(argv[i]);
}

} // namespace

int main(int argc, char **argv)
{
    const int copia = dup(STDOUT_FILENO);
    const int nulla = open("/dev/null", O_WRONLY);
    if (copia >= 0 && nulla >= 0) {
        dup2(nulla, STDOUT_FILENO);
        dup2(nulla, STDERR_FILENO);
        if (FILE *f = fdopen(copia, "w"))
            risposta = f;
    }
    preparaRispostaMemoria();
    std::set_new_handler([] { memoriaEsaurita(); });
    g_log_set_writer_func(scrittoreLog, nullptr, nullptr);
    const QString modo = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    try {
        if (modo == QLatin1String("conta") && argc == 4) {
            rispondi({QStringLiteral("OK"),
                      QString::number(jet::lettura::ContaRighe(argomento(argv, 2), argomento(argv, 3)))});
            return 0;
        }
        if ((modo == QLatin1String("copia") || modo == QLatin1String("copia-leggibili")) && argc >= 4) {
            std::string chiave;
            std::getline(std::cin, chiave);
            jet::ControlloTipi tipi;
            for (std::string riga; std::getline(std::cin, riga);) {
                const QStringList c = QString::fromStdString(riga).split(QLatin1Char('\t'));
                if (c.size() != 4 || c[0] != QLatin1String("CAMPO"))
                    continue;
                jet::TipiDelCampo campo{c[1], c[2], {}};
                for (const QString &t : c[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
                    campo.tipi << dao::JetType(t.toInt());
                tipi.attesi << campo;
            }
            QStringList tabelle;
            for (int i = 4; i < argc; ++i)
                tabelle << argomento(argv, i);
            const QString destinazione = argomento(argv, 3);
            auto db = dao::Database::create(destinazione, QString::fromStdString(chiave));
            QList<jet::RigheIlleggibili> perdite;
            jet::lettura::CopiaTabelle(argomento(argv, 2), *db, tabelle,
                                       modo == QLatin1String("copia-leggibili") ? &perdite : nullptr,
                                       tipi.attesi.isEmpty() ? nullptr : &tipi);
            db->close();
            QStringList campi{QStringLiteral("OK"), QStringLiteral("0")};
            for (const jet::RigheIlleggibili &p : std::as_const(perdite))
                if (p.illeggibile.isEmpty())
                    campi << perdita(p);
            rispondi(campi);
            rispondiTratti(perdite);
            for (const jet::RigheIlleggibili &p : std::as_const(perdite))
                if (!p.illeggibile.isEmpty())
                    rispondi({QStringLiteral("TABELLA"), p.tabella, p.illeggibile});
            for (const jet::TipoDanneggiato &d : std::as_const(tipi.danneggiati))
                rispondi({QStringLiteral("TIPO"), d.tabella, d.campo, d.letta ? QStringLiteral("1") : QStringLiteral("0"),
                          QString::number(int(d.tipo)),
                          // What is damaged: the type, the place, or the table's count of columns.
                          d.conto ? QStringLiteral("2") : d.posto ? QStringLiteral("1") : QStringLiteral("0")});
            return 0;
        }
        rispondi({QStringLiteral("ERRORE"), QString::number(dao::err::EngineError),
                  QStringLiteral("Uso: vestro-lettore-jet copia|copia-leggibili <file> <copia> <tabella>... | conta <file> <tabella>")});
        return 2;
    } catch (const jet::ErroreLettura &e) {
        rispondi(QStringList{QStringLiteral("DANNEGGIATO"), e.motivo()} +
                 (e.perdita() ? perdita(*e.perdita()) : QStringList()));
        return 3;
    } catch (const dao::DaoError &e) {
        rispondi({QStringLiteral("ERRORE"), QString::number(e.number()), e.description()});
        return 2;
    } catch (const std::exception &e) {
        rispondi({QStringLiteral("ERRORE"), QString::number(dao::err::EngineError), QString::fromLocal8Bit(e.what())});
        return 2;
    }
}
