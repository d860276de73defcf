/*
 * Builds a loan repayment plan row by row, in whole lire or in euro cents, and words it in both
 * currencies. After ControllaCampiAmmortamento has accepted the input, CalcolaPianoAmmortamento
 * derives the period rate, the first date and the instalment, then repeats interest, capital share
 * and remaining debt until the debt is settled or a message stops it. Every amount is rounded as
 * it arises, so the totals are sums of the figures shown. The tables and sentences are made at the
 * end from the finished rows.
 */
#include "calculators/loanplan/PianoAmmortamento.h"

#include "calculators/common/Euro.h"
#include "common/core/Date.h"
#include "common/core/Format.h"
#include "common/core/Valori.h"

#include <cmath>

namespace calcolatori
{

// The three arrays run in parallel and are indexed by DatiAmmortamento::frequenza: index 3 is
// "quadrimestrale", 4 months, "ogni 4 mesi". A change to one has to be made in all three.
const std::array<QString, 6> arrFrequenzeAmmortamento = {
    QStringLiteral("mensile"),        QStringLiteral("bimestrale"), QStringLiteral("trimestrale"),
    QStringLiteral("quadrimestrale"), QStringLiteral("semestrale"), QStringLiteral("annuale"),
};
// Each value must divide 12 exactly, because the periods in a year come from an integer division.
const std::array<int, 6> arrMesiFrequenzaAmmortamento = {1, 2, 3, 4, 6, 12};
const std::array<QString, 6> arrTestiFrequenzaAmmortamento = {
    QStringLiteral("ogni mese"),   QStringLiteral("ogni 2 mesi"), QStringLiteral("ogni 3 mesi"),
    QStringLiteral("ogni 4 mesi"), QStringLiteral("ogni 6 mesi"), QStringLiteral("ogni anno"),
};

std::optional<QString> ControllaCampiAmmortamento(const DatiAmmortamento &d)
{
    // Either a number of instalments or an instalment amount is enough. The rate is only checked
    // for being filled in, so "0" is accepted and gives a plan without interest. The limits on
    // frequenza protect the array lookups.
    if (d.somma == 0 || d.tasso.trimmed().isEmpty() || !d.dataInizio.isValid() || d.frequenza < 0 ||
        d.frequenza > 5 || (d.numeroRate <= 0 && d.importoRata == 0))
        return QStringLiteral("Tutti i campi sono obbligatori");
    return std::nullopt;
}

QDate AggiungiMesiPiano(const QDate &data, int mesi, bool fineMese)
{
    QDate r = AggiungiMesi(data, mesi);
    // With fineMese the day moves to the end of the month reached: one month after 28-02-2023 is
    // 31-03-2023, not 28-03-2023.
    if (fineMese)
        r = QDate(r.year(), r.month(), r.daysInMonth());
    return r;
}

QDate PrimaRataPiano(const QDate &inizio, int mesi, bool anticipata)
{
    // If the next day is the 1st, the start is the last day of its month, whatever that month's
    // length.
    const bool fineMese = inizio.addDays(1).day() == 1;
    return AggiungiMesiPiano(inizio, anticipata ? 0 : mesi, fineMese);
}

// n must be positive. For 1,200 at 0.01 per period over 12 instalments, f is about 1.1268 and the
// instalment 106.62 to two decimals; paid in advance it is 105.56, one period's interest factor
// lower.
double RataCostante(double somma, double i, int n, bool anticipata, int decimali)
{
    double r;
    if (i > 0) {
        const double f = std::pow(1 + i, n);
        r = anticipata ? somma * i * std::pow(1 + i, n - 1) / (f - 1) : somma * i * f / (f - 1);
    } else {
        // At a zero rate f - 1 would be 0, so the sum is simply shared out: 1,200 over 12 gives
        // 100.
        r = somma / n;
    }
    return RoundHalfEven(r, decimali);
}

QString CaptionAnticipata(const QDate &inizio)
{
    // The months can be 0 because PrimaRataPiano ignores them for a plan paid in advance.
    return QStringLiteral("&Anticipata al ") + Format(PrimaRataPiano(inizio, 0, true), QStringLiteral("dd-mm-yyyy"));
}

QString CaptionPosticipata(const QDate &inizio, int mesi)
{
    return QStringLiteral("&Posticipata al ") +
           Format(PrimaRataPiano(inizio, mesi, false), QStringLiteral("dd-mm-yyyy"));
}

PianoAmmortamento CalcolaPianoAmmortamento(const DatiAmmortamento &d)
{
    PianoAmmortamento p;
    p.inEuro = d.inEuro;
    // Whole lire, or euro cents.
    const int decimali = d.inEuro ? 2 : 0;
    const auto arrotonda = [decimali](double v) { return RoundHalfEven(v, decimali); };
    const int f = d.frequenza;
    p.mesiPeriodo = arrMesiFrequenzaAmmortamento[size_t(f)];
    const int periodiAnno = 12 / p.mesiPeriodo;
    // The yearly percentage is split evenly, not compounded: 6 with half-yearly instalments gives
    // 6 / 2 / 100 = 0.03.
    p.tassoPeriodo = ValoreCampo(d.tasso) / periodiAnno / 100;
    p.primaRata = PrimaRataPiano(d.dataInizio, p.mesiPeriodo, d.anticipata);
    const double s = d.inEuro ? d.sommaE : d.somma;
    // When both are given, the number of instalments wins over the instalment amount.
    p.rata = d.numeroRate > 0 ? RataCostante(s, p.tassoPeriodo, d.numeroRate, d.anticipata, decimali)
                              : (d.inEuro ? d.importoRataE : d.importoRata);

    const QDate d0 = d.dataInizio;
    const bool fineMese = d0.addDays(1).day() == 1;
    const double i = p.tassoPeriodo;
    double rata = p.rata;
    double c = s;
    int k = 0;
    QDate data;
    // A plan in lire leaves a residue under 100 lire unpaid; a plan in euro
    // runs to the last cent, its last instalment (the n-th, when n is given)
    // taking whatever is left.
    const auto restaDebito = [&] { return d.inEuro ? c >= 0.005 : c >= 100; };
    while (restaDebito()) {
        // An instalment barely above the interest lowers the debt very slowly; this limit ends
        // such a plan with a message, and the rows already made are kept.
        if (int(p.righe.size()) >= MassimoRatePiano) {
            p.messaggio = QStringLiteral("Il piano supera %1 rate e non si potrà estinguere:\r"
                                         "aumentare l'importo della rata")
                              .arg(MassimoRatePiano);
            break;
        }
        // The first row takes primaRata as it is. Later rows of a plan in arrears are counted from
        // that date, not from the row before: with a 3-month period the third row has k = 2 and
        // falls 6 months later.
        if (p.righe.isEmpty())
            data = p.primaRata;
        else if (d.anticipata)
            data = AggiungiMesiPiano(data, p.mesiPeriodo, fineMese);
        else
            data = AggiungiMesiPiano(p.primaRata, k * p.mesiPeriodo, fineMese);
        RigaPiano r;
        r.numero = k + 1;
        r.data = data;
        r.capitaleResiduo = c;
        // A first instalment paid in advance falls on the start, when no interest has accrued, so
        // it is all capital.
        r.interessi = (p.righe.isEmpty() && d.anticipata) ? 0 : arrotonda(c * i);
        const bool ultimaDelNumero = d.inEuro && d.numeroRate > 0 && k + 1 >= d.numeroRate;
        // The share is capped at the remaining debt, so the last instalment can be smaller. It can
        // also turn negative: with 20 of interest and an instalment of 15 it is -5, and the check
        // below stops the plan.
        r.quotaCapitale = ultimaDelNumero ? c : arrotonda(std::min(rata - r.interessi, c));
        r.rata = arrotonda(r.interessi + r.quotaCapitale);
        rata = r.rata;
        // Rounding here keeps the debt in whole cents or lire, which the thresholds in restaDebito
        // count on.
        c = arrotonda(c - r.quotaCapitale);
        p.righe << r;
        // An instalment that does not exceed the interest never lowers the
        // capital: the plan stops here rather than run for ever.
        if (r.interessi > r.rata || r.quotaCapitale <= 0) {
            p.messaggio = QStringLiteral("Il pagamento non copre neppure gli interessi maturati\r"
                                         "ed il debito-capitale non si potrà mai estinguere");
            break;
        }
        // The totals and k are updated after the check, so a row that stops the plan is listed but
        // not counted as paid.
        p.totalePagato = arrotonda(p.totalePagato + r.rata);
        ++k;
        p.totaleInteressi = arrotonda(p.totaleInteressi + r.interessi);
        p.totaleCapitale = arrotonda(p.totaleCapitale + r.quotaCapitale);
    }
    p.rateContate = k;
    // The residue is set only for a lire plan that ended normally: with 60 lire left the loop
    // stops and residuo is 60.
    if (!d.inEuro && p.messaggio.isEmpty())
        p.residuo = arrotonda(s - p.totaleCapitale);

    // The rows in both currencies: the plan's own figures, and each one converted.
    const auto lire = [&](double v) {
        return d.inEuro ? TestoLireDaEuro(v) : Format(v, QStringLiteral("#,##0"));
    };
    const auto euro = [&](double v) {
        return d.inEuro ? Format(v, QStringLiteral("#,##0.00")) : TestoEuroDaLire(v);
    };
    // Each row becomes a single text with six tab-separated columns: number, date, remaining
    // capital, instalment, interest and capital share.
    for (const RigaPiano &r : std::as_const(p.righe)) {
        const QString inizio =
            QString::number(r.numero) + QLatin1Char('\t') + Format(r.data, QStringLiteral("dd-mm-yyyy"));
        p.righeLire << inizio + QLatin1Char('\t') + lire(r.capitaleResiduo) + QLatin1Char('\t') + lire(r.rata) +
                           QLatin1Char('\t') + lire(r.interessi) + QLatin1Char('\t') + lire(r.quotaCapitale);
        p.righeEuro << inizio + QLatin1Char('\t') + euro(r.capitaleResiduo) + QLatin1Char('\t') + euro(r.rata) +
                           QLatin1Char('\t') + euro(r.interessi) + QLatin1Char('\t') + euro(r.quotaCapitale);
    }

    const QString frequenza = arrTestiFrequenzaAmmortamento[size_t(f)];
    // A sum already under the threshold, such as 80 lire, gives no rows; the sentence then uses
    // zero amounts and the first date.
    const RigaPiano ultima = p.righe.isEmpty() ? RigaPiano{0, p.primaRata, 0, 0, 0, 0} : p.righe.last();
    // The twin converts the total and the interest; its capital is what is
    // left of the total, so that its sentence adds up as the plan's own does.
    const auto inValuta = [&](double v, bool inEuro) {
        if (inEuro == d.inEuro)
            return v;
        return inEuro ? EuroDaLire(v) : LireDaEuro(v);
    };
    const auto testo = [&](bool inEuro) {
        const auto imp = [&](double v) { return inEuro ? euro(v) : lire(v); };
        // cifra only formats, for amounts already in the target currency, while imp also converts
        // from the plan's own. Using imp on the totals would convert them twice.
        const auto cifra = [&](double v) {
            return Format(v, inEuro ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0"));
        };
        const QString valuta = inEuro ? QStringLiteral("Euro ") : QStringLiteral("Lire ");
        const double pagato = inValuta(p.totalePagato, inEuro);
        const double interessi = inValuta(p.totaleInteressi, inEuro);
        const double capitale = inEuro == d.inEuro ? p.totaleCapitale : pagato - interessi;
        QString t = QStringLiteral("Il debitore dovrà pagare la rata ") + frequenza + QStringLiteral(" per ") +
                    QString::number(k) + QStringLiteral(" volte.\r") + QStringLiteral("La prima rata va pagata il ") +
                    Format(p.primaRata, QStringLiteral("dd-mm-yyyy")) + QStringLiteral(".\r") +
                    QStringLiteral("Ciascuna rata è di ") + valuta + imp(p.rata) + QStringLiteral(".\r") +
                    QStringLiteral("L'ultima rata, pari a ") + valuta + imp(ultima.rata) +
                    QStringLiteral(", va pagata il ") + Format(ultima.data, QStringLiteral("dd-mm-yyyy")) +
                    QStringLiteral(".\r") +
                    QStringLiteral(
                        "Al termine della rateizzazione il debitore avrà pagato la somma complessiva di ") +
                    valuta + cifra(pagato) + QStringLiteral(", di cui ") + valuta + cifra(interessi) +
                    (inEuro ? QStringLiteral(" per interessi ed Euro ") : QStringLiteral(" per interessi e Lire ")) +
                    cifra(capitale) + QStringLiteral(" per capitale.");
        // A plan in whole lire stops under 100 lire: the capital no row
        // pays is said, in the plan's lire in both texts.
        if (p.residuo > 0)
            t += QStringLiteral("\rRestano non pagate Lire ") + Format(p.residuo, QStringLiteral("#,##0")) +
                 QStringLiteral(" di capitale: il piano in lire si chiude quando il residuo è inferiore a 100 lire.");
        return t;
    };
    // Both texts are always built, whichever currency the plan was computed in.
    p.testoLire = testo(false);
    p.testoEuro = testo(true);
    return p;
}

} // namespace calcolatori
