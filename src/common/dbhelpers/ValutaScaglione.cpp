/*
 * Decides whether a band's figures are in euro or in lire, and writes the answer into the rows of
 * Scaglioni that lack it. Evidence is tried in order of strength: the currency written, the bounds
 * compared with their euro counterparts, then the currency of the case. The decision works on
 * values alone; the repair reads the rows, looks up the case when the bounds settle nothing, and
 * updates once the reading is over.
 */
#include "common/dbhelpers/ValutaScaglione.h"

#include "common/dbhelpers/DbHelpers.h"
#include "common/globals/Globals.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <cmath>
#include <optional>

// Accepts text alone, without regard to case or outer blanks: " e " gives "E", while null, a
// number or "EUR" gives an empty string.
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
    // A Yes/No in a bound's place is no figure of it.
    if (!v.isNumeric() || v.type() == dao::VarType::Boolean)
        return std::nullopt;
    const double d = v.toDouble();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// What one bound beside its euro bound tells: "E", "L", or empty (nothing:
// 0, missing, or neither).
QString dallaCoppia(const dao::Variant &limite, const dao::Variant &limiteE)
{
    // A bound of 0 is 0 in both currencies, so it is turned away like a missing one.
    const auto l = cifra(limite), e = cifra(limiteE);
    if (!l || !e || *l == 0)
        return QString();
    // The euro bound is stored to four decimals and was rounded to the cent.
    if (std::abs(*l - *e) < 0.006)
        return QStringLiteral("E");
    // 10000000 beside 5164.57 comes to 5164.569 after the division, within 0.006, so the band is
    // in lire.
    if (std::abs(*l / LIRE_PER_EURO - *e) < 0.006)
        return QStringLiteral("L");
    return QString();
}

} // namespace

QString ValutaScaglione(const LimitiScaglione &banda, const dao::Variant &euroPratica)
{
    if (const QString scritta = ValutaScritta(banda.valuta); !scritta.isEmpty())
        return scritta;
    // The bounds are weighed separately and must not contradict each other. With 0 and 10000000
    // beside 0 and 5164.57, the minimum is silent and the maximum alone gives "L".
    const QString minimo = dallaCoppia(banda.minimo, banda.minimoE);
    const QString massimo = dallaCoppia(banda.massimo, banda.massimoE);
    if (!minimo.isEmpty() && (massimo.isEmpty() || massimo == minimo))
        return minimo;
    if (minimo.isEmpty() && !massimo.isEmpty())
        return massimo;
    // An empty minimum here means the maximum is empty too. Bounds that contradict each other skip
    // this step, so the case's currency does not settle them.
    if (minimo.isEmpty() && euroPratica.type() == dao::VarType::Boolean)
        return euroPratica.toBool() ? QStringLiteral("E") : QStringLiteral("L");
    return QString();
}


QHash<QString, int> SistemaValuteScaglioni(dao::Database &db, const std::optional<QSet<QString>> &chiavi)
{
    QHash<QString, int> ignote;
    // An empty key set means no case to treat, while an absent one means every case. The table is
    // checked before its definition is asked for.
    if ((chiavi && chiavi->isEmpty()) || !db.hasTable(QStringLiteral("Scaglioni")) ||
        !db.tableDef(QStringLiteral("Scaglioni")).hasField(QStringLiteral("Valuta")))
        return ignote;
    const dao::TableDef def = db.tableDef(QStringLiteral("Scaglioni"));
    for (const char *c : {"IDScaglione", "Chiave", "ImportoMinimo", "ImportoMassimo", "ImportoMinimoE",
                          "ImportoMassimoE"})
        if (!def.hasField(QLatin1String(c)))
            return ignote; // a layout the upgrade has not finished: it comes back to it
    const bool euroNota = db.hasTable(QStringLiteral("Dati")) &&
                          db.tableDef(QStringLiteral("Dati")).hasField(QStringLiteral("Euro"));
    // Corrections are gathered here and written after the recordset is released, so no update runs
    // on the table while it is being read.
    QList<QPair<qint64, QString>> correzioni;
    QHash<QString, dao::Variant> euroDelle; // the case's Dati.Euro, by key case folded
    // Null needs its own test: in SQL a comparison with null is not true, so the two <> conditions
    // would miss those rows.
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT IDScaglione, Chiave, Valuta, ImportoMinimo, ImportoMassimo, ImportoMinimoE, "
                       "ImportoMassimoE FROM Scaglioni WHERE Valuta IS NULL OR (Valuta <> \"E\" AND Valuta <> \"L\") "
                       "ORDER BY IDScaglione"),
        dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const QString chiave = dao::nzString(rs->Fields(QStringLiteral("Chiave")));
        if (chiavi && !chiavi->contains(chiave.toCaseFolded()))
            continue;
        const LimitiScaglione banda{rs->Fields(QStringLiteral("Valuta")), rs->Fields(QStringLiteral("ImportoMinimo")),
                                    rs->Fields(QStringLiteral("ImportoMassimo")),
                                    rs->Fields(QStringLiteral("ImportoMinimoE")),
                                    rs->Fields(QStringLiteral("ImportoMassimoE"))};
        // "e", "l" and a padded "E " are the currency written: only their spelling is mended.
        QString valuta = ValutaScaglione(banda);
        // The case is looked up only when the row itself tells nothing, and once per folded key
        // however many of its bands need it.
        if (valuta.isEmpty() && euroNota) {
            const QString piegata = chiave.toCaseFolded();
            if (!euroDelle.contains(piegata)) {
                const dao::Variant euro = CercaValore(db, QStringLiteral("Dati"), QStringLiteral("Euro"),
                                                      QStringLiteral("Chiave"), dao::Variant(chiave));
                // A value that is no Yes/No is remembered as an empty Variant, which spares a
                // second lookup and leaves the band undecided.
                euroDelle.insert(piegata, euro.type() == dao::VarType::Boolean ? euro : dao::Variant());
            }
            valuta = ValutaScaglione(banda, euroDelle.value(piegata));
        }
        if (valuta.isEmpty()) {
            // Counted under the key as written: "Ab" and "AB" share a lookup but not a count.
            ++ignote[chiave];
            continue;
        }
        correzioni.append({qint64(dao::nzDouble(rs->Fields(QStringLiteral("IDScaglione")))), valuta});
    }
    rs.reset();
    for (const auto &[id, valuta] : std::as_const(correzioni))
        db.Execute(QStringLiteral("UPDATE Scaglioni SET Valuta = ? WHERE IDScaglione = ?;"),
                   dao::Params{dao::Variant(valuta), dao::Variant(id)}, true);
    return ignote;
}

QString TestoValutaIgnota(int scaglioni)
{
    return scaglioni == 1 ? QStringLiteral("uno scaglione non indica la valuta dei suoi importi, lasciata vuota "
                                           "(tabella Scaglioni, campo Valuta)")
                          : QStringLiteral("%1 scaglioni non indicano la valuta dei loro importi, lasciata vuota "
                                           "(tabella Scaglioni, campo Valuta)")
                                .arg(scaglioni);
}
