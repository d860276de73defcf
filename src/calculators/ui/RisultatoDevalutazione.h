#pragma once

// The result of a devaluation: the data of the computation, the index values
// and correction coefficient, the sum at current values and the devalued
// value in euro and lire with the percentage, the blinking warning of a
// stale index. Its buttons print, place the explanatory text on the
// clipboard and close.

#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/ui/PannelliRisultato.h"

#include <QPointer>

class Devalutazione;
class QLabel;
class QLineEdit;

class RisultatoDevalutazione : public calcolatori::FinestraRisultatoIndici
{
    Q_OBJECT
  public:
    RisultatoDevalutazione(QWidget *padre, Devalutazione *ingresso);

    // The summary frame from the calculator's fields (at loading, and again
    // at each computation that reuses the window).
    void Carica(const calcolatori::DatiDevalutazione &d);
    void ImpostaIngresso(Devalutazione *ingresso) { m_ingresso = ingresso; }
    Devalutazione *ingresso() const { return m_ingresso; }
    void Applica(const calcolatori::CalcoloDevalutazione &c);
    // The computation shown: what the printouts read, also once the
    // calculator is closed or its fields have changed.
    const calcolatori::DatiDevalutazione &datiCalcolo() const { return m_dati; }
    const calcolatori::CalcoloDevalutazione &calcolo() const { return m_calcolo; }
    calcolatori::FigureDevalutazione Figure() const;
    void CreaTestoMotivazione() override;
    void Stampa() override;

    QLabel *lblCapitaleAttuale, *lblValoreDevalutato, *lblPercDevalutazione;
    QLineEdit *txtValoreAttualeE, *txtValoreAttuale, *txtValoreDevalutatoE, *txtValoreDevalutato;

  private:
    QPointer<Devalutazione> m_ingresso;
    calcolatori::DatiDevalutazione m_dati; // the inputs of the last computation
    calcolatori::CalcoloDevalutazione m_calcolo;
};
