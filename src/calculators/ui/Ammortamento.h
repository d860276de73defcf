#pragma once

// The loan calculator: amount, annual rate, start date, frequency, first
// instalment in advance or in arrears, and the number of instalments or the
// instalment amount. "&Calcola" builds the plan and shows it in the plan window.

#include "calculators/loanplan/PianoAmmortamento.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class RisultatoAmmortamento;

class Ammortamento : public calcolatori::FinestraCalcolatore
{
    Q_OBJECT
  public:
    explicit Ammortamento(QWidget *padre = nullptr);

    calcolatori::DatiAmmortamento Dati() const;
    void Calcola();
    RisultatoAmmortamento *risultato() const;

    QLineEdit *txtSomma, *txtSommaE, *txtTasso, *txtDataInizio, *txtRate, *txtImportoRata, *txtImportoRataE;
    QToolButton *UpDown1Su, *UpDown1Giu, *UpDown2Su, *UpDown2Giu, *cmdCalendario, *imgHelp;
    QComboBox *cboFrequenza;
    QList<QRadioButton *> optModalita; // optModalità
    QList<QPushButton *> cmdMenu_Nuovo;
    QStatusBar *StatusBar;

  protected:
    bool event(QEvent *e) override;

  private:
    void SceltaFrequenza();
    void UscitaDataInizio();
    void AggiornaDidascalie(int mesi);

    // "Lire" or "Euro": the box of each pair that last got the focus.
    QString m_fuocoSomma, m_fuocoRata;
    // The sum's pair, which knows the box the sum was typed in: the plan is
    // made in that currency (euro until the lire box is typed in).
    const calcolatori::CoppiaLireEuro *m_somma = nullptr;
    int intMesiPeriodo = 0;
    QWidget *m_principale;
    QPointer<RisultatoAmmortamento> m_risultato;
};
