#pragma once

// The program's own message dialog: a message, an icon and a row of buttons
// whose captions the caller chooses. Laid out in twips as it was designed
// (client 4590 x 1845, label at 930/240, buttons 150 twips apart), and grown
// with the screen and the message.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

class msgform : public QDialog
{
    Q_OBJECT
public:
    explicit msgform(QWidget *parent = nullptr);

    // Result: index of the button that closed the dialog. Esc and the close
    // box give the last button, the safe answer of every question.
    int pressed = 0;
    bool bOnTop = false;
    QString strTitolo;
    QString strMessaggio;
    int intIcona = 0; // 0 none, 1 critical, 2 question, 3 exclamation, 4 information
    bool bCentered = true;
    int intPulsanteConFuoco = 0;
    QStringList arrPulsanti;
    float sngCoefficienteFont = 1.0f;

    // Builds the dialog from the members (the loading of the dialog); done
    // once, before it is shown. Shown without it, it loads itself.
    void Carica();

    QPushButton *cmdPulsante(int i) const { return m_pulsanti.value(i); }
    QLabel *lblMessaggio() const { return m_messaggio; }
    int numeroPulsanti() const { return int(m_pulsanti.size()); }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void premi(int k);
    bool m_caricato = false;
    bool m_deciso = false;
    QLabel *m_icona = nullptr;
    QLabel *m_messaggio = nullptr;
    QList<QPushButton *> m_pulsanti;
};
