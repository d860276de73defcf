#include "startup/registro/RigheSenzaPratica.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace registro
{

namespace
{

// Whether two keys of one length differ in one bit of one character: what
// one turned bit of a key's text makes of it.
bool unBitDiverso(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    int diversi = 0;
    for (qsizetype i = 0; i < a.size() && diversi < 2; ++i)
        if (a[i] != b[i])
            diversi += std::popcount(quint32(a[i].unicode() ^ b[i].unicode())) == 1 ? 1 : 2;
    return diversi == 1;
}

// The line of case `c` (folded; `mostrata`: its key as the lines name it)
// for its rows of table `t` (`letti` of them), found or added as one that
// may have lost rows there, with `n` more rows under the key `sotto` (as
// written; empty where it is no key to say) that may be its. `suaScala`:
// they are bands that continue its ladder, which the copy witnesses (Bande.h):
// the case may hold one of its bands under that key (sottoAltre), and over
// an archive the archive keeps its own.
PerditaPratica &rigaAltrove(PerditePratiche &esito, const QString &c, const QString &mostrata, const QString &t,
                            qint64 letti, const QString &sotto, qint64 n, bool suaScala = false)
{
    auto p = std::find_if(esito.pratiche.begin(), esito.pratiche.end(), [&](const PerditaPratica &x) {
        return !x.senzaDati && x.inPiu == 0 && piega(x.chiave) == c && eTabella(x.tabella, t.toLatin1().constData());
    });
    if (p == esito.pratiche.end()) {
        PerditaPratica nuova;
        nuova.chiave = mostrata;
        nuova.tabella = t;
        nuova.letti = letti;
        nuova.mancanti = -1;
        nuova.forse = true;
        nuova.nelleRighePerse = false;
        esito.pratiche << nuova;
        p = esito.pratiche.end() - 1;
    } else if (p->mancanti == 0) {
        p->mancanti = -1;
    }
    p->altrove += n;
    if (p->sotto.isEmpty())
        p->sotto = sotto;
    if (suaScala && !sotto.isEmpty() && !p->sottoAltre.contains(sotto))
        p->sottoAltre << sotto;
    return *p;
}

} // namespace

const QStringList &tabelleFiglie()
{
    static const QStringList t = [] {
        QStringList l = TabelleFigliePratica();
        l.removeAll(TabellaTestiPratica);
        return l;
    }();
    return t;
}

QList<dao::LostRows> conLePerditeSenzaPosto(dao::Database &db, const QList<dao::LostRows> &perse,
                                            const QHash<QString, qint64> &attese)
{
    QList<dao::LostRows> tutte = perse;
    for (auto it = attese.cbegin(); it != attese.cend(); ++it) {
        if (!db.hasTable(it.key()))
            continue;
        qint64 contate = 0;
        bool senzaConto = false;
        for (const dao::LostRows &l : perse)
            if (l.table.compare(it.key(), Qt::CaseInsensitive) == 0 && trattoPerso(l)) {
                if (l.rows > 0)
                    contate += l.rows;
                else
                    senzaConto = true;
            }
        if (senzaConto)
            continue;
        const qint64 lette = ContaRecord(db, it.key());
        if (*it > lette + contate)
            tutte << dao::LostRows{it.key(), 0, 0, *it - lette - contate, {}};
    }
    return tutte;
}

int righeSenzaPratica(dao::Database &db, const QSet<QString> &casi, const QSet<QString> &numeriLetti,
                      const QSet<QString> &chiuse, const std::optional<qint64> &datiMancanti, PerditePratiche &esito, QSet<QString> &proprietarie,
                      QHash<QString, QSet<QString>> &diNessuno)
{
    // Of the keys the program writes (ChiaveDelProgramma) a number's stands
    // for a case, a closed case's own for none. A key of another make is a
    // case's in a file written by other hands, whose rows carry no key of
    // their number; among the program's keys it is one a disk changed, as a
    // key that cannot be read is.
    const bool chiaviDelProgramma = std::any_of(casi.cbegin(), casi.cend(),
                                                [&](const QString &k) { return numeriLetti.contains(k); });
    const auto diUnCaso = [&](const QString &k) {
        if (ChiaveDelProgramma(k))
            return !ChiaveDiPraticaChiusa(k);
        return !chiaviDelProgramma && !ChiaveIlleggibile(k);
    };
    struct Righe {
        QString chiave;
        QHash<QString, qint64> perTabella;
    };
    QMap<QString, Righe> perChiave;
    for (const QString &t : tabelleFiglie()) {
        if (!db.hasTable(t) || !EsisteCampo(db, t, QStringLiteral("Chiave")))
            continue;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM [%1] GROUP BY Chiave").arg(t),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const QString k = dao::nzString(rs->Fields(QStringLiteral("K")));
            if (casi.contains(piega(k)) || chiuse.contains(piega(k.trimmed())))
                continue;
            const qint64 n = rs->Fields(QStringLiteral("N")).toLong();
            if (!diUnCaso(k)) {
                esito.senzaPratica[t] += n;
                diNessuno[t].insert(piega(k));
                continue;
            }
            Righe &r = perChiave[piega(k)];
            if (r.chiave.isEmpty())
                r.chiave = k.trimmed();
            r.perTabella[t] += n;
        }
    }
    qint64 senzaNumero = 0;
    for (auto it = perChiave.cbegin(); it != perChiave.cend(); ++it)
        if (!numeriLetti.contains(it.key()))
            ++senzaNumero;
    // Not more lost cases than Dati lost rows: past them, which keys are
    // lost cases and which were changed the copy does not tell, and none is
    // taken for a case lost.
    const bool casiPersi = !datiMancanti || (*datiMancanti > 0 && senzaNumero <= *datiMancanti);
    int nominate = 0;
    for (auto it = perChiave.cbegin(); it != perChiave.cend(); ++it) {
        PerditaPratica p;
        p.chiave = it->chiave;
        p.senzaDati = true;
        p.orfani = it->perTabella;
        p.datiConAltraChiave = numeriLetti.contains(it.key());
        // Its owner is the row its number makes, which carries another key:
        // what becomes of that row names it (taken under this key, given it
        // back by the start, or named as one whose rows the copy does not
        // tell). Only where Dati lost rows is it told apart from them.
        if (p.datiConAltraChiave)
            proprietarie.insert(it.key());
        if (p.datiConAltraChiave && datiMancanti == std::optional<qint64>(0))
            continue;
        p.assente = !p.datiConAltraChiave && !casiPersi;
        if (p.assente)
            for (auto t = it->perTabella.cbegin(); t != it->perTabella.cend(); ++t) {
                esito.senzaPratica[t.key()] += *t;
                diNessuno[t.key()].insert(it.key());
            }
        else
            ++nominate;
        esito.pratiche << p;
    }
    return nominate;
}

