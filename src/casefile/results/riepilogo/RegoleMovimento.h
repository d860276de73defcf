#pragma once
// The rules that the movement view on screen, the preview reports and the
// word-processor reports share, so that the three say the same thing about
// one computed movement.

#include "casefile/computation/RisultatoMovimento.h"

#include <QDate>
#include <QString>

namespace risultati
{

// The words after the interest rate that say what the interest is computed
// on: "(su capitale via via rivalutato)", "(su capitale rivalutato
// frazionato)", "(su capitale integralmente rivalutato)", and on the residual
// capital "semestrale (art. 44 D.P.R. 602/1973) (su capitale residuo)" for
// the tax-refund family,
// "annuo (su capitale residuo)" otherwise.
QString DicituraCapitale(bool suCapitaleRivalutato, bool viaVia, int metodo, bool rimborsi);
// The rate of a period as the synthetic statements print it: "1,0000%
// semestrale (art. 44 D.P.R. 602/1973)" for the tax-refund family, "5,5000%
// (tasso di riferimento + 5,5 punti)" for a civil sanction, "2,6800% (art. 30
// D.P.R. 602/1973)" for the interest after their ceiling, "5,5000%" otherwise.
QString TassoSintetico(const RisultatoMovimento &m, bool rimborsi);

// What section C of a period's statement calls its amount, before " al ":
// "Interessi", "Interessi passivi" on a capital at or below zero, and for the
// social-security contributions due from 2001 "Sanzioni civili (tasso di
// riferimento + 5,5 punti)", "Sanzioni civili (evasione)", "Interessi di mora
// (art. 30 D.P.R. 602/1973)". The reports print the name in capitals
// (`maiuscolo`), the words in brackets as they are.
QString VoceInteressi(const RisultatoMovimento &m, bool maiuscolo);

// What a case calls the amount its periods accrue, by the case's rule:
// "Sanzioni civili e interessi" for social-security contributions due from
// 2001 (civil sanctions up to their ceiling, then the interest of art. 30),
// "Interessi" for every other case. Every caption of that amount on screen
// and in the reports is built on it: totals, residues, sections A and D of a
// period, the synthetic statement's column and totals, the summary; a caller
// that prints it within a sentence or in capitals changes its case only.
QString NomeInteressi(bool sanzioniCivili);
// The same with another amount: "Interessi e rivalutazione", "Sanzioni
// civili, interessi e rivalutazione".
QString NomeInteressiE(bool sanzioniCivili, const QString &altro);
// Where a payment went, in brackets after it: "(con imputazione al
// capitale)", "(con imputazione ad interessi ex art. 1194 c.c.)", and under
// the civil-sanctions rule "(con imputazione a sanzioni civili e interessi)":
// the civil code's rule on interest is not what imputes a payment to a
// sanction.
QString ImputazionePagamento(bool aCapitale, bool sanzioniCivili);

// The line that states the rule of the case's rate under a statement; empty
// when the rate needs none.
QString RegolaDelTasso(bool rimborsi);

// The same words for a capital at or below zero ("residuo" becomes "negativo").
QString DicituraCapitaleNegativo(const QString &dicitura);

// The first day of the period a movement closes, as the screen and the
// statements print it: the period's start for the first movement; for a
// later one the day after the previous row, unless the movement falls on the
// previous row's own day (then that day), so that a period never ends
// before it starts, whatever the rate family.
QDate InizioPeriodoMostrato(const RisultatoMovimento &m, bool primo);

// The line under section B of a period, as the detail tab and the analytic
// statements print it: what the period was measured on. For a revalued
// period the indexes, "ISTAT: GEN.2021 = 102,3 -- FEB.2021 = 102,5 --
// Coeff. di raccordo = 1,0372", whose last figure is the coefficient that
// links the index bases (1 within one base), named as the calculators name it
// so that nobody takes it for the revaluation coefficient; "ISTAT: --" when
// the case does not revalue. For a greater damage measured on yields, which
// reads no index, what the yields gave on the period's capital:
// "Rendimento netto dei BOT (durata annuale) nel periodo = 278,30".
QString RigaIstat(const RisultatoMovimento &m, bool rivalutazione);
// The note under a period whose last index is not yet published, for a
// case that revalues by the indexes; empty otherwise.
QString NotaIndiciNonAggiornati(const RisultatoMovimento &m, bool rivalutazione);
// What a case calls the amount section B adds, in section A and among the
// residues: "Maggior danno" for a greater damage, "Rivalutazione" otherwise.
QString NomeRivalutazione(bool maggiorDanno);
// Its residue: "Maggior danno residuo", "Rivalutazione residua".
QString NomeRivalutazioneResidua(bool maggiorDanno);

// The interest the period actually bears: the interest at the usury threshold
// where the computation put it in place of the contract rate (it records
// that decision), the contract interest otherwise. Every total and residue
// carries this one.
double InteressiApplicati(const RisultatoMovimento &m);

} // namespace risultati
