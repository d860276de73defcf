#include "platform/sys/FilePrivati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace sys {

namespace {
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kCartella =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
std::function<bool(const QString &)> &provaScrittura()
{
    static std::function<bool(const QString &)> p;
    return p;
}
} // namespace

bool scrivibile(const QString &percorso)
{
    if (provaScrittura())
        return provaScrittura()(percorso);
    if (QFileInfo(percorso).isDir()) {
        QTemporaryFile prova(QDir(percorso).filePath(QStringLiteral(".vestro-prova-XXXXXX")));
        return prova.open();
    }
    QFile f(percorso);
    return f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

void impostaProvaScrittura(std::function<bool(const QString &percorso)> prova)
{
    provaScrittura() = std::move(prova);
}

bool creaCartellaPrivata(const QString &cartella)
{
    const QString assoluta = QDir::cleanPath(QDir(cartella).absolutePath());
    if (QFileInfo(assoluta).isDir())
        return true;
    const int ultima = int(assoluta.lastIndexOf(QLatin1Char('/')));
    if (ultima > 0 && !creaCartellaPrivata(assoluta.left(ultima)))
        return false;
    if (!QDir().mkdir(assoluta) && !QFileInfo(assoluta).isDir())
        return false;
    QFile::setPermissions(assoluta, kCartella);
    return true;
}

void rendiPrivato(const QString &percorso)
{
    // Only what others were given is taken away: a folder or file the user
    // made read-only stays so, and the program never writes where the user
    // said it must not.
#ifdef Q_OS_UNIX
    const QByteArray nome = QFile::encodeName(percorso);
    struct stat st;
    if (::stat(nome.constData(), &st) != 0)
        return;
    const mode_t altri = S_IRWXG | S_IRWXO;
    if (st.st_mode & altri)
        ::chmod(nome.constData(), st.st_mode & ~altri & 07777);
#else
    if (!QFileInfo::exists(percorso))
        return;
    constexpr QFileDevice::Permissions altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions ora = QFile::permissions(percorso);
    if (ora & altri)
        QFile::setPermissions(percorso, ora & ~altri);
#endif
}

QString nomeProvvisorio(const QString &percorso)
{
    return percorso + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
}

QString conNomeFinale(const QString &testo, const QString &provvisorio, const QString &finale)
{
    QString t = testo;
    t.replace(QDir::toNativeSeparators(provvisorio), QDir::toNativeSeparators(finale));
    t.replace(provvisorio, finale);
    return t;
}

int rimuoviProvvisori(const QString &percorso, int etaMinimaSecondi)
{
    const QFileInfo finale(percorso);
    QDir cartella = finale.absoluteDir();
    const QString nome = finale.fileName();
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-etaMinimaSecondi);
    int tolti = 0;
    for (const QString &suffisso : {QStringLiteral(".tmp"), QStringLiteral(".tmp-journal"), QStringLiteral(".tmp-wal"),
                                    QStringLiteral(".tmp-shm")}) {
        for (const QFileInfo &f : cartella.entryInfoList({nome + QStringLiteral(".*") + suffisso},
                                                        QDir::Files | QDir::Hidden)) {
            // Only "<name>.<id>.tmp": nothing else of the folder.
            const QString mezzo = f.fileName().mid(nome.size() + 1);
            if (mezzo.size() <= suffisso.size() || mezzo.left(mezzo.size() - suffisso.size()).contains(QLatin1Char('.')))
                continue;
            if (etaMinimaSecondi > 0 && f.lastModified() > limite)
                continue;
            if (QFile::remove(f.absoluteFilePath()))
                ++tolti;
        }
    }
    return tolti;
}

QString cosaStaAlPosto(const QString &percorso, bool *collegamento)
{
    if (collegamento)
        *collegamento = false;
    const QFileInfo info(percorso);
    if (info.isSymLink()) {
        if (collegamento)
            *collegamento = true;
        const QString dove = QDir::toNativeSeparators(info.symLinkTarget());
        if (!info.exists())
            return QStringLiteral("c'è un collegamento a un file che non esiste (\"%1\")").arg(dove);
        return info.isDir() ? QStringLiteral("c'è un collegamento alla cartella \"%1\"").arg(dove)
                            : QStringLiteral("c'è un collegamento al file \"%1\"").arg(dove);
    }
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("c'è una cartella");
    if (info.isFile())
        return QStringLiteral("c'è già un file");
    return QStringLiteral("c'è un file speciale del sistema");
}

namespace {

// "Impossibile … "X": al suo posto c'è …", with why a link is not followed.
QString alPosto(const QString &inizio, const QString &percorso, const QString &cosa, bool collegamento)
{
    return inizio + QStringLiteral(" \"%1\": al suo posto %2").arg(QDir::toNativeSeparators(percorso), cosa) +
           (collegamento ? QStringLiteral(", e il programma non crea né sposta un file dove porta un collegamento.")
                         : QStringLiteral("."));
}

} // namespace

