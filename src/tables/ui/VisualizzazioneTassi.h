#pragma once

// The read-only viewers of the rate and yield tables: VisualizzazioneTassi
// lists the thirteen tables with the legal note of each; VisTassiModale shows
// the one table its opener names.

#include "tables/ui/SupportoTabelle.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tabelle
{

class VisualizzazioneTassi : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit VisualizzazioneTassi(QWidget *padre = nullptr);

    // The rate code of each list position.
    static const int CodiciElenco[13];
    // Shows the table of a list position.
    void ScegliPosizione(int posizione);
    int CodiceMostrato() const { return m_codice; }
    void Stampa();

    QListWidget *lstTasso = nullptr;
    QTableWidget *grdTassi = nullptr;
    QTableWidget *grdTassi_Rend = nullptr;
    QPlainTextEdit *txtAnnotazioni = nullptr;
    QLabel *lblTassoSemestrale = nullptr;
    QPushButton *cmdMenu[2] = {};

  private:
    int m_codice = 0;
};

class VisTassiModale : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit VisTassiModale(QWidget *padre = nullptr);

    int intElemento = 0;
    void Carica();
    void Stampa();

    GrigliaDati *grdTassi = nullptr;
    GrigliaDati *grdTassi_Rend = nullptr;
    QPushButton *cmdMenu[2] = {};
    QStatusBar *StatusBar = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;

  private:
    bool m_caricato = false;
};

} // namespace tabelle
