#pragma once

// The quick revaluation window: the period, the sum in lire or euro, the
// index series and the interest rule. "&Calcola" computes and shows the
// result window; the modal twin (opened from the case window) is the same
// class built with `modale`.

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/FinestraPeriodo.h"

#include <QList>

class QLineEdit;
class QRadioButton;
class QToolButton;

class RisultatoRivalutazione;

class Rivalutazione : public calcolatori::FinestraPeriodoSomma
{
    Q_OBJECT
  public:
    explicit Rivalutazione(QWidget *padre = nullptr, bool modale = false);

    // The fields as the computation reads them.
    calcolatori::DatiRivalutazione Dati() const;
    void Calcola() override;
    // The result window of the computation being shown (tests look at it).
    RisultatoRivalutazione *risultatoAperto() const { return m_risultato; }

    QList<QRadioButton *> optProduttivo;
    QList<QRadioButton *> optInteressi;
    QLineEdit *txtIntConv = nullptr;
    QToolButton *UpDown1Su = nullptr;
    QToolButton *UpDown1Giu = nullptr;

  private:
    bool ValidaDataInizio() override;
    bool ValidaDataFine() override;
    bool ValidaTasso();
    void AggiornaIndiciDisponibili() override;
    void SceltaInteressi(int indice);

    RisultatoRivalutazione *m_risultato = nullptr;
};
