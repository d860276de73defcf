// The rule of a band table's lost bands (ScaglioniPersi, PerditePratiche.h)
// and the stretches' neighbours the ledger reads.

#include "startup/registro/PerditePratiche.h"
#include "startup/registro/RigheSenzaPratica.h"

#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace registro
{

Vicini viciniDelTratto(dao::Database &db, const QString &tabella, const dao::LostRows &l)
{
    const auto chiaveRiga = [&](qint64 riga) -> QString {
        if (riga <= 0)
            return QString();
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave FROM [%1] WHERE rowid = ?").arg(tabella),
                                   dao::RecordsetType::Snapshot, dao::Params{dao::Variant(riga)});
        return rs->eof() ? QString() : piega(dao::nzString(rs->Fields(0)));
    };
    return {chiaveRiga(l.after), chiaveRiga(l.before)};
}

} // namespace registro

using namespace registro;

namespace
{

// The keys of the rows one further out than those on either side of the
// stretch `l`: the row before the one that precedes it, the row after the
// one that follows it (empty: none, or a key that does not read).
Vicini oltreIlTratto(dao::Database &db, const QString &tabella, const dao::LostRows &l)
{
    const auto chiave = [&](const QString &sql, qint64 riga) -> QString {
        if (riga <= 0)
            return QString();
        auto rs = db.OpenRecordset(sql.arg(tabella), dao::RecordsetType::Snapshot, dao::Params{dao::Variant(riga)});
        return rs->eof() ? QString() : piega(dao::nzString(rs->Fields(0)));
    };
    return {chiave(QStringLiteral("SELECT TOP 1 Chiave FROM [%1] WHERE rowid < ? ORDER BY rowid DESC"), l.after),
            chiave(QStringLiteral("SELECT TOP 1 Chiave FROM [%1] WHERE rowid > ? ORDER BY rowid"), l.before)};
}

// The bounds of a stretch whose rows' keys do not tell whose they were, from
// the keys of the rows beside it (`v`) and one further out (`o`). The key of
// a band beside the stretch bounds the keys in it only where it is the key
// that band was written with. A disk may have turned it into the next
// case's, whose own bands lay in the stretch: the rows keep the order of
// keys, and the case between holds no band and lies outside the bound. A
// band beside another of its key (or two bands of one key around the
// stretch) vouch for each other; one alone bounds the stretch only as far
// as the band beyond it, and a case with no band between the two may have
// its band under the key of the one beside the stretch.
ScaglioniPersi::Margine margineDelTratto(const Vicini &v, const Vicini &o)
{
    ScaglioniPersi::Margine m{v.prima, v.dopo, {}, {}};
    const bool stessaPratica = !v.prima.trimmed().isEmpty() && v.prima == v.dopo;
    if (!stessaPratica && !v.prima.trimmed().isEmpty() && o.prima != v.prima) {
        m.prima = o.prima;
        m.bandaPrima = v.prima;
    }
    if (!stessaPratica && !v.dopo.trimmed().isEmpty() && o.dopo != v.dopo) {
        m.dopo = o.dopo;
        m.bandaDopo = v.dopo;
    }
    return m;
}

} // namespace

