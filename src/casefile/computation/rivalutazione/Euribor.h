#pragma once

// Euribor lookups over Tas_Euribor360 and Tas_Euribor365 of the case
// database: the rate in force at a date by maturity, day basis and sampling
// frequency, the monthly mean of a maturity, the sampling date of a month and
// the latest date of the 360-day table.

#include "platform/dao/Database.h"

#include <QDate>
#include <QString>

struct RecordOpzioniEuribor;

namespace rivalutazione
{

extern const QString FrequenzaPrimoGiorno;  // "1° giorno di ogni mese"
extern const QString FrequenzaUltimoGiorno; // "Ultimo giorno di ogni mese"
extern const QString FrequenzaMediaMensile; // "Media mensile mese per mese"
extern const QString FrequenzaTrimestrale;  // "Trim. 1° gen/1° apr/1° lug/1° ott"

// The table of a day basis ("360" or "365") and the column of a maturity
// ("6 mesi" gives 6mesi); anything else stops with ErroreCalcolo.
QString TabellaEuribor(const QString &strGiorni);
QString ColonnaEuribor(const QString &strColonna);

// The mean of the fixings of the month of `strData` for the maturity, rows
// with a derived rate and empty cells left out, to 3 decimals (halves to
// even). A month without fixings stops with ErroreCalcolo.
float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni,
                          dao::Database *db = nullptr);

// The Euribor rate in force at `strData` ("dd-mm-yyyy") by the options of a
// side; 0 when the table is empty. When the table has no row on the sampling
// date (a holiday, a day without a fixing) the latest row before it gives the
// rate; a sampling date before the first row, or an empty cell, stops with
// ErroreCalcolo.
float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni,
                            dao::Database *db = nullptr);
float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni,
                           dao::Database *db = nullptr);

// The sampling date of the month of `strData` for a frequency: the first day,
// the last day, or the date itself for the quarterly frequency. The monthly
// mean has no sampling date: ErroreCalcolo.
QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza);

// The latest date of Tas_Euribor360; an empty table stops with ErroreCalcolo.
QDate UltimaDataEuribor360(dao::Database *db = nullptr);

} // namespace rivalutazione
