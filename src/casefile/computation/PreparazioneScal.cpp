/*
 * Prepares the rows of Scal for the computation: finds the rate in force before a date, fills
 * empty rates and collects the new sums. The rate lookup and the filling both take their rows
 * through ScalNellOrdine, so they agree on which row comes before another. The filling writes to
 * Scal itself, while the other two only read it. The filling and the collecting keep their open
 * recordset in the context and reset it when the walk ends.
 */
#include "casefile/computation/PreparazioneScal.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/OrdineScal.h"
#include "casefile/computation/TassiScal.h"
#include "common/core/TestoTasso.h"
#include "common/globals/Globals.h"

double TassoPrimaDellaData(const QString &strData, double curTassoConvenzionale)
{
    const QDate data = calcolo::LeggiData(strData);
    // An unreadable date stops here; otherwise it could pass for a date with no earlier rate and
    // return the conventional one.
    if (!data.isValid())
        throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
    return TassoPrimaDellaData(*dbLavoro(), data, curTassoConvenzionale);
}

double TassoPrimaDellaData(dao::Database &db, const QDate &data, double curTassoConvenzionale)
{
    // The last row before the date that bears a rate, as the computation
    // walks them: the row whose rate runs into the date.
    auto rs = db.OpenRecordset(
        ScalNellOrdine(QStringLiteral("*"), QStringLiteral("Data < ? AND Tasso Is Not Null")),
        dao::RecordsetType::Snapshot, {dao::Variant(data)});
    double tasso = curTassoConvenzionale;
    if (!rs->eof()) {
        rs->MoveLast();
        tasso = TassoDellaColonna(rs->Fields(QStringLiteral("Tasso"))).value_or(tasso);
    }
    rs->Close();
    return tasso;
}

namespace
{

bool vuoto(const dao::Variant &v)
{
    // A rate of 0 does not count as empty, so it stays in its row and is carried on.
    return v.isNull() || v.isEmpty() || (v.isText() && v.toString().isEmpty());
}

} // namespace

void CompletaTassiScal(ContestoCalcolo &ctx)
{
    CaricaTassiScal();
    // In the computation's walk: an empty rate runs on from the row the
    // computation takes before it.
    ctx.rsScalProvvisorio = dbLavoro()->OpenRecordset(ScalNellOrdine(), dao::RecordsetType::Dynaset);
    dao::Recordset &rs = *ctx.rsScalProvvisorio;
    // The rate of the row before, as it stands after this walk has filled it.
    double tasso = static_cast<float>(ctx.curTassoConvenzionale);
    double tassoDeb = static_cast<float>(ctx.curTassoConvenzionale_Deb);
    // With a conventional rate of 5, rows holding empty, 3, empty, empty end as 5, 3, 3, 3. The
    // debtor column is carried separately in the same way.
    while (!rs.eof()) {
        const dao::Variant t = rs.Fields(QStringLiteral("Tasso"));
        const dao::Variant td = rs.Fields(QStringLiteral("Tasso_Deb"));
        const bool manca = vuoto(t);
        const bool mancaDeb = vuoto(td);
        if (manca || mancaDeb) {
            rs.Edit();
            if (manca)
                rs.SetField(QStringLiteral("Tasso"), dao::Variant::single(static_cast<float>(tasso)));
            if (mancaDeb)
                rs.SetField(QStringLiteral("Tasso_Deb"), dao::Variant::single(static_cast<float>(tassoDeb)));
            rs.Update();
        }
        // Only a rate the row brought itself changes the carried one; a filled row already holds
        // it.
        if (!manca)
            tasso = TassoDellaColonna(t).value_or(tasso);
        if (!mancaDeb)
            tassoDeb = TassoDellaColonna(td).value_or(tassoDeb);
        rs.MoveNext();
    }
    rs.Close();
    ctx.rsScalProvvisorio.reset();
}

void CaricaNuoviCapitali(ContestoCalcolo &ctx)
{
    ctx.arrImportiNuoviCapitali.clear();
    ctx.arrDateNuoviCapitali.clear();
    ctx.dblSommaNuoviCapitali = 0;
    ctx.rsScal =
        dbLavoro()->OpenRecordset(QStringLiteral("SELECT * FROM Scal WHERE AnticipoE > 0 ORDER BY Data;"),
                                  dao::RecordsetType::Snapshot);
    dao::Recordset &rs = *ctx.rsScal;
    while (!rs.eof()) {
        const double importo = calcolo::ImportoRigaInEuro(rs);
        ctx.arrImportiNuoviCapitali.append(importo);
        ctx.arrDateNuoviCapitali.append(rs.Fields(QStringLiteral("Data")).toDate());
        ctx.dblSommaNuoviCapitali += importo;
        rs.MoveNext();
    }
    rs.Close();
    ctx.rsScal.reset();
    // The closing pair, 0 and an invalid date, stays out of the total and keeps both arrays
    // equally long; without new sums it is their only element.
    ctx.arrImportiNuoviCapitali.append(0.0);
    ctx.arrDateNuoviCapitali.append(QDate());
}
