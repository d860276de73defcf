#pragma once

// The notes of the open case: "&Conferma" puts the edited text into
// PraticaCorrente.Annotazioni; "&Annulla" and Esc put back the notes the
// dialog opened with; the close box changes nothing. The notes reach `Dati`
// when the case is saved.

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

  protected:
    void keyPressEvent(QKeyEvent *e) override;

  private:
    QString m_copia;
};

} // namespace gestione
