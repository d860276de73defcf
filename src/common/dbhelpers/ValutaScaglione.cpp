#include "common/dbhelpers/ValutaScaglione.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <cmath>
#include <optional>

QString ValutaScritta(const dao::Variant &valuta)
{
    if (valuta.isNull() || valuta.type() != dao::VarType::Text)
        return QString();
    const QString v = valuta.toString().trimmed();
    if (v.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("E");
    if (v.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("L");
    return QString();
}

namespace
{

// A figure of the band, where it is one.
std::optional<double> cifra(const dao::Variant &v)
{
    switch (v.type()) {
    case dao::VarType::Byte:
    case dao::VarType::Integer:
    case dao::VarType::Long:
    case dao::VarType::Single:
    case dao::VarType::Double:
    case dao::VarType::Currency: {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// What one bound beside its euro bound tells: "E", "L", or empty (nothing:
// 0, missing, or neither).
QString dallaCoppia(const dao::Variant &limite, const dao::Variant &limiteE)
{
    const auto l = cifra(limite), e = cifra(limiteE);
    if (!l || !e || *l == 0)
        return QString();
    // The euro bound is stored to four decimals and was rounded to the cent.
    if (std::abs(*l - *e) < 0.006)
        return QStringLiteral("E");
    if (std::abs(*l / LIRE_PER_EURO - *e) < 0.006)
        return QStringLiteral("L");
    return QString();
}

} // namespace

QString ValutaScaglione(const LimitiScaglione &banda, const dao::Variant &euroPratica)
{
    if (const QString scritta = ValutaScritta(banda.valuta); !scritta.isEmpty())
        return scritta;
    const QString minimo = dallaCoppia(banda.minimo, banda.minimoE);
    const QString massimo = dallaCoppia(banda.massimo, banda.massimoE);
    if (!minimo.isEmpty() && (massimo.isEmpty() || massimo == minimo))
        return minimo;
    if (minimo.isEmpty() && !massimo.isEmpty())
        return massimo;
    if (minimo.isEmpty() && euroPratica.type() == dao::VarType::Boolean)
        return euroPratica.toBool() ? QStringLiteral("E") : QStringLiteral("L");
    return QString();
}

QHash<QString, int> SistemaValuteScaglioni(dao::Database &db, const QSet<QString> &chiavi)
{
    QHash<QString, int> ignote;
    if (chiavi.isEmpty() || !db.hasTable(QStringLiteral("Scaglioni")))
        return ignote;
    struct Correzione {
        qint64 id;
        QString valuta;
        dao::Variant minimoE, massimoE;
    };
    QList<Correzione> correzioni;
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT IDScaglione, Chiave, Valuta, ImportoMinimo, ImportoMassimo, ImportoMinimoE, "
                       "ImportoMassimoE FROM Scaglioni WHERE Valuta IS NULL OR (Valuta <> \"E\" AND Valuta <> \"L\")"),
        dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const QString chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        if (!chiavi.contains(chiave.toCaseFolded()))
            continue;
        const LimitiScaglione banda{rs->Fields(QStringLiteral("Valuta")), rs->Fields(QStringLiteral("ImportoMinimo")),
                                    rs->Fields(QStringLiteral("ImportoMassimo")),
                                    rs->Fields(QStringLiteral("ImportoMinimoE")),
                                    rs->Fields(QStringLiteral("ImportoMassimoE"))};
        const dao::Variant euro =
            CercaValore(db, QStringLiteral("Dati"), QStringLiteral("Euro"), QStringLiteral("Chiave"), dao::Variant(chiave));
        const QString valuta = ValutaScaglione(banda, euro.type() == dao::VarType::Boolean ? euro : dao::Variant());
        if (valuta.isEmpty()) {
            ++ignote[chiave];
            continue;
        }
        // A euro bound the band lacks follows from its bound in its currency.
        const double divisore = valuta == QLatin1String("E") ? 1.0 : LIRE_PER_EURO;
        const auto euroDi = [&](const dao::Variant &limite, const dao::Variant &limiteE) {
            if (!(limiteE.isNull() || limiteE.isEmpty()) || limite.isNull() || limite.isEmpty())
                return limiteE;
            return dao::Variant::currency(dao::nzDouble(limite) / divisore);
        };
        correzioni.append({qint64(dao::nzDouble(rs->Fields(QStringLiteral("IDScaglione")))), valuta,
                           euroDi(banda.minimo, banda.minimoE), euroDi(banda.massimo, banda.massimoE)});
    }
    rs.reset();
    for (const Correzione &c : std::as_const(correzioni))
        db.Execute(QStringLiteral("UPDATE Scaglioni SET Valuta = ?, ImportoMinimoE = ?, ImportoMassimoE = ? "
                                  "WHERE IDScaglione = ?;"),
                   dao::Params{dao::Variant(c.valuta), c.minimoE, c.massimoE, dao::Variant(c.id)}, true);
    return ignote;
}

QString TestoValutaIgnota(int scaglioni)
{
    return scaglioni == 1 ? QStringLiteral("uno scaglione non indica la valuta dei suoi importi, tenuti come sono "
                                           "(tabella Scaglioni, campo Valuta)")
                          : QStringLiteral("%1 scaglioni non indicano la valuta dei loro importi, tenuti come sono "
                                           "(tabella Scaglioni, campo Valuta)")
                                .arg(scaglioni);
}
