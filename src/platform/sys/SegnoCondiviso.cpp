#include "platform/sys/SegnoCondiviso.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace sys {

namespace
{

SegnoCondiviso::Tempi &tempiCorrenti()
{
    static SegnoCondiviso::Tempi t;
    return t;
}

// What a mark says, one item a line: the holder's process, the program, its
// workstation (the three lines an earlier release wrote too), then this
// holding's own token and its count of signs of life.
QByteArray contenuto(const QByteArray &token, quint64 battiti)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           token + '\n' + QByteArray::number(battiti).rightJustified(20, '0') + '\n';
}

// A mark whose last write the clock puts this far back is silent since
// then, without waiting to see it stay so: the clocks of a workstation and
// of the folder's server may differ by a few minutes, never by this much.
constexpr qint64 kEtaCertaMs = 10 * 60 * 1000;

// At most this much of a mark is read: a file of that name that is not a
// mark stays a mark nobody holds.
constexpr qint64 kMassimoLetto = 4096;

QByteArray leggi(const QString &percorso, bool *esiste = nullptr)
{
    QFile f(percorso);
    const bool aperto = f.open(QIODevice::ReadOnly);
    if (esiste)
        *esiste = aperto || QFileInfo::exists(percorso);
    return aperto ? f.read(kMassimoLetto) : QByteArray();
}

// The whole of what can be seen of a mark: its words and when it was last
// written. Either changing is a sign of life.
QByteArray firma(const QString &percorso, bool *esiste)
{
    const QByteArray testo = leggi(percorso, esiste);
    const QDateTime scritto = QFileInfo(percorso).fileTime(QFileDevice::FileModificationTime);
    return testo + '\0' + QByteArray::number(scritto.isValid() ? scritto.toMSecsSinceEpoch() : 0);
}

QByteArray rigaToken(const QByteArray &testo)
{
    const QList<QByteArray> righe = testo.split('\n');
    return righe.size() > 3 ? righe[3] : QByteArray();
}

// Whether process `pid` of this workstation is still there.
bool vivo(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0)
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#else
    Q_UNUSED(pid);
    return true; // told by its silence alone
#endif
}

} // namespace

// The holder's side: the open mark and the thread that rewrites it.
struct SegnoCondiviso::Battito {
    QFile file;
    QByteArray token;
    quint64 battiti = 0;
    std::mutex m;
    std::condition_variable cv;
    bool fine = false;
    std::thread filo;

    // Rewrites the mark in place through its own open file: a mark taken
    // over meanwhile is another file, which this never touches.
    void scrivi()
    {
        const QByteArray c = contenuto(token, ++battiti);
        if (file.seek(0) && file.write(c) == c.size())
            file.flush();
#ifdef Q_OS_UNIX
        // Seen by the other workstations through the shared folder.
        ::fdatasync(file.handle());
#endif
    }
    void avvia()
    {
        filo = std::thread([this] {
            std::unique_lock<std::mutex> l(m);
            for (;;) {
                if (cv.wait_for(l, std::chrono::milliseconds(tempiCorrenti().battitoMs), [this] { return fine; }))
                    return;
                scrivi();
            }
        });
    }
    void ferma()
    {
        {
            std::lock_guard<std::mutex> l(m);
            fine = true;
        }
        cv.notify_all();
        if (filo.joinable())
            filo.join();
        file.close();
    }
};

SegnoCondiviso::Tempi SegnoCondiviso::tempi()
{
    return tempiCorrenti();
}

void SegnoCondiviso::impostaTempi(const Tempi &t)
{
    tempiCorrenti() = t;
}

SegnoCondiviso::SegnoCondiviso(QString percorso)
    : m_percorso(std::move(percorso)),
      m_token(QByteArray::number(QRandomGenerator::system()->generate64(), 16))
{
}

SegnoCondiviso::~SegnoCondiviso()
{
    rilascia();
}

