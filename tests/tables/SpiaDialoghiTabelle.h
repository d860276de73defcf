#pragma once

// Replaces the runner of modal dialogs for a test: message boxes are
// recorded and answered, other dialogs handed to a callback.

#include "common/ui/Messaggi.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <functional>

class SpiaDialoghiTabelle
{
  public:
    SpiaDialoghiTabelle()
    {
        ImpostaEsecutoreDialoghi([this](QDialog &d) -> int {
            if (auto *box = qobject_cast<QMessageBox *>(&d)) {
                messaggi << box->text();
                predefiniti << box->standardButton(box->defaultButton());
                return rispondi ? rispondi(box->text()) : risposta;
            }
            if (altro)
                return altro(d);
            return 0;
        });
    }
    ~SpiaDialoghiTabelle() { ImpostaEsecutoreDialoghi({}); }

    QStringList messaggi;
    QList<QMessageBox::StandardButton> predefiniti; // the default button of each box
    int risposta = QMessageBox::No;
    std::function<int(const QString &testo)> rispondi; // an answer for each text, in place of `risposta`
    std::function<int(QDialog &)> altro;
};
