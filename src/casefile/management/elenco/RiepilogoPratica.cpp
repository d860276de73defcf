/*
 * Cuts a case description into three leading lines and caption and answer pairs, by line position,
 * and words a category's validity period; neither function touches the database.
 */
#include "casefile/management/elenco/RiepilogoPratica.h"

#include "common/dbhelpers/VigenzaAperta.h"

#include <QStringList>

namespace gestione
{

RiepilogoPratica DividiDescrizione(const QString &descrizione)
{
    RiepilogoPratica r;
    const QStringList linee = descrizione.split(QStringLiteral("\r\n"));
    for (int i = 0; i < linee.size(); ++i) {
        const QString &l = linee[i];
        if (i == 0)
            r.numero = l;
        else if (i == 1)
            r.pratica = l;
        else if (i == 2)
            r.causale = l;
        else {
            // Splitting at the first colon turns "Ora: 10:30" into "Ora" and " 10:30". From the
            // fourth line on, a line without a colon, even an empty one, becomes a caption with an
            // empty answer.
            const int dp = int(l.indexOf(QLatin1Char(':')));
            if (dp < 0)
                r.righe << qMakePair(l, QString());
            else
                r.righe << qMakePair(l.left(dp), l.mid(dp + 1));
        }
    }
    return r;
}

QString TestoVigenzaCategoria(const QDate &dal, const QDate &al)
{
    if (!dal.isValid() || !al.isValid())
        return QString();
    const QString formato = QStringLiteral("dd-MM-yyyy");
    if (VigenzaAperta(al))
        return QStringLiteral("(vigenza dal ") + dal.toString(formato) + QStringLiteral(" al IN VIGORE)");
    return QStringLiteral("(in vigore dal ") + dal.toString(formato) + QStringLiteral(" al ") +
           al.toString(formato) + QStringLiteral(")");
}

} // namespace gestione
