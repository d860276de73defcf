#include "startup/avvio/EsitoRecuperoConservato.h"

#include "platform/dao/DaoError.h"
#include "platform/sys/FilePrivati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The kept words are read only this far: far more than the words of any
// recovery (a line for each case that lost rows), and a file that says it is
// longer is no file the program wrote.
constexpr qint64 LimiteFileEsito = 64LL * 1024 * 1024;

QJsonArray testi(const QStringList &l)
{
    QJsonArray a;
    for (const QString &s : l)
        a.append(s);
    return a;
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
        {QStringLiteral("praticheSoloCambiate"), testi(e.esito.praticheSoloCambiate)},
        {QStringLiteral("rimesse"), rimesse},
        {QStringLiteral("copia"), e.copia},
    };
    const QByteArray testo = QJsonDocument(o).toJson();

    const QString file = FileEsitoRecupero(archivio);
    // The reader believes nothing longer.
    if (testo.size() > LimiteFileEsito)
        nonScritto(file, QStringLiteral("l'esito è più lungo di %1 byte")
                             .arg(QLocale(QLocale::Italian).toString(qint64(LimiteFileEsito))));
    // A scratch name the start's clean-up of the archive's scratch files takes too.
    // It names the cases that lost movements: the user's alone, as the archive.
    const QString provvisorio = sys::nomeProvvisorio(archivio);
    QFile f(provvisorio);
    QString aperto;
    if (!sys::apriFileNuovo(f, &aperto))
        nonScritto(file, aperto);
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

namespace
{

// A whole number that a JSON number holds exactly, within [0, massimo].
bool intero(const QJsonValue &v, double massimo, qint64 *valore)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!(d >= 0 && d <= massimo) || d != double(qint64(d)))
        return false;
    *valore = qint64(d);
    return true;
}

bool soloTesti(const QJsonValue &v, QStringList *l)
{
    if (!v.isArray())
        return false;
    for (const QJsonValue &s : v.toArray()) {
        if (!s.isString())
            return false;
        *l << s.toString();
    }
    return true;
}

// A file the recovery of `archivio` names: beside the archive, in its folder
// (the program's data folder), with a name of the form `modello` takes. Any
// other path (another folder, "..", a link) is no name the recovery wrote:
// the start never moves or trusts a file outside the data folder. The one
// link it wrote is the damaged file set aside where the archive's place held
// a link (`collegamento`): that link went aside as itself, and is only named.
bool accanto(const QString &percorso, const QString &archivio, const QRegularExpression &modello,
             bool collegamento = false)
{
    const QFileInfo p(percorso);
    const QFileInfo a(archivio);
    if (percorso.contains(QStringLiteral("/../")) || percorso.contains(QLatin1String("/./")))
        return false;
    if (QDir::cleanPath(p.absolutePath()) != QDir::cleanPath(a.absolutePath()))
        return false;
    if (!modello.match(p.fileName()).hasMatch())
        return false;
    if (p.isSymLink())
        return collegamento;
    return !p.exists() || p.isFile();
}

// Field by field: a field missing, of another type or out of its range, or a
// path that is not one the recovery writes, makes the whole file damaged.
std::optional<EsitoRecuperoConservato> leggiCampi(const QJsonObject &o, const QString &archivio,
                                                  QString *difetto)
{
    const auto manca = [difetto](const char *campo) {
        *difetto = QStringLiteral("il campo \"%1\" manca o non è valido").arg(QLatin1String(campo));
        return std::nullopt;
    };
    EsitoRecuperoConservato e;
    const QString nome = QRegularExpression::escape(QFileInfo(archivio).fileName());
    static const QString motivi =
        QStringLiteral("(danneggiato|incompleto|altra-chiave|non-archivio|non-leggibile|messo-da-parte)");
    const QRegularExpression messoDaParte(
        QStringLiteral("^%1\\.%2-\\d{8}-\\d{6}(-\\d{1,6})?$").arg(nome, motivi));
    const QRegularExpression copia(QStringLiteral("^%1\\.[0-9a-fA-F]{8}\\.tmp$").arg(nome));

    const QJsonValue m = o.value(QStringLiteral("messoDaParte"));
    if (!m.isString() || !accanto(m.toString(), archivio, messoDaParte, true))
        return manca("messoDaParte");
    e.esito.messoDaParte = m.toString();
    if (!intero(o.value(QStringLiteral("righe")), 9.0e15, &e.esito.righe))
        return manca("righe");
    if (!soloTesti(o.value(QStringLiteral("praticheConPerdite")), &e.esito.praticheConPerdite))
        return manca("praticheConPerdite");
    if (!soloTesti(o.value(QStringLiteral("tabelleConPerdite")), &e.esito.tabelleConPerdite))
        return manca("tabelleConPerdite");
    // Absent from what an earlier release kept: none.
    if (const QJsonValue v = o.value(QStringLiteral("praticheSoloCambiate"));
        !v.isUndefined() && !soloTesti(v, &e.esito.praticheSoloCambiate))
        return manca("praticheSoloCambiate");
    const QJsonValue r = o.value(QStringLiteral("rimesse"));
    if (!r.isObject())
        return manca("rimesse");
    const QJsonObject rimesse = r.toObject();
    for (auto it = rimesse.constBegin(); it != rimesse.constEnd(); ++it) {
        qint64 n = 0;
        if (it.key().isEmpty() || !intero(it.value(), 2147483647.0, &n))
            return manca("rimesse");
        e.rimesse.insert(it.key(), int(n));
    }
    const QJsonValue c = o.value(QStringLiteral("copia"));
    if (!c.isString() || (!c.toString().isEmpty() && !accanto(c.toString(), archivio, copia)))
        return manca("copia");
    e.copia = c.toString();
    return e;
}

