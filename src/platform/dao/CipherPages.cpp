/*
 * Reads single pages of a database file directly from disk and, for an encrypted file,
 * authenticates and decrypts them with OpenSSL and Qt. The page layout is asked of the linked
 * library once and then shared. The PageReader constructor derives the keys from the salt at the
 * start of the file and proves them on page 1; only then does page() return anything. Each
 * encrypted page has its HMAC checked before it is decrypted, so a wrong key or a damaged page
 * gives no result instead of garbage.
 */
#include "platform/dao/CipherPages.h"

#include "platform/dao/Internal.h"

#include <QMessageAuthenticationCode>

#include <openssl/evp.h>

#include <memory>

namespace dao::detail
{

namespace
{

constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kKeySize = 32;

// Gives a null string when the statement fails or has no row. Its toInt() is 0, which cipherLayout
// rejects.
QString pragmaText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// Returns an empty array on failure, which the PageReader constructor takes as unusable keys.
QByteArray pbkdf2(QCryptographicHash::Algorithm hash, const QByteArray &password, const QByteArray &salt,
                  int iterations)
{
    QByteArray out(kKeySize, '\0');
    const EVP_MD *md = hash == QCryptographicHash::Sha512 ? EVP_sha512() : EVP_sha1();
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations, md,
                          kKeySize, reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}

// The bytes of a key given whole, as x'…' in hex (with the salt after it or
// not); none for a password.
std::optional<QByteArray> rawKey(const QString &password)
{
    if (!password.startsWith(QLatin1String("x'"), Qt::CaseInsensitive) || !password.endsWith(QLatin1Char('\'')))
        return std::nullopt;
    // Drops three characters, the x and both quotes: 67 characters leave 64 hex digits.
    const QString hex = password.mid(2, password.size() - 3);
    // 64 digits are a key alone, 96 a key with its salt. At other lengths the text counts as an
    // ordinary password.
    if (hex.size() != 2 * kKeySize && hex.size() != 2 * (kKeySize + kSaltSize))
        return std::nullopt;
    for (const QChar c : hex)
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

} // namespace

std::optional<CipherLayout> cipherLayout()
{
    static const std::optional<CipherLayout> layout = []() -> std::optional<CipherLayout> {
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
            sqlite3_close(db);
            return std::nullopt;
        }
        sqlite3_key(db, "x", 1);
        const QString version = pragmaText(db, "PRAGMA cipher_version");
        CipherLayout p;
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
        // Rounds up to a multiple of 16: with SHA-1, 16 + 20 = 36 becomes 48; with SHA-512, 16 +
        // 64 = 80 stays 80.
        p.reserve = (kIvSize + p.hmacSize + 15) / 16 * 16;
        if (!hmac || p.pageSize < 512 || p.kdfIter <= 0)
            return std::nullopt;
        return p;
    }();
    return layout;
}

PageKeys pageKeys(const CipherLayout &layout, const QString &password, const QByteArray &salt)
{
    PageKeys k;
    QByteArray fileSalt = salt;
    if (const auto raw = rawKey(password)) {
        k.key = raw->left(kKeySize);
        // A salt given with the key replaces the file's one in deriving the check key too.
        if (raw->size() > kKeySize)
            fileSalt = k.salt = raw->mid(kKeySize);
    } else {
        k.key = pbkdf2(layout.hash, password.toUtf8(), salt, layout.kdfIter);
    }
    QByteArray checkSalt = fileSalt;
    for (char &b : checkSalt)
        b = char(b ^ 0x3a);
    k.checkKey = pbkdf2(layout.hash, k.key, checkSalt, 2);
    return k;
}

bool pagePasses(const CipherLayout &layout, const PageKeys &keys, const QByteArray &page, qint64 n, int pageSize)
{
    if (page.size() != pageSize)
        return false;
    // Page 1 gives its first 16 bytes to the salt: with 4096-byte pages and a reserve of 80 its
    // body is 4000 bytes, that of other pages 4016.
    const int offset = n == 1 ? kSaltSize : 0;
    const int body = pageSize - offset - layout.reserve;
    QMessageAuthenticationCode mac(layout.hash, keys.checkKey);
    mac.addData(page.constData() + offset, body + kIvSize);
    // With the number in the HMAC, a valid page copied to another position fails its check.
    const char number[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char((n >> 24) & 0xff)};
    mac.addData(number, 4);
    return mac.result() == page.mid(offset + body + kIvSize, layout.hmacSize);
}

// An early return leaves m_usable false, and page() then gives nothing.
PageReader::PageReader(const QString &path, const QString &password, int pageSize)
    : m_file(path), m_pageSize(pageSize)
{
    if (pageSize < 512 || !m_file.open(QIODevice::ReadOnly))
        return;
    m_pages = m_file.size() / pageSize;
    const QByteArray first = m_file.read(pageSize);
    if (first.size() != pageSize)
        return;
    if (password.isEmpty()) {
        if (!first.startsWith(QByteArray("SQLite format 3\0", 16)))
            return;
        // Byte 20 of the SQLite header is the number of bytes reserved at the end of each page.
        m_usableSize = pageSize - quint8(first[20]);
        m_usable = true;
        return;
    }
    m_layout = cipherLayout();
    if (!m_layout)
        return;
    m_keys = pageKeys(*m_layout, password, first.left(kSaltSize));
    m_usableSize = pageSize - m_layout->reserve;
    m_usable = !m_keys.key.isEmpty() && pagePasses(*m_layout, m_keys, first, 1, pageSize);
}

std::optional<QByteArray> PageReader::page(qint64 n)
{
    if (!m_usable || n < 1 || n > m_pages || !m_file.seek((n - 1) * m_pageSize))
        return std::nullopt;
    QByteArray bytes = m_file.read(m_pageSize);
    if (bytes.size() != m_pageSize)
        return std::nullopt;
    if (!m_layout)
        return bytes.left(m_usableSize);
    if (!pagePasses(*m_layout, m_keys, bytes, n, m_pageSize))
        return std::nullopt;
    const int offset = n == 1 ? kSaltSize : 0;
    const int body = m_usableSize - offset;
    // Zero-filled, so on page 1 the 16 bytes before the decrypted part stay zero and offsets match
    // the engine's.
    QByteArray plain(m_usableSize, '\0');
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                                &EVP_CIPHER_CTX_free);
    int written = 0, last = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    auto *out = reinterpret_cast<unsigned char *>(plain.data()) + offset;
    // The IV lies directly behind the body. Padding is off because the body is whole 16-byte
    // blocks, and the output must be exactly as long as the input.
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                              reinterpret_cast<const unsigned char *>(m_keys.key.constData()), in + offset + body)
               != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_DecryptUpdate(ctx.get(), out, &written, in + offset, body) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + written, &last) != 1 || written + last != body)
        return std::nullopt;
    return plain;
}

} // namespace dao::detail