ScaglioniPersi::ScaglioniPersi(dao::Database &db, const QString &tabella, const QList<dao::LostRows> &perse,
                               const QSet<QString> &diNessuno)
    : m_tabella(tabella)
{
    if (!db.hasTable(tabella))
        return;
    for (const dao::LostRows &l : perse) {
        if (!eTabella(l.table, tabella.toLatin1().constData()) || !trattoPerso(l))
            continue;
        m_persa = true;
        // Rows lost where nothing shows where they lay.
        if (l.after <= 0 && l.before <= 0) {
            m_ovunque = true;
            m_allaFine = true;
            continue;
        }
        if (l.before <= 0)
            m_allaFine = true;
        // A stretch between two bands of one case lost that case's.
        const Vicini v = viciniDelTratto(db, tabella, l);
        if (!v.prima.trimmed().isEmpty() && v.prima == v.dopo)
            m_dentro.insert(v.prima);
        // Where the table's index of keys still names the bands lost, so
        // do they their cases: a stretch between the bands of two cases
        // says which of the two lost them, or whether some third did.
        qint64 nominate = 0;
        for (auto it = l.held.cbegin(); it != l.held.cend(); ++it)
            if (it.key().compare(QLatin1String("Chiave"), Qt::CaseInsensitive) == 0)
                for (const QString &k : *it)
                    if (!k.trimmed().isEmpty()) {
                        m_dentro.insert(piega(k));
                        ++nominate;
                    }
        // Where it does not name every row lost, the cases whose bands lie
        // on either side of the stretch may have had more of them in it.
        if (l.rows < 0 || nominate < l.rows) {
            m_nonNominate = true;
            for (const QString &k : {v.prima, v.dopo})
                if (!k.trimmed().isEmpty())
                    m_aiMargini.insert(k);
        }
        // Where the index of keys does not name them all, the bands beside
        // the stretch bound it only as far as they vouch for their keys.
        const Margine m = l.rows < 0 || nominate < l.rows ? margineDelTratto(v, oltreIlTratto(db, tabella, l))
                                                           : Margine{v.prima, v.dopo, {}, {}};
        m_intervalli.append({m.prima, m.dopo});
        if (!m.bandaPrima.isEmpty() || !m.bandaDopo.isEmpty())
            m_margini << m;
    }
    // A band read under a key of no case is a stretch of one row whose key
    // does not tell whose it was: the band beside it bounds it alike. Its
    // case is named with the rows under that key (RigheSenzaPratica.h);
    // here, the case with no band between a lone band beside it and the
    // band beyond.
    if (!diNessuno.isEmpty()) {
        QList<std::pair<QString, bool>> righe; // folded key, of no case
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K FROM [%1] ORDER BY rowid").arg(tabella),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const QString k = piega(dao::nzString(rs->Fields(QStringLiteral("K"))));
            righe.append({k, diNessuno.contains(k)});
        }
        // The keys of the first and second band of a case beside row `i`,
        // and of the first band beyond the run of the first's key.
        const auto accanto = [&](qsizetype i, int verso) {
            QStringList chiavi;
            for (qsizetype j = i + verso; j >= 0 && j < righe.size() && chiavi.size() < 2; j += verso)
                if (!righe[j].second)
                    chiavi << righe[j].first;
            while (chiavi.size() < 2)
                chiavi << QString();
            QString oltre;
            for (qsizetype j = i + verso; j >= 0 && j < righe.size() && oltre.isEmpty(); j += verso)
                if (!righe[j].second && righe[j].first != chiavi[0])
                    oltre = righe[j].first;
            chiavi << oltre;
            return chiavi;
        };
        for (qsizetype i = 0; i < righe.size(); ++i) {
            if (!righe[i].second)
                continue;
            const QStringList prima = accanto(i, -1), dopo = accanto(i, 1);
            const Margine m = margineDelTratto({prima[0], dopo[0]}, {prima[1], dopo[1]});
            if (!m.bandaPrima.isEmpty() || !m.bandaDopo.isEmpty())
                m_margini << m;
            // Bands of one key beside it vouch for each other, but not for
            // the key they all carry: a disk may have turned every band of
            // a case into the next case's, whose own lie here. Only a case
            // between the run and the band beyond it whose rate goes by
            // bands, and that holds none, tells it.
            const Margine tutte = margineDelTratto({prima[0], dopo[0]}, {prima[2], dopo[2]});
            const Margine solo{tutte.prima, tutte.dopo, m.bandaPrima.isEmpty() ? tutte.bandaPrima : QString(),
                               m.bandaDopo.isEmpty() ? tutte.bandaDopo : QString()};
            if (!solo.bandaPrima.isEmpty() || !solo.bandaDopo.isEmpty())
                m_marginiSenzaLeSue << solo;
        }
    }
    if (!m_persa && m_margini.isEmpty() && m_marginiSenzaLeSue.isEmpty())
        return;
    const bool scaglioni = eTabella(tabella, "Scaglioni");
    m_conTipo = scaglioni && EsisteCampo(db, tabella, QStringLiteral("TassoDebitore"));
    auto rs = db.OpenRecordset(m_conTipo ? QStringLiteral("SELECT Chiave AS K, TassoDebitore AS D FROM [%1] ORDER BY rowid").arg(tabella)
                                         : QStringLiteral("SELECT Chiave AS K FROM [%1] ORDER BY rowid").arg(tabella),
                               dao::RecordsetType::Snapshot);
    // A key of no case is none the program wrote: it tells nothing of the
    // order of the cases' keys beside a lone band.
    QString ultima, ultimaDiUnCaso;
    bool ordinateTraICasi = true;
    for (; !rs->eof(); rs->MoveNext()) {
        const QString k = piega(dao::nzString(rs->Fields(QStringLiteral("K"))));
        if (k < ultima)
            m_ordinate = false;
        ultima = k;
        if (!diNessuno.contains(k)) {
            ordinateTraICasi = ordinateTraICasi && !(k < ultimaDiUnCaso);
            ultimaDiUnCaso = k;
        }
        ++m_letti[k];
        if (m_conTipo)
            ++(rs->Fields(QStringLiteral("D")).toBool() ? m_debitore : m_creditore)[k];
    }
    if (m_persa && scaglioni && EsisteCampo(db, tabella, QStringLiteral("IDScaglione")))
        lacuneDeiNumeri(db, tabella);
    if (!db.hasTable(QStringLiteral("Dati")))
        return;
    m_conFisso = scaglioni && EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("TassoFisso"));
    m_conFissoDeb = m_conTipo && EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("TassoFisso_Deb"));
    // The cases with no band between a lone band beside a stretch and the
    // band beyond it, where the rows follow the order of their keys: each
    // may have its band under the key of the one beside the stretch. So
    // may a case whose rate goes by bands and that holds none, between a
    // run of bands of one key beside a band of no case and the band beyond.
    if ((m_margini.isEmpty() && m_marginiSenzaLeSue.isEmpty()) || !ordinateTraICasi)
        return;
    auto dati = db.OpenRecordset(
        QStringLiteral("SELECT Chiave AS K%1 FROM Dati WHERE Chiave IS NOT NULL ORDER BY Chiave").arg(campiDati()),
        dao::RecordsetType::Snapshot);
    struct Riga {
        QString k, chiave; // folded, as Dati carries it
        bool senzaLeSue;
    };
    QList<Riga> casi;
    QSet<QString> chiavi;
    for (; !dati->eof(); dati->MoveNext()) {
        const QString chiave = dao::nzString(dati->Fields(QStringLiteral("K")));
        casi.append({piega(chiave), chiave, senzaLeSue(piega(chiave), *dati)});
        chiavi.insert(piega(chiave));
    }
    for (const auto &[k, chiave, senza] : std::as_const(casi)) {
        if (k.trimmed().isEmpty() || (m_letti.value(k) > 0 && !senza))
            continue;
        QList<Margine> margini = m_letti.value(k) > 0 ? QList<Margine>() : m_margini;
        if (senza)
            margini << m_marginiSenzaLeSue;
        for (const Margine &m : std::as_const(margini)) {
            const auto coppia = [&](const QString &banda) {
                if (!chiavi.contains(banda))
                    return; // a key of no case: told with the rows under it
                if (!m_forseDi[banda].contains(chiave))
                    m_forseDi[banda] << chiave;
                if (!m_sottoAltre[k].contains(banda))
                    m_sottoAltre[k] << banda;
            };
            if (!m.bandaPrima.isEmpty() && (m.prima.isEmpty() || m.prima < k) && k < m.bandaPrima)
                coppia(m.bandaPrima);
            if (!m.bandaDopo.isEmpty() && m.bandaDopo < k && (m.dopo.isEmpty() || k < m.dopo))
                coppia(m.bandaDopo);
        }
    }
}

