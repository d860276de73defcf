/*
 * Makes private working folders and clears away those left by ended runs, with a QLockFile inside
 * each folder as the sign of life. creaCartellaLavoro hands folder and held lock to the caller;
 * rimuoviCartelleLavoroFinite later tests name, owner and lock, or age and content where no lock
 * file exists. The functions for reading copies apply this pair under one fixed prefix, and their
 * cleanup adds a second pass for loose files.
 */
#include "platform/sys/CartelleLavoro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace sys {

namespace {

const QString kSegno = QStringLiteral("in-uso.lock");

// A lock that only the death of its program makes stale: a run may last for days.
std::unique_ptr<QLockFile> segnoDi(const QString &cartella)
{
    // Only builds the lock object; nothing is held until the caller's tryLock() succeeds.
    auto s = std::make_unique<QLockFile>(QDir(cartella).filePath(kSegno));
    s->setStaleLockTime(0);
    return s;
}

// The last change of the folder or of anything in it.
QDateTime ultimaModifica(const QString &cartella)
{
    // The folder's own time moves when entries come or go, the entries' times when they are
    // written, so both are needed. Subfolders are not searched.
    QDateTime ultima = QFileInfo(cartella).lastModified();
    for (const QFileInfo &f : QDir(cartella).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        ultima = std::max(ultima, f.lastModified());
    return ultima;
}

// An empty folder passes, even without a `propri`; a subfolder, or a file when no `propri` is
// given, makes it fail.
bool soloPropri(const QString &cartella, const std::function<bool(const QString &)> &propri)
{
    for (const QFileInfo &f : QDir(cartella).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!f.isFile() || !propri || !propri(f.fileName()))
            return false;
    return true;
}

QString radice(const QString &dove)
{
    return dove.isEmpty() ? QDir::tempPath() : dove;
}

} // namespace

bool dellUtente(const QFileInfo &percorso)
{
#ifdef Q_OS_UNIX
    return percorso.ownerId() == ::geteuid();
#else
    Q_UNUSED(percorso);
    return true; // the temporary space is the user's own
#endif
}

CartellaLavoro creaCartellaLavoro(const QString &prefisso, const QString &dove)
{
    // QTemporaryDir replaces the X's with random characters and deletes the folder on destruction,
    // until setAutoRemove(false) below. An early return therefore leaves nothing behind.
    QTemporaryDir temporanea(radice(dove) + QLatin1Char('/') + prefisso + QStringLiteral("XXXXXX"));
    if (!temporanea.isValid())
        return {};
    auto segno = segnoDi(temporanea.path());
    if (!segno->tryLock(0))
        return {}; // the folder goes with `temporanea`
    temporanea.setAutoRemove(false);
    // The caller must keep `segno` as long as it uses the folder: destroying the lock object
    // removes the lock file, and a cleanup then judges the folder by age and content alone.
    return {temporanea.path(), std::move(segno)};
}

int rimuoviCartelleLavoroFinite(const QString &prefisso, const std::function<bool(const QString &)> &propri,
                                int etaSenzaSegno, const QString &dove,
                                const std::function<void(const QString &)> &primaDiTogliere)
{
    // Exactly six characters must follow the prefix, which the wildcard below cannot demand: after
    // "vestro-copia-", "Ab12Cd" matches and "Ab12Cd.db" does not.
    const QRegularExpression nome(QStringLiteral("^") + QRegularExpression::escape(prefisso) +
                                  QStringLiteral("[A-Za-z0-9_-]{6}$"));
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-etaSenzaSegno);
    int tolte = 0;
    const QDir temp(radice(dove));
    for (const QFileInfo &c : temp.entryInfoList({prefisso + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot |
                                                                                       QDir::Hidden | QDir::NoSymLinks)) {
        if (!nome.match(c.fileName()).hasMatch() || !dellUtente(c))
            continue;
        const QString cartella = c.absoluteFilePath();
        if (QFileInfo::exists(QDir(cartella).filePath(kSegno))) {
            // The lock's own check: taken only when the program that held it is gone.
            auto segno = segnoDi(cartella);
            if (!segno->tryLock(0))
                continue;
            // Closes and removes the lock file before the folder goes, as Windows does not delete
            // a file that is held open.
            segno->unlock();
        } else if (ultimaModifica(cartella) > limite || !soloPropri(cartella, propri)) {
            // With 3600 seconds at 12:00 the limit is 11:00, so a change at 11:20 keeps the
            // folder.
            continue;
        }
        if (primaDiTogliere)
            primaDiTogliere(cartella);
        // A folder that goes only in part is not counted, though `primaDiTogliere` has already
        // been called for it.
        if (QDir(cartella).removeRecursively())
            ++tolte;
    }
    return tolte;
}

namespace {

const QString kPrefissoCopie = QStringLiteral("vestro-copia-");
const QString kFileCopia = QStringLiteral("copia.db");

// What a copy's folder holds: the copy and the engine's files beside it.
bool fileDellaCopiaDiLettura(const QString &nome)
{
    // The part after "copia.db-" must be one of the three endings: "copia.db-wal" passes,
    // "copia.db-old" does not. The lock file need not be listed, since contents are checked only
    // where there is none.
    return nome == kFileCopia || (nome.startsWith(kFileCopia + QLatin1Char('-')) &&
                                  QStringList{QStringLiteral("journal"), QStringLiteral("wal"), QStringLiteral("shm")}
                                      .contains(nome.mid(kFileCopia.size() + 1)));
}

} // namespace

CartellaLavoro creaCartellaCopiaDiLettura()
{
    return creaCartellaLavoro(kPrefissoCopie);
}

QString fileCopiaDiLettura(const QString &cartella)
{
    return QDir(cartella).filePath(kFileCopia);
}

int rimuoviCopieDiLetturaFinite(int etaSenzaSegno)
{
    int tolte = rimuoviCartelleLavoroFinite(kPrefissoCopie, fileDellaCopiaDiLettura, etaSenzaSegno);
    // The loose copies of earlier versions carry no mark: only their age
    // tells that no run is reading them.
    const QRegularExpression nome(QStringLiteral("^") + QRegularExpression::escape(kPrefissoCopie) +
                                  QStringLiteral("[A-Za-z0-9_-]{6}\\.db(-journal)?$"));
    const QDateTime limite = QDateTime::currentDateTime().addSecs(-etaSenzaSegno);
    const QDir temp(QDir::tempPath());
    for (const QFileInfo &f :
         temp.entryInfoList({kPrefissoCopie + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        // Each file is judged by its own age, so a copy and its "-journal" may go at different
        // starts.
        if (!nome.match(f.fileName()).hasMatch() || !dellUtente(f) || f.lastModified() > limite)
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            ++tolte;
    }
    return tolte;
}

} // namespace sys
