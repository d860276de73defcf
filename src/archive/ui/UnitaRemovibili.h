#pragma once
// "Selezione unità": the removable drives of the machine, each with whether
// the program can write on it, read again every 5 seconds while the dialog
// is open. A drive that cannot be written is refused.

#include "common/core/File.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace archivio
{

class UnitaRemovibili : public QDialog
{
    Q_OBJECT
  public:
    explicit UnitaRemovibili(QWidget *parent = nullptr);
    ~UnitaRemovibili() override;

    // The chosen root ("" when none was chosen): what the caller's strUnità receives.
    QString strUnità;

    // Brings the list up to date; rebuilt only when the set of drives changed.
    void ElencaUnitaRemovibili();

    QListWidget *lstUnità() const { return m_lista; }
    QLabel *lblUnità() const { return m_etichetta; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdAnnulla() const { return m_annulla; }
    QTimer *Timer1() const { return m_timer; }

    // The source of the drives (tests); empty: the system's removable volumes.
    static void impostaFonteUnita(std::function<QList<UnitaRemovibile>(bool verificaScrittura)> fonte);

  private:
    void conferma();
    void annulla();

    QListWidget *m_lista = nullptr;
    QLabel *m_etichetta = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_annulla = nullptr;
    QTimer *m_timer = nullptr;
};

// Shows the dialog modally and returns the chosen root, "" when given up.
QString ScegliUnitaRemovibile(QWidget *parent);

} // namespace archivio
