#include "casefile/computation/Euribor.h"
#include "casefile/computation/OrdineScal.h"
#include "casefile/statement/CostruisciScalare.h"
#include "casefile/statement/ScalareInterno.h"
#include "common/core/TestoTasso.h"

#include <algorithm>
#include <iterator>

namespace statement {

using namespace detail;

namespace {

enum class Origine { Tabella, Euribor };

struct SceltaTabella {
    Origine origine = Origine::Tabella;
    QString tabella;
    QString colonna;
    bool trovata = false; // a flag chose it
};

SceltaTabella scegliTabella(const LatoTasso &l, bool bMaggiorDanno)
{
    const bool lordo = l.intTassoDaUtilizzare == RENDBOTLORDO || l.intTassoDaUtilizzare == RENDLORDO;
    const QString resa = lordo ? QStringLiteral("Lordo") : QStringLiteral("Netto");
    const QString tasso = QStringLiteral("Tasso");
    auto t = [](const QString &tab, const QString &col) { return SceltaTabella{Origine::Tabella, tab, col, true}; };
    if (l.bInteresseLegale) return t(QStringLiteral("Tas_Lega"), tasso);
    if (l.bTas_Prim) return t(QStringLiteral("Tas_Prim"), tasso);
    if (l.bTas_Uffi) return t(QStringLiteral("Tas_Uffi"), tasso);
    if (l.bTas_Rendimento_BOT)
        return t(bMaggiorDanno ? QStringLiteral("Rendimento_BOT") : QStringLiteral("Tassi_Originali_BOT"), resa);
    if (l.bTas_Rendistato) return t(QStringLiteral("Rendistato"), resa);
    if (l.bTas_INPS) return t(QStringLiteral("Tas_INPS"), tasso);
    if (l.bTas_OOPP) return t(QStringLiteral("Tas_OOPP"), tasso);
    if (l.bTas_Mora) return t(QStringLiteral("Tas_Mora"), tasso);
    if (l.bTas_Euribor) return SceltaTabella{Origine::Euribor, QString(), QString(), true};
    if (l.bTas_Fondiario) return t(QStringLiteral("Tas_Fondiario"), tasso);
    if (l.bTas_Rimborsi) return t(QStringLiteral("Tas_Rimborsi"), tasso);
    if (l.bTas_Ritardo) return t(QStringLiteral("Tas_Ritardo"), tasso);
    if (l.bTas_Dilazioni) return t(QStringLiteral("Tas_Dilazioni"), tasso);
    if (l.bTas_MoraPagamento) return t(QStringLiteral("Tas_MoraPagamento"), tasso);
    SceltaTabella s = t(QStringLiteral("Tas_Lega"), tasso);
    s.trovata = false;
    return s;
}

std::optional<double> primoValore(const QString &sql, const dao::Params &p)
{
    auto rs = dbRiferimento()->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
    if (rs->eof())
        return std::nullopt;
    return tassoDi(rs->Fields(0));
}

std::optional<double> tassoEuriborInVigore(ContestoScalare &ctx, const LatoTasso &l, bool debitore, const QDate &d)
{
    const OpzioniEuriborScalare &o = l.OpzioniEuribor;
    const TabellaEuribor tabella(o.Giorni, o.Colonna);
    if (tabella.vuota())
        return std::nullopt;
    const QuotazioneEuribor q = QuotazioneAllaData(tabella, d, o.Frequenza);
    if (q.mancante)
        aggiungiAvviso(ctx, AvvisoEuriborMancante(o, {MeseDellaQuotazione(q)}, debitore));
    return q.valore;
}

} // namespace

std::optional<double> TassoInVigore(ContestoScalare &ctx, bool debitore, std::optional<QDate> data)
{
    const LatoTasso &lato = debitore ? ctx.debitore : ctx.creditore;
    const SceltaTabella scelta = scegliTabella(lato, ctx.bMaggiorDanno);

    const QDate d = data ? *data : dataInizio(ctx);
    if (!d.isValid())
        throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("La data del tasso non è una data valida."));

    if (scelta.origine == Origine::Euribor)
        return tassoEuriborInVigore(ctx, lato, debitore, d);

    // Table and column names come from the fixed list above.
    const QString base = QStringLiteral("SELECT TOP 1 [%2] FROM %1 WHERE Data Is Not Null And [%2] Is Not Null ")
                             .arg(scelta.tabella, scelta.colonna);
    if (auto v = primoValore(base + QStringLiteral("And Data <= ? ORDER BY Data DESC;"), {dao::Variant(d)}))
        return v;
    // Before the first row: the first row's rate.
    return primoValore(base + QStringLiteral("ORDER BY Data ASC;"), {});
}

float TassoAllaDataIniziale(ContestoScalare &ctx, std::optional<QDate> data)
{
    return float(TassoInVigore(ctx, false, data).value_or(0.0));
}

float TassoAllaDataInizialeDebitore(ContestoScalare &ctx, std::optional<QDate> data)
{
    return float(TassoInVigore(ctx, true, data).value_or(0.0));
}

TassoMovimento TassoDellaPraticaAllaData(const ContestoScalare &ctx, bool debitore, const QDate &data)
{
    return CalendarioTassiDellaPratica(ctx, debitore).alla(data);
}

