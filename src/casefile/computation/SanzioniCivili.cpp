#include "casefile/computation/SanzioniCivili.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/Calcolo.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Indici.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/Periodo.h"
#include "casefile/computation/TassiScal.h"
#include "common/core/TestoTasso.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "tables/logica/SanzioniCivili.h"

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

// The ceiling of art. 116 L. 388/2000 is a ceiling: the cap row's period
// accrues what brings the contributions still due to it, to the cent,
// whatever the rounding of the day left over or short and of the rows before.
void chiudiAlMassimo(ContestoCalcolo &ctx, double massimo)
{
    const double dovuto = ctx.sanzioniMaturate.AlMassimo(ctx.dblCapitaleBaseInteressi, massimo);
    const double differenza = dovuto - ctx.dblInteressiPeriodo;
    ctx.dblInteressiPeriodo += differenza;
    ctx.dblInteressiContrattuali += differenza;
    ctx.dblInteressiResidui += differenza;
    ctx.dblResiduoComplessivo += differenza;
}

// The rule the cap follows: the older one (200 % of the contributions,
// then legal interest on capital and sanctions together) or that of art. 116
// L. 388/2000 (40 % or 60 %, then art. 30 interest on the contributions).
struct RegolaLimite {
    double soglia = 0;
    double maturati = 0; // the sanctions accrued to the row's day
    double periodo = 0;  // what the period accrued, in the same measure
    QString causale;     // the cap row's description
    QString tabella;     // the rates after the cap
    bool l388 = false;
};

RegolaLimite regola(const ContestoCalcolo &ctx)
{
    RegolaLimite r;
    if (ctx.bSanzioniL388) {
        // Measured as the percentage of the contributions accrued since they
        // were due: the ceiling falls on the same day for the contributions
        // paid on the way and for those still due, and a payment of the
        // sanctions does not move it.
        r.l388 = true;
        r.soglia = tabelle::MassimoSanzioni(ctx.bSanzioniEvasione);
        r.periodo = PercentualeSanzioniPeriodo(ctx);
        r.maturati = ctx.sanzioniMaturate.Percentuale() + r.periodo;
        r.causale = tabelle::CausaleMassimoSanzioni(ctx.bSanzioniEvasione);
        r.tabella = QStringLiteral("Tas_MoraPagamento");
    } else {
        r.soglia = 2 * BaseSanzioniCivili(ctx.txtCapitale, ctx.bValutaLire, ctx.dblSommaNuoviCapitali);
        r.maturati = ctx.dblInteressiMaturati + ctx.dblInteressiPeriodo;
        r.periodo = ctx.dblInteressiPeriodo;
        r.causale = CausaleLimiteSanzioni;
        r.tabella = QStringLiteral("Tas_Lega");
    }
    return r;
}

} // namespace

bool SanzioniMaturate::stessaBase(double base) const
{
    // Contributions are amounts to the cent: less than half a cent apart is
    // the same amount.
    return !m_inizio && std::abs(base - m_base) < 0.005;
}

void SanzioniMaturate::Aggiungi(double base, double percentuale, double sanzioni)
{
    if (!stessaBase(base)) {
        m_inizio = false;
        m_base = base;
        m_percentualePrima = m_percentuale;
        m_dichiarate = 0;
    }
    m_percentuale += percentuale;
    m_dichiarate += sanzioni;
}

double SanzioniMaturate::AlMassimo(double base, double massimo) const
{
    const double alCentesimo = RoundHalfAwayFromZero(base * massimo / 100.0, 2);
    // Rows that stated on these contributions count as they stated; what
    // accrued on others is this percentage of these.
    const double gia = stessaBase(base)
                           ? RoundHalfAwayFromZero(base * m_percentualePrima / 100.0, 2) + m_dichiarate
                           : RoundHalfAwayFromZero(base * m_percentuale / 100.0, 2);
    return RoundHalfAwayFromZero(alCentesimo - gia, 2);
}

double PercentualeSanzioniPeriodo(const ContestoCalcolo &ctx)
{
    return ctx.intGiorniInAnno > 0 ? ctx.dblTassoContrattuale * ctx.intGiorniPeriodo / ctx.intGiorniInAnno : 0.0;
}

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

