#pragma once

// What the quick revaluation and the devaluation share: the ISTAT series a
// user may choose and when each may be chosen, the checks of the period's
// dates, the index values and coefficients of a period looked up in the
// archive, and the texts that show them. The devaluation offers the
// revaluation's series without "no revaluation" (option 7), so that its
// option is the series' index code.

#include "casefile/computation/ContestoCalcolo.h"
#include "startup/costanti/SerieIndici.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <span>

namespace calcolatori
{

// A place in a calculator's list of index options, counted from the top:
// no index code. The quick revaluation holds "no revaluation" at 7 among
// the series; the devaluation lists the same series without it.
enum class PosizioneOpzione : int {};
constexpr int Posizione(PosizioneOpzione p)
{
    return int(p);
}
constexpr PosizioneOpzione OpzioneNessunaRivalutazione{7};
constexpr int NumeroOpzioniRivalutazione = NumeroSerieIndici + 1;

// The series an option computes on (the catalogue's option of the series);
// none for "no revaluation" and a place out of the list.
std::optional<CodiceSerie> SerieOpzioneRivalutazione(PosizioneOpzione opzione);
std::optional<CodiceSerie> SerieOpzioneDevalutazione(PosizioneOpzione opzione);
PosizioneOpzione OpzioneRivalutazioneDi(CodiceSerie serie);
PosizioneOpzione OpzioneDevalutazioneDi(CodiceSerie serie);

// The places of the options from the top of the window (the catalogue's
// order; "no revaluation" last).
QList<PosizioneOpzione> OrdineOpzioniRivalutazione();
QList<PosizioneOpzione> OrdineOpzioniDevalutazione();

// The index options of the quick revaluation, captions with their
// accelerator "&": each series under its name in the catalogue.
extern const std::array<QString, NumeroOpzioniRivalutazione> arrOpzioniIndiceRivalutazione;
// The first date from which each option may be chosen; an invalid date for
// the options that are always available (cost of living, scala mobile, no
// revaluation).
extern const std::array<QDate, NumeroOpzioniRivalutazione> arrInizioOpzioniIndiceRivalutazione;
// The index options of the devaluation: the same series, in the same order,
// without "no revaluation".
extern const std::array<QString, NumeroSerieIndici> arrOpzioniIndiceDevalutazione;

// The fields both input windows hand over: the period, the sum and the
// chosen index option.
struct DatiPeriodo {
    QString dataInizio; // "dd-mm-yyyy" or the empty mask
    QString dataFine;   // "dd-mm-yyyy" or the empty mask
    double somma = 0;   // lire
    double sommaE = 0;  // euro
    PosizioneOpzione opzioneIndice{0};
    QDate oggi; // the day the index figures are read on; invalid: today
};

// Which options the period allows: option i with a date D is enabled when
// both dates are on or after D. Options without a date come back true.
std::array<bool, NumeroOpzioniRivalutazione> OpzioniIndiceDisponibili(const QDate &inizio, const QDate &fine);
std::array<bool, NumeroSerieIndici> OpzioniIndiceDevalutazioneDisponibili(const QDate &inizio, const QDate &fine);

// The date of a calculator's date text ("dd-mm-yyyy"); an invalid date for
// the empty mask or a text that holds none.
QDate DataPeriodo(const QString &testo);

// The caption of an option without its "&".
QString SenzaAcceleratore(const QString &caption);

// The dates as "Calcola" checks them before the required fields: a date
// after the last date of the computations, a start after the end (focus on
// the start), then a date before the first index.
// `data` is the date to go back to: 0 the start, 1 the end.
struct AvvisoDatePeriodo {
    QString messaggio;
    int data = 0;
};
std::optional<AvvisoDatePeriodo> ControllaDatePeriodo(const QString &dataInizio, const QString &dataFine);
// A start date after the end date, in both calculators: the case window's words.
QString TestoDataInizialeSuccessiva();
// The date (0 the start, 1 the end) that falls before the first index
// (dtInizioIndici), if any: no computation runs on it.
std::optional<int> DataAnterioreAgliIndici(const QString &dataInizio, const QString &dataFine);

// The scala mobile note: that series across 31-12-1997 (start before it,
// end after it).
bool NotaScalaMobile(std::optional<CodiceSerie> serie, const QString &dataInizio, const QString &dataFine);
QString TestoNotaScalaMobile();

// The index series a computation used, as texts and reports name it: the
// caption of the option chosen without "&" (`didascalia`, for "no
// revaluation" too); the scala mobile names the cost-of-living index (FOI)
// from a start on or after 31-12-1997, and both, chained at that date,
// across it.
QString NomeIndiceUsato(const QString &didascalia, std::optional<CodiceSerie> serie, const QString &dataInizio,
                        const QString &dataFine);
// A computation stopped by a missing index, the index named by its one name
// (as the window offers it), not by its table.
QString TestoIndiceMancante(CodiceSerie serie, const QString &alla);
// The sum of a result's summary: "€. 516,46 (L. 1.000.000)".
QString TestoSommaRiepilogo(const QString &simboloEuro, double euro, double lire);
// The summary frame of a result window: the two dates, the sum, the series.
struct RiepilogoPeriodo {
    QString lblDataInizio, lblDataFine, lblSomma, lblIndice;
};
RiepilogoPeriodo RiepilogaPeriodo(const QString &dataInizio, const QString &dataFine, double sommaE, double somma,
                                  const QString &indice, const QString &simboloEuro);

// The index texts of the revaluation and devaluation results: the warning
// of a final index that is not up to date (lines split by carriage
// returns; empty when it is current), the two index values with their
// periods "(month year)", and the correction coefficient to four decimals
// (six with the newer ISTAT rounding).
struct TestiIndici {
    QString lblIndiceNonCorretto, txtIndiceInizio, lblPeriodoInizio, txtIndiceFine, lblPeriodoFine,
        txtCoeffCorrezione;
};
TestiIndici ScriviTestiIndici(const IndiceIstat &inizio, const IndiceIstat &fine, double coefficienteCorrezione,
                              int arrotondamentoISTAT);

// An index with the month it was read for, as the result window shows the
// figure over its caption and every text and report names it: "103,7 (AGO
// 2026)". The month matters most where the end index stood in for a month
// not published yet. Without a month (nothing computed) the figure alone.
QString IndiceConPeriodo(const QString &txtIndice, const QString &lblPeriodo);

// What a computation of either calculator found of the index series, and
// its texts for the result window.
struct IndiciCalcolo : TestiIndici {
    IndiceIstat indiceInizio, indiceFine;
    double coefficienteCorrezione = 1, coefficienteRivalutazione = 1;
};
// Looks up the indices of the period for the series `serie` and the
// coefficients between them. The scala mobile gives way to the FOI
// series from a start on or after 31-12-1997, and across that date
// takes its end index from the FOI series. A series without an index at the
// start stops with ErroreCalcolo (never a division by 0). No month after the
// last one ended on `oggi` (invalid: today) is read. Returns the code the
// computation ran with.
int LeggiIndiciPeriodo(IndiciCalcolo &c, CodiceSerie serie, const QString &dataInizio, const QString &dataFine,
                       const QDate &oggi = QDate());
// The texts of the indices found (ScriviTestiIndici) into `c`.
void ScriviTestiIndici(IndiciCalcolo &c, int arrotondamentoISTAT);

} // namespace calcolatori
