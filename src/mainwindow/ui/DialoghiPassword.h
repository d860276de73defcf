#pragma once

// The archive password's dialogs: frmLogin creates, verifies or changes the
// password and writes bLoginOK into the window that opened it;
// msgChiediPassword asks whether the archive is to be protected and writes
// intAzione (0 protect, 1 free access) into the main window. The work is
// Password.h's; these only show it.

#include "common/core/Finestra.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog, public Finestra
{
    Q_OBJECT
  public:
    explicit frmLogin(Finestra *chiamante, QWidget *parent = nullptr, const QString &strCaption = QString());

    QLineEdit *txtPrimaPassword = nullptr, *txtConfermaPrimaPassword = nullptr;
    QLineEdit *txtPassword = nullptr, *txtNuovaPassword = nullptr, *txtConfermaPassword = nullptr;
    QFrame *fraNuova = nullptr, *fraModifica = nullptr;
    QLabel *lblImpostata = nullptr, *lblConfermaPrima = nullptr, *lblIstruzioni = nullptr;
    QPushButton *cmdMenu[3] = {};

    bool ModoCreazione() const { return m_nuova; }
    bool ModoModifica() const { return m_modifica; }

    void Conferma();
    void Annulla();
    void Modifica();

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;
    void showEvent(QShowEvent *e) override;

  private:
    // The current password typed in change mode, checked when its field is
    // left; false (message shown, field emptied) when it is wrong.
    bool verificaPasswordAttuale();
    // The box in which Enter confirms: the last one the mode shows.
    QLineEdit *ultimoCampo() const;
    void esito(bool ok);
    bool m_nuova = false;
    bool m_modifica = false;
    bool m_posizionata = false;
};

// The gate before a command that shows or moves case data, with the password
// dialog over `padre`: true when the command may go on. Asks at most once in
// a run (see AccessoConsentito).
bool SbloccaDatiPratiche(QWidget *padre);

class msgChiediPassword : public QDialog, public Finestra
{
    Q_OBJECT
  public:
    explicit msgChiediPassword(Finestra *principale, QWidget *parent = nullptr);
    QLabel *Label1 = nullptr;
    QPushButton *cmdMenu[2] = {};

    void Scegli(int indice);

  protected:
    void reject() override {}
};
