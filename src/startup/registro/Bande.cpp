/*
 * Loads a copy's rate bands into memory and decides which loose bands can extend a case's ladder.
 * leggiBande fills a Lettura, perLato groups its bands by case and side, and cheContinuano tries
 * candidate bands against one case, asking haPosto about room and continuaLaScala about position.
 * comeLiScriveLEditor and suUnoStessoGradino judge bands as they already lie. After the reading no
 * function here touches the database.
 */
#include "startup/registro/Bande.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValutaScaglione.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/registro/RigheSenzaPratica.h"
#include "startup/schema/Schema.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace registro
{

Lettura leggiBande(dao::Database &db)
{
    Lettura l;
    if (!db.hasTable(QStringLiteral("Scaglioni")))
        return l;
    const bool conTipo = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("TassoDebitore"));
    const bool conValuta = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("Valuta"));
    const bool conId = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("IDScaglione"));
    l.letta = true;
    l.numerate = conId;
    l.conLati = conTipo;
    QSet<qint64> ids;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni"), dao::RecordsetType::Snapshot);
    // A field that raises DaoError comes back as an empty Variant, so one unreadable value does
    // not end the whole read.
    const auto campo = [&](const char *nome) {
        try {
            return rs->Fields(QString::fromLatin1(nome));
        } catch (const dao::DaoError &) {
            return dao::Variant();
        }
    };
    for (; !rs->eof(); rs->MoveNext()) {
        Banda b;
        if (conId) {
            const dao::Variant id = campo("IDScaglione");
            if (id.isNumeric() && !id.isNull()) {
                const double v = id.toDouble();
                // The id is tested as a double before the cast: 7.0 gives 7, while 7.5, 0 and -3
                // leave the band without an id.
                if (std::isfinite(v) && v > 0 && v == std::floor(v))
                    b.id = qint64(v);
            }
            // Once false this stays false: ids 1, 2, 2 clear it at the third row. It must run
            // before the blank-key test below skips the row.
            l.numerate = l.numerate && b.id && !ids.contains(*b.id);
            if (b.id)
                ids.insert(*b.id);
        }
        b.k = piega(dao::nzString(campo("Chiave")));
        if (b.k.trimmed().isEmpty()) {
            ++l.senzaChiave;
            continue;
        }
        const dao::Variant tipo = conTipo ? campo("TassoDebitore") : dao::Variant();
        b.debitore = tipo.type() == dao::VarType::Boolean && tipo.toBool();
        // scala is set last, so a value that throws midway leaves it false. The band is still
        // listed, because its key and side count even without a ladder position.
        try {
            const dao::Variant dal = campo("DataInizio"), al = campo("DataFine");
            const dao::Variant minimo = campo("ImportoMinimo"), massimo = campo("ImportoMassimo");
            if (dal.type() == dao::VarType::Date && al.type() == dao::VarType::Date && minimo.isNumeric() &&
                !minimo.isNull() && massimo.isNumeric() && !massimo.isNull()) {
                b.dal = dal.toDateTime().date();
                b.al = al.toDateTime().date();
                b.minimo = minimo.toDouble();
                b.massimo = massimo.toDouble();
                b.lire = conValuta && ValutaScritta(campo("Valuta")) == QLatin1String("L");
                b.scala = std::isfinite(b.minimo) && std::isfinite(b.massimo) && b.dal.isValid() && b.al.isValid();
            }
        } catch (const dao::DaoError &) {
            // A value of another type says nothing of the ladder.
        }
        l.bande << b;
    }
    if (db.hasTable(QStringLiteral("Dati"))) {
        const bool fisso = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("TassoFisso"));
        const bool fissoDeb = EsisteCampo(db, QStringLiteral("Dati"), QStringLiteral("TassoFisso_Deb"));
        if (fisso || fissoDeb) {
            // Only columns that exist are named: with TassoFisso alone the query is "SELECT Chiave
            // AS K, TassoFisso AS F FROM Dati". The && tests below keep a missing alias from being
            // asked for.
            auto dati = db.OpenRecordset(
                QStringLiteral("SELECT Chiave AS K%1%2 FROM Dati")
                    .arg(fisso ? QStringLiteral(", TassoFisso AS F") : QString(),
                         fissoDeb ? QStringLiteral(", TassoFisso_Deb AS G") : QString()),
                dao::RecordsetType::Snapshot);
            const auto aScaglioni = [&](const char *c) {
                try {
                    return dao::nzLong(dati->Fields(QString::fromLatin1(c))) == 2;
                } catch (const dao::DaoError &) {
                    return false; // a value that is no rate type says nothing
                }
            };
            // Keys are folded as the bands' keys are, so lookups match. Of two rows whose keys
            // fold alike, the later one replaces the earlier.
            for (; !dati->eof(); dati->MoveNext())
                l.aScaglioni.insert(piega(dao::nzString(dati->Fields(QStringLiteral("K")))),
                                    {fisso && aScaglioni("F"), fissoDeb && aScaglioni("G")});
        }
    }
    return l;
}

bool suUnoStessoGradino(const Banda &a, const Banda &b)
{
    // Amounts are equal within half a hundredth: 1000 and 1000.004 match, 1000 and 1000.01 do not.
    const auto uguali = [](double x, double y) { return std::abs(x - y) < 0.005; };
    return a.scala && b.scala && a.debitore == b.debitore && a.dal == b.dal && a.al == b.al && a.lire == b.lire &&
           uguali(a.minimo, b.minimo) && uguali(a.massimo, b.massimo);
}

