#pragma once

// The four preference dialogs of the menu "&Preferenze". Each shows the
// stored choice when it opens; "&Conferma" writes it (PreferenzeUtente.h)
// and closes, "C&hiudi" or the close box closes without writing.

#include <QDialog>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class DialogoPreferenza : public QDialog
{
    Q_OBJECT
  public:
    QPushButton *cmdMenu[2] = {};
    virtual void Conferma() = 0;

  protected:
    DialogoPreferenza(const char *nome, const QString &titolo, QWidget *parent);
    // Adds the option array to the body; index 0 selected.
    QList<QRadioButton *> opzioni(const char *nome, const QStringList &testi, QVBoxLayout *dove = nullptr);
    void seleziona(const QList<QRadioButton *> &o, int indice);
    static int scelta(const QList<QRadioButton *> &o);
    void finisci();
    QVBoxLayout *m_corpo = nullptr;
};

class Pref_SimboloEuro : public DialogoPreferenza
{
    Q_OBJECT
  public:
    explicit Pref_SimboloEuro(QWidget *parent = nullptr);
    QList<QRadioButton *> optEuro;
    void Conferma() override;
};

class Pref_Finestre : public DialogoPreferenza
{
    Q_OBJECT
  public:
    explicit Pref_Finestre(QWidget *parent = nullptr);
    QCheckBox *chkCopyright = nullptr, *chkNovita = nullptr, *chkSalvaPosizione = nullptr;
    QList<QRadioButton *> optAllinea;
    void Conferma() override;
};

class Pref_Stampe : public DialogoPreferenza
{
    Q_OBJECT
  public:
    explicit Pref_Stampe(QWidget *parent = nullptr);
    QList<QRadioButton *> optStampe;
    void Conferma() override;
};

class Pref_ArrotondamentoISTAT : public DialogoPreferenza
{
    Q_OBJECT
  public:
    explicit Pref_ArrotondamentoISTAT(QWidget *parent = nullptr);
    QList<QRadioButton *> optMetodo;
    QPushButton *imgHelp = nullptr;
    void Conferma() override;
};