bool SegnoCondiviso::crea()
{
    auto b = std::make_unique<Battito>();
    b->file.setFileName(m_percorso);
    // Made only where none is: the first of two workstations takes it.
    if (!b->file.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
        m_errore = b->file.errorString();
        return false;
    }
    b->token = m_token;
    b->scrivi();
    b->avvia();
    m_battito = std::move(b);
    m_tenuto = true;
    m_errore.clear();
    return true;
}

void SegnoCondiviso::osserva(const QByteArray &f)
{
    if (!m_osservato || f != m_visto) {
        m_visto = f;
        m_osservato = true;
        m_ultimoSegno.start();
        // Its age, when the clock says for certain it was written long ago
        // (a mark left yesterday).
        m_silenzioPrima = 0;
        const QDateTime scritto = QFileInfo(m_percorso).fileTime(QFileDevice::FileModificationTime);
        if (scritto.isValid()) {
            const qint64 eta = scritto.msecsTo(QDateTime::currentDateTimeUtc());
            if (eta >= kEtaCertaMs)
                m_silenzioPrima = eta;
        }
    }
    const QList<QByteArray> righe = f.left(f.indexOf('\0')).split('\n');
    m_titolare = {};
    if (righe.size() >= 3) {
        bool ok = false;
        m_titolare.pid = righe[0].trimmed().toLongLong(&ok);
        if (!ok)
            m_titolare.pid = 0;
        m_titolare.postazione = QString::fromUtf8(righe[2].trimmed());
        m_titolare.questaPostazione =
            !m_titolare.postazione.isEmpty() && m_titolare.postazione == QSysInfo::machineHostName();
    }
}

qint64 SegnoCondiviso::silenzioMs() const
{
    return m_osservato ? m_silenzioPrima + m_ultimoSegno.elapsed() : 0;
}

bool SegnoCondiviso::abbandonato() const
{
    // A program of this workstation that is gone: at once.
    if (m_titolare.questaPostazione && m_titolare.pid > 0 &&
        m_titolare.pid != QCoreApplication::applicationPid() && !vivo(m_titolare.pid))
        return true;
    return silenzioMs() >= tempiCorrenti().silenzioMs;
}

// Takes the silent mark away under a name of this run's own: of two
// workstations that do it at once only one moves it. What was moved is
// looked at again: a mark that is not the silent one (its holder wrote
// meanwhile, or another workstation had already made a new one) goes back in
// its place, never over a newer one.
void SegnoCondiviso::subentra()
{
    const QString via = m_percorso + QStringLiteral(".abbandonato-") + QString::fromLatin1(m_token);
    if (!QFile::rename(m_percorso, via))
        return;
    bool esiste = false;
    const QByteArray presa = firma(via, &esiste);
    if (presa.left(presa.indexOf('\0')) != m_visto.left(m_visto.indexOf('\0'))) {
        if (!QFile::rename(via, m_percorso))
            QFile::remove(via);
        return;
    }
    QFile::remove(via);
    m_osservato = false;
}

SegnoCondiviso::Esito SegnoCondiviso::prova()
{
    if (m_tenuto)
        return Esito::Preso;
    for (int volta = 0; volta < 2; ++volta) {
        if (crea())
            return Esito::Preso;
        bool esiste = false;
        const QByteArray f = firma(m_percorso, &esiste);
        if (esiste && !QFileInfo(m_percorso).isFile()) {
            // Something else under the mark's name is nobody's mark, and is left alone.
            m_errore = QStringLiteral("\"%1\" non è un file").arg(m_percorso);
            return Esito::Impossibile;
        }
        if (!esiste) {
            // Gone between the two looks (its holder let it go): once more.
            if (volta == 0)
                continue;
            return Esito::Impossibile;
        }
        osserva(f);
        if (!abbandonato())
            return Esito::Occupato;
        subentra();
    }
    return crea() ? Esito::Preso : Esito::Occupato;
}

bool SegnoCondiviso::tenuto() const
{
    return m_tenuto && rigaToken(leggi(m_percorso)) == m_token;
}

void SegnoCondiviso::rilascia()
{
    if (!m_tenuto)
        return;
    m_battito->ferma();
    if (tenuto())
        QFile::remove(m_percorso);
    m_battito.reset();
    m_tenuto = false;
}

} // namespace sys
