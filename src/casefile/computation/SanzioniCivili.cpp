#include "casefile/computation/SanzioniCivili.h"

#include "casefile/computation/Calcolo.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/Periodo.h"
#include "casefile/computation/TassiScal.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace calcolo;

const char *const ChiaveRigaSanzioni = "xxxxxxxxxxxxxxx";
const char *const CausaleRigaSanzioni = "raggiunto 200% sanzioni civili";
const QString ChiaveLimiteSanzioni = QString::fromLatin1(ChiaveRigaSanzioni);
const QString CausaleLimiteSanzioni = QString::fromLatin1(CausaleRigaSanzioni);

namespace
{

const QString campoData = QStringLiteral("Data");
const QString campoChiave = QStringLiteral("Chiave");
const QString campoCausale = QStringLiteral("Causale");
const QString campoTasso = QStringLiteral("Tasso");

bool rigaMarcata(dao::Recordset &rs)
{
    return dao::nzString(rs.Fields(campoChiave)) == ChiaveLimiteSanzioni;
}

// From the cap row on, capital and sanctions are one capital of three times
// the capital; the cap row's own movement (a payment, a new sum) is applied to
// that state, so the parts of the residue add up to the total.
void unisci(ContestoCalcolo &ctx, dao::Recordset &rs)
{
    const double capitale = 3 * ctx.dblCapitaleResiduo;
    ImportiInizioPeriodo inizio;
    inizio.capitaleResiduo = capitale;
    inizio.accessoriDovuti = 0;
    inizio.rivalutazioneMaturata = ctx.dblRivalutazioneMaturata;
    inizio.interessiMaturati = 0;
    inizio.sommaDovuta = capitale + ctx.dblRivalutazioneMaturata;
    MovimentoRiga movimento;
    movimento.importo = ImportoRigaInEuro(rs);
    movimento.accessorio = dao::nzBool(rs.Fields(QStringLiteral("Accessorio")));
    movimento.imputazioneACapitale = dao::nzBool(rs.Fields(QStringLiteral("ImputazioneACapitale")));
    movimento.causale = dao::nzString(rs.Fields(campoCausale));
    const Residui r = ImputaMovimento(inizio, ctx.dblRivalutazionePeriodo, 0.0, movimento, ctx.bAnatocismo);
    ctx.dblResiduoComplessivo = r.residuoComplessivo;
    ctx.dblCapitaleResiduoDopo = r.capitaleResiduoDopo;
    ctx.dblAccessoriResidui = r.accessoriResidui;
    ctx.dblRivalutazioneResidua = r.rivalutazioneResidua;
    ctx.dblInteressiResidui = r.interessiResidui;
}

std::unique_ptr<dao::Recordset> &recordsetPassata(ContestoCalcolo &ctx, bool provvisorio)
{
    return provvisorio ? ctx.rsScalProvvisorio : ctx.rsScal;
}

} // namespace

double BaseSanzioniCivili(double capitale, bool capitaleInLire, double sommaNuoviCapitali)
{
    const double euro = capitaleInLire ? EuroDaLire(capitale) : capitale;
    return euro + sommaNuoviCapitali;
}

int GiorniIndietroSanzioni(double eccedenza, double interessiPeriodo, int giorniPeriodo)
{
    if (giorniPeriodo <= 0 || !(interessiPeriodo > 0) || !(eccedenza > 0))
        return 0;
    const double giornaliero = interessiPeriodo / giorniPeriodo;
    const double giorni = RoundHalfEven(eccedenza / giornaliero, 0);
    if (!std::isfinite(giorni))
        return giorniPeriodo;
    return int(std::clamp(giorni, 0.0, double(giorniPeriodo)));
}

int GiorniAllaSoglia(double mancante, double interessiPeriodo, int giorniPeriodo)
{
    if (!(mancante > 0))
        return 0;
    if (giorniPeriodo <= 0 || !(interessiPeriodo > 0))
        return std::numeric_limits<int>::max();
    const double giorni = RoundHalfEven(mancante / (interessiPeriodo / giorniPeriodo), 0);
    return giorni >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(giorni);
}

QString CausaleTassoLegale(int contatore, const QString &causale, const QDate &data, bool provvisorio,
                           int lunghezzaMassima)
{
    const QString prefisso =
        provvisorio ? QString()
                    : QStringLiteral("#") + AllineaTesto(QString::number(contatore), 2, QLatin1Char('0'));
    const QString coda = QStringLiteral(" dal ") + TestoData(data);
    const int spazio = std::max(0, lunghezzaMassima - int(prefisso.size() + coda.size()));
    return prefisso + causale.left(spazio) + coda;
}

