#pragma once

// Asks whether a copy of a case keeps its number (next progressive) or gets
// a new one, and writes the answer into the caller's integer: 0 same number,
// 1 new number, -1 cancelled.

#include <QDialog>

class QRadioButton;
class QPushButton;

namespace gestione
{

class OpzioniDuplicazione : public QDialog
{
    Q_OBJECT
  public:
    OpzioniDuplicazione(int &intOpzioniDuplicazione, QWidget *parent = nullptr);

    QRadioButton *optDuplica[2] = {};
    QPushButton *cmdConferma = nullptr;
    QPushButton *cmdAnnulla = nullptr;

    void Conferma();
    void Annulla();

  private:
    int &m_risposta;
};

} // namespace gestione
