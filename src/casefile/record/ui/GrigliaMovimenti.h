#pragma once

// The movements grid of the case window on the spreadsheet grid: its
// columns, the capital row, the filling from the working statement, and the
// passage of its rows to and from the plain rows that the record logic
// works on.

#include "casefile/record/MovimentiScal.h"
#include "platform/grid/SpreadGrid.h"

#include <functional>

namespace colonna_movimenti
{
constexpr int Data = 1;
constexpr int Tipo = 2;
constexpr int Valuta = 3;
constexpr int Importo = 4;
constexpr int Imputazione = 5;
constexpr int TassoCred = 6;
constexpr int TassoDeb = 7;
constexpr int Causale = 8;
constexpr int Canc = 9;
constexpr int NumeroColonne = Canc; // the count of columns, the last being Canc
} // namespace colonna_movimenti

// Nine columns with their headings, widths, cell types and lists, one row.
void ImpostaGrigliaMovimenti(SpreadGrid &griglia);

// The currency format of an amount cell: euro with the euro symbol and two
// decimals, lire with "L" and none.
AmountFormat FormatoImporto(bool euro, const QString &simboloEuro);

// What the capital row shows: the start date, the capital and the currency
// of the case (intValuta 1 euro, otherwise lire).
struct CapitaleOriginario {
    QString dataInizio;
    double capitale = 0;
    int intValuta = 1;
};

// Fills the rate cells of a row (columns 6 and 7) with the rates in force at
// its date; the case window gives it.
using TassiAllaData = std::function<void(SpreadGrid &, int riga)>;

void InserisciCapitaleOriginario(SpreadGrid &griglia, const CapitaleOriginario &capitale,
                                 const QString &simboloEuro, const TassiAllaData &tassi = {});

// With `movimenti` (the count the loading of the case put in `Scal`) below
// 1 the grid is left as it is. Otherwise: the data cleared, the capital row,
// then the user rows of `Scal` in date order.
void RiempiGrigliaMovimenti(SpreadGrid &griglia, const CapitaleOriginario &capitale, int movimenti,
                            dao::Database &scal, const QString &simboloEuro,
                            const TassiAllaData &tassi = {});

// Rows 2 to the last as plain rows.
QList<RigaMovimento> LeggiRigheMovimento(const SpreadGrid &griglia);
// Rows 2 onwards rewritten from plain rows (the grid gets 1 + their number
// of rows), each amount cell in its row's currency, the imputation free only
// on payments.
void ScriviRigheMovimento(SpreadGrid &griglia, const QList<RigaMovimento> &righe, const QString &simboloEuro);
// Where the rate of a side of row `riga` came from, kept with its cell: it
// moves with the row when rows are deleted or sorted.
OrigineTasso LeggiOrigineTasso(const SpreadGrid &griglia, int riga, bool debitore);
void ScriviOrigineTasso(SpreadGrid &griglia, int riga, bool debitore, OrigineTasso origine);
// Writes one row's texts and formats, and where its rates came from.
void ScriviRigaMovimento(SpreadGrid &griglia, int riga, const RigaMovimento &testi,
                         const QString &simboloEuro);

// Deletes every movement row that holds nothing typed (row 1 is never
// touched); a row with something typed stays, complete or not, for the
// checks that name it. A grid left without rows gets one.
void EliminaRigheVuoteGriglia(SpreadGrid &griglia);
