/*
 * Finds the usury threshold for a day and an amount, and tells whether an operation category is in
 * force and how to name it. The threshold rows of one category at a time are kept in the
 * calculation context, in the order of their IDs, and each request scans that list for the first
 * row that fits. The two category functions keep nothing and look the category up at each call.
 */
#include "casefile/computation/SogliaUsura.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "common/globals/Globals.h"
#include "tables/logica/TabelleUsura.h"

namespace
{

// Ends at WHERE so that the caller adds the condition and the order. The LEFT JOIN keeps threshold
// rows whose category is not in CategorieOperazioni.
const QString sqlSoglie = QStringLiteral(
    "SELECT Tas_Usura.IDTassoUsura, Tas_Usura.PeriodoDal, Tas_Usura.PeriodoAl, "
    "Tas_Usura.IDCategoriaOperazione, "
    "CategorieOperazioni.CategoriaOperazione, CategorieOperazioni.Ordine, Tas_Usura.ImportoMinimo, "
    "Tas_Usura.ImportoMassimo, Tas_Usura.TassoMedio, Tas_Usura.TassoSoglia, Tas_Usura.Causale, "
    "Tas_Usura.TassoAuto, Tas_Usura.ValutaOriginaria FROM Tas_Usura LEFT JOIN CategorieOperazioni ON "
    "Tas_Usura.IDCategoriaOperazione = CategorieOperazioni.IDCategoriaOperazione WHERE ");

ContestoCalcolo::RigaSoglia leggiRiga(const dao::Recordset &rs)
{
    // A null becomes 0 in the number, so the separate flags are what tells a missing limit or rate
    // from a real zero.
    ContestoCalcolo::RigaSoglia r;
    r.dal = rs.Fields(QStringLiteral("PeriodoDal")).toDate();
    r.al = rs.Fields(QStringLiteral("PeriodoAl")).toDate();
    // Any currency mark other than "E" makes the row a lire row, whose limits are converted before
    // the comparison.
    r.euro = dao::nzString(rs.Fields(QStringLiteral("ValutaOriginaria"))) == QLatin1String("E");
    const dao::Variant min = rs.Fields(QStringLiteral("ImportoMinimo"));
    const dao::Variant max = rs.Fields(QStringLiteral("ImportoMassimo"));
    const dao::Variant soglia = rs.Fields(QStringLiteral("TassoSoglia"));
    r.minimoNullo = min.isNull();
    r.massimoNullo = max.isNull();
    r.sogliaNulla = soglia.isNull();
    r.minimo = r.minimoNullo ? 0 : min.toDouble();
    r.massimo = r.massimoNullo ? 0 : max.toDouble();
    r.soglia = r.sogliaNulla ? 0 : soglia.toDouble();
    r.id = dao::nzLong(rs.Fields(QStringLiteral("IDTassoUsura")));
    return r;
}

// The first row that fits the amount gives the threshold.
std::optional<double> sogliaDaRighe(const QList<ContestoCalcolo::RigaSoglia> &righe, const QDate &giorno,
                                    double importo)
{
    // A negative balance is matched by its size, as the limits are compared with an amount without
    // sign.
    const double a = std::abs(importo);
    for (const ContestoCalcolo::RigaSoglia &r : righe) {
        // Both the first and the last day of the row's period belong to it.
        if (r.dal > giorno || r.al < giorno)
            continue;
        bool adatta = false;
        if (r.euro) {
            // A euro row that lacks a limit is passed over, while a lire row in the same state
            // stops the computation.
            adatta = !r.minimoNullo && !r.massimoNullo && r.minimo <= a && r.massimo >= a;
        } else {
            // A lire row without its limits cannot be compared: stop with
            // the row named rather than compare against nothing.
            if (r.minimoNullo || r.massimoNullo)
                throw ErroreCalcolo(
                    ErrDatiMancanti,
                    QStringLiteral("Tasso soglia di usura n. %1 senza importo minimo o massimo").arg(r.id));
            // The limits are rounded to the cent like a euro amount: 10,000,000 lire become
            // 5164.57. An amount of exactly 5164.57 fits both a row that ends there and one that
            // begins there, and the lower ID wins.
            const double min = RoundHalfAwayFromZero(r.minimo / LIRE_PER_EURO, 2);
            const double max = RoundHalfAwayFromZero(r.massimo / LIRE_PER_EURO, 2);
            adatta = min <= a && max >= a;
        }
        if (!adatta)
            continue;
        // Tested only once the row fits, so a missing rate stops the computation just when that
        // rate is needed; later rows are not tried in its place.
        if (r.sogliaNulla)
            throw ErroreCalcolo(ErrDatiMancanti,
                                QStringLiteral("Tasso soglia di usura mancante dal %1 al %2")
                                    .arg(calcolo::TestoData(r.dal), calcolo::TestoData(r.al)));
        return RoundHalfAwayFromZero(r.soglia, 4);
    }
    return std::nullopt;
}

} // namespace

std::optional<double> TassiSogliaUsura(ContestoCalcolo &ctx, const QDate &dtData, double dblImporto,
                                       qint64 lngIDCategoriaOperazione)
{
    if (lngIDCategoriaOperazione < 0)
        return std::nullopt;
    // The flag is tested apart from the list because a category without rows leaves the list
    // empty, and that result too is kept rather than read again.
    if (!ctx.bSoglieCaricate || ctx.lngCategoriaSoglie != lngIDCategoriaOperazione) {
        ctx.soglie.clear();
        auto rs = dbArchivio->OpenRecordset(
            sqlSoglie +
                QStringLiteral("Tas_Usura.IDCategoriaOperazione = ? ORDER BY Tas_Usura.IDTassoUsura;"),
            dao::RecordsetType::Snapshot, {dao::Variant(lngIDCategoriaOperazione)});
        while (!rs->eof()) {
            ctx.soglie.append(leggiRiga(*rs));
            rs->MoveNext();
        }
        rs->Close();
        ctx.bSoglieCaricate = true;
        ctx.lngCategoriaSoglie = lngIDCategoriaOperazione;
    }
    // The day after is the one looked up: for 31 March the row must cover 1 April, so one that
    // ends on 31 March no longer fits.
    return sogliaDaRighe(ctx.soglie, dtData.addDays(1), dblImporto);
}

VigenzaCategoria CategoriaInVigore(qint64 lngIDCategoriaOperazione, const QDate &data)
{
    const tabelle::CategoriaUsura c = tabelle::CategoriaDaID(*dbArchivio, long(lngIDCategoriaOperazione));
    // A negative id is how the lookup reports a category that the table does not have.
    if (c.id < 0)
        return VigenzaCategoria::Assente;
    return c.InVigoreTra(data, data) ? VigenzaCategoria::InVigore : VigenzaCategoria::FuoriVigore;
}

QString NomeCategoria(qint64 lngIDCategoriaOperazione)
{
    const QString nome = tabelle::CategoriaDaID(*dbArchivio, long(lngIDCategoriaOperazione)).testo;
    // The number is also used for a category that exists with an empty name.
    return nome.isEmpty() ? QStringLiteral("n. %1").arg(lngIDCategoriaOperazione)
                          : QStringLiteral("\"%1\"").arg(nome);
}
