#include "platform/sys/CartelleLavoro.h"

#include <QDateTime>
#include <QDir>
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
    auto s = std::make_unique<QLockFile>(QDir(cartella).filePath(kSegno));
    s->setStaleLockTime(0);
    return s;
}

bool dellUtente(const QFileInfo &cartella)
{
#ifdef Q_OS_UNIX
    return cartella.ownerId() == ::geteuid();
#else
    Q_UNUSED(cartella);
    return true; // the temporary space is the user's own
#endif
}

// The last change of the folder or of anything in it.
QDateTime ultimaModifica(const QString &cartella)
{
    QDateTime ultima = QFileInfo(cartella).lastModified();
    for (const QFileInfo &f : QDir(cartella).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        ultima = std::max(ultima, f.lastModified());
    return ultima;
}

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

CartellaLavoro creaCartellaLavoro(const QString &prefisso, const QString &dove)
{
    QTemporaryDir temporanea(radice(dove) + QLatin1Char('/') + prefisso + QStringLiteral("XXXXXX"));
    if (!temporanea.isValid())
        return {};
    auto segno = segnoDi(temporanea.path());
    if (!segno->tryLock(0))
        return {}; // the folder goes with `temporanea`
    temporanea.setAutoRemove(false);
    return {temporanea.path(), std::move(segno)};
}

int rimuoviCartelleLavoroFinite(const QString &prefisso, const std::function<bool(const QString &)> &propri,
                                int etaSenzaSegno, const QString &dove)
{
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
            segno->unlock();
        } else if (ultimaModifica(cartella) > limite || !soloPropri(cartella, propri)) {
            continue;
        }
        if (QDir(cartella).removeRecursively())
            ++tolte;
    }
    return tolte;
}

} // namespace sys
