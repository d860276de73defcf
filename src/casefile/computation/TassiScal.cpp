#include "casefile/computation/TassiScal.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/OrdineScal.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"

#include <algorithm>

QVector<float> arrTassiScal{0.0f};
QVector<float> arrTassiScal_Deb{0.0f};

namespace
{

// A rate of a statement row as the figure it was written with; no rate as 0.
double tassoORiga(const dao::Variant &v)
{
    return TassoDellaColonna(v).value_or(0.0);
}

} // namespace

void CaricaTassiScal()
{
    arrTassiScal.clear();
    arrTassiScal_Deb.clear();
    auto rs = dbLavoro()->OpenRecordset(ScalNellOrdine(QStringLiteral("Tasso, Tasso_Deb")),
                                        dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        arrTassiScal.append(static_cast<float>(tassoORiga(rs->Fields(0))));
        arrTassiScal_Deb.append(static_cast<float>(tassoORiga(rs->Fields(1))));
        rs->MoveNext();
    }
    rs->Close();
    arrTassiScal.append(0.0f);
    arrTassiScal_Deb.append(0.0f);
}

namespace
{

float rigaPrecedente(dao::Recordset &rs, bool bDebitore, double conv, double convDeb, bool scrivi)
{
    const QString campo = bDebitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso");
    float valore = 0.0f;
    rs.MovePrevious();
    if (rs.bof()) {
        rs.MoveFirst();
        valore = static_cast<float>(bDebitore ? convDeb : conv);
    } else {
        const dao::Variant v = rs.Fields(campo);
        rs.MoveNext(); // back on the row of the call, also when the value fails below
        // Without writing, a Null rate before raises its error.
        valore = scrivi || !v.isNull() ? static_cast<float>(tassoORiga(v)) : static_cast<float>(v.toDouble());
    }
    if (scrivi) {
        rs.Edit();
        rs.SetField(campo, dao::Variant::single(valore));
        rs.Update();
    }
    return valore;
}

} // namespace

float TassoRigaPrecedente(dao::Recordset &rs, bool bDebitore, double curTassoConvenzionale,
                          double curTassoConvenzionale_Deb)
{
    return rigaPrecedente(rs, bDebitore, curTassoConvenzionale, curTassoConvenzionale_Deb, true);
}

void RiportaTassiVuoti(dao::Database &db, bool debitore, double curTassoConvenzionale,
                       double curTassoConvenzionale_Deb)
{
    auto rs = db.OpenRecordset(ScalNellOrdine(), dao::RecordsetType::Dynaset);
    for (; !rs->eof(); rs->MoveNext()) {
        if (rs->Fields(QStringLiteral("Tasso")).isNull())
            TassoRigaPrecedente(*rs, false, curTassoConvenzionale, curTassoConvenzionale_Deb);
        if (debitore && rs->Fields(QStringLiteral("Tasso_Deb")).isNull())
            TassoRigaPrecedente(*rs, true, curTassoConvenzionale, curTassoConvenzionale_Deb);
    }
    rs->Close();
}

float TassoRigaPrecedente2(dao::Recordset &rs, bool bDebitore, double curTassoConvenzionale,
                           double curTassoConvenzionale_Deb)
{
    return rigaPrecedente(rs, bDebitore, curTassoConvenzionale, curTassoConvenzionale_Deb, false);
}

namespace
{

void caricaTassi(ContestoCalcolo &ctx)
{
    ctx.tassiCreditore.clear();
    ctx.tassiDebitore.clear();
    ctx.tassiDebitoreRighe.clear();
    // The rows in the order the computation walks them: of one day the last
    // row that bears a rate is the one whose rate runs into the next period.
    auto rs = dbLavoro()->OpenRecordset(
        ScalNellOrdine(QStringLiteral("Data, TassoAuto, TassoDebitore, Tasso, Tasso_Deb, Causale"),
                       QStringLiteral("Data Is Not Null")),
        dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant debitore = rs->Fields(2);
        const dao::Variant causale = rs->Fields(5);
        if (debitore.isNull())
            continue;
        ContestoCalcolo::RigaTasso r;
        r.data = rs->Fields(0).toDateSerial();
        r.automatica = dao::nzBool(rs->Fields(1));
        const bool deb = debitore.toBool();
        // A debtor rate runs from a debtor row of the case, or from a
        // movement that bears one (typed, or offered as the rate in force),
        // until the next of them: as a creditor rate runs from row to row.
        if ((deb || !r.automatica) && !rs->Fields(4).isNull()) {
            ContestoCalcolo::RigaTasso d = r;
            d.tasso = rs->Fields(4);
            ctx.tassiDebitoreRighe.append(d);
        }
        if (causale.isNull() ||
            causale.toString().startsWith(QLatin1String("capitalizzazione"), Qt::CaseInsensitive))
            continue;
        r.tasso = rs->Fields(deb ? 4 : 3);
        if (!r.tasso.isNull())
            (deb ? ctx.tassiDebitore : ctx.tassiCreditore).append(r);
    }
    rs->Close();
    ctx.bTassiCaricati = true;
}

// The last row dated on or before the day (at its midnight, as CDate of the day).
const ContestoCalcolo::RigaTasso *ultimaFino(const QList<ContestoCalcolo::RigaTasso> &righe,
                                             const QDate &giorno)
{
    const double limite = dao::toJetSerial(giorno);
    auto it = std::upper_bound(righe.begin(), righe.end(), limite,
                               [](double v, const ContestoCalcolo::RigaTasso &r) { return v < r.data; });
    if (it == righe.begin())
        return nullptr;
    return &*(it - 1);
}

} // namespace

std::optional<double> TassoScalAllaData(ContestoCalcolo &ctx, const QDate &dtData, double curImporto)
{
    if (!ctx.bTassiCaricati)
        caricaTassi(ctx);
    const ContestoCalcolo::RigaTasso *r =
        ultimaFino(curImporto <= 0 ? ctx.tassiDebitore : ctx.tassiCreditore, dtData);
    if (!r)
        return std::nullopt;
    return TassoDellaColonna(r->tasso);
}

std::optional<double> TassoDebitoreScalAllaData(ContestoCalcolo &ctx, const QDate &dtData)
{
    if (!ctx.bTassiCaricati)
        caricaTassi(ctx);
    const ContestoCalcolo::RigaTasso *r = ultimaFino(ctx.tassiDebitoreRighe, dtData);
    if (!r)
        return std::nullopt;
    return TassoDellaColonna(r->tasso);
}
