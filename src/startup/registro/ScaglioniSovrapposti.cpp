#include "startup/registro/ScaglioniSovrapposti.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValutaScaglione.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/schema/Schema.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace registro
{

namespace
{

// A band as the ladder weighs it: its side, period and range of amounts in
// its own currency, and the step between one rung and the next (a cent, or
// a lira).
struct Banda {
    QString chiave; // as the row carries it
    bool debitore = false;
    QDate dal, al;
    double minimo = 0, massimo = 0, passo = 0.01;
    bool lire = false; // its bounds in lire (Valuta "L")
};

// Two bands over one range of amounts and one period: the program never
// writes them (a period's rungs follow one another), and a disk that turns
// a key makes them (the two bands of 1.000–2.000 at 4,26 % and
// 4,28 %). Ladders that merely touch or overlap in part are left alone:
// earlier releases and other currencies write them so.
bool sovrapposte(const Banda &a, const Banda &b)
{
    const auto uguali = [](double x, double y) { return std::abs(x - y) < 0.005; };
    return a.debitore == b.debitore && a.dal == b.dal && a.al == b.al && a.lire == b.lire &&
           uguali(a.minimo, b.minimo) && uguali(a.massimo, b.massimo);
}

// Whether band `b` finds room in the ladder `loro`: none of its bands lies
// over the same range in the same period.
bool haPosto(const Banda &b, const QList<Banda> &loro)
{
    return std::none_of(loro.cbegin(), loro.cend(), [&](const Banda &l) {
        return l.debitore == b.debitore && l.dal <= b.al && b.dal <= l.al && l.lire == b.lire &&
               l.minimo < b.massimo && b.minimo < l.massimo;
    });
}

// Whether the bands of one case leave out a range between the lowest and
// the highest of a period.
bool scalaRotta(QList<Banda> bande)
{
    std::sort(bande.begin(), bande.end(), [](const Banda &a, const Banda &b) {
        return std::tie(a.debitore, a.dal, a.al, a.lire, a.minimo) < std::tie(b.debitore, b.dal, b.al, b.lire, b.minimo);
    });
    double cima = 0; // the highest bound of the period's rungs so far
    for (qsizetype i = 0; i < bande.size(); ++i) {
        const Banda &b = bande[i];
        const bool primo = i == 0 || bande[i - 1].debitore != b.debitore || bande[i - 1].dal != b.dal ||
                           bande[i - 1].al != b.al || bande[i - 1].lire != b.lire;
        // The first rung of a period says nothing: earlier releases began
        // a ladder where the user typed it.
        if (primo) {
            cima = b.massimo;
            continue;
        }
        cima = std::max(cima, bande[i - 1].massimo);
        if (b.minimo > cima + b.passo + b.passo / 2)
            return true;
    }
    return false;
}

// Whether two keys differ in one character alone.
bool unaLetteraDiversa(const QString &a, const QString &b)
{
    if (a.size() != b.size() || a == b)
        return false;
    int diverse = 0;
    for (qsizetype i = 0; i < a.size() && diverse < 2; ++i)
        diverse += a[i] != b[i];
    return diverse == 1;
}

// The bands of the copy by key (folded); rows whose period or range cannot
// be read say nothing of a ladder and are left aside.
QHash<QString, QList<Banda>> leggiBande(dao::Database &db)
{
    QHash<QString, QList<Banda>> bande;
    const bool conTipo = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("TassoDebitore"));
    const bool conValuta = EsisteCampo(db, QStringLiteral("Scaglioni"), QStringLiteral("Valuta"));
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni"), dao::RecordsetType::Snapshot);
    const auto campo = [&](const char *nome) {
        try {
            return rs->Fields(QString::fromLatin1(nome));
        } catch (const dao::DaoError &) {
            return dao::Variant();
        }
    };
    for (; !rs->eof(); rs->MoveNext()) {
        try {
            const dao::Variant dal = campo("DataInizio"), al = campo("DataFine");
            const dao::Variant minimo = campo("ImportoMinimo"), massimo = campo("ImportoMassimo");
            if (dal.type() != dao::VarType::Date || al.type() != dao::VarType::Date || minimo.isNull() ||
                minimo.isEmpty() || massimo.isNull() || massimo.isEmpty())
                continue;
            Banda b;
            b.chiave = dao::nzString(campo("Chiave"));
            b.debitore = conTipo && campo("TassoDebitore").type() == dao::VarType::Boolean &&
                         campo("TassoDebitore").toBool();
            b.dal = dal.toDateTime().date();
            b.al = al.toDateTime().date();
            b.minimo = minimo.toDouble();
            b.massimo = massimo.toDouble();
            b.lire = conValuta && ValutaScritta(campo("Valuta")) == QLatin1String("L");
            b.passo = b.lire ? 1.0 : 0.01;
            if (!std::isfinite(b.minimo) || !std::isfinite(b.massimo) || b.chiave.trimmed().isEmpty())
                continue;
            bande[piega(b.chiave)] << b;
        } catch (const dao::DaoError &) {
            // A value of another type says nothing of the ladder.
        }
    }
    return bande;
}

} // namespace

