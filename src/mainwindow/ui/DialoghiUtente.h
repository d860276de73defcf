/*
 * Offers dialogs whose widgets are public, so that other code can read or drive them directly.
 * Input goes in through members or constructor arguments; the outcome comes back as the dialog
 * result and, for the update notice, also through the strAzione of the given Finestra.
 */
#pragma once

// The user's data dialog (DatiUtente) with its privacy notice
// (InformativaPrivacy), the wait window (Attendere) and the update notice
// (msgAggiornamento).

#include "common/core/Finestra.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class DatiUtente : public QDialog
{
    Q_OBJECT
  public:
    explicit DatiUtente(QWidget *parent = nullptr);
    QString strAzione;
    QString strUserName;
    QString strUserCompany;
    // Fills the fields from the members (call after setting them).
    void Carica();

    QLineEdit *txtUtente = nullptr, *txtSocieta = nullptr;
    QLabel *lblPrivacy = nullptr;
    QPushButton *cmdMenu[2] = {};

    void Conferma();
    void MostraInformativa();

  protected:
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    // True while Conferma() warns about missing data; the exit check then lets an empty field go.
    bool m_avvisando = false;
};

class InformativaPrivacy : public QDialog
{
    Q_OBJECT
  public:
    explicit InformativaPrivacy(QWidget *parent = nullptr);
    QPlainTextEdit *txtPrivacy = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;

  private:
    // Set at the first show, after which the window is not placed again.
    bool m_posizionata = false;
};

// It has no buttons and sets no modality: showing and closing it is up to its user.
class Attendere : public QDialog
{
    Q_OBJECT
  public:
    explicit Attendere(QWidget *parent = nullptr);
    QLabel *lblMessaggio = nullptr;
};

class msgAggiornamento : public QDialog
{
    Q_OBJECT
  public:
    msgAggiornamento(Finestra *principale, bool bIndiciDaAggiornare, bool bEseguibileDaAggiornare,
                     QWidget *parent = nullptr);
    QLabel *lblAggiornaIndici = nullptr, *lblAggiornaEseguibile = nullptr;
    QPushButton *cmdAggiornaOra = nullptr, *cmdAggiornaInSeguito = nullptr;

  private:
    // Not owned and possibly null; otherwise it must outlive the dialog, whose buttons write to
    // it.
    Finestra *m_principale;
};
