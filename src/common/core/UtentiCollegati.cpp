#include "common/core/UtentiCollegati.h"

#include "platform/sys/FilePrivati.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <csignal>

namespace
{

// This program's marker. It goes with the program on a normal end; by then
// Qt's own statics may be gone, so the plain C call removes it.
struct Marca {
    QString percorso;
    QByteArray file;
    ~Marca()
    {
        if (!file.isEmpty())
            std::remove(file.constData());
    }
};

Marca &marca()
{
    static Marca m;
    return m;
}

QString nomeComputer(QString h)
{
    for (QChar &c : h)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return h.isEmpty() ? QStringLiteral("computer") : h;
}

QString computer()
{
    return nomeComputer(QSysInfo::machineHostName());
}

bool processoVivo(qint64 pid)
{
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return true;
#endif
}

// A marker left by a program that is gone.
bool scaduta(const QFileInfo &f)
{
    if (f.absoluteFilePath() == marca().percorso)
        return false;
    if (f.lastModified().secsTo(QDateTime::currentDateTime()) > kMinutiMarcaScaduta * 60)
        return true;
    QFile file(f.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> righe = file.readAll().split('\n');
    bool ok = false;
    const qint64 pid = righe.value(0).trimmed().toLongLong(&ok);
    const QString host = nomeComputer(QString::fromUtf8(righe.value(1).trimmed()));
    return ok && host == computer() && !processoVivo(pid);
}

} // namespace

bool SegnaUtenteCollegato(const QString &cartellaDati)
{
    const QString nuova = QDir(cartellaDati).absoluteFilePath(computer() + QLatin1Char('-') +
                                                             QString::number(QCoreApplication::applicationPid()) +
                                                             QStringLiteral(".usr"));
    if (nuova == marca().percorso && QFileInfo::exists(nuova))
        return true;
    TogliUtenteCollegato();
    // A marker an earlier run of this number left is replaced; a link in its
    // place is never written through, to a file elsewhere or to nothing.
    const QFileInfo vecchia(nuova);
    if (!vecchia.isSymLink() && vecchia.isFile())
        QFile::remove(nuova);
    QFile f(nuova);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ReadGroup | QFileDevice::ReadOther))
        return false;
    f.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' + computer().toUtf8() + '\n');
    f.close();
    marca().percorso = nuova;
    marca().file = QFile::encodeName(nuova);
    if (QCoreApplication::instance()) {
        static QTimer *rinnovo = nullptr;
        if (!rinnovo) {
            rinnovo = new QTimer(QCoreApplication::instance());
            QObject::connect(rinnovo, &QTimer::timeout, [] { RinnovaUtenteCollegato(); });
            rinnovo->start(5 * 60 * 1000);
        }
    }
    return true;
}

void TogliUtenteCollegato()
{
    if (!marca().percorso.isEmpty())
        QFile::remove(marca().percorso);
    marca().percorso.clear();
    marca().file.clear();
}

QString MarcaUtenteCollegato()
{
    return marca().percorso;
}

void RinnovaUtenteCollegato()
{
    if (marca().percorso.isEmpty())
        return;
    // A link put in the marker's place is not followed: its file keeps its time.
    if (QFileInfo(marca().percorso).isSymLink())
        return;
    QFile f(marca().percorso);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

int ContaUtentiCollegati(const QString &cartellaDati)
{
    int n = 0;
    for (const QFileInfo &f :
         QDir(cartellaDati).entryInfoList(QStringList{QStringLiteral("*.usr")}, QDir::Files | QDir::Hidden)) {
        if (scaduta(f))
            QFile::remove(f.absoluteFilePath());
        else
            ++n;
    }
    return n;
}
