#pragma once
// The print tab of the case window: the three report buttons and the choice
// between the word processor and the program's own preview, kept in the
// setting "Stampa" of section "Preferenze". The case window places it in its
// tab 4; the choice is read by the option's index, never by its caption.

#include "casefile/results/prospetti/DatiProspetto.h"

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;
class QRadioButton;

class PannelloStampe : public QWidget
{
    Q_OBJECT
  public:
    // `dati` gives the report data of the computed case at the moment of the click.
    explicit PannelloStampe(std::function<prospetti::DatiProspetto()> dati, QWidget *parent = nullptr);

    // When the tab opens: the option of the stored setting, and the focus on
    // "Prospetto riepilogativo".
    void Apri();
    // The option of the stored setting (chosen at the first start by what the
    // desktop can open).
    void Aggiorna();
    // A report button (0 summary, 1 synthetic, 2 analytic).
    void Premi(int indice);
    // The word processor is the chosen route (option 0).
    bool ConWord() const;

    std::array<QPushButton *, 3> cmdPulsante_Nuovo{};
    std::array<QRadioButton *, 2> optStampe{};

  private:
    std::function<prospetti::DatiProspetto()> m_dati;
};
