#pragma once

// The ISTAT index viewers (VisualizzazioneIndici: nine tables on tabs;
// VisualizzaIndiciModale: the one table its opener names) and the window
// that fills in the monthly values of an index (AggIndiciISTAT).

#include "tables/ui/SupportoTabelle.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabBar;

namespace tabelle
{

class VisualizzazioneIndici : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit VisualizzazioneIndici(QWidget *padre = nullptr);

    void ScegliScheda(int scheda);
    QString TabellaMostrata() const { return m_tabella; }
    void Stampa();

    QTabBar *SftTabs1 = nullptr;
    QTableWidget *grdIndici = nullptr;
    QTableWidget *grdCoefficienti = nullptr;
    QPushButton *cmdMenu[2] = {};

  private:
    void CaricaIndice();
    QString m_tabella;
    int m_scheda = 0;
};

class VisualizzaIndiciModale : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit VisualizzaIndiciModale(QWidget *padre = nullptr);

    QString strTabella;
    void Carica();
    void Stampa();

    GrigliaDati *grdTassi = nullptr;
    GrigliaDati *grdCoeff = nullptr;
    QPushButton *cmdMenu[2] = {};

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    bool m_caricato = false;
};

class AggIndiciISTAT : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit AggIndiciISTAT(QWidget *padre = nullptr);

    int intIndice = 0;
    // The day the window judges which months have ended by.
    QDate oggi = QDate::currentDate();
    void Carica();
    // Shows another index in the same window.
    void ImpostaIndice(int codice);
    void ScegliAnno();
    void Registra();
    // The year chosen or typed; 0 when there is none.
    int AnnoScelto() const;

    QComboBox *cboAnno = nullptr;
    QLabel *lblNuovoAnno = nullptr; // shown while the year is not yet in the table
    QLabel *lblNota = nullptr;      // the years of a series no longer published
    QLabel *lblMese[12] = {};
    QLineEdit *txtMese[12] = {};
    QPushButton *cmdMenu[3] = {}; // 0 "&Registra", 2 "C&hiudi"; there is no element 1
    QStatusBar *StatusBar = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

  private:
    bool m_caricato = false;
};

} // namespace tabelle
