#pragma once

// The start window: shown modally by the start-up before anything else, and
// later, modeless, by the main window's "In&formazioni su...". Its loading
// (Carica) does the whole start-up work on the databases; either button hides
// it and shows the main window.

#include "startup/avvio/ui/Presentazione.h"

#include <QDialog>
#include <functional>

class QPushButton;

class About : public QDialog
{
    Q_OBJECT
  public:
    explicit About(QWidget *parent = nullptr);

    // The loading, in the order the start-up relies on. Errors go to the
    // caller: the window must not be shown after a failed loading.
    void Carica();

    QPushButton *cmdMenu_Nuovo(int indice) const { return m_pulsanti[indice]; }
    EtichettaAggiornamento *lblAggiornamento() const { return m_aggiornamento; }
    Intestazione *intestazione() const { return m_intestazione; }

    // How a button shows the main window (set by the program's start-up,
    // which knows the main window).
    static void RegistraMostraPrincipale(std::function<void()> mostra);

    static QString TestoPulsanteAccetto();

    // The question before a new, empty archive takes the place of one that
    // an earlier start had found at `percorso` (Yes/No, No by default).
    static bool ChiediNuovoArchivio(const QString &percorso);

  protected:
    bool event(QEvent *e) override;

  private:
    void premuto(int indice);

    Intestazione *m_intestazione = nullptr;
    EtichettaAggiornamento *m_aggiornamento = nullptr;
    RiquadroUtente *m_utente = nullptr;
    QLabel *m_disclaimer = nullptr;
    QPushButton *m_pulsanti[2] = {nullptr, nullptr};
};
