#pragma once

// The half-year rule of tax refunds (art. 44 D.P.R. 602/1973), in one place:
// interest is due at the half-yearly rate for each whole calendar half-year
// between the payment and the refund, the first whole one left out; a part of
// a half-year earns nothing, and a half-year earns on what stayed due all
// through it. The statement builder asks which half-years earn, the period
// computation when a period earns and on what, the row-state step where the
// rate of the next period comes from.

#include <QDate>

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

// The base on which the period from `precedente` to `data` earns, given the
// base it had (`base`): only a period that closes a half-year earns, on the
// smallest base of that half-year's periods, which `minima` gathers from one
// call to the next; a period inside a half-year, or a second row on the day
// that closes it, earns nothing (none).
std::optional<double> BaseCheMatura(std::optional<double> &minima, const QDate &precedente, const QDate &data,
                                    double base);

// True when a statement row sets the rate of the next period: a half-year
// bears the rate its own rows give it, and a movement inside it (whatever
// its rate cell says) changes nothing.
inline bool RigaDaCuiIlTasso(bool rigaAutomatica)
{
    return rigaAutomatica;
}

} // namespace rimborsi
