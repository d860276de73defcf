#pragma once
// The small dialog in which the user picks the folder and the name of the
// file a printout is exported to. It proposes the caller's name and folder,
// accepts only letters, digits, blanks, "_" and "-" typed into the name (so
// no folder, drive or extension can be typed), and writes the chosen full
// name, without extension, into the caller's strNomeFile: the name on
// "&Conferma", the empty text on "&Annulla" or Esc, nothing when the window
// is closed with its close box.

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;

class SalvaFile : public QDialog
{
    Q_OBJECT

  public:
    explicit SalvaFile(QWidget *parent = nullptr);

    // Where the result goes: the caller's strNomeFile.
    QString *frmChiamante = nullptr;
    QString strNomeFileSuggerito;
    QString strPercorsoIniziale;

    // Loading: puts the proposal into the name box and opens the initial
    // folder (or its nearest existing parent). Call before showing.
    void Carica();

    // The folder open in the folder list.
    QString CartellaCorrente() const;
    // Opens a folder in the folder list (and its volume in the drive list).
    void ApriCartella(const QString &cartella);

    QLineEdit *txtFile = nullptr;
    QTreeView *Dir1 = nullptr;
    QComboBox *Drive1 = nullptr;
    QPushButton *cmdConferma = nullptr; // cmdMenu(0)
    QPushButton *cmdAnnulla = nullptr;  // cmdMenu(1)

    // The characters a name may be typed with.
    static const QString CaratteriAmmessi;

  protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void Conferma();
    void Annulla();
    void CambiaUnita(int indice);
    void MostraCartella();
    bool sullaStrada(const QString &cartella) const;

    QFileSystemModel *m_modello = nullptr;
    QTimer *m_riporta = nullptr; // brings the proposed folder back into view
    QString m_cartella;
    bool m_mostrando = false;
    bool m_sceltaUtente = false; // the user took the list in hand: stop following the background reading
};
