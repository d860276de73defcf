#pragma once

// The case header window: number, year, progressive number, creditor,
// debtor and cause of a new case ("Nuovo"), of an existing one ("Modifica"),
// or of a copy ("Duplica"). "&Avanti" writes the archive (through the
// header logic, in one transaction), fills the header of PraticaCorrente and
// writes "OK" into the opener's strAzione; "C&hiudi", Esc and the close box
// write "Annulla" and change nothing.

#include "common/core/Finestra.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gestione
{

class DatiTestataPratica : public QDialog, public Finestra
{
    Q_OBJECT
  public:
    explicit DatiTestataPratica(QWidget *parent = nullptr);

    // Set by the opener before Carica().
    QString strStato;                 // "Nuovo", "Modifica", "Duplica"
    int intOpzioniDuplicazione = 0;   // "Duplica": 0 same number, otherwise a new number
    bool bStampaDirettamente = false; // confirms itself when shown
    QString strChiavePratica;         // case to change or copy; afterwards the case written

    // Fills the window for its state (caption, fields, read-only parts).
    // Called once; in state "Nuovo" the opener may preset the three key
    // fields after it.
    void Carica();

    // "&Avanti": true when the case was written and the window closed.
    bool Avanti();
    void Chiudi();

    // The checks made when the focus leaves the year or the number field.
    bool ValidaAnno();
    // With `proponi` an empty number gets the next free one. False when an
    // existing case was rejected (both fields are then empty).
    bool ValidaNumero();

    QLineEdit *txtNumero = nullptr;
    QLineEdit *txtAnno = nullptr;
    QLabel *lblTrattino = nullptr;
    QLineEdit *txtProgressivo = nullptr;
    QLineEdit *txtCreditore = nullptr;
    QLineEdit *txtDebitore = nullptr;
    QLineEdit *txtCausaleCredito = nullptr;
    // Under the creditor, the debtor and the causale: how many characters
    // each takes and how many are left.
    QLabel *lblLimiteCreditore = nullptr;
    QLabel *lblLimiteDebitore = nullptr;
    QLabel *lblLimiteCausale = nullptr;
    QLabel *imgHelp = nullptr;
    QPushButton *cmdMenu_Nuovo[2] = {};

    void done(int r) override;

  protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    void rendiFisso(QLineEdit *campo);
    void mostraProgressivo(bool visibile);
    void rifiutaEsistente();
    void esito(const QString &azione);
    bool m_caricata = false;
    bool m_esitoScritto = false;
    bool m_euroLetto = true;
    QString m_chiaveRiga; // "Modifica": the key the case's row carries
    bool m_inAvanti = false;
    // A year just refused: it is selected whenever its box gets the focus
    // back, until the user types or clicks in it.
    bool m_annoDaSelezionare = false;
    // A year after the last the program computes is refused, the focus back on it.
    bool annoNeiLimiti();
};

// Runs the header window as its openers do: straight confirmation when
// bStampaDirettamente is set (shown only if that fails), otherwise modal.
void EseguiTestata(DatiTestataPratica &finestra);

} // namespace gestione
