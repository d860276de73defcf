#include "platform/sys/FilePrivati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QUuid>

#ifdef Q_OS_UNIX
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
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, kFile))
        return fallisce(QStringLiteral("Impossibile creare un file nella cartella \"%1\": la cartella non è "
                                       "scrivibile.")
                            .arg(cartella),
                        false);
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