void ScaglioniPersi::lacuneDeiNumeri(dao::Database &db, const QString &tabella)
{
    // Each save gives a band the greatest number plus one: a band lost left
    // its number to no band, between the numbers of the bands written next
    // to it, or after the last. A number two bands carry places neither.
    QList<std::pair<qint64, QString>> numeri;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT IDScaglione AS I, Chiave AS K FROM [%1]").arg(tabella),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant id = rs->Fields(QStringLiteral("I"));
        if (id.isNull() || !id.isNumeric())
            return;
        const double v = id.toDouble();
        if (!std::isfinite(v) || v < 1 || v != std::floor(v))
            return;
        numeri.append({qint64(v), piega(dao::nzString(rs->Fields(QStringLiteral("K"))))});
    }
    std::sort(numeri.begin(), numeri.end());
    for (qsizetype i = 1; i < numeri.size(); ++i)
        if (numeri[i].first == numeri[i - 1].first)
            return;
    m_numerate = true;
    if (numeri.isEmpty())
        return;
    if (numeri.first().first > 1)
        m_allaLacuna.insert(numeri.first().second);
    // A band lost after the last leaves no number missing: the case of the
    // last may have lost bands where a stretch ends the table.
    if (m_allaFine)
        m_allaLacuna.insert(numeri.last().second);
    for (qsizetype i = 1; i < numeri.size(); ++i)
        if (numeri[i].first - numeri[i - 1].first > 1) {
            m_allaLacuna.insert(numeri[i - 1].second);
            m_allaLacuna.insert(numeri[i].second);
        }
}

