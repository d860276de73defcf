/*
 * Supplies the default behaviour behind the computation's virtual calls. The steps and lookups
 * forward to free functions, passing either the whole context or just the fields needed, while the
 * message and pointer calls do nothing. A context whose servizi pointer is null ends up here
 * through one shared object.
 */
#include "casefile/computation/ContestoCalcolo.h"

#include "casefile/computation/Indici.h"
#include "casefile/computation/Rivalutazione.h"
#include "casefile/computation/SanzioniCivili.h"
#include "casefile/computation/TassiTabelle.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"

ServiziCalcolo::~ServiziCalcolo() = default;

void ServiziCalcolo::TermineMaggiorDanno(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    TermineConfrontoMaggiorDanno(ctx, dataRiga);
}

void ServiziCalcolo::RivalutazionePeriodo(ContestoCalcolo &ctx, const QDate &dataRiga)
{
    RivalutazioneDelPeriodo(ctx, dataRiga);
}

double ServiziCalcolo::CoefficienteRivalutazione(const QString &da, const QString &a, int indice)
{
    // The leading :: is essential: the bare name would find this member first and call itself
    // without end.
    return ::CoefficienteRivalutazione(da, a, indice);
}

double ServiziCalcolo::TassoScaglione(ContestoCalcolo &ctx, const QString &chiave, const QDate &data,
                                      bool importoInEuro, double importo)
{
    // The key comes from the argument, not from ctx.strChiave; the context supplies only the
    // debtor or creditor side.
    return ::TassoScaglione(chiave, data, importoInEuro, importo, ctx.bTassoDebitore);
}

double ServiziCalcolo::TassoEuriborCreditore(ContestoCalcolo &ctx, const QString &data)
{
    // The month of the start date, when its own fixing is missing, is named
    // with the others by the statement's construction, which every
    // computation follows: no second warning for it.
    return double(::TassoEuriborCreditore(data, ctx.opzioniEuribor));
}

void ServiziCalcolo::LimitaSanzioniCivili(ContestoCalcolo &ctx, bool provvisorio)
{
    ::LimitaSanzioniCivili(ctx, provvisorio);
}

// Without an override the text is dropped and the computation goes on without waiting.
void ServiziCalcolo::MsgInformazione(const QString &) {}

void ServiziCalcolo::CursoreAttesa() {}

void ServiziCalcolo::CursoreNormale() {}

ServiziCalcolo &ServiziPredefiniti()
{
    // Built at the first call and shared by contexts, so it must stay without per-case state.
    static ServiziCalcolo servizi;
    return servizi;
}

dao::Database &ArchivioCalcolo()
{
    // Tested at every call, because the reference returned cannot express a missing database.
    if (!dbArchivio)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    return *dbArchivio;
}
