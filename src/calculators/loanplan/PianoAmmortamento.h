#pragma once

// The repayment plan of a loan by fixed instalments, with its twin in the
// other currency and the two summary texts. A sum entered in lire is planned
// in whole lire; a sum entered in euro in euro cents, each row rounded to
// the cent and the last instalment taking what is left, so that every row
// and every total adds up. The twin converts each figure.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace calcolatori
{

// The payment frequencies of the list, in order, and what each means.
extern const std::array<QString, 6> arrFrequenzeAmmortamento;      // "mensile" .. "annuale"
extern const std::array<int, 6> arrMesiFrequenzaAmmortamento;      // 1, 2, 3, 4, 6, 12
extern const std::array<QString, 6> arrTestiFrequenzaAmmortamento; // "ogni mese" .. "ogni anno"

struct DatiAmmortamento {
    double somma = 0;        // lire
    double sommaE = 0;       // euro
    bool inEuro = false;     // the sum was entered in euro: the plan is made in euro
    QString tasso;           // text of the rate box; empty when not given
    QDate dataInizio;        // invalid when not given
    int frequenza = -1;      // list item, -1 when none is chosen
    int numeroRate = 0;      // 0 when not given
    double importoRata = 0;  // lire, used when the number of instalments is not given
    double importoRataE = 0; // the same in euro, used by a plan in euro
    bool anticipata = false;
};

// "Tutti i campi sono obbligatori" when something is missing.
std::optional<QString> ControllaCampiAmmortamento(const DatiAmmortamento &d);

// Date plus months, the day clamped to the month's end; with `fineMese` the
// result moves to the last day of its month.
QDate AggiungiMesiPiano(const QDate &data, int mesi, bool fineMese);
// The due date of the first instalment: the start, or one period later; a
// start on the last day of a month keeps every due date on a month's end.
// The plan's first row, its summary and the payment option say the same.
QDate PrimaRataPiano(const QDate &inizio, int mesi, bool anticipata);

// The instalment: S·i·(1+i)^n / ((1+i)^n − 1) postponed, with (1+i)^(n−1)
// anticipated, S / n at rate 0; rounded to `decimali` (whole lire or euro
// cents), halves to even.
double RataCostante(double somma, double tassoPeriodo, int numeroRate, bool anticipata, int decimali = 0);

struct RigaPiano {
    int numero = 0;
    QDate data;
    double capitaleResiduo = 0, rata = 0, interessi = 0, quotaCapitale = 0;
};

struct PianoAmmortamento {
    bool inEuro = false;    // the amounts of the rows and totals are euro (else lire)
    double tassoPeriodo = 0;
    int mesiPeriodo = 1;
    QDate primaRata;        // the first due date, as the first row has it
    double rata = 0;        // the instalment handed in
    QList<RigaPiano> righe; // every row built, the one that stopped the plan included
    int rateContate = 0;    // rows counted in the totals
    double totalePagato = 0, totaleInteressi = 0;
    double totaleCapitale = 0; // the capital the counted rows pay
    double residuo = 0;        // the capital a plan in lire leaves unpaid at its end (under 100 lire)
    QString messaggio;                // set when the plan stopped early
    QStringList righeLire, righeEuro; // tab-separated grid rows
    QString testoLire, testoEuro;     // summary texts, lines joined by CR
};

// The plan of step "&Calcola" (after the check of the fields).
PianoAmmortamento CalcolaPianoAmmortamento(const DatiAmmortamento &d);

// Rows beyond this count stop the plan with a message (the plan would not end).
constexpr int MassimoRatePiano = 32767;

// The captions of the two payment options for a start date and frequency
// (PrimaRataPiano's dates).
QString CaptionAnticipata(const QDate &inizio);
QString CaptionPosticipata(const QDate &inizio, int mesi);

} // namespace calcolatori