QString ScaglioniPersi::campiDati() const
{
    return QStringLiteral("%1%2").arg(m_conFisso ? QStringLiteral(", TassoFisso AS F") : QString(),
                                      m_conFissoDeb ? QStringLiteral(", TassoFisso_Deb AS G") : QString());
}

bool ScaglioniPersi::senzaLeSue(const QString &k, dao::Recordset &dati) const
{
    const auto aScaglioni = [&](const char *campo) {
        try {
            return dao::nzLong(dati.Fields(QString::fromLatin1(campo))) == 2;
        } catch (const dao::DaoError &) {
            return false; // a value that is no rate type says nothing of the bands
        }
    };
    return (m_conFisso && aScaglioni("F") && (m_conTipo ? m_creditore : m_letti).value(k) == 0) ||
           (m_conFissoDeb && aScaglioni("G") && m_debitore.value(k) == 0);
}

std::optional<PerditaPratica> ScaglioniPersi::perdita(const QString &chiave, dao::Recordset &dati) const
{
    const QString k = piega(chiave);
    if (!nomina() || k.trimmed().isEmpty())
        return std::nullopt;
    const bool dentro = senzaLeSue(k, dati) || m_dentro.contains(k);
    // None of its bands read: they may all lie in a stretch lost, one
    // between the keys on either side of it where the rows follow them.
    const auto traIMargini = [&] {
        if (m_letti.value(k) > 0)
            return false;
        if (!m_ordinate)
            return !m_intervalli.isEmpty();
        return std::any_of(m_intervalli.cbegin(), m_intervalli.cend(), [&](const std::pair<QString, QString> &i) {
            return (i.first.isEmpty() || i.first <= k) && (i.second.isEmpty() || k <= i.second);
        });
    };
    // Where the table's index of keys does not name every band lost, and
    // the bands carry their numbers, those missing tell where bands were
    // lost: a case whose bands lie with none of their numbers missing beside
    // them lost none, wherever the stretch lay in the file, and one beside a
    // number missing may have.
    // A case none of whose bands was read may have had them all where
    // nothing shows (or between the keys beside a stretch: traIMargini).
    const bool aiMargini = m_numerate ? ((m_nonNominate || m_ovunque) && m_allaLacuna.contains(k)) ||
                                            (m_letti.value(k) == 0 && m_ovunque)
                                      : m_aiMargini.contains(k) || m_ovunque;
    const bool altrui = m_forseDi.contains(k) || m_sottoAltre.contains(k);
    // Of the rows lost, only where the table lost some: a band beside one
    // under a key of no case names its case for that band alone.
    const bool persi = m_persa && (dentro || aiMargini || traIMargini());
    if (!persi && !altrui)
        return std::nullopt;
    PerditaPratica p;
    p.chiave = chiave;
    p.tabella = m_tabella;
    p.letti = m_letti.value(k);
    p.forse = !dentro;
    p.nelleRighePerse = persi;
    p.forseDi = m_forseDi.value(k);
    p.forseDi.sort();
    p.sottoAltre = m_sottoAltre.value(k);
    p.sottoAltre.sort();
    return p;
}

QList<PerditaPratica> registro::perditeScaglioni(dao::Database &db, const QString &tabella,
                                                 const QList<dao::LostRows> &perse, const QSet<QString> &diNessuno)
{
    QList<PerditaPratica> pratiche;
    const ScaglioniPersi regola(db, tabella, perse, diNessuno);
    if (!regola.nomina() || !db.hasTable(QStringLiteral("Dati")))
        return pratiche;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Chiave AS K%1 FROM Dati WHERE Chiave IS NOT NULL ORDER BY Chiave").arg(regola.campiDati()),
        dao::RecordsetType::Snapshot);
    QSet<QString> nominate;
    for (; !rs->eof(); rs->MoveNext()) {
        const QString chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
        const QString k = piega(chiave);
        if (k.trimmed().isEmpty() || nominate.contains(k))
            continue;
        if (const auto p = regola.perdita(chiave, *rs)) {
            nominate.insert(k);
            pratiche << *p;
        }
    }
    return pratiche;
}
