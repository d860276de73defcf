#pragma once

// The chooser of a rate or index table to look at (F8 rates, F9 indexes):
// it opens the matching viewer modally and comes back for the next choice.

#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleEuribor.h"
#include "tables/ui/SupportoTabelle.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tabelle
{

class SceltaTassiDaVisualizzare : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit SceltaTassiDaVisualizzare(QWidget *padre = nullptr);

    int intFrame = 1; // 1 rates, any other value indexes
    void Carica();
    void OK();
    void Annulla();
    void Chiudi() override { Annulla(); }

    // Runs a chosen viewer; tests replace it to see what would open.
    std::function<void(QDialog &)> mostra;

    QGroupBox *Frame[2] = {};
    QRadioButton *optTasso[NumeroOpzioniTasso] = {};
    QRadioButton *optIndice[NumeroSerieIndici] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    bool m_caricato = false;
};

} // namespace tabelle
