#include "startup/registro/Bande.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/dbhelpers/ValutaScaglione.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "startup/registro/RigheSenzaPratica.h"
#include "startup/schema/Schema.h"

#include <QSet>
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
    l.numerate = conId;
    QSet<qint64> ids;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Scaglioni"), dao::RecordsetType::Snapshot);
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
                if (std::isfinite(v) && v > 0 && v == std::floor(v))
                    b.id = qint64(v);
            }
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
            for (; !dati->eof(); dati->MoveNext())
                l.aScaglioni.insert(piega(dao::nzString(dati->Fields(QStringLiteral("K")))),
                                    {fisso && aScaglioni("F"), fissoDeb && aScaglioni("G")});
        }
    }
    return l;
}

bool suUnoStessoGradino(const Banda &a, const Banda &b)
{
    const auto uguali = [](double x, double y) { return std::abs(x - y) < 0.005; };
    return a.scala && b.scala && a.debitore == b.debitore && a.dal == b.dal && a.al == b.al && a.lire == b.lire &&
           uguali(a.minimo, b.minimo) && uguali(a.massimo, b.massimo);
}

bool haPosto(const Banda &b, const QList<const Banda *> &loro)
{
    if (!b.scala)
        return true;
    return std::none_of(loro.cbegin(), loro.cend(), [&](const Banda *l) {
        return l->scala && l->debitore == b.debitore && l->dal <= b.al && b.dal <= l->al && l->lire == b.lire &&
               l->minimo < b.massimo && b.minimo < l->massimo;
    });
}

bool primaNellaScala(const Banda &a, const Banda &b)
{
    if (!a.scala || !b.scala)
        return false;
    if (a.dal != b.dal)
        return a.dal < b.dal;
    return a.lire == b.lire && a.minimo < b.massimo && a.minimo + 0.005 < b.minimo;
}

bool gradinoSeguente(const Banda &sotto, const Banda &sopra)
{
    if (!sotto.scala || !sopra.scala || sotto.debitore != sopra.debitore || sotto.dal != sopra.dal ||
        sotto.al != sopra.al || sotto.lire != sopra.lire)
        return false;
    const double passo = sopra.minimo - sotto.massimo;
    return passo > -0.005 && passo < 1.005 && sotto.minimo < sopra.minimo;
}

} // namespace registro
