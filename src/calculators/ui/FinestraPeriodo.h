#pragma once

// The base of the input windows of the revaluation and the devaluation: the
// period and sum fields, the index options, the buttons "Calcola" and
// "Chiudi", and the dates checked against each other when the end date is
// left and at "Calcola".
// Each window builds these pieces in its own order, with its own options
// between them, so that Tab follows what it shows.

#include "calculators/common/IndiciPeriodo.h"
#include "calculators/ui/SupportoFinestre.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace calcolatori
{

class FinestraPeriodoSomma : public FinestraCalcolatore
{
    Q_OBJECT
  public:
    bool modale() const { return m_modale; }
    // "&Calcola": checks, notices, computation, result window.
    virtual void Calcola() = 0;

    QLineEdit *txtDataInizio = nullptr;
    QLineEdit *txtDataFine = nullptr;
    QToolButton *cmdCalendario = nullptr;
    QToolButton *cmdCalendario2 = nullptr;
    QLineEdit *txtSommaE = nullptr;
    QLineEdit *txtSomma = nullptr;
    QList<QRadioButton *> optIndice;
    QList<QPushButton *> cmdMenu_Nuovo;
    QToolButton *imgHelp = nullptr;
    // The day the index figures are read on (no month after the last one
    // ended then); invalid: the day of the computation.
    QDate oggi;

  protected:
    FinestraPeriodoSomma(QWidget *padre, const QString &nome, int contestoGuida, bool modale);

    // The start date with its calendar and the help button (at the window's
    // topic of the manual), the end date
    // with its calendar, the euro and lire boxes, laid out in rows 0-2 of
    // `griglia` under the three captions given.
    void CreaCampi(QGridLayout *griglia, const QString &didascaliaInizio, const QString &didascaliaFine,
                   const QString &didascaliaSomma);
    // The row of "Calcola" and "Chiudi"; a click whose focus move a date's
    // check refused is not carried out.
    QHBoxLayout *CreaPulsanti();
    // Euro and lire in step, the box typed in driving the other; the dates
    // checked when they are left (ValidaDataInizio, ValidaDataFine), except
    // for the widgets `esente` names.
    void CollegaCampi(const std::function<bool(QWidget *)> &esente = {});
    // The fields in which Enter moves on as Tab does, with the index options.
    QList<QWidget *> CampiConInvio() const;
    // The end date today; the calculators' legend while the window is open.
    void Avvia(QWidget *padre);

    virtual bool ValidaDataInizio() = 0;
    virtual bool ValidaDataFine() = 0;
    // The index options the period allows, once both dates are there.
    virtual void AggiornaIndiciDisponibili() = 0;
    // A start date just accepted: the options follow the period once the
    // end date is there. It is not compared with the end date, which the
    // user must still be able to reach and correct.
    bool InizioAccettato();
    // An end date just accepted, against the start date: before it, it is
    // refused with `messaggio` (the cursor stays in the end date), unless
    // the user is going back to the start date to correct that one;
    // otherwise the options follow the period. "Calcola" checks the pair
    // again whichever box was left last.
    bool FineDopoInizio(const QString &messaggio);
    // The period, the sum and the index option as the fields hold them.
    void LeggiPeriodo(DatiPeriodo &d) const;

    QString strCampoAttivo;

  private:
    int m_contestoGuida;
    bool m_modale;
    // The end date is being left for the start date or its calendar.
    bool m_versoInizio = false;
};

} // namespace calcolatori
