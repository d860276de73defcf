#pragma once

// The result of one quick revaluation: the data of the computation, the
// index values and correction coefficient, the figures in lire with their
// euro twins, the interest periods and the blinking stale-index warning.
// Its buttons print, place the explanatory text on the clipboard and close.

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/PannelliRisultato.h"
#include "calculators/ui/SupportoFinestre.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class Rivalutazione;

class RisultatoRivalutazione : public calcolatori::FinestraCalcolatore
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
    bool modale() const { return m_modale; }
    // What the explanatory text and the printouts read of this window.
    calcolatori::FigureRivalutazione Figure() const;
    void CreaTestoMotivazione();
    // "&Visualizza/Stampa": the printouts' hook (word processor or preview).
    void Stampa();
    bool lampeggio() const { return m_lampeggio; }
    Rivalutazione *ingresso() const { return m_ingresso; }

    QLabel *lblDataInizio, *lblDataFine, *lblSomma, *lblIndice, *lblInteresse;
    QLineEdit *txtIndiceInizio, *txtIndiceFine, *txtCoeffCorrezione;
    QLabel *lblPeriodoInizio, *lblPeriodoFine, *lblIndiceNonCorretto;
    QLineEdit *txtRivalutazione, *txtSommaRivalutata, *txtRivalutazioneEquoCanone, *txtIntLegSuCapitale,
        *txtSommaCapitaleInteressi;
    QLineEdit *txtRivalutazioneE, *txtSommaRivalutataE, *txtRivalutazioneEquoCanoneE, *txtIntLegSuCapitaleE,
        *txtSommaCapitaleInteressiE;
    QLabel *lblPercRivalutazione, *lblPercEC, *lblPercInt;
    QLabel *lblIntSuCapitalePuro, *lblSommaCapitaleInteressi, *Label9;
    QTableWidget *grdTassi;
    QList<QPushButton *> cmdMenu_Nuovo; // 0 print, 1 close, 2 explanatory text
    QTimer *Timer1;

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    void Lampeggia();

    Rivalutazione *m_ingresso;
    calcolatori::DatiRivalutazione m_dati; // the inputs, read when the window loads
    calcolatori::CalcoloRivalutazione m_calcolo;
    bool m_modale;
    bool m_lampeggio = false;
    calcolatori::IndiciRisultato m_indici;
};
