#pragma once

// The information dialogs: a formatted text on the HTML label, one or two
// buttons and, in three of them, the box "Non visualizzare più in futuro
// questa scheda" that switches a preference of `Preferenze` off. The label
// handles no link: these texts have none, and no host call is registered.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace htmllabel
{
class HTMLLabel_Interessi;
}

namespace gestione
{

class DialogoInformazioni : public QDialog
{
    Q_OBJECT
  public:
    struct Descrizione {
        QString nome; // window name (section of "Finestre.ini")
        QString titolo;
        QString html;
        QString prosegui;      // caption of the first button
        QString aiuto;         // caption of the second button
        QString preferenza;    // empty: no check box
        int contestoAiuto = 0; // 0: the second button only closes
    };
    explicit DialogoInformazioni(const Descrizione &d, QWidget *parent = nullptr);

    htmllabel::HTMLLabel_Interessi *HTMLLabel1 = nullptr;
    QCheckBox *chkNonVisualizzare = nullptr;
    QPushButton *cmdProsegui = nullptr;
    QPushButton *cmdHelp = nullptr;

    void done(int r) override;

  protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    Descrizione m_d;
    bool m_mostrata = false;
};

// The text on the new ISTAT rounding, as the dialog shows it.
QString TestoCambioArrotondamentoCoefficienti();

DialogoInformazioni::Descrizione InformazioniCambioArrotondamentoCoefficienti();
DialogoInformazioni::Descrizione InformazioniInserimentoDatiGiuridici();
DialogoInformazioni::Descrizione InformazioniInserimentoPagamenti();

// "Categorie di credito": `strMsg` framed as a document; 0 "Conferma",
// 1 "Scegli un'altra categoria", -1 closed another way (nothing chosen).
class MessaggioCategorieUsura : public QDialog
{
    Q_OBJECT
  public:
    explicit MessaggioCategorieUsura(const QString &strMsg, QWidget *parent = nullptr);
    int intAzioneSceltaCategoria = -1;
    htmllabel::HTMLLabel_Interessi *HTMLLabel1 = nullptr;
    QPushButton *cmdConferma = nullptr;
    QPushButton *cmdScegli = nullptr;

    void done(int r) override;

  protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

  private:
    bool m_mostrata = false;
};

} // namespace gestione
