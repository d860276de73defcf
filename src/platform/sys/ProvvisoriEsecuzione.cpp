#include "platform/sys/ProvvisoriEsecuzione.h"

#include "platform/sys/Cartelle.h"
#include "platform/sys/CartelleLavoro.h"
#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace sys
{

namespace
{

const QString kPrefisso = QStringLiteral("esecuzione-");
// The file of a mark that names the folders its run made scratch files in.
const QString kCartelle = QStringLiteral("cartelle");
// A run writes into a handful of folders: a record longer than this is read
// no further.
constexpr qint64 kMassimoCartelle = 1 << 20;

// Where the runs keep their marks: beside everything else the program writes,
// and kept across a restart, so that a power cut's leftovers are found after it.
QString radice()
{
    return userDataDir() + QStringLiteral("/.esecuzioni");
}

QString identitaDi(const QString &segno)
{
    return QFileInfo(segno).fileName().mid(kPrefisso.size());
}

// "<name>.vestro-<run>.": what makes a scratch name the maker's and the run's.
QString marchio(const QString &identita)
{
    return QStringLiteral(".vestro-") + identita;
}

class Segno
{
  public:
    ~Segno()
    {
        if (m_perLaFine.empty())
            return;
        // By now Qt's own statics may be gone: the lock is left to the
        // program's end, which releases it, and the standard library removes
        // the folder.
        (void)m_lock.release();
        std::error_code e;
        std::filesystem::remove_all(m_perLaFine, e);
    }

    // This run's mark, made on the first call, and anew where it went or the
    // home it lies in is no longer the user's (tests move it).
    bool assicura()
    {
        const QString r = radice();
        const QFileInfo segno(m_percorso);
        if (!m_percorso.isEmpty() && r == m_radice && segno.isDir() && !segno.isSymLink())
            return true;
        togli();
        // A link in the marks' place would take them, and what a later start
        // reads in them, somewhere else.
        if (QFileInfo(r).isSymLink() || !creaCartellaPrivata(r) || QFileInfo(r).isSymLink())
            return false;
        CartellaLavoro c = creaCartellaLavoro(kPrefisso, r);
        if (c.percorso.isEmpty())
            return false;
        m_radice = r;
        m_percorso = c.percorso;
        m_lock = std::move(c.segno);
        m_identita = identitaDi(m_percorso);
        m_perLaFine = std::filesystem::path(QFile::encodeName(m_percorso).toStdString());
        static const QRegularExpression valida(QStringLiteral("^[A-Za-z0-9_-]{6}$"));
        if (valida.match(m_identita).hasMatch())
            return true;
        togli();
        return false;
    }

    // Records `cartella` in the mark, once, before the run's first scratch
    // file there, and makes sure it reached the disk: a power cut right
    // after must not leave a scratch file that no record names.
    bool registra(const QString &cartella)
    {
        const QString canonica = QFileInfo(cartella).canonicalFilePath();
        // One folder a line: a name that holds a line break is not recorded.
        if (canonica.isEmpty() || canonica.contains(QLatin1Char('\n')))
            return false;
        if (m_cartelle.contains(canonica))
            return true;
        QFile f(QDir(m_percorso).filePath(kCartelle));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        const QByteArray riga = QFile::encodeName(canonica) + '\n';
        bool fatto = f.write(riga) == riga.size() && f.flush();
#ifdef Q_OS_UNIX
        fatto = fatto && ::fsync(f.handle()) == 0;
#endif
        f.close();
        if (!fatto)
            return false;
        m_cartelle.insert(canonica);
        return true;
    }

    QString identita() const
    {
        return m_identita;
    }

    QMutex mutex;

  private:
    void togli()
    {
        if (m_percorso.isEmpty())
            return;
        if (QFileInfo(m_percorso).isDir()) {
            m_lock.reset();
            QDir(m_percorso).removeRecursively();
        } else {
            // Gone with the home it lay in: there is no lock file left to
            // remove, and unlocking would only complain of it.
            (void)m_lock.release();
        }
        m_percorso.clear();
        m_radice.clear();
        m_identita.clear();
        m_cartelle.clear();
        m_perLaFine.clear();
    }

    QString m_radice;
    QString m_percorso;
    QString m_identita;
    std::unique_ptr<QLockFile> m_lock;
    QSet<QString> m_cartelle;
    std::filesystem::path m_perLaFine;
};

Segno &segno()
{
    static Segno s;
    return s;
}

// The scratch files that the ended run of the mark `segno` left in the
// folders it names. A folder is looked into only as it was recorded, with no
// link on the way to it (one put there since leads elsewhere); only regular
// files of the user's whose name carries the run go, never a link.
int rimuoviLasciati(const QString &segno)
{
    const QString identita = identitaDi(segno);
    const QRegularExpression suo(QStringLiteral("^.+") + QRegularExpression::escape(marchio(identita)) +
                                 QStringLiteral("\\.[0-9a-f]{8}\\.tmp$"));
    const QString elenco = QDir(segno).filePath(kCartelle);
    QFile f(elenco);
    if (QFileInfo(elenco).isSymLink() || !f.open(QIODevice::ReadOnly))
        return 0;
    QSet<QString> viste;
    int tolti = 0;
    for (const QByteArray &riga : f.read(kMassimoCartelle).split('\n')) {
        const QString cartella = QFile::decodeName(riga);
        if (cartella.isEmpty() || !QDir::isAbsolutePath(cartella) || viste.contains(cartella))
            continue;
        viste.insert(cartella);
        if (QFileInfo(cartella).canonicalFilePath() != cartella)
            continue;
        const QFileInfoList trovati =
            QDir(cartella).entryInfoList({QStringLiteral("*") + marchio(identita) + QStringLiteral(".*.tmp")},
                                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
        for (const QFileInfo &file : trovati) {
            if (file.isSymLink() || !file.isFile() || !dellUtente(file) ||
                !suo.match(file.fileName()).hasMatch())
                continue;
            if (QFile::remove(file.absoluteFilePath()))
                ++tolti;
        }
    }
    return tolti;
}

} // namespace

QString nomeProvvisorioDiScrittura(const QString &percorso)
{
    Segno &s = segno();
    QMutexLocker chiuso(&s.mutex);
    if (!s.assicura() || !s.registra(QFileInfo(percorso).absolutePath()))
        return nomeProvvisorio(percorso);
    return nomeProvvisorio(percorso + marchio(s.identita()));
}

int rimuoviProvvisoriDiEsecuzioniFinite()
{
    const QString r = radice();
    const QFileInfo info(r);
    if (info.isSymLink() || !info.isDir())
        return 0;
    int tolti = 0;
    rimuoviCartelleLavoroFinite(
        kPrefisso, [](const QString &nome) { return nome == kCartelle; }, 3600, r,
        [&tolti](const QString &segno) { tolti += rimuoviLasciati(segno); });
    return tolti;
}

} // namespace sys
