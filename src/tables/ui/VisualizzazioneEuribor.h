#pragma once

#include <QDate>

// The Euribor viewer (one year of fixings on a 360-day and a 365-day tab)
// and the Euribor options of one side of the open case.

#include "tables/ui/SupportoTabelle.h"

struct RecordOpzioniEuribor;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tabelle
{

class VisualizzazioneEuribor : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit VisualizzazioneEuribor(QWidget *padre = nullptr);

    int intTab = 0; // 0 "Tasso a 360 giorni", 1 "Tasso a 365 giorni"
    void Carica();
    void CaricaAnno();
    void Stampa();

    QTabWidget *SftTabs1 = nullptr;
    QTableWidget *grdEuribor360 = nullptr;
    QTableWidget *grdEuribor365 = nullptr;
    QComboBox *cboAnno = nullptr;
    QPushButton *cmdMenu[2] = {};

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    bool m_caricato = false;
    int m_tabPrecedente = 0;
};

class OpzioniTassoEuribor : public FinestraTabella
{
    Q_OBJECT
  public:
    // The dialog shows `opzioni` and writes the choice back to it on
    // "Conferma"; it must outlive the dialog.
    explicit OpzioniTassoEuribor(RecordOpzioniEuribor &opzioni, QWidget *padre = nullptr);

    bool bEuriborDebitore = false;
    // The case's start date: the maturities are offered by the fixings
    // published in the month before it.
    QDate dataInizio;
    void Carica();
    void Conferma();

    QComboBox *cboTipoTasso = nullptr;
    QComboBox *cboFrequenzaMovimento = nullptr;
    QRadioButton *optGiorni[2] = {};
    QPushButton *cmdMenu[2] = {};

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    RecordOpzioniEuribor &m_opzioni;
    bool m_caricato = false;
};

} // namespace tabelle
