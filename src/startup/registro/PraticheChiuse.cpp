#include "startup/registro/PraticheChiuse.h"
#include "startup/registro/Bande.h"

#include "common/dbhelpers/ChiavePratica.h"
#include "common/dbhelpers/ChiaviPratiche.h"
#include "common/dbhelpers/DbHelpers.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace registro
{

namespace
{

// The keys of `candidate` some of whose rows lie out of the order the
// program writes: in `sequenza` (the rows' keys in the order they were
// written, each with its side where the table has sides), a key's rows lie
// together, and no run of them lies within another key's.
QSet<QString> fuoriOrdine(const std::vector<QString> &sequenza, const QSet<QString> &candidate,
                          const std::function<QString(const QString &)> &chiaveDi)
{
    QHash<QString, int> corse, prima, ultima;
    for (size_t i = 0; i < sequenza.size(); ++i) {
        const QString &k = sequenza[i];
        if (i == 0 || sequenza[i - 1] != k)
            ++corse[k];
        if (!prima.contains(k))
            prima.insert(k, int(i));
        ultima[k] = int(i);
    }
    // How many keys' spans (from their first row to their last) hold each
    // place strictly within them.
    std::vector<int> dentro(sequenza.size() + 1, 0);
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        const int a = *it, b = ultima.value(it.key());
        if (b - a > 1) {
            ++dentro[size_t(a) + 1];
            --dentro[size_t(b)];
        }
    }
    for (size_t i = 1; i < dentro.size(); ++i)
        dentro[i] += dentro[i - 1];
    QSet<QString> fuori;
    for (size_t i = 0; i < sequenza.size(); ++i) {
        const QString &k = sequenza[i];
        const QString c = chiaveDi(k);
        if (!candidate.contains(c))
            continue;
        // Its own span holds no place of its first row: whatever holds that
        // place is another key's.
        if (corse.value(k) > 1 || ((i == 0 || sequenza[i - 1] != k) && dentro[i] > 0))
            fuori.insert(c);
    }
    return fuori;
}

// Whether two keys of one length differ in one character or two: what a
// disk's change of a character or two makes of a key.
bool unaODueLettere(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    int diverse = 0;
    for (qsizetype i = 0; i < a.size() && diverse <= 2; ++i)
        diverse += a[i] != b[i];
    return diverse == 1 || diverse == 2;
}

// The bands of `l` in the order of their numbers, each with its place.
struct Ordine {
    std::vector<const Banda *> bande;
    QHash<const Banda *, size_t> posto;
};
Ordine ordineDeiNumeri(const Lettura &l)
{
    Ordine o;
    if (!l.numerate)
        return o;
    for (const Banda &b : l.bande)
        o.bande.push_back(&b);
    std::sort(o.bande.begin(), o.bande.end(), [](const Banda *a, const Banda *b) { return *a->id < *b->id; });
    for (size_t p = 0; p < o.bande.size(); ++p)
        o.posto.insert(o.bande[p], p);
    return o;
}

// The keys of the bands right before and right after `b` in the order of
// the numbers, past those `salta` passes over (empty: none).
struct Accanto {
    QString prima, dopo;
};
Accanto accanto(const Ordine &o, const Banda *b, const std::function<bool(const Banda *)> &salta)
{
    Accanto a;
    const size_t p = o.posto.value(b);
    for (size_t q = p; q-- > 0 && a.prima.isEmpty();)
        if (!salta(o.bande[q]))
            a.prima = o.bande[q]->k;
    for (size_t q = p + 1; q < o.bande.size() && a.dopo.isEmpty(); ++q)
        if (!salta(o.bande[q]))
            a.dopo = o.bande[q]->k;
    return a;
}

// Of the keys `soloBande` (keys of no case whose rows are bands alone), the
// cases of `casi` whose ladders their bands continue (cheContinuano), a
// character or two from their key, every band of the key continuing one of
// them (a disk may have moved bands of two cases under one key): by the
// order of the bands' numbers, where the copy keeps it, a case whose band
// lies right before or right after one of theirs (past other such bands: a
// disk may have moved more than one), or one that holds no band to lie
// beside; where it does not, any case.
QHash<QString, QStringList> scaleContinuate(const Lettura &l, const QSet<QString> &soloBande, const QSet<QString> &casi)
{
    QHash<QString, QStringList> continuano;
    if (soloBande.isEmpty())
        return continuano;
    const QHash<QString, QList<const Banda *>> lati = perLato(l);
    const Ordine ordine = ordineDeiNumeri(l);
    QHash<QString, QList<const Banda *>> diChiave;
    QSet<QString> conBande;
    for (const Banda &b : l.bande) {
        conBande.insert(b.k);
        if (soloBande.contains(b.k))
            diChiave[b.k] << &b;
    }
    QStringList senzaBande;
    for (const QString &c : casi)
        if (!conBande.contains(c))
            senzaBande << c;
    for (auto it = diChiave.cbegin(); it != diChiave.cend(); ++it) {
        // The cases beside them, and at which end of their bands they lie.
        QHash<QString, std::pair<bool, bool>> vicini; // case -> (after its bands, before them)
        for (const QString &c : std::as_const(senzaBande))
            vicini.insert(c, {true, true});
        if (!l.numerate)
            for (const QString &c : casi)
                vicini.insert(c, {true, true});
        if (l.numerate)
            for (const Banda *b : *it) {
                const Accanto a = accanto(ordine, b, [&](const Banda *x) { return soloBande.contains(x->k); });
                if (!a.prima.isEmpty())
                    vicini[a.prima].first = true;
                if (!a.dopo.isEmpty())
                    vicini[a.dopo].second = true;
            }
        QStringList loro;
        QSet<const Banda *> coperte;
        for (auto v = vicini.cbegin(); v != vicini.cend(); ++v) {
            const QString &c = v.key();
            if (c == it.key() || !casi.contains(c) || !unaODueLettere(it.key(), c))
                continue;
            const Capo capo = v->first && v->second ? Capo::Ovunque : v->first ? Capo::Sopra : Capo::Sotto;
            const QList<const Banda *> sue = cheContinuano(l, lati, *it, c, capo);
            if (sue.isEmpty())
                continue;
            loro << c;
            for (const Banda *b : sue)
                coperte.insert(b);
        }
        if (coperte.size() == it->size()) {
            loro.sort();
            continuano.insert(it.key(), loro);
        }
    }
    return continuano;
}

// Whether the bands `lato` (of one key, in the order of the numbers) lie
// together: between two of them lies no band of another key.
bool insieme(const Ordine &o, const QList<const Banda *> &lato)
{
    for (qsizetype i = 1; i < lato.size(); ++i)
        for (size_t q = o.posto.value(lato[i - 1]) + 1; q < o.posto.value(lato[i]); ++q)
            if (o.bande[q]->k != lato[i]->k)
                return false;
    return true;
}

// The bands under the keys `chiuse` (closed cases') out of the way the
// closed case's band editor wrote them, that continue the ladder of a case
// of `casi` beside them a character or two from the key
// (PraticheChiuse::altrui); their numbers go to `numeri`. A side of a
// closed case lies together and in the editor's order (comeLiScriveLEditor);
// a band at either end of it without which the side would, is the one out
// of place. Only where the copy keeps the order of the numbers.
QHash<QString, QHash<QString, qint64>> bandeFuoriPosto(const Lettura &l, const QSet<QString> &chiuse,
                                                      const QSet<QString> &casi, QSet<qint64> &numeri)
{
    QHash<QString, QHash<QString, qint64>> altrui;
    if (!l.numerate || chiuse.isEmpty())
        return altrui;
    const QHash<QString, QList<const Banda *>> lati = perLato(l);
    const Ordine ordine = ordineDeiNumeri(l);
    for (auto it = lati.cbegin(); it != lati.cend(); ++it) {
        if (it->isEmpty() || !chiuse.contains(it->first()->k))
            continue;
        const QString chiave = it->first()->k;
        QList<const Banda *> lato = *it;
        std::sort(lato.begin(), lato.end(), [](const Banda *a, const Banda *b) { return *a->id < *b->id; });
        while (lato.size() > 1 && !(insieme(ordine, lato) && comeLiScriveLEditor(lato))) {
            bool trovata = false;
            for (const qsizetype i : {qsizetype(0), lato.size() - 1}) {
                QList<const Banda *> resto = lato;
                const Banda *b = resto.takeAt(i);
                if (!insieme(ordine, resto) || !comeLiScriveLEditor(resto))
                    continue;
                const Accanto a = accanto(ordine, b, [&](const Banda *x) { return x->k == chiave; });
                for (const auto &[c, capo] : {std::pair{a.prima, Capo::Sopra}, std::pair{a.dopo, Capo::Sotto}})
                    if (casi.contains(c) && unaODueLettere(chiave, c) && !cheContinuano(l, lati, {b}, c, capo).isEmpty()) {
                        ++altrui[chiave][c];
                        numeri.insert(*b->id);
                        lato = resto;
                        trovata = true;
                        break;
                    }
                if (trovata)
                    break;
            }
            if (!trovata)
                break;
        }
    }
    return altrui;
}

// Of the keys `candidate` (keys of no case; `inTabella`: by table, those
// with rows there), those whose rows are bands alone: no movement, no text,
// no row of an older band table.
QSet<QString> soloBande(const QSet<QString> &candidate, const QHash<QString, QSet<QString>> &inTabella)
{
    QSet<QString> k = candidate & inTabella.value(QStringLiteral("Scaglioni"));
    for (const QString &t : TabelleFigliePratica())
        if (!eTabella(t, "Scaglioni"))
            k -= inTabella.value(t);
    return k;
}

} // namespace

