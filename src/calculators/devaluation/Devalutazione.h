#pragma once

// The devaluation calculator: a sum at current values brought back to an
// earlier date by an ISTAT series. The modal twin (opened from the case
// window) is the same class built with `modale`.

#include "calculators/devaluation/DevalutazioneRapida.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QList>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class RisultatoDevalutazione;

class Devalutazione : public calcolatori::FinestraCalcolatore
{
    Q_OBJECT
  public:
    explicit Devalutazione(QWidget *padre = nullptr, bool modale = false);

    bool modale() const { return m_modale; }
    calcolatori::DatiDevalutazione Dati() const;
    void Calcola();
    // The result window (the open one for the plain calculator; the one
    // being shown for the twin).
    RisultatoDevalutazione *risultato() const;

    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataFine = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QToolButton *cmdCalendario2 = nullptr;
    QLineEdit *txtSommaE = nullptr;
    QLineEdit *txtSomma = nullptr;
    QList<QRadioButton *> optIndice;
    QList<QPushButton *> cmdMenu_Nuovo;
    QToolButton *imgHelp = nullptr;

  private:
    bool ValidaDataInizio();
    bool ValidaDataFine();
    void AggiornaIndiciDisponibili();

    bool m_modale;
    bool m_annullato = false;
    QString strCampoAttivo;
    QWidget *m_principale;
    QPointer<RisultatoDevalutazione> m_risultato;
};
