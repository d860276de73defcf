#include "tables/logica/TassoMinimo.h"

#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"

namespace tabelle
{

TassoConMinimo TassoConPuntiEMinimo(double quotazione, double punti, double minimo)
{
    // The parts come as singles (a table's figure, typed points): compared
    // and kept at the four decimals a rate has, 1,1 points on 2,5 is 3,6 and
    // a floor of 3,6 is reached by it.
    const double tasso = ValoreCurrency(quotazione + punti);
    const double pavimento = ValoreCurrency(minimo);
    if (tasso <= pavimento)
        return {pavimento, true};
    return {tasso, false};
}

QString NomeTassoMinimo(double minimo)
{
    return ValoreCurrency(minimo) == 0 ? QStringLiteral("zero") : QStringLiteral("minimo");
}

QString TestoPuntiTasso(double punti, FormaTasso forma)
{
    const double valore = ValoreCurrency(punti);
    if (valore == 0)
        return QString();
    const double assoluto = valore < 0 ? -valore : valore;
    QString numero;
    if (forma == FormaTasso::Stampata) {
        // Printed as the heading prints the case's points ("1,5000").
        numero = TestoTassoStampato(assoluto);
    } else {
        numero = QString::number(assoluto, 'f', 4);
        while (numero.endsWith(QLatin1Char('0')))
            numero.chop(1);
        if (numero.endsWith(QLatin1Char('.')))
            numero.chop(1);
        numero.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return QStringLiteral(" %1 di %2 %3")
        .arg(valore < 0 ? QStringLiteral("diminuito") : QStringLiteral("aumentato"), numero,
             numero == QLatin1String("1") ? QStringLiteral("punto") : QStringLiteral("punti"));
}

} // namespace tabelle
