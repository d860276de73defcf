#pragma once

// Lire and euro in the calculators: 1936.27 lire to the euro. The input
// fields keep their pair in step by formatting (halves away from zero); the
// result windows derive their euro figures from the lire texts by rounding
// (halves to the even digit).

#include <QString>

namespace calcolatori
{

constexpr double LireEuro = 1936.27;

// The euro field's text for a lire value: lire / 1936.27 as "#,##0.00".
QString TestoEuroDaLire(double lire);
// The lire field's text for a euro value: euro × 1936.27 as "#,##0".
QString TestoLireDaEuro(double euro);
// A lire text of a result box ("1.000.000") turned into its euro twin:
// rounded to the cent, halves to even, as "###,###,##0.00". An empty text
// gives an empty twin.
QString EuroDaTestoLire(const QString &testoLire);
// The number an amount field shows ("1.234,56", "1.936", ""): 0 when empty
// or unreadable.
double ValoreCampo(const QString &testo);

// Amounts as reports write them: "€. 1.234,50" and "L. 1.000".
QString FormaEuro(const QString &simbolo, double euro);
QString FormaLire(double lire);

} // namespace calcolatori