bool apriFileNuovo(QFile &file, QString *errore)
{
    // Made exclusively: the system refuses a name that anything holds, a
    // link to nothing among them, in the same step that makes the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
        return true;
    if (errore) {
        bool collegamento = false;
        const QString cosa = cosaStaAlPosto(file.fileName(), &collegamento);
        const QString cartella = QFileInfo(file.fileName()).absolutePath();
        if (!cosa.isEmpty())
            *errore = alPosto(QStringLiteral("Impossibile creare il file"), file.fileName(), cosa, collegamento);
        else if (!QFileInfo(cartella).isDir())
            *errore = QStringLiteral("Impossibile creare il file \"%1\": la cartella \"%2\" non esiste.")
                          .arg(QDir::toNativeSeparators(file.fileName()), QDir::toNativeSeparators(cartella));
        else
            *errore = QStringLiteral("Impossibile creare un file nella cartella \"%1\": la cartella non è "
                                     "scrivibile.")
                          .arg(QDir::toNativeSeparators(cartella));
    }
    return false;
}

bool daiNome(const QString &da, const QString &a, QString *errore)
{
    const auto fallisce = [&](const QString &perche) {
        if (errore)
            *errore = perche;
        return false;
    };
    bool collegamento = false;
    const QString cosa = cosaStaAlPosto(a, &collegamento);
    if (!cosa.isEmpty())
        return fallisce(alPosto(QStringLiteral("Impossibile dare a un file il nome"), a, cosa, collegamento));
    // A link to nothing is moved too: `da` is looked at without following it.
    if (!QFileInfo(da).isSymLink() && !QFileInfo::exists(da))
        return fallisce(QStringLiteral("Impossibile rinominare il file \"%1\": non esiste.").arg(QDir::toNativeSeparators(da)));
    bool fatto = false;
#ifdef Q_OS_UNIX
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray destinazione = QFile::encodeName(a);
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    // One step that refuses a name anything took meanwhile.
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, destinazione.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Some shares and older disks do not know it; anything else is a refusal.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return fallisce(QStringLiteral("Impossibile dare a un file il nome \"%1\".").arg(QDir::toNativeSeparators(a)));
#endif
    // A second name that refuses one taken, then the first goes; where a disk
    // takes no second name, the plain rename after the look above.
    if (::link(origine.constData(), destinazione.constData()) == 0) {
        ::unlink(origine.constData());
        fatto = true;
    } else if (errno != EEXIST && cosaStaAlPosto(a).isEmpty()) {
        fatto = std::rename(origine.constData(), destinazione.constData()) == 0;
    }
#else
    // The system's rename refuses a name that is taken.
    fatto = QFile::rename(da, a);
#endif
    if (fatto)
        return true;
    const QString ora = cosaStaAlPosto(a, &collegamento);
    if (!ora.isEmpty())
        return fallisce(alPosto(QStringLiteral("Impossibile dare a un file il nome"), a, ora, collegamento));
    return fallisce(QStringLiteral("Impossibile dare a un file il nome \"%1\".").arg(QDir::toNativeSeparators(a)));
}

bool copiaFilePrivato(const QString &origine, const QString &destinazione, QString *errore, bool *discoPieno)
{
    const auto fallisce = [&](const QString &perche, bool pieno) {
        if (errore)
            *errore = perche;
        if (discoPieno)
            *discoPieno = pieno;
        return false;
    };
    QFile in(origine);
    if (!in.open(QIODevice::ReadOnly))
        return fallisce(QStringLiteral("Impossibile leggere il file \"%1\".").arg(QDir::toNativeSeparators(origine)),
                        false);
    // The destination is a scratch name the user never saw: its folder is
    // what the user chose and can act on.
    const QString cartella = QDir::toNativeSeparators(QFileInfo(destinazione).absolutePath());
    QFile out(destinazione);
    QString perche;
    if (!apriFileNuovo(out, &perche))
        return fallisce(perche, false);
    QByteArray blocco;
    bool riuscita = true;
    while (riuscita && !in.atEnd()) {
        blocco = in.read(1 << 20);
        if (blocco.isEmpty() && in.error() != QFileDevice::NoError)
            riuscita = false;
        else if (out.write(blocco) != blocco.size())
            riuscita = false;
    }
    riuscita = riuscita && out.flush();
#ifdef Q_OS_UNIX
    riuscita = riuscita && ::fsync(out.handle()) == 0;
#endif
    out.close();
    riuscita = riuscita && out.error() == QFileDevice::NoError;
    if (riuscita)
        return true;
    QFile::remove(destinazione);
    const qint64 libero = QStorageInfo(QFileInfo(destinazione).absolutePath()).bytesAvailable();
    if (libero >= 0 && libero < (1 << 20) + 4096)
        return fallisce(QStringLiteral("Spazio su disco insufficiente: il disco che contiene \"%1\" è pieno.")
                            .arg(cartella),
                        true);
    return fallisce(QStringLiteral("Errore di scrittura nella cartella \"%1\".").arg(cartella), false);
}

} // namespace sys
