#pragma once
// Plugs the word-processor case reports into the print tab of the case
// window: called once at start-up, after which the setting "Stampa" = "Word"
// makes the three report buttons fill our templates.

#include "casefile/results/word/ReportWord.h"

#include <QObject>

class QWidget;

void RegistraReportWord();

// The window side of a report run: hourglass, Escape watch for the analytic
// report, the case window brought back after a stop, and the outcome's
// message (MsgErrore for a failure, MsgAttenzione for a stop).
void MostraEsitoReportWord(const reportword::EsitoReportWord &esito);

// Watches the Escape key over the whole program while alive: `premuto()`
// lets pending events run, then tells whether Escape is held down.
class SorveglianzaEsc : public QObject
{
  public:
    SorveglianzaEsc();
    ~SorveglianzaEsc() override;
    bool premuto();

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    bool m_premuto = false;
};
