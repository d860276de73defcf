#pragma once

// The usury thresholds: the maintenance list AggTassoUsura, its read-only
// twin VisTassoUsura (the same class, built as a viewer), and the entry
// dialog AggUsura.

#include "tables/ui/SupportoTabelle.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace tabelle
{

class AggTassoUsura : public FinestraTabella
{
    Q_OBJECT
  public:
    // `visualizzazione`: the viewer VisTassoUsura (no new, change or delete).
    explicit AggTassoUsura(QWidget *padre = nullptr, bool visualizzazione = false);

    bool Visualizzazione() const { return m_vis; }
    void Carica();
    void CaricaTassiUsura();
    void Nuovo();
    void Modifica();
    void Cancella();
    void Stampa();

    GrigliaDati *grdUsura = nullptr;
    // List: "&Nuovo", "&Modifica", "&Cancella", "&Visualizza/Stampa", "C&hiudi";
    // viewer: "&Visualizza/Stampa", "C&hiudi" (the others stay null).
    QPushButton *cmdMenu[5] = {};
    QPushButton *cmdStampa = nullptr;
    QPushButton *cmdChiudi = nullptr;
    QStatusBar *StatusBar = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    bool rigaScelta(int *riga, const QString &msgFornita);
    bool m_vis;
    bool m_caricato = false;
};

class AggUsura : public FinestraTabella
{
    Q_OBJECT
  public:
    explicit AggUsura(QWidget *padre = nullptr);

    QString strStato;
    long lngIDTassoUsura = -1;

    void Carica();
    void Registra();
    // The chosen category option, -1 when none.
    int CategoriaScelta() const;

    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QToolButton *cmdCalendarioAl = nullptr;
    QRadioButton *optCategorie[11] = {};
    QLineEdit *txtImportoMinimo = nullptr;
    QLineEdit *txtImportoMassimo = nullptr;
    QLineEdit *txtTasso = nullptr;
    QLineEdit *txtTassoSoglia = nullptr;
    QPushButton *cmdMenu[2] = {};

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    QButtonGroup *m_gruppo = nullptr;
    bool m_caricato = false;
};

} // namespace tabelle
