#pragma once

// The lire/euro converter: typing in one box converts into the other; the
// button copies the pair as a sentence (with the amounts in words when
// asked). The modal twin is the same class built with `modale`.

#include "calculators/ui/SupportoFinestre.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Conversione : public calcolatori::FinestraCalcolatore
{
    Q_OBJECT
  public:
    explicit Conversione(QWidget *padre = nullptr, bool modale = false);

    // The sentence for the clipboard; nothing is copied when an amount is 0.
    void Copia();
    QString boxAttivo() const { return m_attivo; }

    QLineEdit *txtLire, *txtEuro;
    QCheckBox *chkLettere;
    QPushButton *cmdCopia;
    QLabel *Label3, *Label4;

  private:
    QString m_attivo; // "Lire" or "Euro": the box that last took the focus
};
