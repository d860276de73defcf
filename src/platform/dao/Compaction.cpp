// Compaction: a copy of a database written afresh into a new file, with or
// without a password.

#include "platform/dao/Database.h"

#include "platform/dao/Internal.h"

#include <QFile>
#include <QFileInfo>

namespace dao {

using namespace detail;

void Database::CompactTo(const QString &destPath, const QString &destPassword)
{
    requireOpen(d.get());
    if (d->txLevel > 0)
        raise(err::InvalidOperation, QStringLiteral("Impossibile compattare il database durante una transazione."));
    // The connection may not create files: the copy starts as an empty file.
    makeNewFile(destPath);
    try {
        Stmt st(d.get(), QStringLiteral("ATTACH DATABASE ? AS vestro_compact KEY ?"));
        st.bind({Variant(QFileInfo(destPath).absoluteFilePath()), Variant(destPassword.isEmpty() ? QString(QLatin1String("")) : destPassword)});
        st.step();
    } catch (...) {
        // The empty file made above is no copy.
        QFile::remove(destPath);
        throw;
    }
    try {
        Stmt st(d.get(), QStringLiteral("SELECT sqlcipher_export('vestro_compact')"));
        st.step();
    } catch (...) {
        // The export reports the failure of its inner statement only in the
        // message: a full disk must still be called so.
        const bool pieno = QString::fromUtf8(sqlite3_errmsg(d->db)).contains(QLatin1String("disk is full"));
        try {
            d->exec(QStringLiteral("DETACH DATABASE vestro_compact"));
        } catch (...) {
        }
        QFile::remove(destPath);
        if (pieno)
            raiseEngine(SQLITE_FULL, QFileInfo(destPath).absoluteFilePath());
        throw;
    }
    d->clearCache();
    d->exec(QStringLiteral("DETACH DATABASE vestro_compact"));
}

void CompactDatabase(const QString &src, const QString &dest, const QString &srcPassword, const QString &destPassword)
{
    auto db = Database::open(src, srcPassword);
    db->CompactTo(dest, destPassword);
    db->close();
}

} // namespace dao
