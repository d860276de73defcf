#pragma once

// Pieces shared by the result windows of the revaluation and the
// devaluation: read-only amount boxes, the frame of the computation's data,
// the index rows with the blinking warning of a stale index, and the three
// buttons (print, close, explanatory text).

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace calcolatori
{

// A read-only box for a figure: right aligned, Arial bold.
QLineEdit *CasellaRisultato(QWidget *padre, const QString &nome);
// A label with its object name.
QLabel *EtichettaRisultato(QWidget *padre, const QString &nome, const QString &testo = QString());
// The background of a box.
void SfondoCasella(QWidget *casella, const QColor &colore);

// The labels of the computation's data common to both windows (start and
// end date, sum, index series), showing question marks until a computation
// fills them.
struct EtichetteDatiCalcolo {
    QLabel *lblDataInizio = nullptr, *lblDataFine = nullptr, *lblSomma = nullptr, *lblIndice = nullptr;
};
EtichetteDatiCalcolo CreaEtichetteDatiCalcolo(QWidget *padre);

// The table of the results: the captions "EURO" and "LIRE" over columns 1
// and 2 of row 0.
QGridLayout *CreaTabellaEuroLire(QWidget *padre);

// The frame " Dati per il calcolo ": one row a caption and its label, the
// labels in bold.
QGroupBox *RiquadroDatiCalcolo(QWidget *padre, const QList<QPair<QString, QLabel *>> &righe);

// The index rows: "a quo" and "ad quem" indices with their periods below,
// the correction coefficient, and the red warning of a stale index on the
// right, hidden until a computation shows it; `Timer1` makes it blink.
struct IndiciRisultato {
    QLineEdit *txtIndiceInizio = nullptr, *txtIndiceFine = nullptr, *txtCoeffCorrezione = nullptr;
    QLabel *lblPeriodoInizio = nullptr, *lblPeriodoFine = nullptr, *lblIndiceNonCorretto = nullptr;
    QTimer *Timer1 = nullptr;
};
QGridLayout *CreaIndiciRisultato(QWidget *finestra, IndiciRisultato &indici);
// The stale-index warning (empty: none; its line breaks are carriage
// returns), the coefficient box marked while it shows, the index values and
// their periods.
void MostraIndiciRisultato(const IndiciRisultato &indici, const QString &avviso, const QString &indiceInizio,
                           const QString &periodoInizio, const QString &indiceFine,
                           const QString &periodoFine, const QString &coefficiente);
// One beat of the warning's blinking: white text when `acceso`, red otherwise.
void LampeggiaAvviso(QLabel *avviso, bool acceso);

// The buttons "Visualizza/Stampa" (0), "Chiudi" (1) and the explanatory
// text (2), laid out print, text, close, in a row added to `layout`.
QList<QPushButton *> CreaPulsantiRisultato(QWidget *finestra, QBoxLayout *layout);

} // namespace calcolatori
