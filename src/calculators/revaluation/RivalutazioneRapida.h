#pragma once

// The quick revaluation of one sum between two dates by an ISTAT index
// series (or none), with interest on the sum by the legal rate, a
// conventional rate or the commercial late-payment rate plus points. The
// input window hands its fields over as DatiRivalutazione; everything it
// shows back comes from here as ready texts, so that the window only moves
// them into its controls.

#include "calculators/revaluation/InteressiRapidi.h"
#include "casefile/computation/ContestoCalcolo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

namespace calcolatori
{

// The index options of the quick revaluation (and, without option 7, of the
// devaluation), captions with their accelerator "&".
extern const std::array<QString, 11> arrOpzioniIndiceRivalutazione;
// The first date from which each option may be chosen; an invalid date for
// the options that are always available (0, 1, 7).
extern const std::array<QDate, 11> arrInizioOpzioniIndiceRivalutazione;
constexpr int OpzioneNessunaRivalutazione = 7;

// Which options the period allows: option i with a date D is enabled when
// both dates are on or after D. Options without a date come back true.
std::array<bool, 11> OpzioniIndiceDisponibili(const QDate &inizio, const QDate &fine);

// The interest rules, captions of the input window.
extern const std::array<QString, 5> arrOpzioniInteressiRivalutazione;

// The fields of the input window as the computation reads them.
struct DatiRivalutazione {
    QString dataInizio;         // "dd-mm-yyyy" or the empty mask
    QString dataFine;           // "dd-mm-yyyy" or the empty mask
    double somma = 0;           // lire
    double sommaE = 0;          // euro (summary only)
    int opzioneIndice = 0;      // 0..10
    int opzioneInteressi = 0;   // 0..4
    QString tassoConvenzionale; // text of the rate field; empty when not given
    bool primoGiornoProduttivo = true;
};

enum class CampoRivalutazione { Nessuno, DataInizio, DataFine, Somma, TassoConvenzionale };

struct AvvisoCampi {
    QString messaggio;
    CampoRivalutazione campo = CampoRivalutazione::Nessuno; // where the focus goes
};

// The list of required fields and the first missing one; a start after the
// end is refused too (focus on the start date); nothing when all is well.
std::optional<AvvisoCampi> ControllaCampiRivalutazione(const DatiRivalutazione &d);
// A start date after the end date, in both calculators: the case window's words.
QString TestoDataInizialeSuccessiva();

// The late-payment notices tested on the start date.
enum class AvvisoMora { Nessuno, Anteriore231, Successivo192, Anteriore192 };
AvvisoMora AvvisoMoraRivalutazione(const DatiRivalutazione &d);
QString TestoAvvisoMora(AvvisoMora avviso, int opzioneInteressi);
// Notice A has only "Prosegui" and stops the computation; B and C let the
// user go on with button 0.
QStringList PulsantiAvvisoMora(AvvisoMora avviso);

// The scala mobile note: option 1 across 31-12-1997 (start before it, end after it).
bool NotaScalaMobileRivalutazione(const DatiRivalutazione &d);
QString TestoNotaScalaMobile();

// Percentage change that a revaluation coefficient stands for (0 for a
// fall), to one decimal (rounding method not 0) or four (method 0).
double VariazionePercentuale(double coefficiente, int arrotondamentoISTAT);
// 75% of the percentage change between two index values with the correction
// coefficient: the change rounded as VariazionePercentuale rounds it (one
// decimal, four with method 0), its 75% to two decimals more.
double VariazioneSettantacinquePerCento(double indiceInizio, double indiceFine,
                                        double coefficienteCorrezione, int arrotondamentoISTAT);


// The index series a computation used, as texts and reports name it: the
// caption of the option among `didascalie` without "&" (empty out of range);
// option 1 (scala mobile) names the cost-of-living index (FOI) from a start
// on or after 31-12-1997, and both, chained at that date, across it. Shared
// by the devaluation, whose options 0 and 1 are the same.
QString NomeIndiceUsato(std::span<const QString> didascalie, int opzione, const QString &dataInizio,
                        const QString &dataFine);
QString NomeIndiceRivalutazione(const DatiRivalutazione &d);
// The date (0 the start, 1 the end) that falls before the first index
// (dtInizioIndici), if any: no computation runs on it.
std::optional<int> DataAnterioreAgliIndici(const QString &dataInizio, const QString &dataFine);
// A computation stopped by a missing index, the index named as the window
// offers it (its option's caption), not by its table.
QString TestoIndiceMancante(const QString &didascaliaIndice, const QString &alla);
// The sum of a result's summary: "€. 516,46 (L. 1.000.000)".
QString TestoSommaRiepilogo(const QString &simboloEuro, double euro, double lire);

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

// Everything one computation gives the result window.
struct CalcoloRivalutazione {
    int codiceIndice = -1; // -1: no revaluation
    IndiceIstat indiceInizio, indiceFine;
    double coefficienteCorrezione = 1, coefficienteRivalutazione = 1;
    double percentuale = 0, percentuale75 = 0;
    double rivalutazione = 0, sommaRivalutata = 0, rivalutazione75 = 0, sommaRivalutata75 = 0;
    double interessi = 0;
    EsitoInteressi periodi;

    // The texts of the result window's controls.
    QString lblIntSuCapitalePuro, lblSommaCapitaleInteressi;
    QString lblIndiceNonCorretto; // empty when the end index is current
    QString txtIndiceInizio, lblPeriodoInizio, txtIndiceFine, lblPeriodoFine, txtCoeffCorrezione;
    QString txtRivalutazione, lblPercRivalutazione, txtSommaRivalutata;
    QString txtRivalutazioneEquoCanone, lblPercEC; // empty unless the index code is 0
    QString txtIntLegSuCapitale, lblPercInt, txtSommaCapitaleInteressi;
    bool rivalutazioneGrigia = false; // no revaluation chosen
    bool equoCanoneGrigio = false;
    QStringList righeTassi; // "from\tto\trate\tdays", periods with a rate above 0 and some days
};

// The computation, after the checks and notices. Index lookups read
// dbArchivio; the interest works on Scal (see InteressiRapidi.h). Missing
// reference data stop with ErroreCalcolo, a bad date with dao::DaoError 13.
CalcoloRivalutazione CalcolaRivalutazioneRapida(const DatiRivalutazione &d, int arrotondamentoISTAT);

// The summary frame of the result window.
struct RiepilogoRivalutazione {
    QString lblDataInizio, lblDataFine, lblSomma, lblIndice, lblInteresse;
    QString lblIntSuCapitalePuro, lblSommaCapitaleInteressi;
};
RiepilogoRivalutazione RiepilogaRivalutazione(const DatiRivalutazione &d, const QString &simboloEuro);
// The note of the result window (lines joined by a carriage return).
QString NotaRisultatoRivalutazione();

// What the explanatory text and the reports read of the result window.
struct FigureRivalutazione {
    QString txtRivalutazioneE, txtSommaRivalutataE, txtRivalutazioneEquoCanoneE, txtIntLegSuCapitaleE,
        txtSommaCapitaleInteressiE;
    QString txtIndiceInizio, txtIndiceFine, txtCoeffCorrezione;
    QString lblPercRivalutazione, lblPercEC;
};

// The explanatory text for the clipboard: 22 lines, each ended by CR LF.
QString TestoMotivazioneRivalutazione(const DatiRivalutazione &d, const FigureRivalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT);

// The caption of an option without its "&".
QString SenzaAcceleratore(const QString &caption);

} // namespace calcolatori
