#pragma once

// The result of one quick revaluation: the data of the computation, the
// index values and correction coefficient, the figures in lire with their
// euro twins, the interest periods and the blinking stale-index warning.
// Its buttons print, place the explanatory text on the clipboard and close.

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/PannelliRisultato.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class Rivalutazione;

class RisultatoRivalutazione : public calcolatori::FinestraRisultatoIndici
{
    Q_OBJECT
  public:
    // Loads from the input window that computes (the summary frame).
    explicit RisultatoRivalutazione(Rivalutazione *ingresso);

    // Writes the computed figures into the controls.
    void Applica(const calcolatori::CalcoloRivalutazione &c);
    // The computation shown: what the explanatory text and the printouts read.
    const calcolatori::DatiRivalutazione &datiCalcolo() const { return m_dati; }
    const calcolatori::CalcoloRivalutazione &calcolo() const { return m_calcolo; }
    // What the explanatory text and the printouts read of this window.
    calcolatori::FigureRivalutazione Figure() const;
    void CreaTestoMotivazione() override;
    void Stampa() override;
    Rivalutazione *ingresso() const { return m_ingresso; }

    QLabel *lblInteresse;
    QLineEdit *txtRivalutazione, *txtSommaRivalutata, *txtRivalutazioneEquoCanone, *txtIntLegSuCapitale,
        *txtSommaCapitaleInteressi;
    QLineEdit *txtRivalutazioneE, *txtSommaRivalutataE, *txtRivalutazioneEquoCanoneE, *txtIntLegSuCapitaleE,
        *txtSommaCapitaleInteressiE;
    QLabel *lblPercRivalutazione, *lblPercEC, *lblPercInt;
    QLabel *lblIntSuCapitalePuro, *lblSommaCapitaleInteressi;
    QTableWidget *grdTassi;

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    // The rate grid's columns: their shares of its width, each at least what
    // its heading and its texts need (a date whole), the days the rest.
    void larghezzeTassi();

    Rivalutazione *m_ingresso;
    calcolatori::DatiRivalutazione m_dati; // the inputs, read when the window loads
    calcolatori::CalcoloRivalutazione m_calcolo;
};
