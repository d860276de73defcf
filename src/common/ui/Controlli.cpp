/*
 * Gathers independent helpers for lists, option buttons, grids, status bars and resizing. They
 * keep no shared state: each works on the controls passed in, and the width watcher lives as a
 * child of the widget it watches. The two list searches differ only in how they read an entry and
 * share one template for the comparison.
 */
#include "common/ui/Controlli.h"

#include "common/core/File.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QResizeEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>

void SelezionaTesto(QLineEdit *campo)
{
    // Under an input mask the displayed text includes the blank positions, which text() can leave
    // out, so its length covers the whole field.
    if (campo)
        campo->setSelection(0, int(campo->displayText().size()));
}

namespace {
template <typename Fn>
int cerca(int conteggio, Fn voce, const QString &testo, bool esatto)
{
    for (int i = 0; i < conteggio; ++i) {
        // Only as many characters as the text has are compared, so "ro" finds "Roma". An empty
        // text matches the first entry, if there is one.
        const QString inizio = voce(i).left(testo.size());
        if (esatto ? inizio == testo : inizio.toUpper() == testo.toUpper())
            return i;
    }
    return -1;
}
} // namespace

int CercaInLista(const QComboBox *lista, const QString &testo, bool esatto)
{
    return cerca(lista->count(), [lista](int i) { return lista->itemText(i); }, testo, esatto);
}

int CercaInLista(const QListWidget *lista, const QString &testo, bool esatto)
{
    return cerca(lista->count(), [lista](int i) { return lista->item(i)->text(); }, testo, esatto);
}

int OpzioneSelezionata(const QList<QAbstractButton *> &opzioni)
{
    // Null buttons are skipped but keep their place in the numbering.
    for (int i = 0; i < opzioni.size(); ++i)
        if (opzioni[i] && opzioni[i]->isChecked())
            return i;
    return int(opzioni.size());
}

void ElencaUnitaRemovibili(QListWidget *lstUnita, QLabel *lblUnita)
{
    const QList<UnitaRemovibile> attuali = ElencoUnitaRemovibili(false);
    QString insiemeAttuale, insiemeElencato;
    for (const UnitaRemovibile &u : attuali)
        insiemeAttuale += u.radice + QLatin1Char(' ');
    // The roots are recovered from the captions and compared in order, so the same drives listed
    // in another order also cause a rebuild.
    for (int i = 0; i < lstUnita->count(); ++i)
        insiemeElencato += RadiceDiVoce(lstUnita->item(i)->text()) + QLatin1Char(' ');
    if (insiemeAttuale != insiemeElencato) {
        lstUnita->clear();
        for (UnitaRemovibile u : attuali) {
            // Pending events run between one drive and the next, so handlers can meet the list
            // partly filled.
            QCoreApplication::processEvents();
            u.scrivibile = UnitaScrivibile(u.radice);
            lstUnita->addItem(VoceUnitaRemovibile(u));
        }
    }
    lstUnita->setVisible(lstUnita->count() > 0);
    if (lblUnita)
        lblUnita->setVisible(lstUnita->count() == 0);
}

QVariant LeggiCellaGriglia(QTableWidget *griglia, int riga, int colonna, const QVariant &valore)
{
    QTableWidgetItem *cella = griglia->item(riga - 1, colonna - 1);
    // An invalid QVariant means reading; to blank a cell, pass an empty string.
    if (!valore.isValid())
        return cella ? cella->text() : QString();
    // A cell never written has no item, so one is created; the grid takes ownership of it.
    if (!cella) {
        cella = new QTableWidgetItem;
        griglia->setItem(riga - 1, colonna - 1, cella);
    }
    cella->setText(valore.toString());
    return true;
}

bool SuggerimentoNellaBarra(QEvent *e, QStatusBar *barra)
{
    if (e->type() != QEvent::StatusTip)
        return false;
    barra->showMessage(static_cast<QStatusTipEvent *>(e)->tip());
    return true;
}

namespace
{
// Being a child of the widget, the filter is destroyed with it. It lets every event through, so
// the widget still handles its own resizing.
class FiltroLarghezza : public QObject
{
  public:
    FiltroLarghezza(QWidget *w, std::function<void()> azione) : QObject(w), m_azione(std::move(azione))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize) {
            const auto *r = static_cast<QResizeEvent *>(e);
            // Changes of height alone are ignored: from 300 x 200 to 300 x 180 nothing runs.
            if (r->size().width() != r->oldSize().width())
                m_azione();
        }
        return false;
    }

  private:
    std::function<void()> m_azione;
};
} // namespace

void AllaLarghezza(QWidget *w, std::function<void()> azione)
{
    new FiltroLarghezza(w, std::move(azione));
}
