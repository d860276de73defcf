#pragma once

// The repayment plan in lire or euro, with its summary and a note on the rate.

#include "calculators/loanplan/PianoAmmortamento.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QPointer>

class Ammortamento;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class RisultatoAmmortamento : public calcolatori::FinestraCalcolatore
{
    Q_OBJECT
  public:
    RisultatoAmmortamento(QWidget *padre, Ammortamento *ingresso);

    // Replaces the rows of both grids and the two summaries with the plan
    // computed from `dati`.
    void Riempi(const calcolatori::DatiAmmortamento &dati, const calcolatori::PianoAmmortamento &piano);
    // The plan shown and the loan it was computed for: what the printouts
    // read, also once the loan window is closed or its fields have changed.
    const calcolatori::DatiAmmortamento &datiCalcolo() const { return m_dati; }
    const calcolatori::PianoAmmortamento &piano() const { return m_piano; }
    // The currency shown (option "Euro").
    bool inEuro() const;
    void Valuta(int indice); // 0 lire, 1 euro
    void Stampa();
    void ImpostaIngresso(Ammortamento *ingresso) { m_ingresso = ingresso; }

    QTableWidget *grdRate, *grdRateE;
    QLabel *lblTesto, *lblTestoE, *Label1;
    QList<QRadioButton *> optValuta;
    QList<QPushButton *> cmdMenu_Nuovo;

  private:
    QPointer<Ammortamento> m_ingresso;
    calcolatori::DatiAmmortamento m_dati;
    calcolatori::PianoAmmortamento m_piano;
};
