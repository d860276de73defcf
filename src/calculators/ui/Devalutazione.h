#pragma once

// The devaluation calculator: a sum at current values brought back to an
// earlier date by an ISTAT series. The modal twin (opened from the case
// window) is the same class built with `modale`.

#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/ui/FinestraPeriodo.h"

#include <QPointer>

class RisultatoDevalutazione;

class Devalutazione : public calcolatori::FinestraPeriodoSomma
{
    Q_OBJECT
  public:
    explicit Devalutazione(QWidget *padre = nullptr, bool modale = false);

    calcolatori::DatiDevalutazione Dati() const;
    void Calcola() override;
    // The result window (the open one for the plain calculator; the one
    // being shown for the twin).
    RisultatoDevalutazione *risultato() const;

  private:
    bool ValidaDataInizio() override;
    bool ValidaDataFine() override;
    void AggiornaIndiciDisponibili() override;

    QWidget *m_principale;
    QPointer<RisultatoDevalutazione> m_risultato;
};
