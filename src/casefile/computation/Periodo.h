#pragma once

// The arithmetic of one period of the case computation, free of any database
// or window: days, interest and its base, the usury-threshold comparison, the
// greater-damage decision, the imputation of the row's movement and the rule
// by which the driver passes over automatic rows. The driver (Calcolo.h)
// feeds them from the statement row and the computation context.

#include "platform/dao/Variant.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace calcolo
{

// --- Days ---------------------------------------------------------------

// Commercial days from `inizio` to `fine`, both included, every month counting
// 30 days (360/360). The end of a month counts as day 30; a start on the 31st
// adds nothing for its month. Negative when the end comes first in one month.
int GiorniCommerciali(const QDate &inizio, const QDate &fine);
// The same on date texts "dd-mm-yyyy" (or "dd/mm/yyyy"); a text that is no
// date raises dao::DaoError 13.
int GiorniCommerciali(const QString &inizio, const QString &fine);

struct RegoleGiorni {
    bool primoGiornoProduttivo = false;
    bool mesiDi30GG = false; // 30-day months
};

// Calendar days of the period before the revaluation steps; the first period
// one day more when the first day bears interest.
int GiorniPeriodoCalendario(const QDate &precedente, const QDate &data, int numeroMovimento,
                            const RegoleGiorni &regole);
// The days the interest uses: the calendar days, or with 30-day months the
// commercial days counted from the start date for the first period and from
// the day after the previous row for the others.
int GiorniPeriodo(const QDate &precedente, const QDate &data, int numeroMovimento,
                  const RegoleGiorni &regole);

// --- Interest -------------------------------------------------------------

// The factor the base is multiplied by: rate/100 ÷ days of the year × days, or
// the bare rate/100 for the tax-refund family (a half-yearly rate applied whole).
double FattoreInteresse(double tassoAnnuo, int giorniPeriodo, int giorniInAnno, bool rimborsi);

struct ImportiInizioPeriodo {
    double sommaDovuta = 0;
    double capitaleResiduo = 0;
    double accessoriDovuti = 0;
    double rivalutazioneMaturata = 0;
    double interessiMaturati = 0;
};

struct SceltaBase {
    bool calcoloSuCapitaleRivalutato = false; // else "Sul capitale puro"
    bool rivalutazioneViaVia = false;         // else "Integrale"
    int metodo = 0;                           // 0 "Assoluto", else "Frazionato"
    bool rivalutazioneSoloSuCapitale = false; // else "Capitale + Accessori"
};

// True when the base is the capital revalued at once to the end date (case
// "Sul capitale rivalutato", "Integrale", "Assoluto").
inline bool BaseRivalutataAssoluta(const SceltaBase &s)
{
    return s.calcoloSuCapitaleRivalutato && !s.rivalutazioneViaVia && s.metodo == 0;
}

// The interest base of the cases that need no revaluation coefficient.
double BaseInteressi(const SceltaBase &scelta, const ImportiInizioPeriodo &inizio,
                     double rivalutazionePeriodo);

// The base of the "Integrale"/"Assoluto" case. `coefficiente(d)` is the
// revaluation coefficient from the date d to the case's end date; `inizio` is
// the case's start date. The new sums met so far are `importi`/`date`
// (first `numeroNuovi` elements); when the residual capital no longer covers
// the initial capital and all of them, the residual is shared from the
// latest new sum back, and the surviving amounts are written into `importi`.
// `totaleNuovi` receives the sum of the new sums before any sharing.
double BaseInteressiAssoluta(double capitaleIniziale, double capitaleResiduo, const QDate &inizio,
                             QList<double> &importi, const QList<QDate> &date, int numeroNuovi,
                             const std::function<double(const QDate &)> &coefficiente, double &totaleNuovi);

// --- Usury threshold --------------------------------------------------------

extern const QString NotaRientraSoglia;          // within the threshold, warning only
extern const QString NotaSiApplicaConvenzionale; // within the threshold, substitution asked
extern const QString NotaAllarmeSoglia;          // above the threshold, warning only
extern const QString NotaSostituitoSoglia;       // above the threshold, substituted

struct EsitoSoglia {
    double tassoSoglia = 0;      // 0 without the usury check
    double interessiSoglia = 0;  // interest at the threshold rate
    double tassoPeriodo = 0;     // the threshold rate when substituted
    double interessiPeriodo = 0; // the threshold interest when substituted
    QString nota;                // empty when no comparison was made
    bool superato = false;       // the contract interest exceeds the threshold interest
    bool sostituito = false;
};

// Compares the interest of the period with the interest at the threshold
// rate (by days, also for the tax-refund family), by absolute values.
EsitoSoglia ConfrontaSoglia(double tassoPeriodo, double interessiPeriodo, double tassoSoglia,
                            int giorniPeriodo, int giorniInAnno, double baseInteressi, bool verificaUsura,
                            int superamentoSoglia);

// --- Greater damage ---------------------------------------------------------

struct EsitoMaggiorDanno {
    double rivalutazionePeriodo = 0;
    double termineConfronto = 0;
    QString nota;
};

// The greater-damage decision: `risposta` 1 compares the revaluation, 2 the
// Rendistato yields, 3 the BOT yields with the interest of the period. Any
// other answer makes no decision (the revaluation stays as it is, no note).
EsitoMaggiorDanno DecisioneMaggiorDanno(int risposta, double rivalutazionePeriodo, double interessiRendimenti,
                                        double interessiPeriodo, const QString &simboloEuro);

// --- Imputation of the movement --------------------------------------------

struct MovimentoRiga {
    double importo = 0; // AnticipoE: > 0 new sum, < 0 payment
    bool accessorio = false;
    bool imputazioneACapitale = false;
    QString causale; // Null reads as the empty text
};

struct Residui {
    double residuoComplessivo = 0;
    double capitaleResiduoDopo = 0;
    double accessoriResidui = 0;
    double rivalutazioneResidua = 0;
    double interessiResidui = 0;
    bool capitalizzato = false;       // the row moved the interest into the capital
    double interessiCapitalizzati = 0; // the interest it moved
};

// Capitalisation runs on the rows up to its last day (all of them when the
// case gives none): art. 120 c. 2 T.U.B. stops it in bank accounts from 2014.
bool CapitalizzazioneAllaData(const QDate &fineCapitalizzazione, const QDate &giorno);
extern const QDate UltimoGiornoAnatocismoBancario; // 31-12-2013

// Applies the movement: a new sum first cancels negative parts (interest,
// accessories, revaluation) and then goes to capital or, as an accessory, to
// the accessories; a payment goes to capital, or by art. 1194 c.c. to
// interest, accessories, revaluation and then capital. A "capitalizzazione"
// row of a case with capitalisation moves the interest into the capital.
Residui ImputaMovimento(const ImportiInizioPeriodo &inizio, double rivalutazionePeriodo,
                        double interessiPeriodo, const MovimentoRiga &movimento, bool anatocismo);

// --- Skip rule of the driver ------------------------------------------------

// True when the driver passes over the row: an automatic row (not a
// capitalisation row, not the final row) of the rate side that does not apply.
// A Null field never makes a row skipped.
bool RigaDaSaltare(const dao::Variant &tassoAuto, const dao::Variant &causale,
                   const dao::Variant &tassoDebitore, bool saldoNegativo);

} // namespace calcolo