PraticheChiuse chiaviDiPraticheChiuse(dao::Database &db, const Lettura &bande, const QSet<QString> &casi,
                                      const QSet<QString> &numeriLetti, bool datiIncerti, bool esauriteIntere)
{
    QSet<QString> chiuse;
    // The closed cases the copy holds (the archive the start recovers).
    bool lette = false;
    if (db.hasTable(QStringLiteral("PraticheEsaurite")) &&
        EsisteCampo(db, QStringLiteral("PraticheEsaurite"), QStringLiteral("Chiave"))) {
        try {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT DISTINCT Chiave FROM PraticheEsaurite"),
                                       dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext())
                if (const QString k = piega(dao::nzString(rs->Fields(0)).trimmed()); !k.isEmpty())
                    chiuse.insert(k);
            lette = true;
        } catch (const dao::DaoError &) {
            // A table of closed cases that cannot be read names none.
        }
    }
    // Read whole, it names every closed case: a key of no case that it
    // does not hold is no closed case's. Of those, only the cases whose
    // ladder their bands continue are asked (below).
    const bool note = lette && esauriteIntere;
    // The keys of no case of a shape the program writes, and the tables
    // their rows lie in. A table that holds a key the program cannot
    // write (garbled, empty) shows keys a disk changed: any other key of no
    // case in it may be one too. Of the texts, only which keys hold them.
    QSet<QString> candidate, giunte;
    QHash<QString, QSet<QString>> inTabella; // table -> candidate keys with rows there
    for (const QString &t : TabelleFigliePratica()) {
        if (!db.hasTable(t) || !EsisteCampo(db, t, QStringLiteral("Chiave")))
            continue;
        const bool testi = t == TabellaTestiPratica;
        QSet<QString> diTabella;
        bool guaste = false;
        try {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K FROM [%1] GROUP BY Chiave").arg(t),
                                       dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext()) {
                const QString chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
                const QString k = piega(chiave.trimmed());
                if (casi.contains(k) || numeriLetti.contains(k) || chiuse.contains(k))
                    continue;
                if (testi) {
                    diTabella.insert(k);
                    continue;
                }
                if (!ChiaveDelProgramma(chiave)) {
                    guaste = true;
                    continue;
                }
                // A lost case's key may be a number's, never the closed cases' own.
                if (datiIncerti && NumeroDellaChiave(chiave))
                    continue;
                diTabella.insert(k);
            }
        } catch (const dao::DaoError &) {
            // Texts that cannot be read tell nothing of whose key it is.
            if (!testi)
                throw;
        }
        inTabella.insert(t, diTabella);
        if (testi)
            continue;
        candidate += diTabella;
        if (guaste)
            giunte += diTabella;
    }
    if (!note)
        candidate -= giunte;
    const QSet<QString> diCasi = casi + numeriLetti;
    const bool conBande = db.hasTable(QStringLiteral("Scaglioni")) &&
                          EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("Chiave"));
    // Bands alone under a key (no movement, no text, no row of an older
    // band table) that continue the ladder of a case of the copy beside
    // them, a character or two from its key: a case closed by the program
    // leaves the movements and texts it was saved with, and its ladder
    // starts where it starts; a band a disk moved out of the case's run
    // does all of this. The case is named with them.
    QHash<QString, QStringList> continuano;
    if (conBande) {
        continuano = scaleContinuate(bande, soloBande(candidate, inTabella), diCasi);
        for (auto it = continuano.cbegin(); it != continuano.cend(); ++it)
            candidate.remove(it.key());
    }
    // A band a disk moved under a closed case's key lies out of the way its
    // editor writes them, beside the case it came from.
    QSet<qint64> numeriAltrui;
    QHash<QString, QHash<QString, qint64>> altrui =
        conBande ? bandeFuoriPosto(bande, note ? chiuse : chiuse + candidate, diCasi, numeriAltrui)
                 : QHash<QString, QHash<QString, qint64>>{};
    if (note || candidate.isEmpty())
        return {chiuse, {}, note, continuano, altrui};
    const QSet<QString> conMovimenti = candidate & inTabella.value(QStringLiteral("ScalTot"));
    // The order the program wrote their bands in, by the number each band
    // took (the place of a row in a file is no such witness: the earlier
    // program wrote a row where a deleted one had been). The bands told
    // above as another case's are not where the closed case's editor
    // wrote them.
    if (conBande && bande.numerate) {
        std::vector<std::pair<qint64, QString>> ordine;
        for (const Banda &b : bande.bande)
            if (!numeriAltrui.contains(*b.id))
                // A side of a case is written together: the key and its side.
                ordine.push_back({*b.id, latoDi(b.k, b.debitore)});
        std::sort(ordine.begin(), ordine.end());
        std::vector<QString> sequenza;
        for (const auto &b : ordine)
            sequenza.push_back(b.second);
        candidate -= fuoriOrdine(sequenza, candidate,
                                 [](const QString &k) { return k.left(k.lastIndexOf(QLatin1Char('|'))); });
    }
    // A key no longer a closed case's names its rows as no case's, with
    // the cases they may be of, each once.
    const QSet<QString> tutte = chiuse + candidate;
    for (auto it = altrui.begin(); it != altrui.end();)
        it = tutte.contains(it.key()) ? std::next(it) : altrui.erase(it);
    return {tutte, candidate & conMovimenti, false, continuano, altrui};
}

} // namespace registro
