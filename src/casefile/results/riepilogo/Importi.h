#pragma once
// Amounts shown in euro and in lire at 1936.27 lire for one euro: euro with
// two decimals ("#,##0.00"), lire without ("#,##0"), Italian separators,
// rounded half away from zero as the number formatting does.

#include <QDate>
#include <QString>

namespace risultati
{

// x in euro: "1.234,56".
QString TestoEuro(double euro);
// x in euro shown in lire: x × 1936.27, "#,##0".
QString TestoLireDaEuro(double euro);
// An amount already in lire: "#,##0".
QString TestoLire(double lire);
// A lire amount shown in euro: y / 1936.27, "#,##0.00".
QString TestoEuroDaLire(double lire);
// A movement amount in the currency it was entered in ("L" lire, anything
// else euro), as the pair of texts (euro, lire).
struct CoppiaImporto {
    QString euro;
    QString lire;
};
CoppiaImporto ImportoMovimento(double importo, const QString &valuta);
// The payments of a case, those entered in lire (in lire) and those entered
// in euro: each currency's own figure plus the other's converted, each part
// rounded as it is shown.
CoppiaImporto TotaleVersamenti(double lire, double euro);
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
