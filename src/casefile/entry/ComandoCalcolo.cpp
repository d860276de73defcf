#include "casefile/entry/ComandoCalcolo.h"

#include "casefile/computation/Numeri.h"
#include "casefile/computation/PreparazioneScal.h"
#include "casefile/computation/TassiScal.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

namespace entry
{

namespace
{

const QDate fineTassoPrime(2004, 12, 31);

QDate dataCaso(const QString &testo, const char *quale)
{
    const QDate d = calcolo::LeggiData(testo);
    if (!d.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("La data %1 del conteggio \"%2\" non è una data valida.")
                                .arg(QLatin1String(quale), testo.trimmed()));
    return d;
}

} // namespace

EsitoCalcolo EseguiComandoCalcolo(ContestoCalcolo &ctx, const QList<RigaMovimento> &righe)
{
    try {
        const QDate inizio = dataCaso(ctx.txtDataInizio, "iniziale");
        const QDate fine = dataCaso(ctx.txtDataFine, "finale");
        RegistraMovimentiInScal(righe, true);

        dao::Database &db = *dbLavoro();
        // A row whose rate of a side is empty takes the rate of the row the
        // computation walks before it (the conventional rate of the side for
        // the first row); a rate of 0 is the rate the user or the table gave.
        RiportaTassiVuoti(db, ctx.bTassoDebitore, ctx.curTassoConvenzionale, ctx.curTassoConvenzionale_Deb);
        ctx.curTassoConvenzionale = TassoPrimaDellaData(ctx.txtDataInizio, ctx.curTassoConvenzionale);
        statement::EliminaRigheFuoriPeriodo(inizio, fine);

        // The final row names no rate: the completion gives it the rate of
        // the row before it (the tax-refund family closes on rates 0).
        if (ctx.bTas_Rimborsi) {
            db.Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) "
                                      "VALUES (0, 0, ?, ?, True);"),
                       {dao::Variant(fine), dao::Variant(CausaleDataFinale)}, true);
        } else {
            db.Execute(QStringLiteral("INSERT INTO Scal (Tasso, Tasso_Deb, Data, Causale, TassoAuto) "
                                      "VALUES (Null, Null, ?, ?, True);"),
                       {dao::Variant(fine), dao::Variant(CausaleDataFinale)}, true);
            CompletaTassiScal(ctx);
        }
        // The prime rate was last published at the end of 2004: each side
        // that follows it bears no interest after that day. The rows of that
        // day itself bear 0 too, a movement's included: the period after the
        // last of them is the first without the rate.
        if (ctx.bTas_Prim)
            db.Execute(QStringLiteral("UPDATE Scal SET Tasso = 0 WHERE Data >= ?;"),
                       {dao::Variant(fineTassoPrime)}, true);
        if (ctx.bTassoDebitore && ctx.bTas_Prim_Deb)
            db.Execute(QStringLiteral("UPDATE Scal SET Tasso_Deb = 0 WHERE Data >= ?;"),
                       {dao::Variant(fineTassoPrime)}, true);
        ctx.bVerificaSanzioniCivili = true;
        CaricaNuoviCapitali(ctx);
    } catch (const dao::DaoError &e) {
        EsitoCalcolo esito;
        esito.riuscito = false;
        esito.numero = e.number();
        esito.descrizione = e.description();
        return esito;
    } catch (const std::exception &e) {
        EsitoCalcolo esito;
        esito.riuscito = false;
        esito.numero = 5;
        esito.descrizione = QString::fromUtf8(e.what());
        return esito;
    }
    const EsitoCalcolo esito = EseguiCalcolo(ctx);
    if (esito.riuscito && ctx.movimenti)
        PraticaCorrente.Movimenti = qint32(std::max<qsizetype>(0, ctx.movimenti->size() - 1));
    return esito;
}

} // namespace entry
