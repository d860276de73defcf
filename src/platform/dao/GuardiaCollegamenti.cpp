#include "platform/dao/Internal.h"
#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

// The engine makes its journal (and, in other journal modes, its log and
// its shared memory) beside the database by name, with the system's plain
// opening, which follows a link standing at that name: the journal would be
// written where the link points, outside the data folder, an existing file
// there overwritten, and a file there read back into the archive as a
// journal to play. The engine linked here predates its own flag against it,
// so the engine is given a default file system of ours: the same as its own,
// but every file other than a database itself is opened without following a
// link (O_NOFOLLOW, in the very call that opens it, so no link put there
// meanwhile slips through). A database itself may be a link the user made
// (an archive kept on another disk): the engine places its journal beside
// the file the link points to.

namespace dao::detail {

namespace {

#ifdef Q_OS_UNIX
sqlite3_vfs *motore = nullptr;
sqlite3_vfs guardia;
sqlite3_syscall_ptr apriDelMotore = nullptr;
// Set only while the engine opens a file that is not a database.
thread_local bool senzaSeguire = false;

int apri(const char *nome, int flag, int modo)
{
    if (senzaSeguire)
        flag |= O_NOFOLLOW;
    return reinterpret_cast<int (*)(const char *, int, int)>(apriDelMotore)(nome, flag, modo);
}

int apriFile(sqlite3_vfs *, const char *nome, sqlite3_file *file, int flag, int *flagFuori)
{
    senzaSeguire = (flag & SQLITE_OPEN_MAIN_DB) == 0;
    const int rc = motore->xOpen(motore, nome, file, flag, flagFuori);
    senzaSeguire = false;
    return rc;
}
#endif

void installa()
{
#ifdef Q_OS_UNIX
    motore = sqlite3_vfs_find(nullptr);
    if (!motore || motore->iVersion < 3 || !motore->xGetSystemCall)
        return;
    apriDelMotore = motore->xGetSystemCall(motore, "open");
    if (!apriDelMotore ||
        motore->xSetSystemCall(motore, "open", reinterpret_cast<sqlite3_syscall_ptr>(&apri)) != SQLITE_OK)
        return;
    // The engine's own file system in every other step: its files are its own.
    guardia = *motore;
    guardia.zName = "vestro-senza-collegamenti";
    guardia.pNext = nullptr;
    guardia.xOpen = &apriFile;
    sqlite3_vfs_register(&guardia, 1);
#endif
}

// The names the engine gives the files it keeps beside the database `db`
// opens ("main"), read from the engine: beside the file a link points to
// where the database is one.
QStringList nomiLaterali(sqlite3 *db)
{
    const char *principale = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!principale || !*principale)
        return {};
    const QString file = QFile::decodeName(principale);
    return {file + QStringLiteral("-journal"), file + QStringLiteral("-wal"), file + QStringLiteral("-shm")};
}

} // namespace

int openEngine(const QString &path, sqlite3 **db, int flags)
{
    static std::once_flag una;
    std::call_once(una, installa);
    return sqlite3_open_v2(QFile::encodeName(path).constData(), db, flags, nullptr);
}

QStringList setAsideSideLinks(sqlite3 *db)
{
    QStringList detti;
    for (const QString &nome : nomiLaterali(db)) {
        if (!QFileInfo(nome).isSymLink())
            continue;
        const QString messo = sys::mettiDaParteCollegamento(nome);
        // One that cannot be moved stays, and the guard refuses it when the
        // engine needs the file: the write then says so (sideLinkRefusal).
        if (!messo.isEmpty())
            detti << sys::testoCollegamentoMessoDaParte(nome, messo);
    }
    return detti;
}

QString sideLinkRefusal(sqlite3 *db)
{
    for (const QString &nome : nomiLaterali(db)) {
        bool collegamento = false;
        const QString cosa = sys::cosaStaAlPosto(nome, &collegamento);
        if (collegamento)
            return QStringLiteral("Impossibile aggiornare il file \"%1\": al posto del suo file di appoggio \"%2\" %3, "
                                  "e il programma non scrive dove porta un collegamento. Spostare o cancellare il "
                                  "collegamento e riprovare.")
                .arg(QDir::toNativeSeparators(nome.left(nome.lastIndexOf(QLatin1Char('-')))),
                     QDir::toNativeSeparators(nome), cosa);
    }
    return QString();
}

} // namespace dao::detail
