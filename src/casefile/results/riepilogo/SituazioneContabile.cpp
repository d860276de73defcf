#include "casefile/results/riepilogo/SituazioneContabile.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/record/RecordPratica.h"
#include "casefile/results/riepilogo/Importi.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"

namespace risultati
{

const QString TestoCreditoOriginale = QStringLiteral("Credito complessivo originale:");
const QString TestoTotaleCapitale = QStringLiteral("Totale capitale:");
const QString TestoInteressiTotali = QStringLiteral("Interessi totali:");
const QString TestoSaldoResiduo = QStringLiteral("A SALDO TOTALE RESIDUANO:");
const QString TestoDiCui = QStringLiteral("di cui:");

DatiSituazione DatiDaContesto(const ContestoCalcolo &ctx, const RecordPratica &pratica)
{
    DatiSituazione d;
    d.bValutaLire = ctx.bValutaLire;
    d.dblPrecetto = ctx.txtPrecetto;
    d.txtDataFine = ctx.txtDataFine;
    d.dblTotInt = ctx.dblTotInt;
    d.dblTotRiv = ctx.dblTotRiv;
    d.dblTotaleVersamenti = ctx.dblTotaleVersamenti;
    d.dblTotaleVersamentiEuro = ctx.dblTotaleVersamentiEuro;
    d.bMaggiorDanno = pratica.MaggiorDanno;
    d.movimenti = ctx.movimenti ? ctx.movimenti : &MovimentiCalcolati;
    const int n = LimiteSuperiore(*d.movimenti);
    if (n > 0) {
        const RisultatoMovimento &ultimo = d.movimenti->at(n - 1);
        d.dblResiduoCapitale = ultimo.CapitaleResiduoDopo;
        d.dblResiduoAccessori = ultimo.AccessoriResidui;
        d.dblResiduoRivalutazione = ultimo.RivalutazioneResidua;
        d.dblResiduoInteressi = ultimo.InteressiResidui;
    }
    return d;
}

namespace
{

QString movimentiContati(int n)
{
    return QString::number(n) + (n == 1 ? QStringLiteral(" movimento") : QStringLiteral(" movimenti"));
}

// "(+x% del capitale nel periodo)": a total over the whole period as a share
// of the credit plus the new sums, as displayed. It is no yearly or average
// rate, and says so. A zero base gives no percentage.
QString quotaDelCapitale(double importo, double base)
{
    if (importo <= 0 || base == 0)
        return QString();
    return QStringLiteral("(+") + Format(importo / base * 100, QStringLiteral("##0.00")) +
           QStringLiteral("% del capitale nel periodo)");
}

} // namespace

SituazioneContabile MostraSituazioneContabile(const DatiSituazione &d)
{
    static const QVector<RisultatoMovimento> vuoto(1);
    const QVector<RisultatoMovimento> &movimenti = d.movimenti ? *d.movimenti : vuoto;
    SituazioneContabile s;
    auto &L = s.txtImporto;
    auto &E = s.txtImportoE;

    // 1. Title.
    s.lblTitolo = QStringLiteral("SITUAZIONE CONTABILE AL ") + d.txtDataFine;

    // 2. Initial credit, in the case's currency and converted.
    if (d.bValutaLire) {
        L[CreditoOriginale] = TestoLire(d.dblPrecetto);
        E[CreditoOriginale] = TestoEuroDaLire(d.dblPrecetto);
    } else {
        L[CreditoOriginale] = TestoLireDaEuro(d.dblPrecetto);
        E[CreditoOriginale] = TestoEuro(d.dblPrecetto);
    }

    // 3.-5. New sums: each currency's part rounded to its display first.
    const int n = ContaRisultatiPositivi(movimenti);
    const double sl = SommaRisultatiPerChiave(QStringLiteral("L"), movimenti);
    const double se = SommaRisultatiPerChiave(QStringLiteral("E"), movimenti);
    s.lblCapitali = QStringLiteral("Nuove somme aggiunte (n. ") + movimentiContati(n) + QStringLiteral("):");
    L[NuoveSomme] = TestoLire(RiLeggi(TestoLire(sl)) + RiLeggi(TestoLireDaEuro(se)));
    E[NuoveSomme] = TestoEuro(RiLeggi(TestoEuro(se)) + RiLeggi(TestoEuroDaLire(sl)));

    // 6. Total capital: the two rows above as displayed.
    L[TotaleCapitale] = TestoLire(ValoreDouble(L[NuoveSomme]) + ValoreDouble(L[CreditoOriginale]));
    E[TotaleCapitale] = TestoEuro(ValoreDouble(E[NuoveSomme]) + ValoreDouble(E[CreditoOriginale]));

    // 7., 8. Interest and revaluation totals.
    L[TotaleInteressi] = TestoLireDaEuro(d.dblTotInt);
    E[TotaleInteressi] = TestoEuro(d.dblTotInt);
    L[TotaleRivalutazione] = TestoLireDaEuro(d.dblTotRiv);
    E[TotaleRivalutazione] = TestoEuro(d.dblTotRiv);

    // 9.-11. Wording of greater damage or revaluation.
    s.lblRivalutazione =
        d.bMaggiorDanno ? QStringLiteral("Maggior danno totale:") : QStringLiteral("Rivalutazione totale:");
    s.Label44 = d.bMaggiorDanno ? QStringLiteral("Interessi e maggior danno totali:")
                                : QStringLiteral("Interessi e rivalutazione totali:");
    s.lblMaturati = QStringLiteral("maturati al ") + d.txtDataFine;

    // 12., 13. Shares of the credit plus the new sums, in euro as displayed.
    const double base = ValoreCurrency(E[CreditoOriginale]) + ValoreCurrency(E[NuoveSomme]);
    s.lblPercInteressi = quotaDelCapitale(ValoreCurrency(E[TotaleInteressi]), base);
    s.lblPercRivalutazione = quotaDelCapitale(ValoreCurrency(E[TotaleRivalutazione]), base);

    // 14. Interest and revaluation, from the totals.
    L[InteressiERivalutazione] = TestoLireDaEuro(d.dblTotRiv + d.dblTotInt);
    E[InteressiERivalutazione] = TestoEuro(d.dblTotRiv + d.dblTotInt);

    // 15., 16. Payments, each currency's part rounded to its display first.
    const int m = ContaRisultatiNegativi(movimenti);
    s.lblVersamenti = QStringLiteral("Importi da dedurre (n. ") + movimentiContati(m) + QStringLiteral("):");
    const CoppiaImporto versamenti = TotaleVersamenti(d.dblTotaleVersamenti, d.dblTotaleVersamentiEuro);
    L[Versamenti] = versamenti.lire;
    E[Versamenti] = versamenti.euro;

    // 17. Final balance.
    const double saldo =
        d.dblResiduoCapitale + d.dblResiduoAccessori + d.dblResiduoRivalutazione + d.dblResiduoInteressi;
    L[SaldoFinale] = TestoLireDaEuro(saldo);
    E[SaldoFinale] = TestoEuro(saldo);

    // 18., 19. Breakdown in the case's currency.
    s.Label42Visibile = true;
    auto importo = [&](double euro) { return d.bValutaLire ? TestoLireDaEuro(euro) : TestoEuro(euro); };
    s.lblDiCui = QStringLiteral("Capitale = ") + importo(d.dblResiduoCapitale) + QStringLiteral(" -- ") +
                 QStringLiteral("Accessori = ") + importo(d.dblResiduoAccessori) + QStringLiteral(" -- ") +
                 (d.bMaggiorDanno ? QStringLiteral("Maggior danno = ") : QStringLiteral("Rivalutazione = ")) +
                 importo(d.dblResiduoRivalutazione) + QStringLiteral(" -- ") +
                 QStringLiteral("Interessi = ") + importo(d.dblResiduoInteressi);
    return s;
}

} // namespace risultati
