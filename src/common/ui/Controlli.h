#pragma once

// Small helpers on the controls of many windows.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAbstractButton;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QStatusBar;
class QTableWidget;
class QWidget;

// Runs `azione` each time `w` changes width, once its new size is in place:
// a grid's viewport narrows when its vertical scroll bar shows, and its
// columns follow the room it has.
void AllaLarghezza(QWidget *w, std::function<void()> azione);

// Selects the whole text of a field.
void SelezionaTesto(QLineEdit *campo);

// Index of the first entry that begins with the text (upper-cased on both
// sides unless `esatto`); -1 when none.
int CercaInLista(const QComboBox *lista, const QString &testo, bool esatto = false);
int CercaInLista(const QListWidget *lista, const QString &testo, bool esatto = false);

// Index of the first checked option; the number of options when none is.
int OpzioneSelezionata(const QList<QAbstractButton *> &opzioni);

// Refreshes the list of removable drives of a window (rebuilt only when the
// set of removable roots changed), then shows the list when it has entries
// and the label when it has none.
void ElencaUnitaRemovibili(QListWidget *lstUnita, QLabel *lblUnita);

// Grid cells, rows and columns counted from 1 as the grid shows them.
// Without a value: the cell's text. With one: writes it and returns true.
QVariant LeggiCellaGriglia(QTableWidget *griglia, int riga, int colonna, const QVariant &valore = QVariant());

// A window's own status bar showing the hints of its controls: true when
// `e` was such a hint and the bar now shows it (the window's event() returns
// true then).
bool SuggerimentoNellaBarra(QEvent *e, QStatusBar *barra);
