#pragma once

// The pages of a database file as the engine sees them, read and decrypted
// as the encryption library does it: the first 16 bytes of the file are the
// salt; the page key comes from the password by PBKDF2 over that salt (or is
// the password itself, given as x'…' in hex), the check key from the page key
// by two more rounds over the salt with every byte XOR 0x3a; each page ends
// with its IV and the HMAC of its encrypted bytes, IV and page number (four
// bytes, little-endian). The first page's bytes start after the salt.
// Private to the database layer.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <optional>

namespace dao::detail
{

// How the library the program runs with lays out an encrypted page.
struct CipherLayout {
    int pageSize = 0; // the default, for a file whose size is all that is known
    int kdfIter = 0;
    QCryptographicHash::Algorithm hash = QCryptographicHash::Sha1;
    int hmacSize = 0;
    int reserve = 0; // IV and HMAC, rounded up to the cipher's block
};

// None for a library version whose page layout is not known here.
std::optional<CipherLayout> cipherLayout();

struct PageKeys {
    QByteArray key, checkKey;
    QByteArray salt; // the salt a key given in hex with its salt names; else empty
};

// The keys of a file whose first 16 bytes are `salt`.
PageKeys pageKeys(const CipherLayout &layout, const QString &password, const QByteArray &salt);

// Whether page `page` (number `n`, 1-based, `pageSize` bytes) passes its check.
bool pagePasses(const CipherLayout &layout, const PageKeys &keys, const QByteArray &page, qint64 n, int pageSize);

// The pages of one file, read on demand.
class PageReader
{
  public:
    // `pageSize`: the size the engine states for the file. A file without a
    // password is read as it lies.
    PageReader(const QString &path, const QString &password, int pageSize);

    // Whether the pages can be read here: the file opens and its first page
    // passes its check with these keys.
    bool usable() const { return m_usable; }
    // Whether each page is checked before it is given: an encrypted file's
    // are; a plain file's pages carry no check, and a garbled one reads.
    bool checked() const { return m_layout.has_value(); }
    qint64 pages() const { return m_pages; }
    // The bytes of a page that the engine's trees use.
    int usableSize() const { return m_usableSize; }
    // Page `n` as the engine sees it (its first `usableSize` bytes; of the
    // first page, bytes 0 to 15 are not the engine's); none when it does
    // not pass its check or lies past the end of the file.
    std::optional<QByteArray> page(qint64 n);

  private:
    QFile m_file;
    std::optional<CipherLayout> m_layout; // none: a plain file
    PageKeys m_keys;
    int m_pageSize = 0;
    int m_usableSize = 0;
    qint64 m_pages = 0;
    bool m_usable = false;
};

} // namespace dao::detail
