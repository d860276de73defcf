#include "casefile/computation/SanzioniCivili.h"

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/TassiScal.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

#include <algorithm>
#include <cmath>

using namespace calcolo;

const char *const ChiaveRigaSanzioni = "xxxxxxxxxxxxxxx";
const char *const CausaleRigaSanzioni = "raggiunto 200% sanzioni civili";

void LimitaSanzioniCivili(ContestoCalcolo &ctx, long lngPosizione, bool provvisorio)
{
    // 1., 2. Only the social-security family, once a pass, at 200% of the capital.
    if (!ctx.bTas_INPS || !ctx.bVerificaSanzioniCivili)
        return;
    const double capitale =
        ctx.bValutaLire ? ArrotondaPari(ctx.txtCapitale / LIRE_PER_EURO, 5) : ctx.txtCapitale;
    const double soglia = 2 * (capitale + ctx.dblSommaNuoviCapitali);
    if (ctx.dblInteressiResidui < soglia)
        return;

    // 3. The day inside the period on which the threshold was reached. A
    // period without daily interest caps at the row's own date; the cap date
    // never goes before the start of the period.
    dao::Recordset &corrente = ctx.rsCorrente();
    const QDate dataRiga = corrente.Fields(QStringLiteral("Data")).toDate();
    const bool eraRigaFinale =
        dao::nzString(corrente.Fields(QStringLiteral("Causale"))).startsWith(QLatin1String("zdata"));
    const double eccesso = ctx.dblInteressiResidui - soglia;
    const double giornaliero =
        ctx.intGiorniPeriodo != 0 ? ctx.dblInteressiPeriodo / ctx.intGiorniPeriodo : 0.0;
    qint64 indietro = 0;
    if (giornaliero != 0 && std::isfinite(eccesso / giornaliero))
        indietro = qint64(ArrotondaPari(eccesso / giornaliero, 0));
    indietro = std::clamp<qint64>(indietro, 0, std::max(ctx.intGiorniPeriodo, 0));
    const QDate dataCap = dataRiga.addDays(-indietro);
    const QDate dataFine = LeggiData(ctx.txtDataFine);
    if (!dataFine.isValid())
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Tipo non corrispondente: data finale \"%1\"").arg(ctx.txtDataFine));

    dao::Database &db = *dbLavoro();
    const QString chiaveCap = QString::fromLatin1(ChiaveRigaSanzioni);

    // 4. Mark the row. An earlier marker (from the provisional pass) goes,
    // so that the search below finds this cap row.
    db.Execute(QStringLiteral("UPDATE Scal SET Chiave = Null WHERE Chiave = ?;"), {dao::Variant(chiaveCap)});
    {
        auto rs = db.OpenRecordset(SqlOrdineScal, dao::RecordsetType::Dynaset);
        long posizione = 0;
        while (!rs->eof() && posizione < lngPosizione) {
            rs->MoveNext();
            ++posizione;
        }
        if (rs->eof())
            throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
        rs->Edit();
        rs->SetField(QStringLiteral("Data"), dao::Variant(dataCap));
        rs->SetField(QStringLiteral("Causale"), QString::fromLatin1(CausaleRigaSanzioni));
        rs->SetField(QStringLiteral("TassoAuto"), dao::Variant(true));
        rs->SetField(QStringLiteral("Chiave"), chiaveCap);
        rs->Update();
        rs->Close();
    }

    // 5. Split the statement at the cap date.
    if (db.hasTable(QStringLiteral("Temp")))
        db.Execute(QStringLiteral("DROP TABLE Temp;"));
    db.Execute(QStringLiteral("SELECT * INTO Temp FROM Scal WHERE Data >= ?;"), {dao::Variant(dataCap)});
    db.Execute(QStringLiteral("DELETE FROM Scal WHERE Data >= ?;"), {dao::Variant(dataCap)});
    db.Execute(QStringLiteral("DELETE FROM Temp WHERE TassoAuto = True And Chiave = \"VESTRO\";"));

    // 6. The legal rates, each from the day before its decree date.
    {
        auto lega = dbArchivio->OpenRecordset(QStringLiteral("Tas_Lega"), dao::RecordsetType::Table);
        int contatore = 0;
        for (; !lega->eof(); lega->MoveNext(), ++contatore) {
            const QDate data = lega->Fields(QStringLiteral("Data")).toDate();
            QString causale = dao::nzString(lega->Fields(QStringLiteral("Causale"))) +
                              QStringLiteral(" dal ") + TestoData(data);
            if (!provvisorio)
                causale = QStringLiteral("#") +
                          AllineaTesto(QString::number(contatore), 2, QLatin1Char('0')) + causale;
            db.Execute(
                QStringLiteral(
                    "INSERT INTO Temp (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, Causale, "
                    "TassoAuto) VALUES (?, 0, ?, ?, ?, ?, ?, ?);"),
                {dao::Variant::single(float(dao::nzDouble(lega->Fields(QStringLiteral("Tasso"))))),
                 dao::Variant(data.addDays(-1)),
                 dao::Variant(dao::nzDouble(lega->Fields(QStringLiteral("Anticipo")))),
                 dao::Variant(dao::nzDouble(lega->Fields(QStringLiteral("AnticipoE")))),
                 lega->Fields(QStringLiteral("Chiave")), dao::Variant(causale),
                 dao::Variant(dao::nzBool(lega->Fields(QStringLiteral("TassoAuto"))))});
        }
        lega->Close();
    }
    // The cap made from the final row: the statement must still reach the end date.
    if (eraRigaFinale)
        db.Execute(QStringLiteral("INSERT INTO Temp (Data, Causale, TassoAuto) VALUES (?, ?, True);"),
                   {dao::Variant(dataFine), dao::Variant(CausaleDataFinale)});

    // 7. Carry the rates into the rows that are not supplied legal-rate rows.
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Temp ORDER BY Data, TassoAuto;"),
                                   dao::RecordsetType::Dynaset);
        for (; !rs->eof(); rs->MoveNext()) {
            const dao::Variant chiave = rs->Fields(QStringLiteral("Chiave"));
            if (!chiave.isNull() && chiave.toString() != QLatin1String("VESTRO"))
                TassoRigaPrecedente(*rs, false, ctx.curTassoConvenzionale, ctx.curTassoConvenzionale_Deb);
        }
        rs->Close();
    }

    // 8. Keep the case period and put the rows back.
    db.Execute(QStringLiteral("DELETE FROM Temp WHERE Data < ? Or Data > ?;"),
               {dao::Variant(dataCap), dao::Variant(dataFine)});
    db.Execute(QStringLiteral("INSERT INTO Scal SELECT * FROM Temp;"));

    // 9., 10. Close the pass's recordset; rows without a rate take the one before.
    (provvisorio ? ctx.rsScalProvvisorio : ctx.rsScal).reset();
    {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM Scal ORDER BY Data, TassoAuto, TassoDebitore DESC;"),
            dao::RecordsetType::Dynaset);
        for (; !rs->eof(); rs->MoveNext())
            if (rs->Fields(QStringLiteral("Tasso")).isNull())
                TassoRigaPrecedente(*rs, false, ctx.curTassoConvenzionale, ctx.curTassoConvenzionale_Deb);
        rs->Close();
    }

    // 11. The pass goes on from the cap row.
    auto nuovo = db.OpenRecordset(SqlOrdineScal,
                                  provvisorio ? dao::RecordsetType::Dynaset : dao::RecordsetType::Snapshot);
    nuovo->FindFirst(QStringLiteral("Chiave = \"xxxxxxxxxxxxxxx\""));
    if (nuovo->NoMatch())
        throw dao::DaoError(dao::err::NoCurrentRecord, QStringLiteral("Nessun record corrente."));
    (provvisorio ? ctx.rsScalProvvisorio : ctx.rsScal) = std::move(nuovo);
    ctx.InvalidaLetture();

    // 12., 13. The same movement again, for the cap row.
    ctx.bVerificaSanzioniCivili = false;
    if (provvisorio)
        CalcolaPeriodoProvvisorio(ctx, true);
    else
        CalcolaPeriodo(ctx, true);

    // 14. Capital and sanctions are one capital from here.
    ctx.dblResiduoComplessivo = 3 * ctx.dblCapitaleResiduo;
    ctx.dblCapitaleResiduoDopo = 3 * ctx.dblCapitaleResiduo;
    ctx.dblAccessoriResidui = 0;
    ctx.dblInteressiResidui = 0;
}
