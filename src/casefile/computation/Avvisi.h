#pragma once

// The warnings of a computation: what its figures rest on that the user must
// know although nothing stopped it (a usury category missing from its table,
// quarters without a published threshold, Euribor fixings taken from an
// earlier month). The statement builders and the computation add them to
// the list of their context; the case window lists them in one message after
// the computation and on its results tab.

#include "common/core/TestoTasso.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Adds `testo` unless the list holds it already: a warning met at every row
// of a pass is said once.
void AggiungiAvviso(QStringList &avvisi, const QString &testo);
void AggiungiAvvisi(QStringList &avvisi, const QStringList &altri);

// The warnings of a computation or of a statement's construction: the list
// holds them as the window says them, and it keeps beside each that names a
// rate its printed twin, the same sentence with its rates as the reports'
// rate column says them (FormaTasso). The window shows the list; every
// report prints `Stampati()`.
class ElencoAvvisi : public QStringList
{
  public:
    using QStringList::QStringList;
    ElencoAvvisi() = default;

    // The warnings as a printed report says them, in the list's order.
    QStringList Stampati() const;

  private:
    friend void AggiungiAvvisoConTassi(ElencoAvvisi &, const std::function<QString(FormaTasso)> &);
    friend void AggiungiAvvisi(ElencoAvvisi &, const ElencoAvvisi &);
    // Printed text by the text the window shows, for the warnings whose two
    // forms differ: the window's form keeps every decimal of a rate, so one
    // shown text has one printed twin.
    QHash<QString, QString> m_stampati;
};

// Adds the warning `testo` builds, in each form, unless the list holds it.
void AggiungiAvvisoConTassi(ElencoAvvisi &avvisi, const std::function<QString(FormaTasso)> &testo);
// Adds the warnings of `altri` not yet held, with their printed twins.
void AggiungiAvvisi(ElencoAvvisi &avvisi, const ElencoAvvisi &altri);

// The caption of the warnings' block that ends the results tab and every
// case report, on both routes.
extern const QString TitoloAvvisiCalcolo; // "Avvertenze del calcolo"

// A rate of a series published month by month taken, for months without a
// quotation of their own, from the latest earlier one: "Tasso Euribor a 3
// mesi (360 giorni) disponibile fino al 04-05-2026: per luglio-novembre 2026
// è applicata la quotazione di maggio". `serie` names the series; each
// fixing day comes with the months (their first days) that took it.
struct QuotazioneApplicata {
    QDate fixing;
    QList<QDate> mesi;
};
QString AvvisoQuotazionePrecedente(const QString &serie, const QList<QuotazioneApplicata> &usate);
// Months (their first days) as the warnings name them: "luglio-novembre
// 2026", "dicembre 2026-febbraio 2027", "febbraio 2005, aprile 2005".
QString TestoPeriodoMesi(QList<QDate> mesi);

// The one message shown after a computation with warnings; carriage returns
// break its lines, as every message of the program. Empty without warnings.
QString MessaggioAvvisiCalcolo(const QStringList &avvisi);

// THE ONE WORDING of the warning for a period whose rate is not yet published,
// which the computation ran on the rate of an earlier period: every family
// that carries its rate forward (late payment, social security, yields,
// Euribor) says it with these words, e.g.
//   "Il tasso di mora del 1° semestre 2027 non è ancora pubblicato: è stato
//    usato quello del semestre precedente (10,400%)"
// `tasso` names the rate after "Il tasso " ("di mora"), `periodo` the period
// without its rate ("1° semestre 2027", TestoSemestre), `periodoUsato` the
// period whose rate was used ("semestre precedente", "2° semestre 2026"),
// `tassoUsato` that rate in percent, as applied (points included), said in
// the form `forma` ("(10,400%)" in the window, "(10,4000%)" in a report).
QString AvvisoTassoNonPubblicato(const QString &tasso, const QString &periodo, const QString &periodoUsato,
                                 double tassoUsato, FormaTasso forma);
// The calendar half-year of a day as the warnings name it: "1° semestre 2027".
QString TestoSemestre(const QDate &giorno);
