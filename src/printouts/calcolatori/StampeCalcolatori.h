#pragma once
// The bodies of the quick calculators' printouts: the quick revaluation with
// interest, the devaluation and the loan plan. Each body is laid out from
// what the calculator and its result window show, gathered first into a
// plain record, so that the layout runs (and is tested) without a window.
// The page set-up and the frame around the body are the report window's.

#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/loanplan/PianoAmmortamento.h"
#include "calculators/revaluation/RivalutazioneRapida.h"
#include "platform/print/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace stampe
{

// What the quick revaluation printouts (preview and word-processor report)
// print of one result. Amount texts are as the result window shows them; they
// are read back as numbers and formatted again.
struct DatiStampaRivalutazione {
    bool modale = false;        // the twin of the case window: other column widths
    int opzioneInteressi = 0;   // 0 legal, 1 conventional, 2..4 late payment
    QString tassoConvenzionale; // text of the rate field
    QString dataInizio, dataFine;
    double sommaE = 0, somma = 0;
    QString didascaliaIndice; // the index series used (any "&" is left out when printed)
    bool nessunaRivalutazione = false;
    bool coefficienteEvidenziato = false; // computed with a stale end index
    QString txtIndiceInizio, lblPeriodoInizio, txtIndiceFine, lblPeriodoFine, txtCoeffCorrezione;
    QString txtRivalutazioneE, txtRivalutazione;
    QString txtSommaRivalutataE, txtSommaRivalutata;
    QString txtRivalutazioneEquoCanoneE, txtRivalutazioneEquoCanone;
    QString txtIntLegSuCapitaleE, txtIntLegSuCapitale;
    QString txtSommaCapitaleInteressiE, txtSommaCapitaleInteressi;
    QString lblPercRivalutazione, lblPercEC, lblPercInt;
    QList<QStringList> periodi; // from, to, rate, days
};

// The same record from the calculator's inputs and its computation, as the
// two windows show them after "&Calcola".
DatiStampaRivalutazione DatiStampaDaCalcolo(const calcolatori::DatiRivalutazione &d,
                                            const calcolatori::CalcoloRivalutazione &c, bool modale = false);

// "Legale", "Convenzionale del 5,5000% annuo" (the rate as every window and
// report names it), "Mora commerciale (...) + 7 punti".
QString DescrizioneInteresse(int opzioneInteressi, const QString &tassoConvenzionale);
// "Indice da utilizzare per la rivalutazione: " and the caption without "&",
// or "Non applicata rivalutazione monetaria".
QString FraseIndice(const QString &didascalia, bool nessunaRivalutazione);
// "Ultimo indice disponibile: giugno 2024", printed when the end index was not
// published yet and the latest one stood in for it. The caption reads
// "(GIU 2024)".
QString AvvisoIndiceNonAggiornato(const QString &lblPeriodoFine);
// An index with its month: "110,7 (GEN 1995)" (the calculators' wording).
using calcolatori::IndiceConPeriodo;
// The coefficient with the rounding it was computed with:
// "1,141000 (arrotondamento alla 1° cifra decimale)".
QString CoefficienteConArrotondamento(const QString &txtCoeffCorrezione, int arrotondamentoISTAT);
// Amount cells: "€. 1.234,50" and "L. 1.000", of a text as the result
// window shows it, formatted as the number it reads as. The two routes print a
// text that reads as no number (an empty cell, "n.d.") apart: the preview
// prints it as it is (an empty text leaves the prefix alone), the
// word-processor report prints zero.
enum class TestoNonNumerico { ComeScritto, Zero };
QString CellaEuro(const QString &simboloEuro, const QString &testo,
                  TestoNonNumerico nonNumerico = TestoNonNumerico::ComeScritto);
QString CellaLire(const QString &testo, TestoNonNumerico nonNumerico = TestoNonNumerico::ComeScritto);
// The same cells of a number: "#,##0.00" and "#,##0".
QString CellaEuro(const QString &simboloEuro, double euro);
QString CellaLire(double lire);

void CorpoStampaRivalutazione(print::Document &doc, const DatiStampaRivalutazione &d,
                              const QString &simboloEuro, int arrotondamentoISTAT);

struct DatiStampaDevalutazione {
    QString dataInizio, dataFine;
    double somma = 0, sommaE = 0;
    QString didascaliaIndice; // the index series used
    bool coefficienteEvidenziato = false;
    QString txtIndiceInizio, lblPeriodoInizio, txtIndiceFine, lblPeriodoFine, txtCoeffCorrezione;
    QString lblCapitaleAttuale, txtValoreAttualeE, txtValoreAttuale;
    QString lblValoreDevalutato, txtValoreDevalutatoE, txtValoreDevalutato;
    QString lblPercDevalutazione;
};

DatiStampaDevalutazione DatiStampaDaCalcolo(const calcolatori::DatiDevalutazione &d,
                                            const calcolatori::CalcoloDevalutazione &c);

void CorpoStampaDevalutazione(print::Document &doc, const DatiStampaDevalutazione &d,
                              const QString &simboloEuro, int arrotondamentoISTAT);

struct DatiStampaAmmortamento {
    double sommaE = 0, somma = 0;
    QString tasso;         // the rate as the printouts say it ("6,0000"), empty when not given
    QString frequenza;     // "ogni mese" .. "ogni anno"
    QString voceFrequenza; // the list item: "mensile" .. "annuale"
    bool anticipata = false;
    bool euro = true;         // the plan window's currency option
    QList<QStringList> righe; // N., Data, Capitale residuo, Rata, Interessi, Capitale
    QString testo;            // the answer, lines separated by LF
};

// The record of a computed plan with the loan's inputs, in the currency chosen.
DatiStampaAmmortamento DatiStampaDaCalcolo(const calcolatori::DatiAmmortamento &d,
                                           const calcolatori::PianoAmmortamento &p, bool euro);

void CorpoStampaAmmortamento(print::Document &doc, const DatiStampaAmmortamento &d,
                             const QString &simboloEuro);

} // namespace stampe
