#include "casefile/computation/Avvisi.h"

void AggiungiAvviso(QStringList &avvisi, const QString &testo)
{
    if (!testo.isEmpty() && !avvisi.contains(testo))
        avvisi << testo;
}

void AggiungiAvvisi(QStringList &avvisi, const QStringList &altri)
{
    for (const QString &t : altri)
        AggiungiAvviso(avvisi, t);
}

QString MessaggioAvvisiCalcolo(const QStringList &avvisi)
{
    if (avvisi.isEmpty())
        return QString();
    QString testo = avvisi.size() == 1 ? QStringLiteral("Il calcolo è stato eseguito con questa avvertenza:")
                                       : QStringLiteral("Il calcolo è stato eseguito con queste avvertenze:");
    for (const QString &a : avvisi)
        testo += QStringLiteral("\r\r- ") + a;
    return testo;
}
