#include "casefile/results/riepilogo/SituazioneContabile.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/results/riepilogo/Importi.h"
#include "casefile/results/riepilogo/RegoleMovimento.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"

namespace risultati
{

const QString TestoCreditoOriginale = QStringLiteral("Credito complessivo originale:");
const QString TestoTotaleCapitale = QStringLiteral("Totale capitale:");
const QString TestoInteressiTotali = NomeInteressi(false) + QStringLiteral(" totali:");
const QString TestoSaldoResiduo = QStringLiteral("A SALDO TOTALE RESIDUANO:");
const QString TestoDiCui = QStringLiteral("di cui:");

DatiSituazione DatiDaContesto(const ContestoCalcolo &ctx)
{
    DatiSituazione d;
    d.bValutaLire = ctx.bValutaLire;
    d.dblPrecetto = ctx.txtPrecetto;
    d.dblCapitale = ctx.txtCapitale;
    d.txtDataFine = ctx.txtDataFine;
    d.bMaggiorDanno = ctx.bMaggiorDanno;
    d.bSanzioniCivili = ctx.bSanzioniL388;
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

    // 2. Initial credit: as typed, and its euro to the cent as the computation takes it.
    const CifreCaso cifre = CifreDelCaso(movimenti, {d.bValutaLire, d.dblPrecetto, d.dblCapitale});
    const SommeMovimenti &somme = cifre.somme;
    const Cifra credito = cifre.creditoOriginale;
    auto scrivi = [&](RigaSituazione riga, const Cifra &c) {
        L[riga] = TestoLire(c.lire);
        E[riga] = TestoEuro(c.euro);
    };
    scrivi(CreditoOriginale, credito);

    // 3.-5. New sums, each as the reports print it.
    const int n = ContaRisultatiPositivi(movimenti);
    s.lblCapitali = QStringLiteral("Nuove somme aggiunte (n. ") + movimentiContati(n) + QStringLiteral("):");
    scrivi(NuoveSomme, somme.nuoveSomme);

    // 6. Total capital: the two rows above.
    scrivi(TotaleCapitale, credito + somme.nuoveSomme);

    // 7., 8. Interest and revaluation: the sums of the periods'.
    scrivi(TotaleInteressi, somme.interessi);
    scrivi(TotaleRivalutazione, somme.rivalutazione);

    // 9.-11. Wording of greater damage or revaluation.
    s.lblRivalutazione =
        d.bMaggiorDanno ? QStringLiteral("Maggior danno totale:") : QStringLiteral("Rivalutazione totale:");
    s.lblInteressi = NomeInteressi(d.bSanzioniCivili) + QStringLiteral(" totali:");
    s.Label44 = NomeInteressiE(d.bSanzioniCivili, d.bMaggiorDanno ? QStringLiteral("maggior danno")
                                                                  : QStringLiteral("rivalutazione")) +
                QStringLiteral(" totali:");
    s.lblMaturati = QStringLiteral("maturati al ") + d.txtDataFine;

    // 12., 13. Shares of the credit plus the new sums, in euro as displayed.
    const double base = ValoreCurrency(E[CreditoOriginale]) + ValoreCurrency(E[NuoveSomme]);
    s.lblPercInteressi = quotaDelCapitale(ValoreCurrency(E[TotaleInteressi]), base);
    s.lblPercRivalutazione = quotaDelCapitale(ValoreCurrency(E[TotaleRivalutazione]), base);

    // 14. Interest and revaluation: the two rows above.
    const Cifra maturati = somme.interessi + somme.rivalutazione;
    scrivi(InteressiERivalutazione, maturati);

    // 15., 16. Payments.
    const int m = ContaRisultatiNegativi(movimenti);
    s.lblVersamenti = QStringLiteral("Importi da dedurre (n. ") + movimentiContati(m) + QStringLiteral("):");
    scrivi(Versamenti, somme.pagamenti);

    // 17. Final balance: the computation's in euro (the euro rows add up to
    // it, the computation keeping cents), the ledger's in lire (the rows
    // above add up to it, and every report prints the same).
    const double saldo =
        d.dblResiduoCapitale + d.dblResiduoAccessori + d.dblResiduoRivalutazione + d.dblResiduoInteressi;
    E[SaldoFinale] = TestoEuro(saldo);
    auto delRegistro = [](double euro, const Cifra &cifra) {
        return RoundHalfAwayFromZero(euro, 2) == cifra.euro;
    };
    L[SaldoFinale] = TestoLire(!cifre.movimenti.isEmpty() && delRegistro(saldo, cifre.saldoFinale)
                                   ? cifre.saldoFinale.lire
                                   : (credito + somme.nuoveSomme + maturati + somme.pagamenti).lire);

    // 18., 19. Breakdown in the case's currency: in lire the residues of the
    // ledger, which add up to the balance.
    s.Label42Visibile = true;
    auto importo = [&](double euro, const Cifra &cifra) {
        return d.bValutaLire ? TestoLire(delRegistro(euro, cifra) ? cifra.lire : LireDaEuro(euro))
                             : TestoEuro(euro);
    };
    // Interest capitalised is part of the capital: how much is said beside it
    // (never more than the capital left), a computed figure whose lire are
    // its euro converted.
    double capitalizzati = 0;
    for (int i = 0; i < LimiteSuperiore(movimenti); ++i)
        capitalizzati += movimenti.at(i).InteressiCapitalizzati;
    capitalizzati = std::min(RoundHalfAwayFromZero(capitalizzati, 2), d.dblResiduoCapitale);
    const QString diCuiCapitalizzati =
        capitalizzati > 0 ? QStringLiteral(" (di cui interessi capitalizzati ") +
                                (d.bValutaLire ? TestoLireDaEuro(capitalizzati) : TestoEuro(capitalizzati)) +
                                QStringLiteral(")")
                          : QString();
    s.lblDiCui = QStringLiteral("Capitale = ") + importo(d.dblResiduoCapitale, cifre.capitaleFinale) +
                 diCuiCapitalizzati + QStringLiteral(" -- ") + QStringLiteral("Accessori = ") +
                 importo(d.dblResiduoAccessori, cifre.accessoriFinali) + QStringLiteral(" -- ") +
                 (d.bMaggiorDanno ? QStringLiteral("Maggior danno = ") : QStringLiteral("Rivalutazione = ")) +
                 importo(d.dblResiduoRivalutazione, cifre.rivalutazioneFinale) + QStringLiteral(" -- ") +
                 NomeInteressi(d.bSanzioniCivili) + QStringLiteral(" = ") +
                 importo(d.dblResiduoInteressi, cifre.interessiFinali);
    return s;
}

} // namespace risultati
