#pragma once

// The quick revaluation of one sum between two dates by an ISTAT index
// series (or none), with interest on the sum by the legal rate, a
// conventional rate or the commercial late-payment rate plus points. The
// input window hands its fields over as DatiRivalutazione; everything it
// shows back comes from here as ready texts, so that the window only moves
// them into its controls.

#include "calculators/common/IndiciPeriodo.h"
#include "calculators/revaluation/InteressiRapidi.h"
#include "casefile/computation/ContestoCalcolo.h"

#include "tables/logica/TassoMora.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace calcolatori
{

// The interest rules, captions of the input window.
extern const std::array<QString, 5> arrOpzioniInteressiRivalutazione;

// The fields of the input window as the computation reads them.
struct DatiRivalutazione : DatiPeriodo { // opzioneIndice 0..10
    int opzioneInteressi = 0;   // 0..4
    QString tassoConvenzionale; // text of the rate field; empty when not given
    bool primoGiornoProduttivo = true;
};

// The conventional rate a rate field's text holds, to the four decimals of
// every rate (0 when empty), and the same rate as every window and report
// names it ("3,3333"): the computation, the result window, the explanatory
// text and both printouts read it here.
double TassoConvenzionale(const QString &testo);
QString TestoTassoConvenzionale(const QString &testo);

enum class CampoRivalutazione { Nessuno, DataInizio, DataFine, Somma, TassoConvenzionale };

struct AvvisoCampi {
    QString messaggio;
    CampoRivalutazione campo = CampoRivalutazione::Nessuno; // where the focus goes
};

// The list of required fields and the first missing one; a start after the
// end is refused too (focus on the start date); nothing when all is well.
std::optional<AvvisoCampi> ControllaCampiRivalutazione(const DatiRivalutazione &d);

// The late-payment notices tested on the start date (the rule of
// tables/logica/TassoMora.h, by the points of the option chosen).
using tabelle::AvvisoMora;
AvvisoMora AvvisoMoraRivalutazione(const DatiRivalutazione &d);
QString TestoAvvisoMora(AvvisoMora avviso, int opzioneInteressi);
// Notice A has only "Prosegui" and stops the computation; B and C let the
// user go on with button 0.
using tabelle::PulsantiAvvisoMora;

// The scala mobile note (NotaScalaMobile).
bool NotaScalaMobileRivalutazione(const DatiRivalutazione &d);

// Percentage change that a revaluation coefficient stands for (0 for a
// fall), to one decimal (rounding method not 0) or four (method 0).
double VariazionePercentuale(double coefficiente, int arrotondamentoISTAT);
// 75% of the percentage change between two index values with the correction
// coefficient: the change rounded as VariazionePercentuale rounds it (one
// decimal, four with method 0), its 75% to two decimals more.
double VariazioneSettantacinquePerCento(double indiceInizio, double indiceFine,
                                        double coefficienteCorrezione, int arrotondamentoISTAT);

// The index series the computation used (NomeIndiceUsato).
QString NomeIndiceRivalutazione(const DatiRivalutazione &d);

// Everything one computation gives the result window.
struct CalcoloRivalutazione : IndiciCalcolo {
    int codiceIndice = -1; // -1: no revaluation
    double percentuale = 0, percentuale75 = 0;
    double rivalutazione = 0, sommaRivalutata = 0, rivalutazione75 = 0, sommaRivalutata75 = 0;
    double interessi = 0;
    EsitoInteressi periodi;

    // The texts of the result window's controls.
    QString lblIntSuCapitalePuro, lblSommaCapitaleInteressi;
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
struct RiepilogoRivalutazione : RiepilogoPeriodo {
    QString lblInteresse;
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
    QString lblPeriodoInizio, lblPeriodoFine; // "(GEN 1995)": the month each index was read for
    QString lblPercRivalutazione, lblPercEC;
};

// The explanatory text for the clipboard: 22 lines, each ended by CR LF.
QString TestoMotivazioneRivalutazione(const DatiRivalutazione &d, const FigureRivalutazione &f,
                                      const QString &simboloEuro, int arrotondamentoISTAT);

} // namespace calcolatori
