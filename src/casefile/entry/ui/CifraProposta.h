#pragma once

// A box holding a figure the program proposes (an amount, a rate, points, a
// floor), which the user types over whole: whenever the box takes the focus,
// by Tab, by a click or from the program, its figure is selected, and the
// click that gives it the focus, or the first click after the program gave
// it, leaves the figure selected instead of placing the cursor in it. What is
// typed then replaces the figure; a later click places the cursor as usual.

#include <QObject>

class QLineEdit;

class CifraProposta : public QObject
{
  public:
    // Watches `casella` for the rest of its life.
    static void Applica(QLineEdit *casella);

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    explicit CifraProposta(QLineEdit *casella);

    QLineEdit *m_casella;
    // The figure was selected as the box took the focus and the user has
    // neither clicked nor typed since.
    bool m_intatta = false;
    // A click kept from placing the cursor: its drag and release are kept
    // from the box too.
    bool m_clicTrattenuto = false;
};
