// The reader process, "vestro-lettore-jet": reads one Jet file through libmdb
// for the program (LettoreJet.h), under the limits the program set on it.
//
//   vestro-lettore-jet copia <file> <work copy> <table>...   (the key on the first line of the input)
//   vestro-lettore-jet conta <file> <table>
//
// One line answers on the standard output: "OK\t<number>",
// "DANNEGGIATO\t<reason>" or "ERRORE\t<number>\t<description>". libmdb
// writes its own warnings on the standard streams, so the answer goes on a
// copy of the standard output taken before both are silenced.

#include "platform/jet/LetturaMdb.h"

#include <QFile>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace
{

FILE *risposta = stdout;

void rispondi(const QStringList &campi)
{
    QStringList puliti;
    for (QString c : campi)
        puliti << c.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fputs((puliti.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8().constData(), risposta);
    std::fflush(risposta);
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
    const QString modo = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    try {
        if (modo == QLatin1String("conta") && argc == 4) {
            rispondi({QStringLiteral("OK"),
                      QString::number(jet::lettura::ContaRighe(argomento(argv, 2), argomento(argv, 3)))});
            return 0;
        }
        if (modo == QLatin1String("copia") && argc >= 4) {
            std::string chiave;
            std::getline(std::cin, chiave);
            QStringList tabelle;
            for (int i = 4; i < argc; ++i)
                tabelle << argomento(argv, i);
            const QString destinazione = argomento(argv, 3);
            auto db = dao::Database::create(destinazione, QString::fromStdString(chiave));
            jet::lettura::CopiaTabelle(argomento(argv, 2), *db, tabelle);
            db->close();
            rispondi({QStringLiteral("OK"), QStringLiteral("0")});
            return 0;
        }
        rispondi({QStringLiteral("ERRORE"), QString::number(dao::err::EngineError),
                  QStringLiteral("Uso: vestro-lettore-jet copia <file> <copia> <tabella>... | conta <file> <tabella>")});
        return 2;
    } catch (const jet::ErroreLettura &e) {
        rispondi({QStringLiteral("DANNEGGIATO"), e.motivo()});
        return 3;
    } catch (const dao::DaoError &e) {
        rispondi({QStringLiteral("ERRORE"), QString::number(e.number()), e.description()});
        return 2;
    } catch (const std::exception &e) {
        rispondi({QStringLiteral("ERRORE"), QString::number(dao::err::EngineError), QString::fromLocal8Bit(e.what())});
        return 2;
    }
}
