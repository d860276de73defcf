#pragma once

// The small dialog that asks a case number and a year and writes them into
// its caller's strNumero and strAnno: the number as typed and the year
// completed on OK; "-" when both fields were empty; an empty strNumero when
// cancelled.

#include "common/core/Finestra.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace gestione
{

class SelezionaPratica : public QDialog, public Finestra
{
    Q_OBJECT
  public:
    // The caller receives the answer; its object name "RisultatoRicerca"
    // (the case list) chooses the caption and the legend.
    explicit SelezionaPratica(Finestra *chiamante, QWidget *parent = nullptr);

    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtAnno = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdAnnulla = nullptr;

    void OK();
    void Annulla();
    // Replaces a year of one to three digits by the completed one.
    void CompletaAnnoCampo();
    void done(int r) override;

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    bool dallElenco() const;
    bool m_chiusa = false;
};

} // namespace gestione
