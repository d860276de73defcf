// The page check of an encrypted file, done as the encryption library does
// it (see CipherPages.h).

#include "platform/dao/FileCheck.h"

#include "platform/dao/CipherPages.h"
#include "platform/dao/Internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace dao {

namespace {

bool allZero(const QByteArray &b)
{
    for (char c : b)
        if (c)
            return false;
    return true;
}

// The salt the encryption keeps at the head of the file is random: sixteen
// bytes all alike are bytes a disk erased (zeros, or a flash page's ones).
bool erased(const QByteArray &salt)
{
    for (char c : salt)
        if (c != salt.front())
            return false;
    return !salt.isEmpty();
}

bool looksLikeText(const QByteArray &head)
{
    int printable = 0;
    for (char c : head) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 32 && u < 127) || u == '\n' || u == '\r' || u == '\t')
            ++printable;
    }
    return printable > head.size() * 9 / 10;
}

} // namespace

FileCheck checkAccess(const QString &path)
{
    FileCheck c;
    const QFileInfo info(path);
    if (!info.exists()) {
        if (info.isSymLink()) {
            c.state = FileState::NotAFile;
            c.brokenLink = true;
            c.linkTarget = info.symLinkTarget();
        }
        return c;
    }
    // A folder or a device (/dev/zero) opens and reads as an empty file.
    if (info.isDir() || !info.isFile()) {
        c.state = FileState::NotAFile;
        c.folder = info.isDir();
        return c;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.state = FileState::Unreadable;
        return c;
    }
    c.state = FileState::NotADatabase;
    c.size = f.size();
    return c;
}

FileCheck checkFile(const QString &path, const QString &password)
{
    FileCheck c = checkAccess(path);
    if (c.state != FileState::NotADatabase)
        return c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.state = FileState::Unreadable;
        return c;
    }
    c.size = f.size();
    const QByteArray head = f.read(512);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) {
        c.state = FileState::Plain;
        return c;
    }
    if (c.size < 512 || looksLikeText(head))
        return c;
    const auto params = detail::cipherLayout();
    if (password.isEmpty() || !params) {
        c.state = c.size % 512 == 0 ? FileState::Unchecked : FileState::NotADatabase;
        return c;
    }
    const detail::CipherLayout &p = *params;
    c.pageSize = p.pageSize;
    c.pages = c.size / p.pageSize;
    const qint64 tail = c.size % p.pageSize;
    // The first page lost to zeros takes the salt with it: nothing else can
    // be checked, and it is damage, not another key.
    f.seek(0);
    if (allZero(f.read(p.pageSize))) {
        c.state = FileState::Damaged;
        c.badPages = c.zeroPages = 1;
        c.firstBadPage = c.firstZeroPage = 1;
        return c;
    }
    // The salt erased: every page fails as under another key, yet the file
    // is damaged, and no key would read it.
    if (erased(head.left(16))) {
        c.state = FileState::Damaged;
        c.headLost = true;
        c.badPages = c.pages;
        c.firstBadPage = 1;
        return c;
    }
    const detail::PageKeys keys = detail::pageKeys(p, password, head.left(16));

    f.seek(0);
    qint64 sound = 0;
    Database::Work letto;
    letto.kind = Database::Work::Kind::CheckPages;
    letto.table = QFileInfo(path).fileName();
    letto.total = c.pages;
    for (qint64 n = 1; n <= c.pages; ++n) {
        // A large archive on a shared folder takes a while to read.
        if (n % 8192 == 1) {
            letto.done = n - 1;
            detail::tellWork(letto);
        }
        const QByteArray page = f.read(p.pageSize);
        if (page.size() != p.pageSize)
            break;
        const bool ok = detail::pagePasses(p, keys, page, n, p.pageSize);
        if (ok) {
            ++sound;
        } else {
            ++c.badPages;
            if (!c.firstBadPage)
                c.firstBadPage = n;
            if (allZero(page.mid(n == 1 ? 16 : 0))) {
                ++c.zeroPages;
                if (!c.firstZeroPage)
                    c.firstZeroPage = n;
            }
        }
        if (n == 1)
            c.firstPageSound = ok;
    }
    if (sound == 0 && c.zeroPages < c.pages)
        c.state = FileState::WrongKey;
    else if (tail != 0)
        c.state = FileState::Truncated;
    else if (c.badPages > 0)
        c.state = FileState::Damaged;
    else
        c.state = FileState::Sound;
    return c;
}

