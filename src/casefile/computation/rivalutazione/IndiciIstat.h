#pragma once

// ISTAT price indexes and the revaluation coefficients built on them, read
// from the index tables and CoefficientiDiCorrezione of the case database.
// Free functions for the calculators and reports (they read dbArchivio at
// every call), and TabelleIstat, which reads each table once, for the case
// computation that asks at every statement row.
//
// Dates are texts "dd-mm-yyyy". Missing data (an empty index table, a year
// the search needs, an empty month cell, a start index of 0) stops with
// ErroreCalcolo and an Italian message; nothing here ends the program.

#include "casefile/computation/ContestoCalcolo.h"
#include "platform/dao/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace rivalutazione
{

// The scala mobile series (index 1) continues on the cost-of-living series
// (index 0) after this day.
extern const QDate dataCambioScalaMobile; // 31-12-1997

// The month columns of the index tables, January first.
extern const std::array<QString, 12> mesiIndici; // "GEN" .. "DIC"

// The index table of an index code 0..9; any other code stops with ErroreCalcolo.
QString TabellaIndici(int codiceIndice);

// One index table read whole: month values by year (NaN for an empty cell).
struct TabellaIndiciLetta {
    QString nome;
    QHash<int, std::array<double, 12>> anni;
    int ultimoAnno = 0;
};

// One row of CoefficientiDiCorrezione.
struct RigaCorrezione {
    int indice = 0;
    QDate inizioMin, inizioMax, fineMin, fineMax;
    dao::Variant coefficiente;     // former method, 4 decimals
    dao::Variant coefficiente2011; // 2011 method, 6 decimals
};

// The index and correction tables of one database, each read at its first use.
// `db` empty: dbArchivio at the time of the first read.
class TabelleIstat
{
  public:
    explicit TabelleIstat(dao::DatabasePtr db = {});

    IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella);
    int UltimoAnnoIndici(const QString &strTabella);
    // `arrotondamento` is the preference ArrotondamentoISTAT: not 0 the 2011
    // method, 0 the former one.
    double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                    int arrotondamento);
    double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                     int arrotondamento);

    // Forgets what was read, so that the next call reads the tables again.
    void Svuota();

  private:
    dao::Database &database();
    const TabellaIndiciLetta &tabella(const QString &nome);
    const QList<RigaCorrezione> &correzioni();
    double indice(int codice, const QDate &data);

    dao::DatabasePtr m_db;
    QHash<QString, TabellaIndiciLetta> m_tabelle;
    std::optional<QList<RigaCorrezione>> m_correzioni;
};

// The latest index published at or before the month of `strData` in the
// index table `strTabella` (one of arrTabelleIndici).
IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella);
// The latest year of an index table.
int UltimoAnnoIndici(const QString &strTabella);
// The correction coefficient of a revaluation on index `intIndice`; 1 when no
// row applies.
double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                int bytArrotondamentoISTAT);
// The revaluation coefficient from the start to the end date, rounded by the
// method chosen: 3 decimals (2011 method) or 6 (former method).
double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                 int bytArrotondamentoISTAT);

// The text of the notice shown when a date lies before the first index date
// (AvvisoDateRivalutazione shows it with MsgInformazione).
QString TestoAvvisoDateRivalutazione();

// Reads a date text "dd-mm-yyyy"; a text that is no date stops with ErroreCalcolo 13.
QDate DataDaTesto(const QString &testo);

} // namespace rivalutazione
