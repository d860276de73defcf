/*
 * Computes one period of the case: its days, the interest base and factor, the comparison with the
 * threshold rate, the greater damage, and what the movement leaves of each part of the debt. The
 * functions keep no state, so a result such as the days or the period's interest reaches another
 * function only as an argument. BaseInteressiAssoluta also writes back into the caller's list of
 * sums. The imputation hands the unspent rest of a movement from one part of the debt to the next,
 * so the order of its steps decides the outcome.
 */
#include "casefile/computation/Periodo.h"

#include "casefile/computation/Numeri.h"
#include "platform/dao/DaoError.h"

#include <cmath>

namespace calcolo
{

// --- Days ---------------------------------------------------------------

int GiorniCommerciali(const QDate &inizio, const QDate &fine)
{
    // The first and last months are counted apart, hence mesi - 1 whole months between them. From
    // 15 January to 10 March: 30 * 1 + 16 + 10 = 56. Within one month the -30 takes back the month
    // counted twice: from the 1st to the 10th is -30 + 30 + 10 = 10.
    const int mesi = 12 * (fine.year() - inizio.year()) + (fine.month() - inizio.month());
    const int primoMese = 31 - inizio.day();
    // The last day is looked up in its own month, so 28 February counts as 30 in a common year but
    // as 28 in a leap year.
    const int ultimoMese = fine.day() == fine.daysInMonth() ? 30 : fine.day();
    return 30 * (mesi - 1) + primoMese + ultimoMese;
}

int GiorniCommerciali(const QString &inizio, const QString &fine)
{
    const QDate a = LeggiData(inizio);
    const QDate b = LeggiData(fine);
    if (!a.isValid() || !b.isValid())
        throw dao::DaoError(dao::err::TypeMismatch, QStringLiteral("Tipo non corrispondente"));
    return GiorniCommerciali(a, b);
}

int GiorniPeriodoCalendario(const QDate &precedente, const QDate &data, int numeroMovimento,
                            const RegoleGiorni &regole)
{
    int giorni = static_cast<int>(precedente.daysTo(data));
    if (numeroMovimento == 1 && regole.primoGiornoProduttivo)
        giorni += 1;
    return giorni;
}

int GiorniPeriodo(const QDate &precedente, const QDate &data, int numeroMovimento, const RegoleGiorni &regole)
{
    if (!regole.mesiDi30GG)
        return GiorniPeriodoCalendario(precedente, data, numeroMovimento, regole);
    // The commercial count includes both ends, so a later period starts on the day after the
    // previous row; otherwise that day would be counted in two periods. From a row of 31 January
    // to one of 28 February 2023 the count runs from 1 February and gives 30.
    return numeroMovimento == 1 ? GiorniCommerciali(precedente, data)
                                : GiorniCommerciali(precedente.addDays(1), data);
}

// --- Interest -------------------------------------------------------------

double FattoreInteresse(double tassoAnnuo, int giorniPeriodo, int giorniInAnno, bool rimborsi)
{
    const double r = tassoAnnuo / 100.0;
    if (rimborsi)
        return r;
    // At 5% for 73 days of a 365-day year the factor is 0.05 / 365 * 73 = 0.01.
    return r / giorniInAnno * giorniPeriodo;
}

double BaseInteressi(const SceltaBase &scelta, const ImportiInizioPeriodo &inizio,
                     double rivalutazionePeriodo)
{
    // On pure capital no revaluation enters the base, neither the matured one nor that of the
    // period; the second choice then only decides whether the accessories bear interest.
    if (!scelta.calcoloSuCapitaleRivalutato) {
        if (scelta.rivalutazioneSoloSuCapitale)
            return inizio.capitaleResiduo;
        return inizio.capitaleResiduo + inizio.accessoriDovuti;
    }
    double base = inizio.rivalutazioneMaturata + inizio.capitaleResiduo + rivalutazionePeriodo;
    if (!scelta.rivalutazioneSoloSuCapitale)
        base += inizio.accessoriDovuti;
    return base;
}

double BaseInteressiAssoluta(double capitaleIniziale, double capitaleResiduo, const QDate &inizio,
                             QList<double> &importi, const QList<QDate> &date, int numeroNuovi,
                             const std::function<double(const QDate &)> &coefficiente, double &totaleNuovi)
{
    // The count is held to the length of both lists, so the indexes below stay valid even if
    // numeroNuovi is larger.
    const int n = std::min<int>(numeroNuovi, std::min(importi.size(), date.size()));
    totaleNuovi = 0;
    for (int i = 0; i < n; ++i)
        totaleNuovi += importi.at(i);
    const double capitaleTotale = capitaleIniziale + totaleNuovi;

    // The lambda reads importi by reference: called after the walk back below, it sums the reduced
    // amounts. A sum brought down to 0 costs no coefficient lookup.
    auto sommaNuovi = [&]() {
        double s = 0;
        for (int i = 0; i < n; ++i)
            if (importi.at(i) != 0.0)
                s += coefficiente(date.at(i)) * importi.at(i);
        return s;
    };

    // Nothing has been consumed yet: each sum is revalued from its own date, the initial capital
    // from the start date, and importi stays as it was.
    if (capitaleResiduo >= capitaleTotale)
        return coefficiente(inizio) * capitaleIniziale + sommaNuovi();
    if (n == 0)
        return coefficiente(inizio) * capitaleResiduo;

    // The residual no longer covers everything: payments to capital have
    // consumed the latest sums first. Walk back from the latest new sum; the
    // one in which the residual runs out keeps what is left, earlier ones go
    // to 0, and what the new sums leave over is the initial capital's share.
    double residuo = capitaleResiduo;
    // With initial capital 1000, new sums 200 and 300 and a residual of 400, the latest sum keeps
    // its 300, the earlier one is cut to 100 and the initial capital's share is 0. With a residual
    // of 1100 both sums stay whole and the initial capital's share is 600.
    for (int i = n - 1; i >= 0; --i) {
        if (residuo >= importi.at(i)) {
            residuo -= importi.at(i);
            continue;
        }
        importi[i] = residuo > 0 ? residuo : 0.0;
        residuo = 0;
        for (int j = i - 1; j >= 0; --j)
            importi[j] = 0.0;
        break;
    }
    const double parteIniziale = residuo > 0 ? residuo : 0.0;
    return coefficiente(inizio) * parteIniziale + sommaNuovi();
}

// --- Capitalisation ---------------------------------------------------------

const QDate UltimoGiornoAnatocismoBancario(2013, 12, 31);

bool CapitalizzazioneAllaData(const QDate &fineCapitalizzazione, const QDate &giorno)
{
    return !fineCapitalizzazione.isValid() || giorno <= fineCapitalizzazione;
}

// --- Usury threshold --------------------------------------------------------

const QString NotaRientraSoglia = QStringLiteral("Il tasso convenzionale rientra nel tasso-soglia");
const QString NotaSiApplicaConvenzionale = QStringLiteral("Si applica il tasso convenzionale");
const QString NotaAllarmeSoglia = QStringLiteral("ALLARME: il tasso convenzionale supera il tasso-soglia");
const QString NotaSostituitoSoglia = QStringLiteral("Tasso convenzionale sostituito con tasso-soglia");

EsitoSoglia ConfrontaSoglia(double tassoPeriodo, double interessiPeriodo, double tassoSoglia,
                            int giorniPeriodo, int giorniInAnno, double baseInteressi, bool verificaUsura,
                            int superamentoSoglia)
{
    EsitoSoglia e;
    e.tassoPeriodo = tassoPeriodo;
    e.interessiPeriodo = interessiPeriodo;
    if (!verificaUsura)
        return e; // threshold 0, no threshold interest, no note
    e.tassoSoglia = tassoSoglia;
    // On a base of 10000 for 90 days of a 360-day year, a threshold of 12% gives 0.12 / 360 * 90 *
    // 10000 = 300.
    e.interessiSoglia = tassoSoglia / 100.0 / giorniInAnno * giorniPeriodo * baseInteressi;
    // Without a positive threshold rate there is nothing to compare with: the contract figures go
    // back unchanged and the note stays empty.
    if (!(tassoSoglia > 0))
        return e;
    // Absolute values let a negative base, with negative interest, be compared by size. Equal
    // amounts count as within the threshold.
    if (std::fabs(e.interessiSoglia) >= std::fabs(interessiPeriodo)) {
        e.nota = superamentoSoglia == 0 ? NotaRientraSoglia : NotaSiApplicaConvenzionale;
        return e;
    }
    // This is set whether or not the rate is replaced. With contract interest of 350 against 300,
    // mode 0 keeps the 350 and only adds the alarm note; another mode returns 300 and the
    // threshold rate.
    e.superato = true;
    if (superamentoSoglia == 0) {
        e.nota = NotaAllarmeSoglia;
        return e;
    }
    e.nota = NotaSostituitoSoglia;
    e.sostituito = true;
    e.interessiPeriodo = e.interessiSoglia;
    e.tassoPeriodo = tassoSoglia;
    return e;
}

// --- Greater damage ---------------------------------------------------------

EsitoMaggiorDanno DecisioneMaggiorDanno(int risposta, double rivalutazionePeriodo, double interessiRendimenti,
                                        double interessiPeriodo, const QString &simboloEuro)
{
    EsitoMaggiorDanno e;
    e.rivalutazionePeriodo = rivalutazionePeriodo;
    QString etichetta;
    switch (risposta) {
    case 1:
        e.termineConfronto = rivalutazionePeriodo;
        etichetta = QStringLiteral("La rivalutazione monetaria");
        break;
    case 2:
        e.termineConfronto = interessiRendimenti;
        etichetta =
            QStringLiteral("Il tasso di rendimento netto dei Titoli di Stato (Rendistato pluriennali)");
        break;
    case 3:
        e.termineConfronto = interessiRendimenti;
        etichetta = QStringLiteral("Il tasso di rendimento netto dei BOT (durata annuale)");
        break;
    default:
        return e;
    }
    // The comparison is signed, unlike that of the threshold.
    const double t = e.termineConfronto;
    const double i = interessiPeriodo;
    const QString s = simboloEuro;
    if (t > i) {
        e.nota = etichetta + QStringLiteral(" nel periodo è pari a ") + s + QStringLiteral(". ") +
                 FormattaImporto(t) + QStringLiteral(", ") +
                 QStringLiteral("importo che è superiore agli interessi (") + s + QStringLiteral(". ") +
                 FormattaImporto(i) + QStringLiteral(") ") +
                 QStringLiteral("ed il \"maggior danno\" è pari al differenziale di ") + s +
                 QStringLiteral(". ") + FormattaImporto(t - i);
        // Only the excess over the interest is kept as revaluation, since the interest is already
        // counted in the debt: a term of 120 against interest of 100 leaves 20. For the yields too
        // this replaces the revaluation passed in, while termineConfronto keeps the full 120.
        e.rivalutazionePeriodo = t - i;
    } else if (t < i) {
        e.nota = etichetta + QStringLiteral(" nel periodo è pari a ") + s + QStringLiteral(". ") +
                 FormattaImporto(t) + QStringLiteral(", ") +
                 QStringLiteral("importo che è inferiore agli interessi legali maturati (") + s +
                 QStringLiteral(". ") + FormattaImporto(i) + QStringLiteral(") ") +
                 QStringLiteral("e non vi è il \"maggior danno\"");
        e.rivalutazionePeriodo = 0;
    } else {
        e.nota = etichetta +
                 QStringLiteral(
                     " nel periodo è uguale agli interessi legali maturati e non vi è \"maggior danno\"");
        e.rivalutazionePeriodo = 0;
    }
    return e;
}

// --- Imputation of the movement --------------------------------------------

namespace
{

// A new sum (r >= 0) placed against a part that may be negative: the part
// absorbs what it needs to come back to 0.
void assorbiPositivo(double parte, double &r, double &residuo)
{
    // r goes in as the sum still to be placed and comes out as what is left of it. A part of -30
    // with r = 100 ends at 0 and leaves 70; with r = 20 it ends at -10 and leaves nothing.
    const double t = parte + r;
    if (t > 0) {
        residuo = 0;
        r = t;
    } else if (t < 0) {
        residuo = t;
        r = 0;
    } else {
        residuo = 0;
        r = 0;
    }
}

// A payment (p <= 0) imputed to a part that is not negative.
void assorbiPagamento(double parte, double &p, double &residuo)
{
    // The rest of the payment keeps its minus sign, so the next step or the capital can take it as
    // it is. A part of 50 with p = -80 ends at 0 and leaves p = -30; with p = -20 it ends at 30
    // and p is 0.
    const double t = parte - std::fabs(p);
    if (t > 0) {
        residuo = t;
        p = 0;
    } else if (t < 0) {
        residuo = 0;
        p = t;
    } else {
        residuo = 0;
        p = 0;
    }
}

} // namespace

Residui ImputaMovimento(const ImportiInizioPeriodo &inizio, double rivalutazionePeriodo,
                        double interessiPeriodo, const MovimentoRiga &movimento, bool anatocismo)
{
    Residui out;
    const double a = movimento.importo;
    // This total, built on sommaDovuta, stands only for payments made straight to capital; the
    // other two paths replace it with the sum of the single parts.
    out.residuoComplessivo = inizio.sommaDovuta + interessiPeriodo + rivalutazionePeriodo + a;
    const double interessi = interessiPeriodo + inizio.interessiMaturati;
    const double rivalutazione = inizio.rivalutazioneMaturata + rivalutazionePeriodo;

    if (a >= 0) {
        out.residuoComplessivo = inizio.capitaleResiduo + inizio.accessoriDovuti +
                                 inizio.rivalutazioneMaturata + inizio.interessiMaturati +
                                 rivalutazionePeriodo + interessiPeriodo + a;
        // r is the share of the new sum not yet placed; it passes through interest, accessories
        // and revaluation before the rest reaches the capital.
        double r = a;
        if (interessi >= 0)
            out.interessiResidui = interessi;
        else
            assorbiPositivo(interessi, r, out.interessiResidui);

        if (r == 0) {
            out.accessoriResidui = inizio.accessoriDovuti;
        } else if (inizio.accessoriDovuti >= 0) {
            if (movimento.accessorio) {
                // What the negative interest left of the sum: the parts must
                // add up to the total due.
                out.accessoriResidui = inizio.accessoriDovuti + r;
                // Clearing r keeps the accessory from being added again to the revaluation or the
                // capital below.
                r = 0;
            } else {
                out.accessoriResidui = inizio.accessoriDovuti;
            }
        } else {
            assorbiPositivo(inizio.accessoriDovuti, r, out.accessoriResidui);
        }

        if (r == 0 || rivalutazione >= 0)
            out.rivalutazioneResidua = rivalutazione;
        else
            assorbiPositivo(rivalutazione, r, out.rivalutazioneResidua);

        out.capitaleResiduoDopo = inizio.capitaleResiduo + r;

        if (anatocismo && movimento.causale.contains(QLatin1String("capitalizzazione"), Qt::CaseSensitive)) {
            // The interest only changes place, so the total due stays the same: capital 1000 with
            // 20 matured and 30 of the period becomes 1050, and the residual interest must go to 0
            // or it would be counted twice.
            out.capitaleResiduoDopo = inizio.capitaleResiduo + interessiPeriodo + inizio.interessiMaturati;
            out.interessiResidui = 0;
            out.capitalizzato = true;
            out.interessiCapitalizzati = interessiPeriodo + inizio.interessiMaturati;
        }
        return out;
    }

    // The payment skips the other parts, which are carried on in full, so interest can stay due
    // while the capital falls.
    if (movimento.imputazioneACapitale) {
        out.capitaleResiduoDopo = inizio.capitaleResiduo + a;
        out.accessoriResidui = inizio.accessoriDovuti;
        out.interessiResidui = interessi;
        out.rivalutazioneResidua = rivalutazione;
        return out;
    }

    // Art. 1194 c.c.: interest first, then accessories, revaluation, capital.
    out.residuoComplessivo = inizio.capitaleResiduo + inizio.accessoriDovuti + inizio.rivalutazioneMaturata +
                             inizio.interessiMaturati + rivalutazionePeriodo + interessiPeriodo + a;
    // p is the unspent payment, zero or negative throughout. A payment of 500 against interest
    // 120, accessories 80 and revaluation 50 goes from -500 to -380, -300 and -250, and a capital
    // of 1000 ends at 750.
    double p = a;
    // A part that is already negative cannot absorb a payment: it is carried on unchanged and p
    // passes whole to the next one.
    if (interessi >= 0)
        assorbiPagamento(interessi, p, out.interessiResidui);
    else
        out.interessiResidui = interessi;

    if (p != 0 && inizio.accessoriDovuti >= 0)
        assorbiPagamento(inizio.accessoriDovuti, p, out.accessoriResidui);
    else
        out.accessoriResidui = inizio.accessoriDovuti;

    if (p == 0)
        out.rivalutazioneResidua = rivalutazione;
    else if (rivalutazione >= 0)
        assorbiPagamento(rivalutazione, p, out.rivalutazioneResidua);
    else
        out.rivalutazioneResidua = rivalutazione;

    // p is 0 when the earlier parts took the whole payment; a payment larger than the entire debt
    // brings the capital below 0.
    out.capitaleResiduoDopo = inizio.capitaleResiduo + p;
    return out;
}

// --- Skip rule --------------------------------------------------------------

bool RigaDaSaltare(const dao::Variant &tassoAuto, const dao::Variant &causale,
                   const dao::Variant &tassoDebitore, bool saldoNegativo)
{
    if (tassoAuto.isNull() || tassoAuto.isEmpty() || !tassoAuto.toBool())
        return false;
    if (causale.isNull() || causale.isEmpty())
        return false;
    const QString c = causale.toString();
    // These prefixes are matched with case, and the test comes before the rate side is looked at,
    // so such rows are kept whatever the balance.
    if (c.startsWith(QLatin1String("capitalizzazione")) || c.startsWith(QLatin1String("zdata")))
        return false;
    if (tassoDebitore.isNull() || tassoDebitore.isEmpty())
        return false;
    const bool debitore = tassoDebitore.toBool();
    // A row marked as debit is kept while the balance is negative and skipped otherwise; a row of
    // the other side does the reverse.
    return saldoNegativo != debitore;
}

} // namespace calcolo
