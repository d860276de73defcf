#pragma once

// Rates read from the tables of the case database: the tiered bands of a case
// and the Euribor fixings.

#include <QDate>
#include <QString>

struct RecordOpzioniEuribor;

// The rate of the band of the case `strChiave` in force at `dtData` for the
// capital `curImporto` (signed; its sign picks the debtor bands when the case
// has a debtor rate, `bTassoDebitorePratica`). Without an exact band the
// top band in force, then the bands of the latest period. `bImportoInEuro`
// False reads the amount as lire. A side without any band, or latest start
// and end dates that belong to different bands, stop with ErroreCalcolo.
double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica);

extern const QString FrequenzaPrimoGiorno;  // "1° giorno di ogni mese"
extern const QString FrequenzaUltimoGiorno; // "Ultimo giorno di ogni mese"
extern const QString FrequenzaMediaMensile; // "Media mensile mese per mese"
extern const QString FrequenzaTrimestrale;  // "Trim. 1° gen/1° apr/1° lug/1° ott"

// Euribor rate in force at a date ("dd-mm-yyyy") by the options of a side;
// 0 when the table is empty. A sampling date without a row inside the table's
// dates (a holiday) takes the latest fixing before it; one before the first
// row or after the last, or an empty cell, stops with ErroreCalcolo.
float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni);
float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni);
// Mean of the month's fixings (derived rows and empty cells left out), to 3
// decimals; a month without fixings stops with ErroreCalcolo.
float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni);
// The sampling date of the month of `strData` for a frequency.
QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza);
// The latest date of Tas_Euribor360.
QDate UltimaDataEuribor360();
