#pragma once
// "Ripristino dell'archivio delle pratiche": the backup catalogue, newest
// copy first; the search for copies that the catalogue does not know; the
// deletion of a catalogue row; and the restore of the selected copy.

#include "archive/restore/Ripristino.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QTableWidget;

namespace archivio
{

class frmRestore : public QDialog
{
    Q_OBJECT
  public:
    explicit frmRestore(QWidget *parent = nullptr);
    ~frmRestore() override;

    void CaricaSalvataggi();
    void EliminaSalvataggio();
    void CercaSalvataggi();
    void Ripristina();

    QTableWidget *grdSalvataggi() const { return m_griglia; }
    QLabel *Label1() const { return m_label1; }
    QLabel *lblAttendere() const { return m_attendere; }
    QLabel *lblAttendere2() const { return m_attendere2; }
    // Buttons by their index: 3 search, 0 restore, 4 delete, 1 close.
    QPushButton *cmdMenu(int indice) const { return m_pulsanti.value(indice); }

    // What the window hands the restore (Retry/Cancel box and messages);
    // replaceable for tests.
    Interlocutore interlocutore;

  public slots:
    void reject() override;

  protected:
    void resizeEvent(QResizeEvent *e) override;

  private:
    void aggiornaPulsanti();
    int rigaScelta(const QString &messaggio);

    QTableWidget *m_griglia = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_attendere = nullptr;
    QLabel *m_attendere2 = nullptr;
    QMap<int, QPushButton *> m_pulsanti;
    bool m_interrotta = false; // "C&hiudi" pressed during a search
};

} // namespace archivio