// Why the file kept for `archivio` cannot be believed; empty when it reads
// whole and every field holds. `e` gets what it holds.
QString difettoFileEsito(const QString &file, const QString &archivio,
                         std::optional<EsitoRecuperoConservato> *e)
{
    const QFileInfo info(file);
    // A link or a special file in its place (a pipe would hold the start).
    if (info.isSymLink() || !info.isFile())
        return QStringLiteral("al suo posto c'è qualcosa che non è un file");
    if (info.size() > LimiteFileEsito)
        return QStringLiteral("è lungo %1 byte, più di quanto un recupero scriva")
            .arg(QLocale(QLocale::Italian).toString(info.size()));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("non si può leggere (%1)").arg(f.errorString());
    // The size read at most: a file that grows meanwhile is read no further.
    const QByteArray testo = f.read(LimiteFileEsito + 1);
    if (testo.size() > LimiteFileEsito)
        return QStringLiteral("è più lungo di quanto un recupero scriva");
    QJsonParseError errore;
    const QJsonDocument d = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError || !d.isObject())
        return QStringLiteral("il suo testo è interrotto o illeggibile");
    QString difetto;
    *e = leggiCampi(d.object(), archivio, &difetto);
    return difetto;
}

} // namespace

std::optional<EsitoRecuperoConservato> LeggiEsitoRecupero(const QString &archivio, QString *avviso)
{
    const QString file = FileEsitoRecupero(archivio);
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    std::optional<EsitoRecuperoConservato> e;
    const QString difetto = difettoFileEsito(file, archivio, &e);
    if (difetto.isEmpty())
        return e;
    // Damaged: believed in nothing, and set aside for a look, so that it is
    // neither read again at every start nor lost.
    QString detto = QStringLiteral("Il file \"%1\", che conservava l'esito di un recupero dell'archivio, è "
                                   "danneggiato (%2) e non è stato letto. L'archivio non ne è toccato.")
                        .arg(QDir::toNativeSeparators(file), difetto);
    try {
        const QString messo = MettiDaParte(file, GuastoArchivio::Danneggiato);
        sincronizzaCartella(file);
        detto += QStringLiteral(" Il file è stato conservato come:\n%1").arg(QDir::toNativeSeparators(messo));
    } catch (const dao::DaoError &e) {
        // It stays where it is, unread again at the next start, which says
        // so again.
        if (e.number() == dao::err::NotUpdatable)
            detto += QStringLiteral(" Non si è potuto metterlo da parte, perché la cartella \"%1\" è di sola "
                                    "lettura: resta dov'è, non viene letto, e ogni avvio lo ricorderà finché non "
                                    "lo si toglie.")
                         .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
        else
            detto += QStringLiteral(" Non si è potuto metterlo da parte: %1").arg(e.description());
    } catch (const std::exception &) {
        detto += QStringLiteral(" Non si è potuto metterlo da parte: è rimasto dov'era.");
    }
    if (avviso)
        *avviso = detto;
    return std::nullopt;
}

void DimenticaEsitoRecupero(const QString &archivio)
{
    const QString file = FileEsitoRecupero(archivio);
    if (QFile::remove(file))
        sincronizzaCartella(file);
}

QString CompletaRecuperoInterrotto(const QString &archivio)
{
    QString avviso;
    const std::optional<EsitoRecuperoConservato> e = LeggiEsitoRecupero(archivio, &avviso);
    if (!e || e->copia.isEmpty() || !QFileInfo::exists(e->copia))
        return avviso; // nothing kept, or the copy took the archive's place
    bool collegamento = false;
    sys::cosaStaAlPosto(archivio, &collegamento);
    // The damaged file set aside: a link set aside counts, even where the
    // disk it points to is no longer connected.
    if ((collegamento || !QFileInfo::exists(archivio)) && !sys::cosaStaAlPosto(e->esito.messoDaParte).isEmpty()) {
        // Stopped between the two renames: the damaged file is set aside,
        // the recovered copy goes where the archive was. A link found there
        // meanwhile, to nothing or to a file elsewhere, goes aside as itself
        // first: the recovered copy is the archive, made here, never where
        // the link points, whose file is not touched.
        if (collegamento) {
            try {
                const QString messo = MettiDaParte(archivio, GuastoArchivio::Collegamento);
                avviso += (avviso.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                          TestoMessoDaParte(messo) +
                          QStringLiteral("\n\nAl suo posto c'è ora l'archivio recuperato all'avvio precedente.");
            } catch (const std::exception &) {
                return avviso;
            }
        }
        if (sys::daiNome(e->copia, archivio))
            sincronizzaCartella(archivio);
        return avviso;
    }
    // Stopped before the damaged file was set aside: it is still the
    // archive, and its recovery did not happen.
    if (QFileInfo::exists(archivio))
        DimenticaEsitoRecupero(archivio);
    return avviso;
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
    const std::optional<EsitoRecuperoConservato> conservato = LeggiEsitoRecupero(archivio, &m_avviso);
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
