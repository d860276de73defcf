#pragma once

// The quick revaluation window: the period, the sum in lire or euro, the
// index series and the interest rule. "&Calcola" computes and shows the
// result window; the modal twin (opened from the case window) is the same
// class built with `modale`.

#include "calculators/revaluation/RivalutazioneRapida.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class RisultatoRivalutazione;

class Rivalutazione : public calcolatori::FinestraCalcolatore
{
    Q_OBJECT
  public:
    explicit Rivalutazione(QWidget *padre = nullptr, bool modale = false);

    bool modale() const { return m_modale; }

    // The fields as the computation reads them.
    calcolatori::DatiRivalutazione Dati() const;
    // "&Calcola": checks, notices, computation, result window.
    void Calcola();
    // The result window of the computation being shown (tests look at it).
    RisultatoRivalutazione *risultatoAperto() const { return m_risultato; }

    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataFine = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QToolButton *cmdCalendario2 = nullptr;
    QLineEdit *txtSommaE = nullptr;
    QLineEdit *txtSomma = nullptr;
    QList<QRadioButton *> optProduttivo;
    QList<QRadioButton *> optIndice;
    QList<QRadioButton *> optInteressi;
    QLineEdit *txtIntConv = nullptr;
    QToolButton *UpDown1Su = nullptr;
    QToolButton *UpDown1Giu = nullptr;
    QList<QPushButton *> cmdMenu_Nuovo;
    QToolButton *imgHelp = nullptr;

  private:
    bool ValidaDataInizio();
    bool ValidaDataFine();
    bool ValidaTasso();
    void AggiornaIndiciDisponibili();
    void SceltaInteressi(int indice);

    bool m_modale;
    bool m_annullato = false;
    QString strCampoAttivo;
    RisultatoRivalutazione *m_risultato = nullptr;
};
