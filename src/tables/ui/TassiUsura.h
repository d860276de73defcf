#pragma once

// The usury thresholds: the maintenance list AggTassoUsura, its read-only
// twin VisTassoUsura (the same class, built as a viewer), and the entry
// dialog AggUsura.

#include "tables/ui/SupportoTabelle.h"

class QButtonGroup;
class QGroupBox;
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
    // The id of the chosen category, -1 when none.
    long CategoriaScelta() const;
    // Offers the categories in force on the first day of the period typed
    // (today while the dates are blank), keeping the chosen one when it is among them
    // (none is chosen otherwise, but the first at the first offer);
    // `ancheId` is offered too (the category of the row being changed).
    void OffriCategorie(long ancheId = -1);

    QLineEdit *txtDal = nullptr;
    QLineEdit *txtAl = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QToolButton *cmdCalendarioAl = nullptr;
    QList<QRadioButton *> optCategorie; // in the categories' order; the button's id is the category's
    QLineEdit *txtImportoMinimo = nullptr;
    QLineEdit *txtImportoMassimo = nullptr;
    QLineEdit *txtTasso = nullptr;
    QLineEdit *txtTassoSoglia = nullptr;
    QPushButton *cmdMenu[2] = {};

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    // The first day of the period as typed (the last one while the first is
    // blank, today while both are).
    QDate primoGiorno() const;
    QButtonGroup *m_gruppo = nullptr;
    QGroupBox *m_categorie = nullptr;
    QList<QRadioButton *> m_optRiserva; // options of an earlier offer, hidden until offered again
    bool m_caricato = false;
};

} // namespace tabelle
