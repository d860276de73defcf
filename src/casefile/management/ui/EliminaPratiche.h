#pragma once

// The closing of case files: a list of the cases of `Dati`; the selected ones
// are copied into PraticheEsaurite and removed from `Dati`, all in one
// transaction. Their movements, bands and texts stay under their key.

#include "casefile/management/elenco/ElencoPratiche.h"
#include "common/core/Finestra.h"

#include <QWidget>

class DataGrid;
class QLabel;
class QPushButton;

namespace gestione
{

class EliminaPratiche : public QWidget, public Finestra
{
    Q_OBJECT
  public:
    explicit EliminaPratiche(QWidget *parent = nullptr);

    QString strCriterio; // set by the opener before Carica(); the main window passes it empty

    void Carica();
    // "&Cancella" and Delete in the list.
    void Cancella();
    void Chiudi();

    const QList<RigaElenco> &righe() const { return m_righe; }

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    DataGrid *grdRisultato = nullptr;
    QPushButton *cmdMenu_Nuovo[2] = {};

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    void riempiGriglia();
    void larghezzeColonne();
    QList<RigaElenco> m_righe;
};

} // namespace gestione
