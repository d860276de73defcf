#pragma once

// The base of the result windows of the revaluation and the devaluation:
// read-only amount boxes, the frame of the computation's data, the index
// rows with the blinking warning of a stale index, the table of euro and
// lire, the blue note and the three buttons (print, close, explanatory
// text). Each window builds these pieces in its own order, with its own
// figures between them, so that Tab follows what it shows.

#include "calculators/common/IndiciPeriodo.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QWidget;

namespace calcolatori
{

// A read-only box for a figure: right aligned, Arial bold.
QLineEdit *CasellaRisultato(QWidget *padre, const QString &nome);
// A label with its object name.
QLabel *EtichettaRisultato(QWidget *padre, const QString &nome, const QString &testo = QString());
// The background of a box.
void SfondoCasella(QWidget *casella, const QColor &colore);

class FinestraRisultatoIndici : public FinestraCalcolatore
{
    Q_OBJECT
  public:
    bool modale() const { return m_modale; }
    bool lampeggio() const { return m_lampeggio; }
    // "&Visualizza/Stampa": the printouts' hook (word processor or preview).
    virtual void Stampa() = 0;
    // The explanatory text on the clipboard.
    virtual void CreaTestoMotivazione() = 0;

    QLabel *lblDataInizio = nullptr, *lblDataFine = nullptr, *lblSomma = nullptr, *lblIndice = nullptr;
    QLineEdit *txtIndiceInizio = nullptr, *txtIndiceFine = nullptr, *txtCoeffCorrezione = nullptr;
    QLabel *lblPeriodoInizio = nullptr, *lblPeriodoFine = nullptr, *lblIndiceNonCorretto = nullptr;
    QLabel *Label9 = nullptr;
    QList<QPushButton *> cmdMenu_Nuovo; // 0 print, 1 close, 2 explanatory text
    QTimer *Timer1 = nullptr;

  protected:
    FinestraRisultatoIndici(QWidget *padre, const QString &nome, int contestoGuida, bool modale);

    // The labels of the computation's data (start and end date, sum, index
    // series), showing question marks until a computation fills them.
    void CreaEtichetteDati();
    // The frame " Dati per il calcolo " (one row a caption and its label,
    // the labels in bold), then the index rows: "a quo" and "ad quem"
    // indices with their periods below, the correction coefficient, and the
    // red warning of a stale index on the right, hidden until a computation
    // shows it; it blinks between its text and nothing.
    void AggiungiDatiEIndici(QVBoxLayout *layout, const QList<QPair<QString, QLabel *>> &righe);
    // The table of the results: the captions "EURO" and "LIRE" over
    // columns 1 and 2 of row 0; the window fills rows 1 on, then adds it.
    QGridLayout *CreaTabellaEuroLire();
    void AggiungiTabellaEuroLire(QVBoxLayout *layout, QGridLayout *tabella);
    // Label9: the note under the figures, in blue.
    QLabel *CreaNota(const QString &testo);
    // The buttons "Visualizza/Stampa" (0), "Chiudi" (1) and the explanatory
    // text (2), laid out print, text, close, in a row added to `layout`;
    // the focus on the first.
    void CreaPulsanti(QBoxLayout *layout);

    void MostraRiepilogo(const RiepilogoPeriodo &r);
    // The stale-index warning (empty: none; its line breaks are carriage
    // returns) with the coefficient box marked while it shows, the index
    // values and their periods.
    void MostraIndici(const TestiIndici &t);

  private:
    // One beat of the warning's blinking: its text, then nothing.
    void Lampeggia();
    void accendiAvviso(bool acceso);

    bool m_modale;
    bool m_lampeggio = false;
};

} // namespace calcolatori