void chiDiRigheSenzaPratica(dao::Database &db, const QMap<QString, Caso> &casi, const QSet<QString> &contate,
                            QSet<QString> proprietarie, const QSet<QString> &chiuse,
                            const QHash<QString, QStringList> &continuano,
                            const QHash<QString, QHash<QString, qint64>> &altrui, PerditePratiche &esito)
{
    // The keys whose owner is known: a case whose number makes it, whose row
    // carries another key; or a case whose row was lost, but where the
    // table's rows follow the order of their keys and these lie out of it
    // (they may as well be another case's, under a key a disk changed).
    QSet<QString> perse;
    for (const PerditaPratica &p : std::as_const(esito.pratiche))
        if (p.senzaDati && !p.assente && !p.datiConAltraChiave)
            perse.insert(piega(p.chiave));
    if (esito.senzaPratica.isEmpty() && perse.isEmpty() && altrui.isEmpty())
        return;
    // The keys of the cases, as the lines name them: those rows of Dati
    // carry, and those whose owner is the row its number makes.
    QHash<QString, QString> mostrate;
    for (auto c = casi.cbegin(); c != casi.cend(); ++c)
        mostrate.insert(c.key(), c->chiave);
    for (const QString &k : std::as_const(proprietarie))
        mostrate.insert(k, k);
    // A closed case's key holds bands of theirs: named with it, the closed
    // case's own rows weighing nowhere.
    if (!altrui.isEmpty()) {
        QHash<QString, qint64> bande;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K, Count(*) AS N FROM Scaglioni GROUP BY Chiave"),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext())
            bande[piega(dao::nzString(rs->Fields(QStringLiteral("K"))))] += rs->Fields(QStringLiteral("N")).toLong();
        for (auto k = altrui.cbegin(); k != altrui.cend(); ++k)
            for (auto c = k->cbegin(); c != k->cend(); ++c)
                rigaAltrove(esito, c.key(), mostrate.value(c.key(), c.key()), QStringLiteral("Scaglioni"),
                            bande.value(c.key()), k.key(), *c, true);
    }
    if (esito.senzaPratica.isEmpty() && perse.isEmpty())
        return;
    for (const QString &t : tabelleFiglie()) {
        if (!db.hasTable(t) || !EsisteCampo(db, t, QStringLiteral("Chiave")))
            continue;
        struct Riga {
            QString chiave; // folded
            QString comeScritta;
            bool orfana;
            bool chiusa; // a closed case's: no one's to name, no case beside it
        };
        std::vector<Riga> righe;
        QHash<QString, qint64> perCaso;
        {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K FROM [%1] ORDER BY rowid").arg(t),
                                       dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext()) {
                const QString k = dao::nzString(rs->Fields(QStringLiteral("K")));
                const QString f = piega(k);
                const bool diUnCaso = mostrate.contains(f);
                const bool chiusa = !diUnCaso && chiuse.contains(piega(k.trimmed()));
                if (diUnCaso)
                    ++perCaso[f];
                righe.push_back({f, k.trimmed(), !diUnCaso && !chiusa, chiusa});
            }
        }
        bool ordinate = true;
        {
            QString ultima;
            for (const Riga &r : righe)
                if (!r.orfana && !r.chiusa) {
                    ordinate = ordinate && ultima <= r.chiave;
                    ultima = r.chiave;
                }
        }
        const auto vicina = [&](size_t i, int verso) {
            for (size_t k = i; verso < 0 ? k-- > 0 : ++k < righe.size();) {
                if (righe[k].chiusa)
                    return QString();
                if (!righe[k].orfana)
                    return righe[k].chiave;
            }
            return QString();
        };
        // Bands carry the number a save gave them in turn: of a case whose
        // row was lost, the order of those numbers tells whether a band under
        // its key is its own or another case's (ScaglioniAltrui), and names
        // the case it may be of.
        const bool bandeNumerate =
            eTabella(t, "Scaglioni") && EsisteCampo(db, t, QStringLiteral("IDScaglione"));
        QHash<QString, QList<QString>> vicinePerChiave; // a key's cases one character away
        for (size_t i = 0; i < righe.size(); ++i) {
            const Riga &r = righe[i];
            if (!r.orfana)
                continue;
            if (perse.contains(r.chiave) && bandeNumerate)
                continue;
            if (perse.contains(r.chiave)) {
                const QString a = vicina(i, -1), b = vicina(i, 1);
                if (!ordinate || ((a.isEmpty() || a <= r.chiave) && (b.isEmpty() || r.chiave <= b)))
                    continue;
            }
            const QString prima = vicina(i, -1), dopo = vicina(i, 1);
            // Bands that continue a case's ladder at an end of its run are
            // that case's, most likely; where it lies in the file says less.
            const QStringList scala = eTabella(t, "Scaglioni") ? continuano.value(r.chiave) : QStringList();
            if (scala.isEmpty() && !vicinePerChiave.contains(r.chiave)) {
                QList<QString> vicine;
                if (!r.chiave.isEmpty())
                    for (auto c = mostrate.cbegin(); c != mostrate.cend(); ++c)
                        if (unBitDiverso(r.chiave, c.key()))
                            vicine << c.key();
                vicinePerChiave.insert(r.chiave, vicine);
            }
            QList<QString> candidate = scala.isEmpty() ? vicinePerChiave.value(r.chiave) : scala;
            if (scala.isEmpty()) {
                for (const QString &k : {prima, dopo})
                    if (!k.isEmpty() && !candidate.contains(k))
                        candidate << k;
                for (auto c = mostrate.cbegin(); c != mostrate.cend(); ++c)
                    if (perCaso.value(c.key()) == 0 && !candidate.contains(c.key()) &&
                        (!ordinate || ((prima.isEmpty() || prima <= c.key()) && (dopo.isEmpty() || c.key() <= dopo))))
                        candidate << c.key();
            }
            for (const QString &c : std::as_const(candidate)) {
                if (eTabella(t, "ScalTot") && contate.contains(c))
                    continue;
                PerditaPratica &p = rigaAltrove(esito, c, mostrate.value(c, c), t, perCaso.value(c),
                                                NumeroDellaChiave(r.comeScritta) ? r.comeScritta : QString(), 1,
                                                !scala.isEmpty());
                // Within its own rows: most likely its.
                if (c == prima && c == dopo) {
                    p.traISuoi = true;
                    if (!p.nelleRighePerse)
                        p.forse = false;
                }
            }
        }
    }
}

} // namespace registro
