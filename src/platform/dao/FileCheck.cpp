// The page check of an encrypted file, done as the encryption library does
// it: the first 16 bytes of the file are the salt; the page key comes from
// the password by PBKDF2 over that salt, the check key from the page key by
// two more rounds over the salt with every byte XOR 0x3a; each page ends with
// its IV and the HMAC of its encrypted bytes, IV and page number (four bytes,
// little-endian). The first page's bytes start after the salt.

#include "platform/dao/FileCheck.h"

#include "platform/dao/Internal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageAuthenticationCode>

#include <optional>

namespace dao {

namespace {

constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kKeySize = 32;

struct CipherParams {
    int pageSize = 0;
    int kdfIter = 0;
    QCryptographicHash::Algorithm hash = QCryptographicHash::Sha1;
    int hmacSize = 0;
    int reserve = 0; // IV and HMAC, rounded up to the cipher's block
};

QString pragmaText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The parameters of the library the program runs with; none for a version
// whose page layout this check does not know.
std::optional<CipherParams> libraryParams()
{
    static const std::optional<CipherParams> params = []() -> std::optional<CipherParams> {
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
            sqlite3_close(db);
            return std::nullopt;
        }
        sqlite3_key(db, "x", 1);
        const QString version = pragmaText(db, "PRAGMA cipher_version");
        CipherParams p;
        p.pageSize = pragmaText(db, "PRAGMA cipher_default_page_size").toInt();
        p.kdfIter = pragmaText(db, "PRAGMA cipher_default_kdf_iter").toInt();
        const bool hmac = pragmaText(db, "PRAGMA cipher_default_use_hmac").toInt() != 0;
        sqlite3_close(db);
        if (version.startsWith(QLatin1String("3."))) {
            p.hash = QCryptographicHash::Sha1;
            p.hmacSize = 20;
        } else if (version.startsWith(QLatin1String("4."))) {
            p.hash = QCryptographicHash::Sha512;
            p.hmacSize = 64;
        } else {
            return std::nullopt;
        }
        p.reserve = (kIvSize + p.hmacSize + 15) / 16 * 16;
        if (!hmac || p.pageSize < 512 || p.kdfIter <= 0)
            return std::nullopt;
        return p;
    }();
    return params;
}

QByteArray pbkdf2(QCryptographicHash::Algorithm hash, const QByteArray &password, const QByteArray &salt,
                  int iterations, int length)
{
    QByteArray out;
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray s = salt;
        s.append(char(block >> 24)).append(char(block >> 16)).append(char(block >> 8)).append(char(block));
        QByteArray u = QMessageAuthenticationCode::hash(s, password, hash);
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            u = QMessageAuthenticationCode::hash(u, password, hash);
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(length);
}

bool allZero(const QByteArray &b)
{
    for (char c : b)
        if (c)
            return false;
    return true;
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
    if (!info.exists())
        return c;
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
    const auto params = libraryParams();
    if (password.isEmpty() || !params) {
        c.state = c.size % 512 == 0 ? FileState::Unchecked : FileState::NotADatabase;
        return c;
    }
    const CipherParams &p = *params;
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
    const QByteArray salt = head.left(kSaltSize);
    const QByteArray key = pbkdf2(p.hash, password.toUtf8(), salt, p.kdfIter, kKeySize);
    QByteArray checkSalt = salt;
    for (char &b : checkSalt)
        b = char(b ^ 0x3a);
    const QByteArray checkKey = pbkdf2(p.hash, key, checkSalt, 2, kKeySize);

    f.seek(0);
    qint64 sound = 0;
    for (qint64 n = 1; n <= c.pages; ++n) {
        const QByteArray page = f.read(p.pageSize);
        if (page.size() != p.pageSize)
            break;
        const int offset = n == 1 ? kSaltSize : 0;
        const int body = p.pageSize - offset - p.reserve;
        QMessageAuthenticationCode mac(p.hash, checkKey);
        mac.addData(page.constData() + offset, body + kIvSize);
        const char number[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char((n >> 24) & 0xff)};
        mac.addData(number, 4);
        const bool ok = mac.result() == page.mid(offset + body + kIvSize, p.hmacSize);
        if (ok) {
            ++sound;
        } else {
            ++c.badPages;
            if (!c.firstBadPage)
                c.firstBadPage = n;
            if (allZero(page.mid(offset))) {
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
        return file + QStringLiteral(" è incompleto: la parte finale manca.");
    case FileState::Unchecked:
        return file + QStringLiteral(" non si può leggere.");
    case FileState::NotAFile:
        if (c.folder)
            return (path.isEmpty() ? QStringLiteral("Al posto del file")
                                   : QStringLiteral("Al posto del file \"%1\"").arg(path))
                   + QStringLiteral(" c'è una cartella.");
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
