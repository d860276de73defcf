#pragma once

// The record of one computed row of the final pass and the program-wide array
// that holds them. Movement k of the last computation is element k - 1; the
// element with the highest index is not a movement, so readers walk the
// elements 0 to size() - 2 (the "upper bound" is size() - 1).

#include "tables/logica/SanzioniCivili.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

enum class RendimentoMaggiorDanno; // startup/costanti/CatalogoTassi.h

struct RisultatoMovimento {
    int NumeroMovimento = 0;
    QDate DataMovimento;
    QDate DataInizioPeriodo;
    int GiorniPeriodo = 0; // days of the period as counted for its interest
    double SommaDovuta = 0;
    double CapitaleResiduo = 0;
    double AccessoriDovuti = 0;
    double InteressiMaturati = 0;
    double PercentualeRivalutazione = 0; // of the period, four decimals; below 0 when a fall took back revaluation
    double RivalutazionePeriodo = 0;
    QString MeseIndiceInizio;
    QString AnnoIndiceInizio;
    double IndiceInizio = 0;
    QString MeseIndiceFine;
    QString AnnoIndiceFine;
    double IndiceFine = 0;
    bool IndiceFineAggiornato = false;
    double CoefficienteCorrezione = 0;
    // The yields a greater damage is measured on, none for any other case,
    // and what they gave on the period's capital: the amount the interest is
    // compared with, in place of the indexes, which such a case does not use.
    std::optional<RendimentoMaggiorDanno> Rendimenti;
    double RendimentiPeriodo = 0;
    double TassoApplicato = 0;
    double InteressiPeriodo = 0;
    QString NotaMovimento;
    double ImportoMovimento = 0; // in the currency of entry
    // The same amount in euro as the computation took it: a lire amount
    // converted once and rounded to the cent.
    double ImportoMovimentoEuro = 0;
    bool ImputazioneACapitale = false;
    QString CausaleMovimento;
    double ResiduoComplessivo = 0;
    double CapitaleResiduoDopo = 0;
    double AccessoriResidui = 0;
    double InteressiResidui = 0;
    bool CapitaleAzzerato = false;
    bool CapitaleNegativo = false;
    bool CambioIndiceScalaMobile = false;
    QString ValutaOriginaria;
    QString NotaUsura;
    double TassoSoglia = 0;
    double InteressiTassoSoglia = 0;
    double RivalutazioneMaturata = 0;
    double RivalutazioneResidua = 0;
    bool Accessorio = false;
    // The usury check is on but no threshold is published for the period:
    // the reports show "n.d." instead of a rate, and no comparison was made.
    bool SogliaNonDisponibile = false;
    // The usury check put the threshold rate in place of the contract rate
    // for the period: its interest is InteressiTassoSoglia.
    bool SogliaSostituita = false;
    // The contract interest of the period exceeded the interest at the
    // threshold rate (whether or not the threshold replaced it).
    bool SogliaSuperata = false;
    // Interest the row's capitalisation moved into the capital.
    double InteressiCapitalizzati = 0;
    // What the period accrued: interest, or a civil sanction or the art. 30
    // interest of social-security contributions due from 2001.
    tabelle::NaturaPeriodo Natura = tabelle::NaturaPeriodo::Interessi;
};

// The results of the last computation; the end of data entry sizes it to the
// single empty element 0.
extern QVector<RisultatoMovimento> MovimentiCalcolati;

// The upper bound of the array as the results read it: the number of movements.
inline int LimiteSuperiore(const QVector<RisultatoMovimento> &movimenti)
{
    return movimenti.size() - 1;
}

// Counts and sums of the results summary, over elements 0 .. upper bound - 1.
int ContaRisultatiPositivi(const QVector<RisultatoMovimento> &movimenti = MovimentiCalcolati);
int ContaRisultatiNegativi(const QVector<RisultatoMovimento> &movimenti = MovimentiCalcolati);
// Sum of the new sums (amount > 0) entered in the currency `strChiave` ("L" or "E").
double SommaRisultatiPerChiave(const QString &strChiave,
                               const QVector<RisultatoMovimento> &movimenti = MovimentiCalcolati);

// The description of a row as the results show it: the final row without its
// leading "z", the rows of the civil-sanctions cap without "#" and their counter.
QString CausaleMostrata(const QString &causale);
