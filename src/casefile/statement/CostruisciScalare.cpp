/*
 * Rebuilds the automatic rows of the working statement from the answers of the case: old rows are
 * deleted, one builder after another inserts dated rows into Scal, and the credit-type flag is set
 * once the transaction is committed. The date builders defined here go by whole calendar years, so
 * they can write rows before the start or after the end of the case. EliminaRigheFuoriPeriodo cuts
 * the statement back to the period, and has that effect on these rows when it runs after the
 * construction.
 */
#include "casefile/statement/CostruisciScalare.h"

#include "casefile/statement/ScalareInterno.h"

#include "casefile/computation/Periodo.h"
#include "common/globals/Globals.h"
#include "startup/costanti/SerieIndici.h"

namespace statement {

using namespace detail;

namespace {

// The values stand in the order of kCampiData and must change together with it. The closing true
// goes to TassoAuto, the mark by which a later construction finds these rows and deletes them.
dao::Params rigaData(const QDate &d, const QString &causale)
{
    return {dao::Variant(d), dao::Variant(causale), dao::Variant(true)};
}

const QStringList kCampiData = {QStringLiteral("Data"), QStringLiteral("Causale"), QStringLiteral("TassoAuto")};

} // namespace

void InserisciCapitalizzazioni(const ContestoScalare &ctx)
{
    // Indexed by intAnatocismo, hence the range check before the lookup; the 0 of the first entry
    // means no capitalisation and must leave early, since a step of 0 would never end the month
    // loop.
    static const int mesiCapitalizzazione[] = {0, 3, 6, 12};
    if (ctx.intAnatocismo < 0 || ctx.intAnatocismo > 3)
        return;
    const int periodo = mesiCapitalizzazione[ctx.intAnatocismo];
    if (periodo == 0)
        return;
    const int primoAnno = dataInizio(ctx).year();
    const int ultimoAnno = dataFine(ctx).year();
    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        for (int mese = periodo; mese <= 12; mese += periodo) {
            // Last day of the month closing each period: with a step of 3 in 2012, 31 March, 30
            // June, 30 September and 31 December.
            const QDate d(anno, mese, QDate(anno, mese, 1).daysInMonth());
            // Dates are produced in ascending order, so the first one refused ends both loops.
            if (!calcolo::CapitalizzazioneAllaData(ctx.dtFineCapitalizzazione, d))
                return;
            inserisciInScal(kCampiData, rigaData(d, QStringLiteral("capitalizzazione al ") + ggmmaaaa(d)));
        }
    }
}

void InserisciRicalcoliViaVia(const ContestoScalare &ctx)
{
    const QDate inizio = dataInizio(ctx);
    const int ultimoAnno = dataFine(ctx).year();
    const int periodo = ctx.intPeriodoRivalutazione;
    // With yearly anniversaries the first falls one year after the start, so the start year gets
    // no row.
    const int primoAnno = periodo == 2 ? inizio.year() + 1 : inizio.year();
    for (int anno = primoAnno; anno <= ultimoAnno; ++anno) {
        switch (periodo) {
        case 0:
            inserisciInScal(kCampiData, rigaData(QDate(anno, 12, 31),
                                                 QStringLiteral("calcolo int. a fine anno (via via rivalut.)")));
            break;
        case 1:
            for (int mese = 1; mese <= 12; ++mese) {
                const QDate d(anno, mese, QDate(anno, mese, 1).daysInMonth());
                inserisciInScal(kCampiData, rigaData(d, QStringLiteral("calcolo int. a fine mese (via via rivalut.)")));
            }
            break;
        case 2: {
            // The anniversary of the start date; 29 February falls back to
            // the 28th in a year that has no such day.
            QDate d(anno, inizio.month(), inizio.day());
            // Each year starts again from the original day, so a start on 29-2-2012 gives
            // 28-2-2013 but 29-2-2016.
            if (!d.isValid())
                d = QDate(anno, inizio.month(), inizio.day() - 1);
            inserisciInScal(kCampiData, rigaData(d, QStringLiteral("calcolo int. dopo un anno (via via rivalut.)")));
            break;
        }
        default:
            return;
        }
    }
}

