#pragma once

// The automatic rows of the working statement Scal: what the case window runs
// when the data entry ends, and the rate lookups that go with them.
//
// Every statement on Scal goes to dbLavoro() (the work database in network
// mode, the case database otherwise); the reference tables are read from
// dbArchivio. Errors are dao::DaoError exceptions with an Italian text.

#include "casefile/statement/ContestoScalare.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace statement {

// Clears the automatic rows (every row of a new case never built) and runs the
// builders in their fixed order: step revaluation, capitalisation, the switch
// of index on 31-12-1997, usury periods, Euribor (creditor, debtor), tax-refund
// half-years (creditor, debtor), creditor rate changes with their walk, debtor
// rate changes with theirs. Sets the credit-type flag of ctx.intTipoCredito.
// The whole construction is one transaction: an error leaves Scal as it was.
void CostruisciScalare(ContestoScalare &ctx);

// Step-revaluation dates ("Via via") and capitalisation dates.
void InserisciRicalcoliViaVia(const ContestoScalare &ctx);
void InserisciCapitalizzazioni(const ContestoScalare &ctx);
// The row that closes a period on 31-12-1997 (wage-indexation index).
void InserisciCambioIndiceScalaMobile();

// One row the day before each usury-threshold period touching the case period.
void InserisciPeriodiUsura(const ContestoScalare &ctx);

// Euribor rows by maturity, basis and sampling frequency. Missing fixings use
// the nearest earlier one and add one warning to ctx.avvisi.
void InserisciCambiEuribor(ContestoScalare &ctx);
void InserisciCambiEuriborDebitore(ContestoScalare &ctx);

// Tax-refund half-year rows and the rates of every row.
void InserisciSemestriRimborsi(ContestoScalare &ctx);
void InserisciSemestriRimborsiDebitore(ContestoScalare &ctx);

// Rate-change rows of the creditor (debtor) family or bands, then the walk
// that gives every row (every debtor row) its rate.
void InserisciCambiTasso(ContestoScalare &ctx);
void InserisciCambiTassoDebitore(ContestoScalare &ctx);

// Deletes the rows without a date, outside the case period, and the final
// row of an earlier computation.
void EliminaRigheFuoriPeriodo(const ContestoScalare &ctx);
void EliminaRigheFuoriPeriodo(const QDate &inizio, const QDate &fine);

// Rate of the side's family in force at a date (default: the start date):
// the latest table row on or before it, the first row when the date precedes
// them all. No points, floor or mark-up. Empty: the table holds no rate for it.
std::optional<double> TassoInVigore(ContestoScalare &ctx, bool debitore, std::optional<QDate> data = std::nullopt);
// The same as a single-precision number, 0 when there is no rate.
float TassoAllaDataIniziale(ContestoScalare &ctx, std::optional<QDate> data = std::nullopt);
float TassoAllaDataInizialeDebitore(ContestoScalare &ctx, std::optional<QDate> data = std::nullopt);

// A rate as a movement row of the grid bears it: the number and its text,
// "##0.000" with the decimal comma (four decimals when it has them).
struct TassoMovimento {
    double tasso = 0;
    QString testo;
};

// A movement's own rate of a side, from its date on: the computation applies
// it to the periods after the movement until the next row that sets a rate.
struct TassoProprio {
    QDate data;
    double tasso = 0;
};

// Every rate the case's answers give a side, read once from the statement as
// the construction leaves it (before a computation trims it), and kept to
// tell later whether a movement's rate is one the case gave it. A row of the
// statement stands on the last day before its rate runs, so a movement of
// that day bears the rate from the next day on (`dalGiorno` says which).
//
// It is the one owner of the rate in force at a date: `inVigore` is what the
// computation applies after a movement of that date, the movements' own
// rates included; the grid offers it to a new row, a periodic copy and an
// emptied rate cell, and the rating of the rows asks it.
struct CalendarioTassi {
    bool scaglioni = false;
    double primaDiTutti = 0; // before every row, and for a fixed or free rate
    // Date order, as the computation walks them; none on or after `fine`.
    QList<std::pair<QDate, double>> cambi;
    // The case's period: a row of its end date or later sets no rate of the
    // case (no period of the case follows it). Invalid: not known.
    QDate inizio, fine;
    // The case's rate for the period after `data`: 0 with bands; else the
    // rate of the latest row on or before the date, the rows of that date
    // included; before them all, and for a fixed or free rate, the case's
    // own. A date that is no date raises error 13 (bands aside).
    TassoMovimento alla(const QDate &data) const;
    // The rate in force for the period after `data` as the computation
    // applies it: `movimento` is the latest movement dated on or before
    // `data` that bears a rate of its own (none: no such movement). Its rate
    // runs from its date until a row of the case that comes after it in the
    // computation's walk (OrdineScal.h) sets another: the case's rows of one
    // day come before that day's movements, so a row of the movement's own
    // day leaves the movement's rate in force after it. A movement of the end
    // date or later sets nothing.
    TassoMovimento inVigore(const QDate &data, const std::optional<TassoProprio> &movimento) const;
    // The day from which the rate `alla(data)` runs when that is not `data`
    // itself (a rate change dated `data`, running from the next day).
    std::optional<QDate> dalGiorno(const QDate &data) const;
    // The same rate as `altro` on every day of the case's period (up to the
    // earlier of the two end dates), whatever rows give it: a statement built
    // again for a longer period, with rows that change nothing, gives the
    // same rates.
    bool stessiTassi(const CalendarioTassi &altro) const;
};
CalendarioTassi CalendarioTassiDellaPratica(const ContestoScalare &ctx, bool debitore);
// The case's rate of a side at a date (CalendarioTassi::alla), the
// statement read for it.
TassoMovimento TassoDellaPraticaAllaData(const ContestoScalare &ctx, bool debitore, const QDate &data);

// Descriptions that other parts of the program recognise.
inline const QString CAUSALE_FINALE = QStringLiteral("zdata finale del conteggio");
inline const QString CAUSALE_USURA = QStringLiteral("cambio tasso usura");
inline const QString CAUSALE_CAMBIO_INDICE = QStringLiteral("Indici: Scala mobile -> Costo vita (L. 449/97)");
inline const QString CAUSALE_SCAGLIONI = QStringLiteral("Decorrenza tasso creditore a scaglioni");
inline const QString CAUSALE_SCAGLIONI_DEB = QStringLiteral("Decorrenza tasso debitore a scaglioni");
inline const QString CAUSALE_FINE_PRIME = QStringLiteral("Ultimo giorno di rilevazione del tasso Prime-Rate");

} // namespace statement
