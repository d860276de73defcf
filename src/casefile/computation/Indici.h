#pragma once

// ISTAT price indexes and the revaluation coefficients built on them, read
// from the index tables of the case database (dbArchivio).

#include "casefile/computation/ContestoCalcolo.h"

#include <QString>
#include <QtGlobal>

// The rounding method of the coefficients is the program-wide preference
// bytArrotondamentoISTAT (not 0: the 2011 method, coefficients to 3 decimals
// from Coefficiente2011; 0: the former one), read at each call.
#include "startup/avvio/StatoProgramma.h"

// The latest index published at or before the month of `strData`
// ("dd-mm-yyyy") in the index table `strTabella` (one of arrTabelleIndici).
// A year the search needs that the table lacks stops with ErroreCalcolo.
IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella);
// The latest year of an index table.
int UltimoAnnoIndici(const QString &strTabella);

// The correction coefficient of a revaluation on index `intIndice` between
// the two dates; 1 when no row of CoefficientiDiCorrezione applies.
double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice);
// The revaluation coefficient from the start to the end date, joined at
// 31-12-1997 for the scala mobile index (1) with the cost-of-living index (0).
double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice);

// The notice shown when a date lies before the first index date.
QString TestoAvvisoDateRivalutazione();

// Interest on `dblCapitale` at the net monthly yields of Rendistato or
// Rendimento_BOT from the start to the end date ("dd-mm-yyyy").
double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno);
double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno);
