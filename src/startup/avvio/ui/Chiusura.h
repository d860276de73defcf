#pragma once

// The farewell window that the main window shows, modally, before the program
// ends: "&Conferma chiusura" writes "OK" into the caller's strAzione,
// "&Riprendi" and the close box write "Annulla".

#include "common/core/Finestra.h"
#include "startup/avvio/ui/Presentazione.h"

#include <QDialog>

class QPushButton;

class Chiusura : public QDialog, public Finestra
{
    Q_OBJECT
  public:
    explicit Chiusura(QWidget *parent = nullptr);

    void Carica();

    QPushButton *cmdMenu_Nuovo(int indice) const { return m_pulsanti[indice]; }
    EtichettaAggiornamento *lblAggiornamento() const { return m_aggiornamento; }
    Intestazione *intestazione() const { return m_intestazione; }

  protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

  private:
    void rispondi(const QString &azione);

    Intestazione *m_intestazione = nullptr;
    EtichettaAggiornamento *m_aggiornamento = nullptr;
    RiquadroUtente *m_utente = nullptr;
    QPushButton *m_pulsanti[2] = {nullptr, nullptr};
    bool m_risposto = false;
};
