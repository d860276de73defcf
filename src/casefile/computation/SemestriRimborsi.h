#pragma once

// The half-year rule of tax refunds (art. 44 D.P.R. 602/1973), in one place:
// interest is due at the half-yearly rate for each whole calendar half-year
// between a payment and the refund, the first whole one left out; a part of
// a half-year earns nothing, and a half-year earns on what stayed due all
// through it. Each payment counts its half-years from its own date. The
// statement builder asks which half-years earn, the period computation what
// a period earns and on what, the row-state step where the rate of the next
// period comes from.

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace rimborsi
{

// The first day of the calendar half-year of `d` (1 January or 1 July).
QDate InizioSemestre(const QDate &d);
// The last day of the half-year that begins on `inizio`.
QDate FineSemestre(const QDate &inizio);
// True on the last day of a calendar half-year (30 June, 31 December).
bool ChiudeSemestre(const QDate &d);

// The first whole half-year after a payment on `versamento`: the one that
// begins that very day, or else the next one.
QDate PrimoSemestreIntero(const QDate &versamento);
// True when the half-year that begins on `semestre` earns interest for a
// payment on `versamento` refunded by `rimborso`: it comes after the first
// whole half-year and ends by the refund.
bool SemestreFruttifero(const QDate &semestre, const QDate &versamento, const QDate &rimborso);
// True when the period from `precedente` to `data` lies in the half-year the
// rule leaves out: the first whole one after a payment on `versamento`,
// whole by the refund on `rimborso`. Its rows earn nothing and say why.
bool NelSemestreEscluso(const QDate &precedente, const QDate &data, const QDate &versamento,
                        const QDate &rimborso);

// What a period of a tax refund earns, and the note that says why a
// half-year, or a sum in it, earns nothing.
struct MaturazionePeriodo {
    double interessi = 0;
    QString nota; // empty: nothing to say
};

// The half-years of one pass of a tax-refund computation. Each payment earns
// from its own date: the first one (the case's capital, paid on the start
// date) through the rates of the statement, whose half-year left out bears
// 0; each later payment (a new sum) by leaving it out of the base of its own
// first whole half-year. Only a period that closes a half-year earns, on the
// smallest base that earned all through that half-year; a period inside a
// half-year, or a second row on the day that closes it, earns nothing.
// A refund lowers the base; it repays the earliest payments first, so a
// later payment not earning yet is left out of what remains due.
class SemestriVersamenti
{
  public:
    // `versamento` is the first payment (the case's start date), `rimborso`
    // the refund (its end date); `simboloEuro` writes the sums in the notes.
    SemestriVersamenti(const QDate &versamento, const QDate &rimborso, const QString &simboloEuro);

    // The period from `precedente` to `data`, begun on `base` at the
    // half-yearly rate `tasso` (percent) that the statement gives it.
    MaturazionePeriodo Periodo(const QDate &precedente, const QDate &data, double base, double tasso);

    // A later payment of `importo` on `data`, made at the statement row
    // numbered `riga`: it is in the base of the periods after that row. The
    // same row given again (a period computed again) replaces its sum.
    void NuovoVersamento(int riga, const QDate &data, double importo);

  private:
    struct Versamento {
        QDate data;
        double importo = 0;
    };
    // The later payments in the base that do not earn in the half-year that
    // begins on `semestre`: it is their first whole one, or it is their own.
    double nonFruttiferi(const QDate &semestre) const;

    QDate versamento_, rimborso_;
    QString simboloEuro_;
    std::optional<double> baseMinima_; // of the half-year in progress
    QMap<int, Versamento> successivi_;
};

// True when a statement row sets the rate of the next period: a half-year
// bears the rate its own rows give it, and a movement inside it (whatever
// its rate cell says) changes nothing.
inline bool RigaDaCuiIlTasso(bool rigaAutomatica)
{
    return rigaAutomatica;
}

} // namespace rimborsi