void LimitaSanzioniCivili(ContestoCalcolo &ctx, bool provvisorio)
{
    // Only the social-security family, once a pass.
    if (!ctx.bTas_INPS || !ctx.bVerificaSanzioniCivili)
        return;
    std::unique_ptr<dao::Recordset> &rsPassata = recordsetPassata(ctx, provvisorio);
    if (!rsPassata)
        return;

    // At 200% of the capital, counted on the sanctions accrued up to the
    // row's day: the row's own movement comes after the cap, on its own date.
    // At the cap row the provisional pass made, the threshold counts as met
    // when it falls on that day by the same rounding to the nearest day that
    // placed the row: the pass then caps there again, from its own figures.
    // Anywhere else, and at that row when this pass is a day or more short of
    // the threshold, only the figures decide.
    const double soglia = 2 * BaseSanzioniCivili(ctx.txtCapitale, ctx.bValutaLire, ctx.dblSommaNuoviCapitali);
    const double maturati = ctx.dblInteressiMaturati + ctx.dblInteressiPeriodo;
    if (maturati < soglia) {
        if (!rigaMarcata(*rsPassata) ||
            GiorniAllaSoglia(soglia - maturati, ctx.dblInteressiPeriodo, ctx.intGiorniPeriodo) != 0)
            return;
    }

    // The day inside the period on which the threshold was reached; never
    // before the start of the period.
    const dao::Variant dataVariant = rsPassata->Fields(campoData);
    if (dataVariant.isNull())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Una riga del prospetto non ha la data"));
    const int indietro = GiorniIndietroSanzioni(std::max(0.0, maturati - soglia), ctx.dblInteressiPeriodo,
                                                ctx.intGiorniPeriodo);
    const QDate dataLimite = dataVariant.toDate().addDays(-indietro);
    const QDate fineCaso = LeggiData(ctx.txtDataFine);
    if (!fineCaso.isValid())
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Tipo non corrispondente: data finale \"%1\"").arg(ctx.txtDataFine));
    const dao::Variant limite(dataLimite);

    dao::Database &db = *dbLavoro();
    dao::TransactionGuard transazione;

    // The cap row: a row of its own on the cap date, so that the row at
    // which the threshold was found (a payment, say) keeps its own date and
    // description and reduces the capital on the day it was made. The cap row
    // the provisional pass made on this same day serves again; any other
    // earlier cap row goes, so that only this one carries the marker.
    const bool stessaRiga = rigaMarcata(*rsPassata) && dataVariant.toDate() == dataLimite;
    if (!stessaRiga) {
        db.Execute(QStringLiteral("DELETE * FROM Scal WHERE Chiave = ?;"), {dao::Variant(ChiaveLimiteSanzioni)});
        db.Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Chiave) VALUES (?, ?, True, ?);"),
                   {limite, dao::Variant(CausaleLimiteSanzioni), dao::Variant(ChiaveLimiteSanzioni)});
    }

    // Split the statement at the cap date.
    db.Execute(QStringLiteral("DROP TABLE Temp;"), false);
    db.Execute(QStringLiteral("SELECT * INTO Temp FROM Scal WHERE Data >= ?;"), {limite});
    db.Execute(QStringLiteral("DELETE * FROM Scal WHERE Data >= ?;"), {limite});
    db.Execute(QStringLiteral("DELETE * FROM Temp WHERE TassoAuto = True And Chiave = \"VESTRO\";"));

    // The legal rates, every row, each from the day before its decree date.
    struct RigaLegale {
        QDate data; // the day before the decree date
        float tasso = 0;
        dao::Params valori;
    };
    QList<RigaLegale> legali;
    {
        auto lega = dbArchivio->OpenRecordset(QStringLiteral("Tas_Lega"), dao::RecordsetType::Table);
        for (int contatore = 0; !lega->eof(); lega->MoveNext(), ++contatore) {
            const dao::Variant data = lega->Fields(campoData);
            const dao::Variant tasso = lega->Fields(campoTasso);
            if (data.isNull() || tasso.isNull())
                throw ErroreCalcolo(
                    ErrDatiMancanti,
                    QStringLiteral("Una riga della tabella del tasso legale non ha la data o il tasso"));
            const QDate d = data.toDate();
            const QString causale = dao::nzString(lega->Fields(campoCausale));
            RigaLegale r;
            r.data = d.addDays(-1);
            r.tasso = float(tasso.toDouble());
            r.valori = {dao::Variant::single(r.tasso),
                        dao::Variant(r.data),
                        dao::Variant(dao::nzDouble(lega->Fields(QStringLiteral("Anticipo")))),
                        dao::Variant(dao::nzDouble(lega->Fields(QStringLiteral("AnticipoE")))),
                        lega->Fields(campoChiave),
                        dao::Variant(CausaleTassoLegale(contatore, causale, d, provvisorio)),
                        dao::Variant(dao::nzBool(lega->Fields(QStringLiteral("TassoAuto"))))};
            // The legal-rate rows an earlier cap of this computation wrote (the
            // provisional pass's, or this pass's from a later day) give way.
            for (const bool senzaContatore : {true, false})
                db.Execute(
                    QStringLiteral("DELETE * FROM Temp WHERE TassoAuto = True And Data = ? And Causale = ?;"),
                    {dao::Variant(r.data),
                     dao::Variant(CausaleTassoLegale(contatore, causale, d, senzaContatore))});
            legali << r;
        }
        lega->Close();
    }
    std::stable_sort(legali.begin(), legali.end(),
                     [](const RigaLegale &a, const RigaLegale &b) { return a.data < b.data; });

    // From the cap on every row bears the legal rate in force at its date:
    // the cap row, the movements, the keyless rows of the program and the
    // rows of the other builders alike. Only the legal-rate rows carry their
    // own rate.
    {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Temp ORDER BY Data, TassoAuto;"),
                                   dao::RecordsetType::Dynaset);
        for (; !rs->eof(); rs->MoveNext()) {
            const QDate d = rs->Fields(campoData).toDate();
            auto dopo = std::upper_bound(legali.cbegin(), legali.cend(), d,
                                         [](const QDate &x, const RigaLegale &r) { return x < r.data; });
            const float tasso =
                dopo == legali.cbegin() ? float(ctx.curTassoConvenzionale) : std::prev(dopo)->tasso;
            rs->Edit();
            rs->SetField(campoTasso, dao::Variant::single(tasso));
            rs->Update();
        }
        rs->Close();
    }
    for (const RigaLegale &r : std::as_const(legali))
        db.Execute(QStringLiteral("INSERT INTO Temp (Tasso, TassoSoglia, Data, Anticipo, AnticipoE, Chiave, "
                                  "Causale, TassoAuto) VALUES (?, 0, ?, ?, ?, ?, ?, ?);"),
                   r.valori);

    // Keep the case period and put the rows back.
    db.Execute(QStringLiteral("DELETE * FROM Temp WHERE Data < ? Or Data > ?;"),
               {limite, dao::Variant(fineCaso)});
    db.Execute(QStringLiteral("INSERT INTO Scal SELECT * FROM Temp;"));

    rsPassata->Close();
    rsPassata.reset();

    // Empty rates take the rate of the row before them.
    {
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM Scal ORDER BY Data, TassoAuto, TassoDebitore DESC;"),
            dao::RecordsetType::Dynaset);
        for (; !rs->eof(); rs->MoveNext())
            if (rs->Fields(campoTasso).isNull())
                TassoRigaPrecedente(*rs, false, ctx.curTassoConvenzionale, ctx.curTassoConvenzionale_Deb);
        rs->Close();
    }

    // The pass goes on from the cap row just made.
    auto nuovo = db.OpenRecordset(SqlOrdineScal,
                                  provvisorio ? dao::RecordsetType::Dynaset : dao::RecordsetType::Snapshot);
    for (; !nuovo->eof(); nuovo->MoveNext())
        if (rigaMarcata(*nuovo) && nuovo->Fields(campoData).toDate() == dataLimite)
            break;
    if (nuovo->eof())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("La riga del raggiungimento del 200% delle sanzioni civili non è stata trovata"));
    transazione.commit();
    rsPassata = std::move(nuovo);
    ctx.InvalidaLetture();

    // The same movement again, for the cap row, then capital and sanctions
    // are one capital.
    ctx.bVerificaSanzioniCivili = false;
    if (provvisorio)
        CalcolaPeriodoProvvisorio(ctx, true);
    else
        CalcolaPeriodo(ctx, true);
    unisci(ctx, *recordsetPassata(ctx, provvisorio));
}