CalendarioTassi CalendarioTassiDellaPratica(const ContestoScalare &ctx, bool debitore)
{
    const LatoTasso &l = debitore ? ctx.debitore : ctx.creditore;
    CalendarioTassi c;
    c.inizio = ctx.dataInizio;
    c.fine = ctx.dataFine;
    if (l.bytTassoFisso == 2) {
        c.scaglioni = true;
        return c;
    }
    c.primaDiTutti = double(float(l.curTassoConvenzionale));
    // Only the rows the construction wrote: a movement's own rate may be the
    // one it was typed or stored with under earlier answers. Every row that
    // bears a rate sets it in the computation, a capitalisation row the
    // family's walk gave one included; the rows of one date in the order the
    // computation walks them. A row of the end date or later starts no
    // period of the case, and the final row of a computation is none of its.
    const QString campo = debitore ? QStringLiteral("Tasso_Deb") : QStringLiteral("Tasso");
    const QString lato = debitore ? QStringLiteral(" And TassoDebitore = True") : QString();
    const QString finoA = c.fine.isValid() ? QStringLiteral(" And Data < ?") : QString();
    dao::Params p{dao::Variant(CAUSALE_FINALE)};
    if (c.fine.isValid())
        p << dao::Variant(c.fine);
    auto rs = dbScalare()->OpenRecordset(
        QStringLiteral(
            "SELECT Data, %1 FROM Scal WHERE TassoAuto = True%2 And %1 Is Not Null And Data Is Not Null "
            "And (Causale Is Null Or Causale <> ?)%3 ORDER BY %4;")
            .arg(campo, lato, finoA, OrdineRigheScal),
        dao::RecordsetType::Snapshot, p);
    for (; !rs->eof(); rs->MoveNext())
        c.cambi.append({rs->Fields(0).toDate(), TassoDellaColonna(rs->Fields(1)).value_or(0.0)});
    return c;
}

TassoMovimento CalendarioTassi::alla(const QDate &data) const
{
    TassoMovimento r;
    if (scaglioni) {
        r.tasso = 0;
        r.testo = TestoTassoPratica(0);
        return r;
    }
    if (!data.isValid())
        throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("La data del movimento non è una data valida."));
    double tasso = primaDiTutti;
    // The last row on or before the date; of one date the last the walk takes.
    auto dopo = std::upper_bound(cambi.cbegin(), cambi.cend(), data,
                                 [](const QDate &d, const std::pair<QDate, double> &c) { return d < c.first; });
    if (dopo != cambi.cbegin())
        tasso = std::prev(dopo)->second;
    r.tasso = ValoreCurrency(tasso);
    r.testo = TestoTassoPratica(r.tasso);
    return r;
}

TassoMovimento CalendarioTassi::inVigore(const QDate &data,
                                         const std::optional<TassoProprio> &movimento) const
{
    if (scaglioni || !movimento || !data.isValid() || movimento->data > data ||
        (fine.isValid() && movimento->data >= fine))
        return alla(data);
    // The case's latest row on or before the date: the movement's rate runs
    // unless that row comes after the movement in the computation's walk.
    auto dopo =
        std::upper_bound(cambi.cbegin(), cambi.cend(), data,
                         [](const QDate &d, const std::pair<QDate, double> &c) { return d < c.first; });
    if (dopo != cambi.cbegin() && RigaDelCasoDopoIlMovimento(std::prev(dopo)->first, movimento->data))
        return alla(data);
    TassoMovimento r;
    r.tasso = ValoreCurrency(movimento->tasso);
    r.testo = TestoTassoPratica(r.tasso);
    return r;
}

bool CalendarioTassi::stessiTassi(const CalendarioTassi &altro) const
{
    if (scaglioni || altro.scaglioni)
        return scaglioni == altro.scaglioni;
    // The days on which either gives a new rate, within the period both
    // know, and its first day: between them neither changes.
    const QDate da = inizio.isValid() && altro.inizio.isValid() ? std::max(inizio, altro.inizio)
                     : inizio.isValid()                         ? inizio
                                                                : altro.inizio;
    const QDate a = fine.isValid() && altro.fine.isValid() ? std::min(fine, altro.fine)
                    : fine.isValid()                       ? fine
                                                           : altro.fine;
    auto nelPeriodo = [&](const QDate &d) { return (!da.isValid() || d >= da) && (!a.isValid() || d < a); };
    auto uguale = [&](const QDate &d) { return alla(d).testo == altro.alla(d).testo; };
    if (da.isValid()) {
        if (!uguale(da))
            return false;
    } else if (ValoreCurrency(primaDiTutti) != ValoreCurrency(altro.primaDiTutti)) {
        return false;
    }
    for (const auto *c : {&cambi, &altro.cambi})
        for (const auto &[d, tasso] : *c)
            if (nelPeriodo(d) && !uguale(d))
                return false;
    return true;
}

std::optional<QDate> CalendarioTassi::dalGiorno(const QDate &data) const
{
    if (scaglioni || !data.isValid())
        return std::nullopt;
    // Only a row of the day itself can change the rate from the day before:
    // most movements have none, and a long case asks for each of them.
    const auto delGiorno =
        std::lower_bound(cambi.cbegin(), cambi.cend(), data,
                         [](const std::pair<QDate, double> &c, const QDate &d) { return c.first < d; });
    if (delGiorno == cambi.cend() || delGiorno->first != data)
        return std::nullopt;
    const QDate prima = data.addDays(-1);
    if (alla(data).testo == alla(prima).testo)
        return std::nullopt;
    return data.addDays(1);
}

} // namespace statement
