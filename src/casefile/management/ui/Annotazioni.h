#pragma once

// The notes of the open case: "&Conferma" puts the edited text into
// PraticaCorrente.Annotazioni and, when it changed, marks the case as not
// saved; "&Annulla" and Esc put back the notes the dialog opened with; the
// close box changes nothing. The notes reach `Dati` when the case is saved.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace gestione
{

class Annotazioni : public QDialog
{
    Q_OBJECT
  public:
    explicit Annotazioni(const QString &strAnnotazioni, QWidget *parent = nullptr);

    QPlainTextEdit *txtAnnotazioni = nullptr;
    QPushButton *cmdConferma = nullptr;
    QPushButton *cmdAnnulla = nullptr;

    void Conferma();
    void Annulla();
    // Confirmed with notes other than those it opened with.
    bool Modificate() const { return m_modificate; }

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    QString m_copia;
    bool m_modificate = false;
};

} // namespace gestione
