#pragma once

// The case list: every case of `Dati` that strCriterio selects, sorted by a
// click on a column heading, with the seven commands (open, search, delete,
// view/print, close, new, duplicate) that lead to the header window and the
// case window and back.

#include "casefile/management/elenco/ElencoPratiche.h"
#include "common/core/Finestra.h"

#include <QWidget>

class DataGrid;
class QLabel;
class QPushButton;
class QStatusBar;

namespace gestione
{

class RisultatoRicerca : public QWidget, public Finestra
{
    Q_OBJECT
  public:
    explicit RisultatoRicerca(QWidget *parent = nullptr);
    ~RisultatoRicerca() override;

    QString strCriterio; // set by the opener before Carica()
    int intOpzioniDuplicazione = -1;

    // Loading: the list in the initial order, the buttons, the legend.
    void Carica();
    // (Re)fills the list in the given order; caption and "&Visualizza/Stampa".
    void CaricaElencoPratiche(const QString &ordinamento);
    // The command of button `indice` (0 Modifica ... 6 Duplica).
    void Comando(int indice);
    // A click on the heading of column `colonna`.
    void ClickIntestazione(int colonna);

    const QString &strOrdinamento() const { return m_ordinamento; }
    const QList<RigaElenco> &righe() const { return m_righe; }

    DataGrid *grdRisultato = nullptr;
    QPushButton *cmdMenu_Nuovo[7] = {};
    QLabel *imgHelp = nullptr;
    QStatusBar *StatusBar = nullptr;

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    void riempiGriglia();
    void aggiornaPulsanti();
    void aggiornaDidascalia();
    void larghezzeColonne();
    bool controllaSelezione();
    QString chiaveRiga(int riga) const;
    void aggiornaMantenendoPosizione();
    void modifica();
    void cerca();
    void cancella();
    void visualizzaStampa();
    void nuova();
    void duplica();

    QList<RigaElenco> m_righe;
    QString m_ordinamento;
    QString m_verso;
};

} // namespace gestione
