#pragma once

// The small dialog that moves the end date of the open case forward. The
// caller sets strNuovaData and `conferma` (which writes the date into the case
// window's end-date box) and runs it modally; "&Conferma" also writes the
// date into PraticaCorrente.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class CorrezioneDataFinale : public QDialog
{
    Q_OBJECT
  public:
    explicit CorrezioneDataFinale(QWidget *parent = nullptr);

    QString strNuovaData;
    // The case's start date, which the new end date may not precede (the
    // recorded one unless the caller says otherwise).
    QString strDataInizio;
    std::function<void(const QString &)> conferma;

    // Loading: message and proposed date (also done when first shown).
    void Carica();
    // "&Conferma": false (and a warning) when the date is empty or before the start.
    bool Conferma();

    QLabel *lblMessaggio = nullptr;
    QLineEdit *txtDataFinale = nullptr;
    QPushButton *cmdCalendario = nullptr;
    QPushButton *cmdMenu = nullptr;

  protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

  private:
    bool m_caricato = false;
};

// A masked date box "99-99-9999" whose empty text reads "  -  -    ", with the
// date-field keys and the whole text selected on focus.
QLineEdit *CreaCampoDataPratica(QWidget *padre, const QString &nome);
// Opens the calendar on a date box.
void ApriCalendario(QLineEdit *campo);
