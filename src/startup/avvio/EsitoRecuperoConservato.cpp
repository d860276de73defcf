#include "startup/avvio/EsitoRecuperoConservato.h"

#include "platform/dao/DaoError.h"
#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{

QJsonArray testi(const QStringList &l)
{
    QJsonArray a;
    for (const QString &s : l)
        a.append(s);
    return a;
}

QStringList testi(const QJsonValue &v)
{
    QStringList l;
    for (const QJsonValue &s : v.toArray())
        l << s.toString();
    return l;
}

[[noreturn]] void nonScritto(const QString &file, const QString &perche)
{
    throw dao::DaoError(
        dao::err::DiskError,
        QStringLiteral("Impossibile scrivere il file \"%1\", che conserva l'esito del recupero "
                       "dell'archivio: %2")
            .arg(QDir::toNativeSeparators(file), perche));
}

// The folder's entry of a renamed file reaches the disk with the folder.
void sincronizzaCartella(const QString &file)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

QString FileEsitoRecupero(const QString &archivio)
{
    return archivio + QStringLiteral(".recupero");
}

void ConservaEsitoRecupero(const QString &archivio, const EsitoRecuperoConservato &e)
{
    QJsonObject rimesse;
    for (auto it = e.rimesse.cbegin(); it != e.rimesse.cend(); ++it)
        rimesse.insert(it.key(), it.value());
    const QJsonObject o{
        {QStringLiteral("messoDaParte"), e.esito.messoDaParte},
        {QStringLiteral("righe"), double(e.esito.righe)},
        {QStringLiteral("praticheConPerdite"), testi(e.esito.praticheConPerdite)},
        {QStringLiteral("tabelleConPerdite"), testi(e.esito.tabelleConPerdite)},
        {QStringLiteral("rimesse"), rimesse},
        {QStringLiteral("copia"), e.copia},
    };
    const QByteArray testo = QJsonDocument(o).toJson();

    const QString file = FileEsitoRecupero(archivio);
    // A scratch name the start's clean-up of the archive's scratch files takes too.
    const QString provvisorio = sys::nomeProvvisorio(archivio);
    QFile f(provvisorio);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        nonScritto(file, f.errorString());
    // It names the cases that lost movements: the user's alone, as the archive.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const bool scritto = f.write(testo) == testo.size() && f.flush() && ::fsync(f.handle()) == 0;
    const QString perche = f.errorString();
    f.close();
    if (!scritto) {
        QFile::remove(provvisorio);
        nonScritto(file, perche);
    }
    // Over the file kept before, in one step: never a half-written one.
    if (std::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(provvisorio);
        nonScritto(file, QStringLiteral("il file non si può rinominare"));
    }
    sincronizzaCartella(file);
}

std::optional<EsitoRecuperoConservato> LeggiEsitoRecupero(const QString &archivio)
{
    QFile f(FileEsitoRecupero(archivio));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll());
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    EsitoRecuperoConservato e;
    e.esito.messoDaParte = o.value(QStringLiteral("messoDaParte")).toString();
    e.esito.righe = qint64(o.value(QStringLiteral("righe")).toDouble());
    e.esito.praticheConPerdite = testi(o.value(QStringLiteral("praticheConPerdite")));
    e.esito.tabelleConPerdite = testi(o.value(QStringLiteral("tabelleConPerdite")));
    const QJsonObject rimesse = o.value(QStringLiteral("rimesse")).toObject();
    for (auto it = rimesse.constBegin(); it != rimesse.constEnd(); ++it)
        e.rimesse.insert(it.key(), it.value().toInt());
    e.copia = o.value(QStringLiteral("copia")).toString();
    return e;
}

void DimenticaEsitoRecupero(const QString &archivio)
{
    const QString file = FileEsitoRecupero(archivio);
    if (QFile::remove(file))
        sincronizzaCartella(file);
}

void CompletaRecuperoInterrotto(const QString &archivio)
{
    const std::optional<EsitoRecuperoConservato> e = LeggiEsitoRecupero(archivio);
    if (!e || e->copia.isEmpty() || !QFileInfo::exists(e->copia))
        return; // nothing kept, or the copy took the archive's place
    if (!QFileInfo::exists(archivio) && QFileInfo::exists(e->esito.messoDaParte)) {
        // Stopped between the two renames: the damaged file is set aside,
        // the recovered copy goes where the archive was.
        if (std::rename(QFile::encodeName(e->copia).constData(), QFile::encodeName(archivio).constData()) ==
            0)
            sincronizzaCartella(archivio);
        return;
    }
    // Stopped before the damaged file was set aside: it is still the
    // archive, and its recovery did not happen.
    if (QFileInfo::exists(archivio))
        DimenticaEsitoRecupero(archivio);
}

QString TestoEsitoRecuperoPrecedente(const QString &testo)
{
    return QStringLiteral(
               "All'avvio precedente il programma ha recuperato l'archivio danneggiato, ma si è "
               "interrotto prima di poterne dire l'esito. Ecco che cosa aveva trovato il recupero:\n\n") +
           testo;
}

EsitoRecuperoDaDire::EsitoRecuperoDaDire(const QString &archivio,
                                         const std::optional<EsitoRecupero> &recupero)
    : m_archivio(archivio), m_esito(recupero)
{
    const std::optional<EsitoRecuperoConservato> conservato = LeggiEsitoRecupero(archivio);
    if (!conservato)
        return;
    m_rimesse = conservato->rimesse;
    m_copia = conservato->copia;
    if (!m_esito) {
        m_esito = conservato->esito;
        m_precedente = true;
    }
}

void EsitoRecuperoDaDire::aggiungiRimesse(const QMap<QString, int> &rimesse)
{
    if (!m_esito || rimesse.isEmpty())
        return;
    for (auto it = rimesse.cbegin(); it != rimesse.cend(); ++it)
        m_rimesse[it.key()] += it.value();
    try {
        ConservaEsitoRecupero(m_archivio, EsitoRecuperoConservato{*m_esito, m_rimesse, m_copia});
    } catch (const dao::DaoError &) {
        // What was kept stays as the recovery wrote it: its words then name
        // those tables as having lost rows, which they had.
    }
}

void EsitoRecuperoDaDire::di(const std::function<void(const QString &)> &informa,
                             const QStringList &ricostruite)
{
    if (!m_esito || !informa)
        return;
    const QString testo = TestoEsitoRecupero(*m_esito, m_rimesse, ricostruite);
    informa(m_precedente ? TestoEsitoRecuperoPrecedente(testo) : testo);
    DimenticaEsitoRecupero(m_archivio);
    m_esito.reset();
}