void scaglioniSovrapposti(dao::Database &db, const QMap<QString, Caso> &casi, PerditePratiche &esito)
{
    if (!db.hasTable(QStringLiteral("Scaglioni")))
        return;
    const QHash<QString, QList<Banda>> bande = leggiBande(db);
    // The cases whose bands cannot all be theirs, and the bands in doubt.
    struct Dubbio {
        QList<Banda> bande; // the overlapping ones, or all of a broken ladder
        bool sovrapposte = false;
    };
    QMap<QString, Dubbio> dubbi;
    for (auto it = casi.cbegin(); it != casi.cend(); ++it) {
        const QList<Banda> suoi = bande.value(it.key());
        Dubbio d;
        for (qsizetype i = 0; i < suoi.size(); ++i)
            for (qsizetype j = 0; j < suoi.size(); ++j)
                if (i != j && sovrapposte(suoi[i], suoi[j])) {
                    d.bande << suoi[i];
                    d.sovrapposte = true;
                    break;
                }
        if (!d.sovrapposte && scalaRotta(suoi))
            d.bande = suoi;
        if (!d.bande.isEmpty())
            dubbi.insert(it.key(), d);
    }
    // The cases one character away the band in doubt may be of: its ladder
    // has room for it (no band of theirs over its range and period). Of a
    // broken ladder, the cases one character away whose bands overlap are
    // named from their side already.
    QMap<QString, QStringList> forseDi; // case that may have lost the band -> the keys it may lie under
    for (auto d = dubbi.begin(); d != dubbi.end(); ++d) {
        QStringList altre;
        if (d->sovrapposte)
            for (auto c = casi.cbegin(); c != casi.cend(); ++c) {
                if (!unaLetteraDiversa(d.key(), c.key()))
                    continue;
                const QList<Banda> loro = bande.value(c.key());
                const bool entra = std::any_of(d->bande.cbegin(), d->bande.cend(),
                                               [&](const Banda &b) { return haPosto(b, loro); });
                if (entra) {
                    altre << c->chiave;
                    forseDi[c.key()] << casi.value(d.key()).chiave;
                }
            }
        const Caso caso = casi.value(d.key());
        auto p = std::find_if(esito.pratiche.begin(), esito.pratiche.end(), [&](const PerditaPratica &x) {
            return !x.senzaDati && !x.movimenti() && eTabella(x.tabella, "Scaglioni") && piega(x.chiave) == d.key();
        });
        // A broken ladder of a case already named short of its bands says
        // nothing more.
        if (!d->sovrapposte && p != esito.pratiche.end() && p->nelleRighePerse && p->mancanti != 0)
            continue;
        if (p == esito.pratiche.end()) {
            PerditaPratica nuova;
            nuova.chiave = caso.chiave;
            nuova.tabella = QStringLiteral("Scaglioni");
            nuova.letti = bande.value(d.key()).size();
            nuova.mancanti = 0;
            nuova.nelleRighePerse = false;
            esito.pratiche << nuova;
            p = esito.pratiche.end() - 1;
        }
        p->sovrapposti = d->sovrapposte ? d->bande.size() : 0;
        p->scalaRotta = !d->sovrapposte;
        p->forseDi = altre;
        // A broken ladder may have lost a rung: it is short.
        if (p->scalaRotta && p->mancanti == 0)
            p->mancanti = -1;
    }
    for (auto f = forseDi.cbegin(); f != forseDi.cend(); ++f) {
        auto p = std::find_if(esito.pratiche.begin(), esito.pratiche.end(), [&](const PerditaPratica &x) {
            return !x.senzaDati && !x.movimenti() && eTabella(x.tabella, "Scaglioni") && piega(x.chiave) == f.key();
        });
        if (p == esito.pratiche.end()) {
            PerditaPratica nuova;
            nuova.chiave = casi.value(f.key()).chiave;
            nuova.tabella = QStringLiteral("Scaglioni");
            nuova.letti = bande.value(f.key()).size();
            nuova.nelleRighePerse = false;
            nuova.forse = true;
            esito.pratiche << nuova;
            p = esito.pratiche.end() - 1;
        }
        p->sottoAltre = *f;
    }
}

} // namespace registro
