#include "platform/sys/FilePrivati.h"

#include "platform/sys/ProvvisoriEsecuzione.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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
    static const QRegularExpression idProvvisorio(QStringLiteral("^[0-9a-fA-F]{8}$"));
    int tolti = 0;
    for (const QString &suffisso : {QStringLiteral(".tmp"), QStringLiteral(".tmp-journal"), QStringLiteral(".tmp-wal"),
                                    QStringLiteral(".tmp-shm")}) {
        for (const QFileInfo &f : cartella.entryInfoList({nome + QStringLiteral(".*") + suffisso},
                                                        QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
            // Only "<name>.<8 hex digits>.tmp", as nomeProvvisorio makes it,
            // never a link: nothing else of the folder, "<name>.bak.tmp" of
            // the user's included.
            const QString mezzo = f.fileName().mid(nome.size() + 1);
            if (!idProvvisorio.match(mezzo.left(mezzo.size() - suffisso.size())).hasMatch())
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

// Why the file `percorso` could not be made or opened for writing: what
// stands in its place, a folder that is not there, or one that takes no file.
QString percheNonSiApre(const QString &percorso)
{
    bool collegamento = false;
    const QString cosa = cosaStaAlPosto(percorso, &collegamento);
    const QString cartella = QFileInfo(percorso).absolutePath();
    if (!cosa.isEmpty())
        return alPosto(QStringLiteral("Impossibile creare il file"), percorso, cosa, collegamento);
    if (!QFileInfo(cartella).isDir())
        return QStringLiteral("Impossibile creare il file \"%1\": la cartella \"%2\" non esiste.")
            .arg(QDir::toNativeSeparators(percorso), QDir::toNativeSeparators(cartella));
    return QStringLiteral("Impossibile creare un file nella cartella \"%1\": la cartella non è scrivibile.")
        .arg(QDir::toNativeSeparators(cartella));
}

// A write that failed midway in the folder of `percorso`: a full disk is told so.
QString testoErroreScrittura(const QString &percorso, bool *pieno)
{
    const QString cartella = QFileInfo(percorso).absolutePath();
    const qint64 libero = QStorageInfo(cartella).bytesAvailable();
    *pieno = libero >= 0 && libero < (1 << 20) + 4096;
    if (*pieno)
        return QStringLiteral("Spazio su disco insufficiente: il disco che contiene \"%1\" è pieno.")
            .arg(QDir::toNativeSeparators(cartella));
    return QStringLiteral("Errore di scrittura nella cartella \"%1\".").arg(QDir::toNativeSeparators(cartella));
}

} // namespace

bool apriFileNuovo(QFile &file, QString *errore)
{
    // Made exclusively: the system refuses a name that anything holds, a
    // link to nothing among them, in the same step that makes the file.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
        return true;
    if (errore)
        *errore = percheNonSiApre(file.fileName());
    return false;
}

namespace
{

// Every writer here fails the same way: the reason goes to the caller.
bool fallitoPerche(QString *errore, const QString &perche)
{
    if (errore)
        *errore = perche;
    return false;
}

} // namespace

bool daiNome(const QString &da, const QString &a, QString *errore)
{
    const auto fallisce = [errore](const QString &perche) { return fallitoPerche(errore, perche); };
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
    bool pieno = false;
    const QString testo = testoErroreScrittura(destinazione, &pieno);
    return fallisce(testo, pieno);
}

QString nomeMessoDaParte(const QString &percorso, const QString &motivo)
{
    const QString base = percorso + QLatin1Char('.') + motivo + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nome = base;
    for (int n = 2; !cosaStaAlPosto(nome).isEmpty(); ++n)
        nome = base + QLatin1Char('-') + QString::number(n);
    return nome;
}

QString mettiDaParteCollegamento(const QString &percorso, QString *errore)
{
    bool collegamento = false;
    const QString cosa = cosaStaAlPosto(percorso, &collegamento);
    if (!collegamento)
        return QString();
    const QString nuovo = nomeMessoDaParte(percorso, QStringLiteral("collegamento"));
    // The link moves as itself: what it points to stays where it is.
    if (daiNome(percorso, nuovo))
        return nuovo;
    if (errore)
        *errore = QStringLiteral("Impossibile scrivere il file \"%1\": al suo posto %2, e il programma non scrive "
                                 "dove porta un collegamento. Il collegamento non si può mettere da parte: la "
                                 "cartella \"%3\" non è scrivibile.")
                      .arg(QDir::toNativeSeparators(percorso), cosa,
                           QDir::toNativeSeparators(QFileInfo(percorso).absolutePath()));
    return QString();
}

QString testoCollegamentoMessoDaParte(const QString &percorso, const QString &messo)
{
    const QFileInfo collegamento(messo);
    const QString dove = QDir::toNativeSeparators(collegamento.symLinkTarget());
    QString t = QStringLiteral("Al posto del file \"%1\" c'era un collegamento a \"%2\": il programma non scrive "
                               "dove porta un collegamento. Il collegamento è stato conservato come:\n%3")
                    .arg(QDir::toNativeSeparators(percorso), dove, QDir::toNativeSeparators(messo));
    t += collegamento.exists() ? QStringLiteral("\n\nIl file \"%1\" non è stato toccato.").arg(dove)
                               : QStringLiteral("\n\nIl file a cui porta non esiste e non è stato creato.");
    return t;
}

namespace {

// What stands at `percorso` before a write: a link goes aside (its new name
// in `messoDaParte`); a folder or a special file stops the write. True when
// the write may go on; `esiste`: a file of the program's stands there.
bool preparaPosto(const QString &percorso, QString *errore, QString *messoDaParte, bool *esiste)
{
    if (messoDaParte)
        messoDaParte->clear();
    *esiste = false;
    bool collegamento = false;
    const QString cosa = cosaStaAlPosto(percorso, &collegamento);
    if (collegamento) {
        QString perche;
        const QString messo = mettiDaParteCollegamento(percorso, &perche);
        if (messo.isEmpty()) {
            if (errore)
                *errore = perche;
            return false;
        }
        if (messoDaParte)
            *messoDaParte = messo;
        return true;
    }
    if (cosa.isEmpty())
        return true;
    if (QFileInfo(percorso).isFile()) {
        *esiste = true;
        return true;
    }
    if (errore)
        *errore = alPosto(QStringLiteral("Impossibile scrivere il file"), percorso, cosa, false);
    return false;
}

} // namespace

bool scriviFile(const QString &percorso, const std::function<bool(QFile &file)> &scrivi, QString *errore,
                QString *messoDaParte)
{
    const auto fallisce = [errore](const QString &perche) { return fallitoPerche(errore, perche); };
    bool esiste = false;
    if (!preparaPosto(percorso, errore, messoDaParte, &esiste))
        return false;
    const QFileDevice::Permissions permessi = esiste ? QFile::permissions(percorso) : kFile;
    // A name that tells whose it is, should the run stop before the rename.
    const QString provvisorio = nomeProvvisorioDiScrittura(percorso);
    QFile f(provvisorio);
    QString perche;
    if (!apriFileNuovo(f, &perche))
        return fallisce(conNomeFinale(perche, provvisorio, percorso));
    bool riuscita = scrivi(f) && f.flush();
#ifdef Q_OS_UNIX
    riuscita = riuscita && ::fsync(f.handle()) == 0;
#endif
    f.close();
    riuscita = riuscita && f.error() == QFileDevice::NoError;
    if (!riuscita) {
        QFile::remove(provvisorio);
        bool pieno = false;
        return fallisce(testoErroreScrittura(percorso, &pieno));
    }
    if (esiste)
        QFile::setPermissions(provvisorio, permessi);
    bool fatto = false;
#ifdef Q_OS_UNIX
    // A rename takes the name itself: whatever stands there now, a link put
    // there meanwhile included, is replaced, never written through.
    fatto = std::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(percorso).constData()) == 0;
#else
    if (esiste)
        QFile::remove(percorso);
    fatto = QFile::rename(provvisorio, percorso);
#endif
    if (fatto)
        return true;
    QFile::remove(provvisorio);
    return fallisce(QStringLiteral("Impossibile scrivere il file \"%1\".").arg(QDir::toNativeSeparators(percorso)));
}

bool scriviFile(const QString &percorso, const QByteArray &contenuto, QString *errore, QString *messoDaParte)
{
    return scriviFile(
        percorso, [&](QFile &f) { return f.write(contenuto) == contenuto.size(); }, errore, messoDaParte);
}

bool aggiungiAlFile(const QString &percorso, const QByteArray &contenuto, QString *errore, QString *messoDaParte)
{
    const auto fallisce = [errore](const QString &perche) { return fallitoPerche(errore, perche); };
    bool esiste = false;
    if (!preparaPosto(percorso, errore, messoDaParte, &esiste))
        return false;
    QFile f;
#ifdef Q_OS_UNIX
    // Opened without following a link: one put in its place since the look
    // above makes the opening fail, and nothing is written where it points.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return fallisce(percheNonSiApre(percorso));
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fallisce(percheNonSiApre(percorso));
    }
#else
    f.setFileName(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return fallisce(percheNonSiApre(percorso));
#endif
    bool riuscita = f.write(contenuto) == contenuto.size() && f.flush();
    f.close();
    riuscita = riuscita && f.error() == QFileDevice::NoError;
    if (riuscita)
        return true;
    bool pieno = false;
    return fallisce(testoErroreScrittura(percorso, &pieno));
}

bool assicuraFile(const QString &percorso, QString *errore, QString *messoDaParte)
{
    bool esiste = false;
    if (!preparaPosto(percorso, errore, messoDaParte, &esiste))
        return false;
    if (esiste)
        return true;
    // Made exclusively: a link put in its place meanwhile is refused.
    QFile f(percorso);
    if (!apriFileNuovo(f, errore))
        return false;
    f.close();
    return true;
}

namespace {

constexpr int kBloccoFermoMs = 5000;
constexpr int kBloccoAbbandonatoMs = 30000;
constexpr int kAttesaMassimaMs = 30000;

} // namespace

struct BloccoDelFile::Stato {
    QLockFile blocco;
    explicit Stato(const QString &file) : blocco(file + QStringLiteral(".lock")) {}
};

BloccoDelFile::BloccoDelFile(const QString &file) : m_stato(new Stato(file))
{
    QLockFile &blocco = m_stato->blocco;
    blocco.setStaleLockTime(kBloccoAbbandonatoMs);
    QElapsedTimer attesa;
    attesa.start();
    for (;;) {
        if (blocco.tryLock(0))
            return;
        if (blocco.error() != QLockFile::LockFailedError)
            return;
        const QDateTime preso = QFileInfo(blocco.fileName()).lastModified();
        if (preso.isValid() && qAbs(preso.msecsTo(QDateTime::currentDateTime())) > kBloccoFermoMs)
            return;
        if (attesa.hasExpired(kAttesaMassimaMs))
            return;
        // Short and uneven waits: a run that saves many things in a row
        // leaves the lock free only for an instant between two of them, and
        // the other run must find that instant, not sleep past it.
        QThread::usleep(300 + QRandomGenerator::global()->bounded(1700));
    }
}

BloccoDelFile::~BloccoDelFile()
{
    delete m_stato; // the lock, where taken, goes with it
}

} // namespace sys