bool haPosto(const Banda &b, const QList<const Banda *> &loro)
{
    if (!b.scala)
        return true;
    // Days are inclusive but amounts are strict: over shared days 0-1000 and 1000-5000 both fit,
    // while 0-1000 and 900-5000 clash. A partial overlap is enough to refuse.
    return std::none_of(loro.cbegin(), loro.cend(), [&](const Banda *l) {
        return l->scala && l->debitore == b.debitore && l->dal <= b.al && b.dal <= l->al && l->lire == b.lire &&
               l->minimo < b.massimo && b.minimo < l->massimo;
    });
}

// The pointers refer to elements of l.bande, so l must outlive the result and its list must not
// change meanwhile.
QHash<QString, QList<const Banda *>> perLato(const Lettura &l)
{
    QHash<QString, QList<const Banda *>> lati;
    for (const Banda &b : l.bande)
        lati[latoDi(b.k, b.debitore)] << &b;
    return lati;
}

bool continuaLaScala(const Banda &b, const QList<const Banda *> &scala, bool aScaglioni, Capo capo,
                     const Banda *accanto)
{
    // A band whose period did not read still makes its side non-empty, so the rate type no longer
    // decides.
    const bool vuota = std::none_of(scala.cbegin(), scala.cend(), [&](const Banda *l) { return l->debitore == b.debitore; });
    if (vuota)
        return aScaglioni;
    if (!b.scala)
        return false;
    const auto stessoPeriodo = [&](const Banda *l) { return l->dal == b.dal && l->al == b.al && l->lire == b.lire; };
    // tuttiSotto and tuttiSopra start true and mean something only once nelPeriodo is set.
    bool nelPeriodo = false, tuttiSotto = true, tuttiSopra = true, periodoAccanto = false, suAltri = false;
    for (const Banda *l : scala) {
        if (!l->scala || l->debitore != b.debitore)
            continue;
        // The currency is part of the match: a lire rung over the same days as a rung not in lire
        // falls to the other branch and counts as an overlap.
        if (stessoPeriodo(l)) {
            nelPeriodo = true;
            tuttiSotto = tuttiSotto && l->minimo + 0.005 < b.minimo;
            tuttiSopra = tuttiSopra && b.minimo + 0.005 < l->minimo;
        } else if (l->dal <= b.al && b.dal <= l->al) {
            suAltri = true; // its days are another period's
        }
        // A period of its own right after one of its periods, or right
        // before, wherever it was numbered: a period changed in the band
        // editor is written again after the others (and a period's currency
        // is the user's choice).
        periodoAccanto = periodoAccanto || l->al.addDays(1) == b.dal || b.al.addDays(1) == l->dal;
    }
    // One overlap refuses the band even if it also matches or adjoins another period, so this test
    // comes first.
    if (suAltri)
        return false;
    if (!nelPeriodo)
        return periodoAccanto;
    // A rung of one of its periods, in its currency: above the rung numbered
    // right before it, or below the one right after (every rung of the
    // period, where that one is of another), or, where it lies between them
    // or the numbers do not tell, anywhere.
    if (accanto && accanto->scala && stessoPeriodo(accanto) && capo != Capo::Ovunque)
        return capo == Capo::Sopra ? accanto->minimo + 0.005 < b.minimo : b.minimo + 0.005 < accanto->minimo;
    // With rungs starting at 0 and 1000, a band from 5000 passes as Sopra; one from 500 passes
    // only as Ovunque.
    return capo == Capo::Ovunque || (capo == Capo::Sopra && tuttiSotto) || (capo == Capo::Sotto && tuttiSopra);
}

QList<const Banda *> cheContinuano(const Lettura &l, const QHash<QString, QList<const Banda *>> &lati,
                                   const QList<const Banda *> &loro, const QString &caso, Capo capo)
{
    QList<const Banda *> continuano;
    for (const bool debitore : {false, true}) {
        QList<const Banda *> da;
        for (const Banda *b : loro)
            if (b->debitore == debitore)
                da << b;
        QList<const Banda *> scala = lati.value(latoDi(caso, debitore));
        const bool aScaglioni = l.vaAScaglioni(caso, debitore) && (!debitore || l.conLati);
        // Each accepted band can open the way for one refused earlier, so the scan restarts. With
        // a ladder ending 31 March, July-September fails until April-June is taken. Every further
        // pass has removed a candidate, so the loop ends.
        for (bool avanti = true; avanti && !da.isEmpty();) {
            avanti = false;
            for (qsizetype i = 0; i < da.size() && !avanti; ++i)
                if (haPosto(*da[i], scala) && continuaLaScala(*da[i], scala, aScaglioni, capo)) {
                    // Append before takeAt, which removes the element and shifts the indices;
                    // setting avanti then stops the inner loop. scala is a local copy, so lati
                    // keeps the original ladder.
                    scala << da[i];
                    continuano << da.takeAt(i);
                    avanti = true;
                }
        }
    }
    return continuano;
}

bool comeLiScriveLEditor(const QList<const Banda *> &lato)
{
    QList<std::pair<QDate, QDate>> chiusi; // periods whose rungs were all met
    const Banda *prima = nullptr;
    for (const Banda *b : lato) {
        if (!b->scala)
            continue;
        // Within a period upper amounts must rise: 1000 then 5000 passes, 5000 then 1000 fails.
        // Unreadable bands are skipped without changing prima.
        if (prima && prima->dal == b->dal && prima->al == b->al) {
            if (b->massimo <= prima->massimo + 0.005 || b->lire != prima->lire)
                return false;
        } else {
            if (prima)
                chiusi.append({prima->dal, prima->al});
            // Periods A, B, A fail at the third band, since A was closed when B began.
            if (chiusi.contains({b->dal, b->al}))
                return false; // a period's rungs apart
        }
        prima = b;
    }
    return true;
}

} // namespace registro
