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

    // Replaces the rows of both grids and the two summaries.
    void Riempi(const calcolatori::PianoAmmortamento &piano);
    void Valuta(int indice); // 0 lire, 1 euro
    void Stampa();
    void ImpostaIngresso(Ammortamento *ingresso) { m_ingresso = ingresso; }

    QTableWidget *grdRate, *grdRateE;
    QLabel *lblTesto, *lblTestoE, *Label1;
    QList<QRadioButton *> optValuta;
    QList<QPushButton *> cmdMenu_Nuovo;

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    QPointer<Ammortamento> m_ingresso;
};
