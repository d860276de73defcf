#pragma once

// Rates read from the tables of the case database: the tiered bands of a case
// and the Euribor fixings.

#include <QDate>
#include <QString>

struct RecordOpzioniEuribor;

// The rate of the band of the case `strChiave` in force at `dtData` for the
// capital `curImporto` (signed; its sign picks the debtor bands when the case
// has a debtor rate, `bTassoDebitorePratica`). Without an exact band the
// top band in force, then the bands of the latest period. A side without any
// band stops with ErroreCalcolo.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica);

// Euribor rate in force at a date ("dd-mm-yyyy") by the options of a side;
// 0 when the table is empty. A sampling date without a row stops with ErroreCalcolo.
float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni);
float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni);
// Mean of the month's fixings (derived rows left out), to 3 decimals.
float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni);
// The sampling date of the month of `strData` for a frequency.
QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza);
// The latest date of Tas_Euribor360.
QDate UltimaDataEuribor360();
