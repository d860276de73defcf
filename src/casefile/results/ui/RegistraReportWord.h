#pragma once
// Plugs the word-processor case reports into the print tab of the case
// window: called once at start-up, after which the setting "Stampa" = "Word"
// makes the three report buttons fill our templates.

#include "casefile/results/word/ReportWord.h"

#include <QObject>
#include <functional>

class QWidget;

void RegistraReportWord();

// The window side of a report run: hourglass, Escape watch for the analytic
// report, the case window brought back after a stop, and the outcome's
// message (MsgErrore for a failure, MsgAttenzione for a stop). When the word
// processor failed or is missing and `anteprima` is given, the message offers
// the program's own preview of the same report, which `anteprima` opens.
void MostraEsitoReportWord(const reportword::EsitoReportWord &esito,
                           const std::function<void()> &anteprima = {});
// The question of that offer: the outcome's message and the line that offers the preview.
QString DomandaAnteprima(const reportword::EsitoReportWord &esito);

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
