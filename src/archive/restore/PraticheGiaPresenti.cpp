/*
 * Finds out whether the archive already holds a case of the backup under another number. The first
 * question loads both Dati tables once: each row is reduced to a text of normalised values, and a
 * hash of that text serves as the lookup key. The sure test looks up the hash, then compares last
 * change and child rows; the doubtful one walks the archive's cases by parties, claim and date.
 * Both pass over an archive case that the backup holds under that same number. Child rows are read
 * from the databases only for cases that passed the cheaper tests.
 */
#include "archive/restore/PraticheGiaPresenti.h"

#include "common/dbhelpers/DbHelpers.h"

#include <QCryptographicHash>
#include <QSet>
#include <cmath>
#include <exception>
#include <limits>

using dao::JetType;
using dao::Params;
using dao::RecordsetType;
using dao::Variant;

namespace archivio
{

namespace
{

// Field names in lower case, so that lookups ignore case. A missing table gives an empty set,
// which campiComuni takes as nothing to compare.
QSet<QString> campiDi(dao::Database &db, const QString &tabella)
{
    QSet<QString> campi;
    try {
        if (db.hasTable(tabella))
            for (const dao::FieldDef &f : db.tableDef(tabella).fields)
                campi.insert(f.name.toLower());
    } catch (const dao::DaoError &) {
        // An unreadable definition: nothing of that table is compared.
    }
    return campi;
}

// The fields of `elenco` that both databases have, with the archive's type:
// a value travels through the merge as the archive's field keeps it.
QList<QPair<QString, JetType>> campiComuni(dao::Database &archivio, dao::Database &backup, const QString &tabella,
                                           const QStringList &elenco, const QStringList &esclusi)
{
    QList<QPair<QString, JetType>> campi;
    const QSet<QString> nelBackup = campiDi(backup, tabella);
    if (nelBackup.isEmpty() || !archivio.hasTable(tabella))
        return campi;
    const dao::TableDef definizione = archivio.tableDef(tabella);
    for (const QString &c : elenco) {
        // The order of `elenco` is kept, since riga joins the values by position: both sides must
        // be read with the same list.
        if (esclusi.contains(c, Qt::CaseInsensitive) || !nelBackup.contains(c.toLower()) ||
            !definizione.hasField(c))
            continue;
        campi << qMakePair(c, definizione.field(c).type);
    }
    return campi;
}

// A value as the archive's field of type `tipo` holds it, as text: Null is
// not 0 (the merge copies Null as it is), except in a Yes/No field.
QString normale(const Variant &v, JetType tipo)
{
    try {
        // Ahead of the Null test, because in a Yes/No field Null and False must give the same
        // text.
        if (tipo == JetType::Boolean)
            return dao::nzBool(v) ? QStringLiteral("1") : QStringLiteral("0");
        // A marker no number is written as, so that a missing amount differs from an amount of 0.
        if (v.isNull() || v.isEmpty())
            return QStringLiteral("\x01");
        switch (tipo) {
        case JetType::Text:
        case JetType::Memo:
            return v.toString();
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return QString::number(std::llround(v.toDouble()));
        case JetType::Currency:
            // Currency keeps four decimals: 12.34 becomes 123400, and noise beyond the fourth
            // decimal is rounded away.
            return QString::number(std::llround(v.toDouble() * 10000.0));
        case JetType::Single:
            // Narrowed to float first, so that a double from the copy equals the same figure
            // already held in single precision; nine digits tell any two floats apart.
            return QString::number(double(float(v.toDouble())), 'g', 9);
        case JetType::Double:
            return QString::number(v.toDouble(), 'g', 17);
        case JetType::Date:
            // Whole seconds, as the serial counts days: half a day, 0.5, becomes 43200. Two times
            // that differ only by rounding in the fraction become equal.
            return QString::number(std::llround(v.toDateSerial() * 86400.0));
        case JetType::Boolean:
            break;
        }
    } catch (const std::exception &) {
        // A value that does not convert is compared as its text.
    }
    // Reached when a conversion threw: an unreadable value still compares equal to the same text
    // on the other side, and does not stop the restore.
    return v.isNull() || v.isEmpty() ? QStringLiteral("\x01") : v.toString();
}

// A row of the archive, or of the backup read as the merge reads it
// (`letta`: the backup's layout brought up as the start's upgrade would).
QString riga(const dao::Recordset &rs, const QList<QPair<QString, JetType>> &campi,
             const StrutturaPrecedente *letta = nullptr)
{
    QStringList valori;
    valori.reserve(campi.size());
    for (const auto &[campo, tipo] : campi)
        valori << normale(letta ? letta->valore(campo, rs) : rs.Fields(campo), tipo);
    // The separator keeps neighbouring fields apart: "ab" and "c" do not read the same as "a" and
    // "bc".
    return valori.join(QChar(0x1f));
}

// Two blank names do not match: a party left out on both sides is no evidence that the cases are
// the same.
bool scritta(const QString &a, const QString &b)
{
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A case's number, whichever database holds it.
QString numeroPratica(const PraticaDescritta &p)
{
    return QStringLiteral("%1/%2/%3").arg(p.anno).arg(p.numero).arg(p.progressivo);
}

// The same parties, as the candidates of ConLeStesseParti need them: both
// written on both sides, and no cause that differs.
bool stesseParti(const PraticaDescritta &copia, const PraticaDescritta &archivio)
{
    return scritta(copia.creditore, archivio.creditore) && scritta(copia.debitore, archivio.debitore) &&
           StessaPratica(copia, archivio);
}

// Nothing for a missing date and for one that does not convert. Two such results compare equal,
// which is how undated cases match each other.
std::optional<qint64> secondi(const Variant &v)
{
    if (v.isNull() || v.isEmpty())
        return std::nullopt;
    try {
        return std::llround(v.toDateSerial() * 86400.0);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

PraticaDescritta DescriviPratica(const dao::Recordset &rs)
{
    const QStringList campi = rs.fieldNames();
    // A field the row lacks reads as an empty Variant instead of being asked of the recordset.
    auto campo = [&](const char *nome) {
        const QString n = QString::fromLatin1(nome);
        return campi.contains(n, Qt::CaseInsensitive) ? rs.Fields(n) : Variant();
    };
    PraticaDescritta p;
    p.chiave = dao::nzString(campo("Chiave"));
    // A number of a copy made over by hand may not fit the archive's fields
    // (a year of 99.999, a text): the case is named as the copy writes it.
    bool entra = true;
    // Checks the range before the caller narrows the value: a year of 99999 cast to qint16 would
    // silently turn into another year. A value that does not fit gives 0 and clears `entra`.
    auto intero = [&](const Variant &v, qint64 minimo, qint64 massimo) -> qint64 {
        try {
            const qint64 n = dao::nzLong(v);
            if (n >= minimo && n <= massimo)
                return n;
        } catch (const dao::DaoError &) {
        }
        entra = false;
        return 0;
    };
    const Variant numero = campo("Numero"), anno = campo("Anno"), progressivo = campo("ProgressivoPratica");
    p.numero = qint32(intero(numero, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    p.anno = qint16(intero(anno, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    p.progressivo =
        qint16(intero(progressivo, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    if (!entra) {
        // Number 12 of year 99999 is named "12/99999", while `anno` stays 0. The progressive is
        // added only when it is not 1, so a 3 gives "12/99999-3"; a missing one counts as 1.
        p.numeroNellaCopia = dao::nzString(numero) + QLatin1Char('/') + dao::nzString(anno);
        if (dao::nzString(progressivo, QStringLiteral("1")) != QLatin1String("1"))
            p.numeroNellaCopia += QLatin1Char('-') + dao::nzString(progressivo);
    }
    p.creditore = dao::nzString(campo("Creditore"));
    p.debitore = dao::nzString(campo("Debitore"));
    p.causale = dao::nzString(campo("Causale"));
    return p;
}

// Nothing is read here: the first question loads the cases. The object keeps references, so both
// databases must outlive it, and archive cases added after that load are not seen.
PraticheGiaPresenti::PraticheGiaPresenti(dao::Database &archivio, dao::Database &backup, VarianteUnione variante)
    : m_archivio(archivio), m_backup(backup), m_variante(variante)
{
}

void PraticheGiaPresenti::carica()
{
    if (m_caricato)
        return;
    m_caricato = true;
    // The fields the merge copies, but those that name the case, its last
    // change (compared on its own) and the usury flag every restore resets.
    const QStringList esclusi = {QStringLiteral("Anno"), QStringLiteral("Numero"),
                                 QStringLiteral("ProgressivoPratica"), QStringLiteral("Chiave"),
                                 QStringLiteral("UltimaModifica"), QStringLiteral("CalcoloTassoUsura")};
    // Must be filled before the loops below, as impronta and riga read these lists.
    m_campi = campiComuni(m_archivio, m_backup, QStringLiteral("Dati"), CampiDatiCopiati(m_variante), esclusi);
    for (const auto &campo : std::as_const(m_campi))
        if (QStringList{QStringLiteral("DataInizio"), QStringLiteral("Capitale"), QStringLiteral("CapitaleE")}.contains(
                campo.first, Qt::CaseInsensitive))
            m_campiCredito << campo;
    m_figlie << Figlia{QStringLiteral("ScalTot"),
                       campiComuni(m_archivio, m_backup, QStringLiteral("ScalTot"), CampiScalTotCopiati(m_variante),
                                   {QStringLiteral("Chiave")})};
    // Bands of the legacy table are converted on the way: only bands kept as
    // bands are compared.
    m_figlie << Figlia{QStringLiteral("Scaglioni"),
                       campiComuni(m_archivio, m_backup, QStringLiteral("Scaglioni"),
                                   {QStringLiteral("DataInizio"), QStringLiteral("DataFine"),
                                    QStringLiteral("ImportoMinimo"), QStringLiteral("ImportoMassimo"),
                                    QStringLiteral("Tasso"), QStringLiteral("ImportoMinimoE"),
                                    QStringLiteral("ImportoMassimoE"), QStringLiteral("Valuta"),
                                    QStringLiteral("TassoDebitore")},
                                   {})};

    {
        auto copia = m_backup.OpenRecordset(QStringLiteral("SELECT * FROM Dati;"), RecordsetType::ForwardOnly);
        const bool conData = copia->fieldNames().contains(QStringLiteral("UltimaModifica"), Qt::CaseInsensitive);
        for (; !copia->eof(); copia->MoveNext()) {
            const PraticaDescritta p = DescriviPratica(*copia);
            // The first of a number, as the merge reads it.
            if (!m_copia.contains(numeroPratica(p)))
                m_copia.insert(numeroPratica(p), p);
            // Every row goes in here, even one whose number is already in m_copia, so that a
            // second case under the same number can still be recognised by its content.
            m_copiaPerImpronta[impronta(*copia, true)]
                << CasoCopia{p, conData ? secondi(copia->Fields(QStringLiteral("UltimaModifica"))) : std::nullopt};
        }
    }

    // The order decides which case is "the first" when several match, and keeps the answer the
    // same from run to run.
    auto rs = m_archivio.OpenRecordset(QStringLiteral("SELECT * FROM Dati ORDER BY Anno, Numero, ProgressivoPratica;"),
                                       RecordsetType::Snapshot);
    while (!rs->eof()) {
        Voce v;
        v.pratica = DescriviPratica(*rs);
        const Variant modifica = rs->Fields(QStringLiteral("UltimaModifica"));
        v.modifica = secondi(modifica);
        if (v.modifica)
            v.quando = modifica.toDateTime();
        v.credito = riga(*rs, m_campiCredito);
        v.impronta = impronta(*rs);
        // The size before the append is the index the new entry is about to take.
        m_perImpronta[v.impronta] << int(m_voci.size());
        m_voci << v;
        rs->MoveNext();
    }
}

bool PraticheGiaPresenti::candidata(const Voce &v, const PraticaDescritta &copia) const
{
    const QString numero = numeroPratica(v.pratica);
    if (numero == numeroPratica(copia))
        return false;
    // Say the archive's case is 2020/5/1 and the copy's is 2020/9/1. If the copy also has a
    // 2020/5/1 that is the same case, the archive's belongs to that one and is refused here; if
    // the copy's 2020/5/1 is a different case, it stays a candidate.
    auto it = m_copia.constFind(numero);
    return it == m_copia.constEnd() || !StessaPratica(*it, v.pratica);
}

bool PraticheGiaPresenti::unAltraDellaCopia(const Voce &v, const PraticaDescritta &copia)
{
    auto it = m_copiaPerImpronta.constFind(v.impronta);
    if (it == m_copiaPerImpronta.constEnd())
        return false;
    // Read at most once, and only when a copy case agrees in content and last change, since it
    // costs a query for each child table.
    std::optional<QStringList> figlie;
    for (const CasoCopia &c : *it) {
        if (c.modifica != v.modifica || numeroPratica(c.pratica) == numeroPratica(copia))
            continue;
        if (!figlie)
            figlie = righeFiglie(m_archivio, v.pratica.chiave);
        if (righeFiglie(m_backup, c.pratica.chiave) == *figlie)
            return true;
    }
    return false;
}

// Rows of the copy go through its older layout and archive rows are read as they are; a wrong
// `dellaCopia` would make equal cases hash differently.
QByteArray PraticheGiaPresenti::impronta(const dao::Recordset &rs, bool dellaCopia)
{
    return QCryptographicHash::hash(
        riga(rs, m_campi, dellaCopia ? &lettura(QStringLiteral("Dati")) : nullptr).toUtf8(),
        QCryptographicHash::Sha1);
}

// Built once for each table. The reference points into m_letture, where a later insertion may move
// it: use it at once and do not keep it.
const StrutturaPrecedente &PraticheGiaPresenti::lettura(const QString &tabella)
{
    const QString t = tabella.toLower();
    auto it = m_letture.find(t);
    if (it == m_letture.end()) {
        dao::TableDef def;
        try {
            if (m_backup.hasTable(tabella))
                def = m_backup.tableDef(tabella);
        } catch (const dao::DaoError &) {
            def = dao::TableDef(); // nothing of it is compared (campiComuni)
        }
        it = m_letture.insert(t, StrutturaPrecedente(tabella, def));
    }
    return *it;
}

QStringList PraticheGiaPresenti::righeFiglie(dao::Database &db, const QString &chiave)
{
    QStringList righe;
    for (const Figlia &f : std::as_const(m_figlie)) {
        if (f.campi.isEmpty())
            continue;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE Chiave = ?;").arg(f.tabella),
                                   RecordsetType::Snapshot, Params{Variant(chiave)});
        QStringList diQuesta;
        while (!rs->eof()) {
            // The address tells which database is being read, so `db` must be the member itself
            // and not another connection to the same file.
            diQuesta << riga(*rs, f.campi, &db == &m_backup ? &lettura(f.tabella) : nullptr);
            rs->MoveNext();
        }
        // The rows come in no set order, so they are sorted before comparing. Duplicates stay: two
        // equal movements do not match one.
        diQuesta.sort();
        // A heading such as "ScalTot:2" precedes its rows, so that rows of one table cannot pass
        // for rows of the other.
        righe << f.tabella + QLatin1Char(':') + QString::number(diQuesta.size()) << diQuesta;
    }
    return righe;
}

std::optional<PraticaDescritta> PraticheGiaPresenti::Stessa(const dao::Recordset &rigaCopia, const QString &chiave)
{
    carica();
    auto it = m_perImpronta.constFind(impronta(rigaCopia, true));
    if (it == m_perImpronta.constEnd())
        return std::nullopt;
    const PraticaDescritta copia = DescriviPratica(rigaCopia);
    const QStringList campi = rigaCopia.fieldNames();
    const std::optional<qint64> modifica = campi.contains(QStringLiteral("UltimaModifica"), Qt::CaseInsensitive)
                                               ? secondi(rigaCopia.Fields(QStringLiteral("UltimaModifica")))
                                               : std::nullopt;
    std::optional<QStringList> figlieCopia;
    for (int i : *it) {
        const Voce &v = m_voci[i];
        if (v.modifica != modifica || !candidata(v, copia))
            continue;
        // The copy's child rows are read under the key the case comes in under, which may not be
        // the one its row carries.
        if (!figlieCopia)
            figlieCopia = righeFiglie(m_backup, chiave.isEmpty() ? copia.chiave : chiave);
        if (righeFiglie(m_archivio, v.pratica.chiave) == *figlieCopia)
            return v.pratica;
    }
    return std::nullopt;
}

std::optional<PraticheGiaPresenti::Simile> PraticheGiaPresenti::ConLeStesseParti(const dao::Recordset &rigaCopia,
                                                                                 const Variant &modificaCopia)
{
    carica();
    const PraticaDescritta copia = DescriviPratica(rigaCopia);
    // Without any claim field in common there is no claim to compare; an empty text would equal
    // every archive case's and match them all.
    const std::optional<QString> credito =
        m_campiCredito.isEmpty() ? std::nullopt : std::optional<QString>(riga(rigaCopia, m_campiCredito, &lettura(QStringLiteral("Dati"))));
    const std::optional<qint64> quando = secondi(modificaCopia);
    const Voce *cambiataDopo = nullptr;
    for (const Voce &v : std::as_const(m_voci)) {
        // The cheap tests come first, as unAltraDellaCopia may query both databases.
        if (!candidata(v, copia) || !stesseParti(copia, v.pratica) || unAltraDellaCopia(v, copia))
            continue;
        // An equal claim wins at once, even over a later-changed case met earlier in the loop.
        if (credito && v.credito == *credito)
            return Simile{v.pratica, v.quando};
        // Only the first is kept, as a fallback, and both dates must be known. A change in the
        // same second does not count as later.
        if (!cambiataDopo && quando && v.modifica && *v.modifica > *quando)
            cambiataDopo = &v;
    }
    if (cambiataDopo)
        return Simile{cambiataDopo->pratica, cambiataDopo->quando};
    return std::nullopt;
}

} // namespace archivio
