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

// Of the keys `soloBande` (keys of no case whose rows are bands alone), the
// cases of `casi` whose ladder their bands continue, a character or two
// from their key: by the order of the bands' numbers, where the copy keeps
// it, at an end of the case's run (the band right before theirs is the
// rung right below, or the band right after the rung right above); where
// it does not, anywhere the case's ladder has room for them.
QHash<QString, QStringList> scaleContinuateDa(const Lettura &l, const QSet<QString> &soloBande, const QSet<QString> &casi)
{
    QHash<QString, QStringList> continuano;
    if (soloBande.isEmpty())
        return continuano;
    const auto aggiungi = [&](const QString &k, const QString &caso) {
        if (!continuano[k].contains(caso))
            continuano[k] << caso;
    };
    const auto diUnCaso = [&](const QString &k, const QString &altra) {
        return altra != k && casi.contains(altra) && unaODueLettere(k, altra);
    };
    if (l.numerate) {
        std::vector<const Banda *> ordine;
        for (const Banda &b : l.bande)
            ordine.push_back(&b);
        std::sort(ordine.begin(), ordine.end(), [](const Banda *a, const Banda *b) { return *a->id < *b->id; });
        for (size_t p = 0; p < ordine.size(); ++p) {
            const Banda &b = *ordine[p];
            if (!soloBande.contains(b.k))
                continue;
            if (p > 0 && diUnCaso(b.k, ordine[p - 1]->k) && gradinoSeguente(*ordine[p - 1], b))
                aggiungi(b.k, ordine[p - 1]->k);
            if (p + 1 < ordine.size() && diUnCaso(b.k, ordine[p + 1]->k) && gradinoSeguente(b, *ordine[p + 1]))
                aggiungi(b.k, ordine[p + 1]->k);
        }
        return continuano;
    }
    QHash<QString, QList<const Banda *>> perLato; // case and side -> its bands
    for (const Banda &b : l.bande)
        if (casi.contains(b.k))
            perLato[latoDi(b.k, b.debitore)] << &b;
    for (const Banda &b : l.bande) {
        if (!soloBande.contains(b.k))
            continue;
        for (const QString &caso : casi) {
            if (!diUnCaso(b.k, caso))
                continue;
            const QList<const Banda *> loro = perLato.value(latoDi(caso, b.debitore));
            if (!haPosto(b, loro))
                continue;
            if (std::any_of(loro.cbegin(), loro.cend(),
                            [&](const Banda *x) { return gradinoSeguente(*x, b) || gradinoSeguente(b, *x); }))
                aggiungi(b.k, caso);
        }
    }
    return continuano;
}

// Of the keys `candidate` (keys of no case; `inTabella`: by table, those
// with rows there), those whose rows are bands alone (no movement, no
// text, no row of an older band table), with the cases whose ladder their
// bands continue (scaleContinuateDa).
QHash<QString, QStringList> scaleContinuate(dao::Database &db, const Lettura &bande, const QSet<QString> &candidate,
                                            const QHash<QString, QSet<QString>> &inTabella, const QSet<QString> &casi)
{
    QSet<QString> soloBande = candidate & inTabella.value(QStringLiteral("Scaglioni"));
    soloBande -= inTabella.value(QStringLiteral("ScalTot"));
    soloBande -= inTabella.value(QStringLiteral("TassiDebitori"));
    if (!soloBande.isEmpty() && db.hasTable(QStringLiteral("RaccoltaInformazioni")) &&
        EsisteCampo(db, QStringLiteral("RaccoltaInformazioni"), QStringLiteral("Chiave"))) {
        try {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K FROM RaccoltaInformazioni GROUP BY Chiave"),
                                       dao::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->MoveNext())
                soloBande.remove(piega(dao::nzString(rs->Fields(QStringLiteral("K"))).trimmed()));
        } catch (const dao::DaoError &) {
            // Texts that cannot be read tell nothing of whose key it is.
        }
    }
    return scaleContinuateDa(bande, soloBande, casi);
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
    // case in it may be one too.
    QSet<QString> candidate, giunte;
    QHash<QString, QSet<QString>> inTabella; // table -> candidate keys with rows there
    for (const QString &t : tabelleFiglie()) {
        if (!db.hasTable(t) || !EsisteCampo(db, t, QStringLiteral("Chiave")))
            continue;
        QSet<QString> diTabella;
        bool guaste = false;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT Chiave AS K FROM [%1] GROUP BY Chiave").arg(t),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->MoveNext()) {
            const QString chiave = dao::nzString(rs->Fields(QStringLiteral("K")));
            const QString k = piega(chiave.trimmed());
            if (casi.contains(k) || numeriLetti.contains(k) || chiuse.contains(k))
                continue;
            if (!ChiaveDelProgramma(chiave)) {
                guaste = true;
                continue;
            }
            // A lost case's key may be a number's, never the closed cases' own.
            if (datiIncerti && NumeroDellaChiave(chiave))
                continue;
            diTabella.insert(k);
        }
        candidate += diTabella;
        inTabella.insert(t, diTabella);
        if (guaste)
            giunte += diTabella;
    }
    if (!note)
        candidate -= giunte;
    if (candidate.isEmpty())
        return {chiuse, {}, note, {}};
    const QSet<QString> conMovimenti = candidate & inTabella.value(QStringLiteral("ScalTot"));
    const bool conBande = db.hasTable(QStringLiteral("Scaglioni")) &&
                          EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("Chiave"));
    if (note)
        return {chiuse, {}, true, conBande ? scaleContinuate(db, bande, candidate, inTabella, casi + numeriLetti)
                                           : QHash<QString, QStringList>{}};
    // The order the program wrote their bands in, by the number each band
    // took (the place of a row in a file is no such witness: the earlier
    // program wrote a row where a deleted one had been).
    if (conBande && bande.numerate) {
        std::vector<std::pair<qint64, QString>> ordine;
        for (const Banda &b : bande.bande)
            // A side of a case is written together: the key and its side.
            ordine.push_back({*b.id, latoDi(b.k, b.debitore)});
        std::sort(ordine.begin(), ordine.end());
        std::vector<QString> sequenza;
        for (const auto &b : ordine)
            sequenza.push_back(b.second);
        candidate -= fuoriOrdine(sequenza, candidate,
                                 [](const QString &k) { return k.left(k.lastIndexOf(QLatin1Char('|'))); });
    }
    // Bands alone under a key (no movement, no text, no row of an older
    // band table) that continue the ladder of a case of the copy at an end
    // of its run, a character or two from its key: a case closed by the
    // program leaves the movements and texts it was saved with, and its
    // ladder starts where it starts; a band a disk moved from the case's
    // end does all of this. The case is named with them.
    QHash<QString, QStringList> continuano;
    if (conBande) {
        continuano = scaleContinuate(db, bande, candidate, inTabella, casi + numeriLetti);
        for (auto it = continuano.cbegin(); it != continuano.cend(); ++it)
            candidate.remove(it.key());
    }
    return {chiuse + candidate, candidate & conMovimenti, false, continuano};
}

} // namespace registro
