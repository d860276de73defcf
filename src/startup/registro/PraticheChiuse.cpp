#include "startup/registro/PraticheChiuse.h"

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

} // namespace

PraticheChiuse chiaviDiPraticheChiuse(dao::Database &db, const QSet<QString> &casi, const QSet<QString> &numeriLetti,
                                      bool datiIncerti, bool esauriteIntere)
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
    // does not hold is no closed case's.
    if (lette && esauriteIntere)
        return {chiuse, {}, true};
    // The keys of no case of a shape the program writes, and whether their
    // rows hold movements. A table that holds a key the program cannot
    // write (garbled, empty) shows keys a disk changed: any other key of no
    // case in it may be one too.
    QSet<QString> candidate, conMovimenti, giunte;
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
            const bool diNumero = NumeroDellaChiave(chiave).has_value();
            const bool esaurita = ChiaveDiPraticaChiusa(chiave);
            if (!diNumero && !esaurita) {
                guaste = true;
                continue;
            }
            // A lost case's key may be a number's, never the closed cases' own.
            if (diNumero && datiIncerti)
                continue;
            diTabella.insert(k);
            if (eTabella(t, "ScalTot"))
                conMovimenti.insert(k);
        }
        candidate += diTabella;
        if (guaste)
            giunte += diTabella;
    }
    candidate -= giunte;
    if (candidate.isEmpty())
        return {chiuse, {}, false};
    // The order the program wrote their bands in, by the number each band
    // took (the place of a row in a file is no such witness: the earlier
    // program wrote a row where a deleted one had been).
    if (!candidate.isEmpty() && db.hasTable(QStringLiteral("Scaglioni")) &&
        EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"))) {
        const bool conLato = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("TassoDebitore"));
        std::vector<std::pair<qint64, QString>> bande;
        bool numerate = true;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT IDScaglione AS I, Chiave AS K%1 FROM Scaglioni")
                                       .arg(conLato ? QStringLiteral(", TassoDebitore AS D") : QString()),
                                   dao::RecordsetType::Snapshot);
        for (; !rs->eof() && numerate; rs->MoveNext()) {
            const dao::Variant id = rs->Fields(QStringLiteral("I"));
            const double v = id.isNull() || !id.isNumeric() ? -1 : id.toDouble();
            numerate = std::isfinite(v) && v >= 1 && v == std::floor(v);
            bool debitore = false;
            if (conLato) {
                const dao::Variant d = rs->Fields(QStringLiteral("D"));
                debitore = d.type() == dao::VarType::Boolean && d.toBool();
            }
            // A side of a case is written together: the key and its side.
            bande.push_back({qint64(v), piega(dao::nzString(rs->Fields(QStringLiteral("K"))).trimmed()) +
                                            (debitore ? QStringLiteral("|d") : QStringLiteral("|c"))});
        }
        std::sort(bande.begin(), bande.end());
        for (size_t i = 1; i < bande.size() && numerate; ++i)
            numerate = bande[i].first != bande[i - 1].first;
        if (numerate) {
            std::vector<QString> sequenza;
            for (const auto &b : bande)
                sequenza.push_back(b.second);
            candidate -= fuoriOrdine(sequenza, candidate,
                                     [](const QString &k) { return k.left(k.lastIndexOf(QLatin1Char('|'))); });
        }
    }
    return {chiuse + candidate, candidate & conMovimenti, false};
}

} // namespace registro
