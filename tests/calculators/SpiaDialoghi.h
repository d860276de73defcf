#pragma once

// Replaces the runner of modal dialogs for a test: message boxes are
// recorded and answered, other dialogs handed to a callback.

#include "common/ui/Messaggi.h"
#include "common/ui/msgform.h"

#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <functional>

class SpiaDialoghi
{
  public:
    SpiaDialoghi()
    {
        ImpostaEsecutoreDialoghi([this](QDialog &d) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                messaggi << box->text().replace(QLatin1Char('\n'), QLatin1Char('\r'));
                return risposta;
            }
            if (auto *f = qobject_cast<msgform *>(&d)) {
                messaggi << f->strMessaggio;
                f->pressed = pulsante;
                return pulsante;
            }
            if (altro)
                return altro(d);
            return 0;
        });
    }
    ~SpiaDialoghi() { ImpostaEsecutoreDialoghi({}); }

    QStringList messaggi;
    int risposta = QMessageBox::No; // the answer to message and question boxes
    int pulsante = 0;               // the button pressed in the message dialog
    std::function<int(QDialog &)> altro;
};
