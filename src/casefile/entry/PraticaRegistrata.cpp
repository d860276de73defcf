/*
 * Reduces a case to a value that can be compared, then decides what closing must ask.
 * FotografiaPratica builds one snapshot of the saved case and one of the current one,
 * PraticaCambiata compares them, and the caller passes the outcome to DomandaAllaChiusura. Nothing
 * is kept here between calls.
 */
#include "casefile/entry/PraticaRegistrata.h"

#include "platform/dao/DaoError.h"

namespace entry
{

namespace
{

QString numero(double v)
{
    return QString::number(v, 'f', 5);
}

// An absent rate gives "-", so it stays distinct from a zero rate, "0.0000"; 9.5 gives "9.5000"
// however it was typed.
QString tasso(const std::optional<float> &t)
{
    return t ? QString::number(double(*t), 'f', 4) : QStringLiteral("-");
}

QStringList comeRegistrata(const RigaMovimento &r)
{
    if (StatoRigaMovimento(r) == StatoRiga::Completa) {
        try {
            const MovimentoScal m = MovimentoDaRiga(r);
            return {m.Data.toString(Qt::ISODate),
                    numero(m.Anticipo),
                    numero(m.AnticipoE),
                    m.ImputazioneACapitale ? QStringLiteral("C") : QStringLiteral("I"),
                    tasso(m.Tasso),
                    tasso(m.Tasso_Deb),
                    m.Causale,
                    m.ValutaOriginaria,
                    m.Accessorio ? QStringLiteral("A") : QString(),
                    m.OrigineTassi ? QString::number(*m.OrigineTassi) : QStringLiteral("-")};
        } catch (const dao::DaoError &) {
            // A value the save cannot read: the texts stand for the row.
        }
    }
    // The leading marker stands where a readable row has its ISO date, so a row kept as texts
    // never equals one kept as stored values.
    return {QStringLiteral("testi"), r.data, r.tipo,     r.valuta,  r.importo,
            r.imputazione,         r.tassoCred, r.tassoDeb, r.causale};
}

} // namespace

PraticaRegistrata FotografiaPratica(const Controlli &risposte, const QList<RigaMovimento> &righe,
                                    const QString &annotazioni, const RecordOpzioniEuribor &euribor,
                                    const RecordOpzioniEuribor &euriborDebitore)
{
    PraticaRegistrata p;
    p.risposte = risposte;
    // Lists compare position by position, hence the sorting and the skipping of blank rows.
    for (const RigaMovimento &r : OrdinaPerData(righe))
        if (!RigaSenzaTesti(r))
            p.movimenti << comeRegistrata(r);
    p.annotazioni = annotazioni;
    p.euribor = euribor;
    p.euriborDebitore = euriborDebitore;
    return p;
}

bool PraticaCambiata(const PraticaRegistrata &registrata, const PraticaRegistrata &attuale)
{
    return !(registrata == attuale);
}

// The first failing test wins, so soloScelteNonConfermate counts only for a complete, saved and
// changed case: true, true, true, false gives NonRegistrata.
DomandaChiusura DomandaAllaChiusura(bool datiCompleti, bool registrata, bool cambiata,
                                    bool soloScelteNonConfermate)
{
    if (!datiCompleti)
        return DomandaChiusura::DatiIncompleti;
    if (!registrata)
        return DomandaChiusura::NonRegistrata;
    if (!cambiata)
        return DomandaChiusura::Nessuna;
    return soloScelteNonConfermate ? DomandaChiusura::SceltaNonConfermata : DomandaChiusura::NonRegistrata;
}

} // namespace entry
