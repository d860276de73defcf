/*
 * Holds the order of rows within a day as a comparison of two rows, beside the SQL statement that
 * sorts by it; the two must change together.
 */
#include "casefile/computation/OrdineScal.h"

#include "platform/dao/TextCompare.h"

bool PrimaNelGiorno(const PostoNelGiorno &a, const PostoNelGiorno &b)
{
    if (a.automatica != b.automatica)
        return a.automatica;
    if (a.anticipoE != b.anticipoE)
        return a.anticipoE > b.anticipoE;
    return dao::compareText(a.causale, b.causale) < 0;
}

bool RigaDelCasoDopoIlMovimento(const QDate &dataCaso, const QDate &dataMovimento)
{
    if (dataCaso != dataMovimento)
        return dataCaso > dataMovimento;
    return PrimaNelGiorno(PostoNelGiorno{false, 0, QString()}, PostoNelGiorno{true, 0, QString()});
}

QString ScalNellOrdine(const QString &colonne, const QString &dove)
{
    // One arg call fills the three places together, so a "%1" inside a condition stays as written.
    return QStringLiteral("SELECT %1 FROM Scal%2 ORDER BY %3;")
        .arg(colonne, dove.isEmpty() ? QString() : QStringLiteral(" WHERE ") + dove, OrdineRigheScal);
}
