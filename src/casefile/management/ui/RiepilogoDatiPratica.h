#pragma once

// The read-only summary of the open case: number, parties and cause, then one
// row per answered item of the case window's summary panel, and the validity
// of the case's usury category.

#include "casefile/results/testi/TestiReport.h"

#include <QDialog>

class DataGrid;
class QLabel;
class QPushButton;

namespace gestione
{

class RiepilogoDatiPratica : public QDialog
{
    Q_OBJECT
  public:
    // `voci`: the 35 items of the case window's summary panel;
    // `arrotondamentoAttuale`: the ISTAT rounding in use.
    RiepilogoDatiPratica(const QList<VoceRiepilogo> &voci, bool arrotondamentoAttuale,
                         const ServiziDescrizione &servizi = {}, QWidget *parent = nullptr);

    QLabel *lblNumero = nullptr;
    QLabel *lblPratica = nullptr;
    QLabel *lblCausale = nullptr;
    DataGrid *grdDati = nullptr;
    QPushButton *cmdChiudi = nullptr;

  protected:
    void resizeEvent(QResizeEvent *e) override;
};

} // namespace gestione