void InserisciCambioIndiceScalaMobile()
{
    inserisciInScal(kCampiData, rigaData(FineScalaMobile(), CAUSALE_CAMBIO_INDICE));
}

void CostruisciScalare(ContestoScalare &ctx)
{
    // Both databases are asked for before the transaction opens, so an error from either comes
    // before any row is deleted.
    dbScalare();
    dbRiferimento();
    {
        // One transaction: a failing builder leaves the statement of the
        // previous construction in place rather than half a new one.
        TransazioneLavoro transazione;

        // A new case never built loses all its rows; otherwise rows not marked TassoAuto survive
        // the rebuild.
        if (ctx.strStato == QLatin1String("Nuovo") && !ctx.CalcoloEseguito)
            dbScalare()->Execute(QStringLiteral("DELETE * FROM Scal;"), true);
        else
            dbScalare()->Execute(QStringLiteral("DELETE * FROM Scal WHERE TassoAuto = True;"), true);

        if (ctx.bRivalutazioneViaVia)
            InserisciRicalcoliViaVia(ctx);
        if (ctx.bAnatocismo)
            InserisciCapitalizzazioni(ctx);
        if (ctx.IndiciDaUtilizzare == Valore(CodiceSerie::ScalaMobile))
            InserisciCambioIndiceScalaMobile();
        if (ctx.bTassoUsura)
            InserisciPeriodiUsura(ctx);
        if (ctx.creditore.bTas_Euribor)
            InserisciCambiEuribor(ctx);
        if (ctx.bTassoDebitore && ctx.debitore.bTas_Euribor)
            InserisciCambiEuriborDebitore(ctx);
        if (ctx.creditore.bTas_Rimborsi)
            InserisciSemestriRimborsi(ctx);
        if (ctx.bTassoDebitore && ctx.debitore.bTas_Rimborsi)
            InserisciSemestriRimborsiDebitore(ctx);
        // Comes after the builders above because its walk gives a rate to the rows it finds in
        // Scal, theirs included.
        InserisciCambiTasso(ctx);
        if (ctx.bTassoDebitore)
            InserisciCambiTassoDebitore(ctx);

        transazione.commit();
    }

    // Reached after the commit, so a failed construction sets no flag. Types 2 and 7 share
    // bLavoro1; an unknown type sets none.
    switch (ctx.intTipoCredito) {
    case 0: ctx.flagCredito.bCreditoDiValuta = true; break;
    case 1: ctx.flagCredito.bCreditoDiValore = true; break;
    case 2: ctx.flagCredito.bLavoro1 = true; break;
    case 3: ctx.flagCredito.bLavoro2 = true; break;
    case 4: ctx.flagCredito.bPrevid1 = true; break;
    case 5: ctx.flagCredito.bPrevid2 = true; break;
    case 6: ctx.flagCredito.bSenzaVincoli = true; break;
    case 7: ctx.flagCredito.bLavoro1 = true; break;
    default: break;
    }
}

void EliminaRigheFuoriPeriodo(const ContestoScalare &ctx)
{
    EliminaRigheFuoriPeriodo(dataInizio(ctx), dataFine(ctx));
}

void EliminaRigheFuoriPeriodo(const QDate &inizio, const QDate &fine)
{
    if (!inizio.isValid() || !fine.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("La data iniziale o finale del conteggio non è una data valida."));
    // Both end dates are kept. The final row needs its own test on the description because its
    // date can lie within the period. TassoAuto is not looked at, so rows that are not automatic
    // are deleted too.
    dbScalare()->Execute(QStringLiteral("DELETE * FROM Scal WHERE Data Is Null Or Data < ? Or Data > ? "
                                        "Or Causale = ?;"),
                         {dao::Variant(inizio), dao::Variant(fine), dao::Variant(CAUSALE_FINALE)}, true);
}

} // namespace statement
