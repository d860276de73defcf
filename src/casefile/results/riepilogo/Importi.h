#pragma once
// Amounts shown in euro and in lire at 1936.27 lire for one euro: euro with
// two decimals ("#,##0.00"), lire without ("#,##0"), Italian separators,
// rounded half away from zero as the number formatting does.

#include "casefile/results/riepilogo/Cifre.h"

#include <QDate>
#include <QString>

namespace risultati
{

// x in euro: "1.234,56".
QString TestoEuro(double euro);
// x in euro shown in lire: the conversion of its cents ("#,##0").
QString TestoLireDaEuro(double euro);
// An amount in whole lire: "#,##0".
QString TestoLire(double lire);
// A printed figure's two texts.
struct CoppiaImporto {
    QString euro;
    QString lire;
};
CoppiaImporto Testi(const Cifra &cifra);
// The number a text formatted by the texts above stands for.
double RiLeggi(const QString &testo);
// Rates "##0.0000", days "###,##0".
QString TestoTasso(double tasso);
QString TestoGiorni(int giorni);
// Index values and coefficients in the general number form.
QString TestoGenerale(double valore);
// "dd-mm-yyyy".
QString TestoData(const QDate &data);

} // namespace risultati
