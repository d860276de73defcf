/*
 * Builds the Italian wording for the tax refund rate by joining strings, with no state and no
 * calculation; the texts that cite the article take it from RiferimentoArt44, so one edit there
 * changes the citation in all of them.
 */
#include "tables/logica/TassoRimborsi.h"

namespace tabelle
{

QString RiferimentoArt44()
{
    return QStringLiteral("(art. 44 D.P.R. 602/1973)");
}

QString TipoTassoRimborsi()
{
    return QStringLiteral("Semestrale fissato per legge ") + RiferimentoArt44();
}

QString TassoRimborsiSemestrale(const QString &tasso)
{
    return tasso + QStringLiteral("% semestrale");
}

// Extends the short form instead of repeating it: "1,0000" becomes "1,0000% semestrale", then
// gains a space and the reference. Pass the number without a percent sign, since
// TassoRimborsiSemestrale adds one.
QString TassoSemestraleRimborsi(const QString &tasso)
{
    return TassoRimborsiSemestrale(tasso) + QLatin1Char(' ') + RiferimentoArt44();
}

QString RegolaSemestriRimborsi()
{
    return QStringLiteral("Interessi per ritardato rimborso ") + RiferimentoArt44() +
           QStringLiteral(": il tasso semestrale fissato dalla legge è dovuto per ognuno dei semestri interi, "
                          "escluso il primo, tra la data del versamento e quella del rimborso.");
}

QString NotaSemestreEscluso()
{
    return QStringLiteral("Semestre senza interessi: è il primo dei semestri interi tra la data del versamento e "
                          "quella del rimborso, escluso ") +
           RiferimentoArt44();
}

QString NotaVersamentoSemestreEscluso(const QString &importo, const QString &data)
{
    return QStringLiteral("La somma di ") + importo + QStringLiteral(" versata il ") + data +
           QStringLiteral(" non matura interessi in questo semestre: è il primo dei semestri interi tra la data "
                          "del suo versamento e quella del rimborso, escluso ") +
           RiferimentoArt44();
}

} // namespace tabelle