namespace
{

// After the ceiling the art. 30 rate is needed from the cap day to the end:
// a month before the table's first rate stops the computation with every such
// month named; the time after the rate of the last row has had its year is
// said as a period whose rate is not published yet.
void verificaTassiMoraPagamento(ContestoCalcolo &ctx, const QDate &primo, const QDate &ultimo, double ultimoTasso,
                                const QDate &limite, const QDate &fine)
{
    const QString nome = QStringLiteral("di mora nei pagamenti (art. 30 D.P.R. 602/1973)");
    if (!primo.isValid() || limite.addDays(1) < primo) {
        const QDate fineMancanti = primo.isValid() ? std::min(fine, primo.addDays(-1)) : fine;
        QList<QDate> mesi;
        for (QDate m(limite.year(), limite.month(), 1); m <= fineMancanti; m = m.addMonths(1))
            mesi << m;
        throw ErroreCalcolo::DatiMancanti(
            QStringLiteral("Le sanzioni civili raggiungono il massimo il %1: da quel giorno sui contributi sono "
                           "dovuti gli interessi %2, ma la tabella non ha il tasso %3 %4. %5")
                .arg(TestoData(limite), nome, mesi.size() == 1 ? QStringLiteral("del mese") : QStringLiteral("dei mesi"),
                     TestoMesi(mesi), tabelle::DoveInserireTassoMoraPagamento()));
    }
    const QDate nonPubblicato = std::max(ultimo.addYears(1), limite.addDays(1));
    if (nonPubblicato <= fine)
        AggiungiAvvisoConTassi(ctx.avvisi, [&](FormaTasso forma) {
            return AvvisoTassoNonPubblicato(
                nome, QStringLiteral("periodo dal %1 al %2").arg(TestoData(nonPubblicato), TestoData(fine)),
                QStringLiteral("provvedimento in vigore dal %1").arg(TestoData(ultimo)), ultimoTasso, forma);
        });
}

} // namespace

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
    const RegolaLimite rl = regola(ctx);
    const double soglia = rl.soglia;
    const double maturati = rl.maturati;
    if (maturati < soglia) {
        if (!rigaMarcata(*rsPassata) ||
            GiorniAllaSoglia(soglia - maturati, rl.periodo, ctx.intGiorniPeriodo) != 0)
            return;
    }

    // The day inside the period on which the threshold was reached; never
    // before the start of the period.
    const dao::Variant dataVariant = rsPassata->Fields(campoData);
    if (dataVariant.isNull())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Una riga del prospetto non ha la data"));
    const int indietro =
        GiorniIndietroSanzioni(std::max(0.0, maturati - soglia), rl.periodo, ctx.intGiorniPeriodo);
    const QDate dataLimite = dataVariant.toDate().addDays(-indietro);
    const QDate fineCaso = LeggiData(ctx.txtDataFine);
    if (!fineCaso.isValid())
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Tipo non corrispondente: data finale \"%1\"").arg(ctx.txtDataFine));
    const dao::Variant limite(dataLimite);

    dao::Database &db = *dbLavoro();
    TransazioneLavoro transazione;

    // The cap row: a row of its own on the cap date, so that the row at
    // which the threshold was found (a payment, say) keeps its own date and
    // description and reduces the capital on the day it was made. The cap row
    // the provisional pass made on this same day serves again; any other
    // earlier cap row goes, so that only this one carries the marker.
    const bool stessaRiga = rigaMarcata(*rsPassata) && dataVariant.toDate() == dataLimite;
    if (!stessaRiga) {
        db.Execute(QStringLiteral("DELETE * FROM Scal WHERE Chiave = ?;"), {dao::Variant(ChiaveLimiteSanzioni)});
        db.Execute(QStringLiteral("INSERT INTO Scal (Data, Causale, TassoAuto, Chiave) VALUES (?, ?, True, ?);"),
                   {limite, dao::Variant(rl.causale), dao::Variant(ChiaveLimiteSanzioni)});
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
        auto lega = dbArchivio->OpenRecordset(rl.tabella, dao::RecordsetType::Table);
        for (int contatore = 0; !lega->eof(); lega->MoveNext(), ++contatore) {
            const dao::Variant data = lega->Fields(campoData);
            const dao::Variant tasso = lega->Fields(campoTasso);
            if (data.isNull() || tasso.isNull())
                throw ErroreCalcolo(
                    ErrDatiMancanti,
                    rl.l388 ? QStringLiteral("Una riga della tabella del tasso di mora nei pagamenti (art. 30 "
                                             "D.P.R. 602/1973) non ha la data o il tasso")
                            : QStringLiteral("Una riga della tabella del tasso legale non ha la data o il tasso"));
            const QDate d = data.toDate();
            // After the ceiling each rate row says what it is, not the decree.
            const QString causale = rl.l388 ? tabelle::TestoInteressiDopoMassimo() + QStringLiteral(" al ") +
                                                  TestoTassoStampato(tasso.toDouble()) + QStringLiteral("%")
                                            : dao::nzString(lega->Fields(campoCausale));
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
    if (rl.l388)
        verificaTassiMoraPagamento(ctx, legali.isEmpty() ? QDate() : legali.first().data.addDays(1),
                                   legali.isEmpty() ? QDate() : legali.last().data.addDays(1),
                                   legali.isEmpty() ? 0.0 : double(legali.last().tasso), dataLimite, fineCaso);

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
    RiportaTassiVuoti(db, false, ctx.curTassoConvenzionale, ctx.curTassoConvenzionale_Deb);

    // The pass goes on from the cap row just made.
    auto nuovo = db.OpenRecordset(SqlOrdineScal,
                                  provvisorio ? dao::RecordsetType::Dynaset : dao::RecordsetType::Snapshot);
    for (; !nuovo->eof(); nuovo->MoveNext())
        if (rigaMarcata(*nuovo) && nuovo->Fields(campoData).toDate() == dataLimite)
            break;
    if (nuovo->eof())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("La riga \"%1\" non è stata trovata").arg(rl.causale));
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
    if (rl.l388)
        chiudiAlMassimo(ctx, soglia);
    else
        unisci(ctx, *recordsetPassata(ctx, provvisorio));
}
