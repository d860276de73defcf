#pragma once

// The small window a long start shows (a first start that makes the tables
// of a large archive of an earlier release again, or waits for another
// workstation that makes the shared archive): what the start is doing and
// how far it has gone. It appears only once the start has worked for a
// moment, so that a quick start shows nothing, and goes when the start ends.
// While the start waits, a button (or Esc) stops it.

#include "startup/avvio/AvanzamentoAvvio.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

class FinestraAvanzamento : public QDialog
{
    Q_OBJECT
  public:
    explicit FinestraAvanzamento(QWidget *parent = nullptr);

    // What the start tells: shown once the start has worked longer than the
    // threshold, and drawn at once (the start runs on this thread). True
    // when the user asked to stop where the start may be stopped.
    bool Segnala(const AvanzamentoAvvio &a);

    // How long a start works before its progress is shown (ms). Tests lower it.
    static void ImpostaSoglia(int millisecondi);
    static int Soglia();

    QLabel *lblCosa() const { return m_cosa; }
    QLabel *lblDettaglio() const { return m_dettaglio; }
    QProgressBar *barra() const { return m_barra; }
    QPushButton *pulsanteInterrompi() const { return m_interrompi; }

  protected:
    // Esc stops a start that may be stopped, and never closes the window.
    void reject() override;

  private:
    QLabel *m_cosa = nullptr;
    QLabel *m_dettaglio = nullptr;
    QProgressBar *m_barra = nullptr;
    QPushButton *m_interrompi = nullptr;
    QElapsedTimer m_tempo;
    bool m_interrotto = false;
};

// While it lives, the start's progress goes to a FinestraAvanzamento, which
// goes with it.
class AvanzamentoInFinestra
{
  public:
    AvanzamentoInFinestra();
    ~AvanzamentoInFinestra();
    AvanzamentoInFinestra(const AvanzamentoInFinestra &) = delete;
    AvanzamentoInFinestra &operator=(const AvanzamentoInFinestra &) = delete;

    // Before a question or a message of the start: nothing stands over it.
    // The next report shows the window again.
    void Nascondi();

  private:
    FinestraAvanzamento *m_finestra;
};
