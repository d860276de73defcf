#include "app/BloccoIstanza.h"

#include "platform/sys/FilePrivati.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

namespace
{
void leggiTitolare(const QLockFile &b, const QString &file, EsitoBlocco &e)
{
    qint64 pid = 0;
    QString app;
    b.getLockInfo(&pid, &e.computer, &app);
    e.dal = QFileInfo(file).lastModified();
}

bool diQuestoComputer(const EsitoBlocco &e)
{
    return e.computer.isEmpty() || e.computer == QSysInfo::machineHostName();
}

// Whether the program of this computer that left the lock `file` still
// runs. The lock's own check (process, program name, boot of the computer)
// tells, but only by dropping a stale lock: it is made on a copy in a
// private folder, since the lock itself sits where nothing can be removed.
// What cannot be told counts as running.
bool titolareInEsecuzione(const QString &file)
{
    QTemporaryDir cartella;
    const QString copia = cartella.filePath(QStringLiteral("blocco"));
    if (!cartella.isValid() || !QFile::copy(file, copia))
        return QFileInfo::exists(file);
    QLockFile prova(copia);
    prova.setStaleLockTime(0);
    return !prova.tryLock(0);
}

// The lock `file` in a folder that cannot be written: nothing is made there,
// and a lock found there stays as it is.
EsitoBlocco bloccoNonScrivibile(const QString &file)
{
    EsitoBlocco e;
    e.cartellaScrivibile = false;
    if (!QFileInfo::exists(file))
        return e;
    leggiTitolare(QLockFile(file), file, e);
    if (!diQuestoComputer(e))
        e.stato = EsitoBlocco::AltroComputer;
    else if (titolareInEsecuzione(file))
        e.stato = EsitoBlocco::AltroProgramma;
    return e;
}
} // namespace

EsitoBlocco ProvaBlocco(const QString &file)
{
    // Tried as the archive's own check tries it, so that a folder refused
    // there is refused here too.
    if (!sys::scrivibile(QFileInfo(file).absolutePath()))
        return bloccoNonScrivibile(file);
    EsitoBlocco e;
    auto b = std::make_unique<QLockFile>(file);
    // Never stale by age: a session may last for days.
    b->setStaleLockTime(0);
    if (b->tryLock(0)) {
        e.stato = EsitoBlocco::Preso;
        e.blocco = std::move(b);
        return e;
    }
    if (b->error() != QLockFile::LockFailedError)
        return e;
    leggiTitolare(*b, file, e);
    // The lock's own check drops a lock of this computer whose program is
    // gone; what is left here is a running program, or another computer's.
    e.stato = diQuestoComputer(e) ? EsitoBlocco::AltroProgramma : EsitoBlocco::AltroComputer;
    return e;
}

bool PrendiBloccoAltrui(EsitoBlocco &e, const QString &file)
{
    auto b = std::make_unique<QLockFile>(file);
    b->setStaleLockTime(0);
    // The holder's lock goes only when it still is the one the user was told of.
    EsitoBlocco ora = ProvaBlocco(file);
    if (ora.stato == EsitoBlocco::Preso) {
        e = std::move(ora);
        return true;
    }
    if (ora.stato != EsitoBlocco::AltroComputer || ora.computer != e.computer)
        return false;
    if (!QFile::remove(file) || !b->tryLock(0))
        return false;
    e.stato = EsitoBlocco::Preso;
    e.blocco = std::move(b);
    return true;
}

QString TestoBloccoAltroComputer(const EsitoBlocco &e)
{
    const QString chi = e.computer.isEmpty() ? QStringLiteral("da un altro computer")
                                             : QStringLiteral("dal computer \"%1\"").arg(e.computer);
    QString t = QStringLiteral("L'archivio risulta aperto ") + chi;
    if (e.dal.isValid())
        t += QStringLiteral(" dal %1 alle %2")
                 .arg(e.dal.toString(QStringLiteral("dd-MM-yyyy")), e.dal.toString(QStringLiteral("HH:mm")));
    return t + QStringLiteral(".\n\nSe su quel computer il programma non è più aperto (per esempio il computer è "
                              "stato rinominato o spento senza chiudere il programma), si può aprire comunque "
                              "l'archivio. Altrimenti chiudere prima il programma su quel computer.");
}

QString TestoAvvisoAperturaComunque()
{
    return QStringLiteral("Se il programma è ancora aperto sull'altro computer, due programmi sullo stesso "
                          "archivio possono perdere dati: le modifiche dell'uno possono cancellare quelle "
                          "dell'altro.\n\nAprire comunque l'archivio?");
}