QString describeFileCheck(const FileCheck &c, const QString &path)
{
    const QLocale it(QLocale::Italian);
    // Without a path the file is the one the caller is already speaking of.
    const QString file = path.isEmpty() ? QStringLiteral("Il file") : QStringLiteral("Il file \"%1\"").arg(path);
    switch (c.state) {
    case FileState::Missing:
        return file + QStringLiteral(" non esiste.");
    case FileState::NotADatabase:
        return c.size == 0 ? file + QStringLiteral(" è vuoto.")
                           : file + QStringLiteral(" non è un archivio di dati.");
    case FileState::WrongKey:
        return file + QStringLiteral(" è protetto da una chiave diversa da quella di questo programma.");
    case FileState::Damaged:
        if (c.headLost)
            return file + QStringLiteral(" è danneggiato: i primi byte del file, dai quali si leggono tutte le sue "
                                         "pagine, sono stati cancellati, come se il disco li avesse persi.");
        if (c.zeroPages == c.badPages && c.badPages == 1)
            return file + QStringLiteral(" è danneggiato: la pagina %1 su %2 contiene solo zeri, come se il disco "
                                         "l'avesse persa.")
                              .arg(it.toString(c.firstZeroPage), it.toString(c.pages));
        if (c.zeroPages == c.badPages)
            return file + QStringLiteral(" è danneggiato: %1 pagine su %2 contengono solo zeri, come se il disco le "
                                         "avesse perse (la prima è la pagina %3).")
                              .arg(it.toString(c.zeroPages), it.toString(c.pages), it.toString(c.firstZeroPage));
        if (c.badPages == 1)
            return file + QStringLiteral(" è danneggiato: la pagina %1 su %2 non supera il controllo.")
                              .arg(it.toString(c.firstBadPage), it.toString(c.pages));
        return file + QStringLiteral(" è danneggiato: %1 pagine su %2 non superano il controllo (la prima è la "
                                     "pagina %3).")
                          .arg(it.toString(c.badPages), it.toString(c.pages), it.toString(c.firstBadPage));
    case FileState::Truncated:
        if (c.pageSize > 0 && c.size % c.pageSize != 0)
            return file + QStringLiteral(" è incompleto: la sua lunghezza di %1 byte non è un multiplo della "
                                         "pagina di %2 byte, la parte finale manca.")
                              .arg(it.toString(c.size), it.toString(c.pageSize));
        // A whole number of pages: the file's length tells of no cut, the
        // count its first page keeps (which passes its check) of pages it
        // has not.
        return file + QStringLiteral(" è danneggiato: le sue pagine passano il controllo, ma la prima ne conta più "
                                     "di quante il file ne abbia.");
    case FileState::Unchecked:
        return file + QStringLiteral(" non si può leggere.");
    case FileState::NotAFile:
        if (c.folder)
            return (path.isEmpty() ? QStringLiteral("Al posto del file")
                                   : QStringLiteral("Al posto del file \"%1\"").arg(path))
                   + QStringLiteral(" c'è una cartella.");
        if (c.brokenLink)
            return (path.isEmpty() ? QStringLiteral("Al posto del file")
                                   : QStringLiteral("Al posto del file \"%1\"").arg(path))
                   + QStringLiteral(" c'è un collegamento a un file che non esiste (\"%1\").")
                         .arg(QDir::toNativeSeparators(c.linkTarget));
        return file + QStringLiteral(" non è un file di dati ma un dispositivo o un altro file speciale del sistema.");
    case FileState::Unreadable:
        return file + QStringLiteral(" non si può leggere: questo utente non ha il permesso di aprirlo (per esempio "
                                     "appartiene a un altro utente del computer).");
    case FileState::Plain:
    case FileState::Sound:
        break;
    }
    return QString();
}

} // namespace dao
