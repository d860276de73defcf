#pragma once

// The cap of the civil sanctions of the social-security late-payment family:
// the interest at that rate stops at 200% of the capital; from the day it is
// reached capital and sanctions form one capital and the statement carries
// the legal rates.

#include <QDate>
#include <QString>

struct ContestoCalcolo;

// Called by both passes after the imputation of each row, on the pass's
// current row. When the sanctions accrued up to the row's day reach the cap,
// it writes a cap row of its own on the day the cap was reached (the row
// keeps its date, description and movement) and rewrites Scal from that day
// (one transaction), replaces the pass's recordset with one positioned on the
// cap row, computes the period up to the cap row and merges capital and
// sanctions into a capital of three times the capital. Acts at most once a
// pass, and only where the pass's own figures reach the threshold.
void LimitaSanzioniCivili(ContestoCalcolo &ctx, bool provvisorio);

// The marker of the cap row's key and its description.
extern const char *const ChiaveRigaSanzioni;  // "xxxxxxxxxxxxxxx"
extern const char *const CausaleRigaSanzioni; // "raggiunto 200% sanzioni civili"
extern const QString ChiaveLimiteSanzioni;    // the same as texts
extern const QString CausaleLimiteSanzioni;

// The art. 116 L. 388/2000 sanctions accrued by the periods of a pass, in the
// two measures the ceiling needs: the percentage of the contributions, which
// says on which day the ceiling falls, and the amounts the rows state, each
// to the cent, which say what the row of the ceiling still adds. The rows
// count on the contributions they accrued on since those last changed (a
// payment, a new sum); what accrued before is measured on them again.
class SanzioniMaturate
{
  public:
    // A period accrued `percentuale` of the contributions `base` and stated
    // `sanzioni` for it.
    void Aggiungi(double base, double percentuale, double sanzioni);
    // The percentage accrued so far.
    double Percentuale() const { return m_percentuale; }
    // What the row that reaches the ceiling states on the contributions
    // `base`: `massimo` per cent of them, to the cent, less what the rows
    // before state of them, so that the sanctions add up to the ceiling.
    double AlMassimo(double base, double massimo) const;

  private:
    bool stessaBase(double base) const;

    double m_percentuale = 0;
    bool m_inizio = true;
    double m_base = 0;
    double m_percentualePrima = 0; // accrued before the contributions became m_base
    double m_dichiarate = 0;       // stated on m_base since
};

// What the current period accrued of the art. 116 L. 388/2000 sanctions, as
// a percentage of the contributions: its rate for its days of the year (0
// without days in the year). The running total and the cap test both add
// it, so the cap falls where the total says.
double PercentualeSanzioniPeriodo(const ContestoCalcolo &ctx);

// The capital base of the cap: the case capital in euro (a lire capital
// converted to the cent, EuroDaLire) plus the new sums.
double BaseSanzioniCivili(double capitale, bool capitaleInLire, double sommaNuoviCapitali);

// The days between the day the cap was reached and the row's date: the excess
// over the threshold divided by the period's daily interest, rounded to the
// nearest day (halves to even), within 0 and the period's days. A period
// without days or without interest gives 0.
int GiorniIndietroSanzioni(double eccedenza, double interessiPeriodo, int giorniPeriodo);

// The days still missing to the threshold, `mancante` being the interest
// still missing: the same nearest-day rounding (halves to even) as the days
// back. 0 means the threshold is reached on the row's day. A period without
// days or without interest never reaches it.
int GiorniAllaSoglia(double mancante, double interessiPeriodo, int giorniPeriodo);

// The description of a legal-rate row: in the final pass "#", the counter in
// two characters ("00", "09", "10"; "100" is cut to "10") and then the text;
// in the provisional pass the text alone. The text is the rate row's
// description, " dal " and its date; a long description is shortened so that
// the whole fits `lunghezzaMassima` characters.
QString CausaleTassoLegale(int contatore, const QString &causale, const QDate &data, bool provvisorio,
                           int lunghezzaMassima = 255);
