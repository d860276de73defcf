/*
 * Turns amounts, numbers and dates into Italian texts, and reads dates and statement amounts back
 * as values. The order of steps shapes the texts: an amount is rounded before its sign is decided,
 * and a number is trimmed before its point becomes a comma. The functions share no state.
 */
#include "casefile/computation/Numeri.h"

#include "common/core/Format.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Recordset.h"

#include <QLocale>
#include <cmath>

namespace calcolo
{

QString FormattaImporto(double valore)
{
    const double r = RoundHalfAwayFromZero(valore, 2);
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::DefaultNumberOptions);
    QString s = it.toString(std::fabs(r), 'f', 2);
    // The sign comes from the rounded value, so -0.004 gives "0,00" and not "-0,00".
    if (r < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString TestoNumeroRegionale(double valore)
{
    QString s = QString::number(valore, 'g', 15);
    if (s.contains(QLatin1Char('e'))) // very small or large: write it out
        s = QString::number(valore, 'f', 15);
    // Without a decimal point the zeros count, so 100 is left alone; 0.00001 arrives as
    // "0.000010000000000" and ends as "0,00001".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    // A tiny negative such as -1e-20 is trimmed down to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString AllineaTesto(const QString &testo, int lunghezza, QChar riempimento)
{
    const QString t = testo.trimmed();
    if (t.size() > lunghezza)
        return t.left(lunghezza);
    return QString(lunghezza - t.size(), riempimento) + t;
}

QString TestoData(const QDate &data)
{
    return data.toString(QStringLiteral("dd-MM-yyyy"));
}

QString TestoTrimestre(const QDate &giorno)
{
    return QStringLiteral("%1° trimestre %2").arg((giorno.month() - 1) / 3 + 1).arg(giorno.year());
}

QDate InizioTrimestre(const QDate &giorno)
{
    // Integer division finds the quarter: August gives (7 / 3) * 3 + 1 = 7, so 1 July.
    return QDate(giorno.year(), ((giorno.month() - 1) / 3) * 3 + 1, 1);
}

QDate LeggiData(const QString &testo)
{
    QDate d;
    return ::LeggiData(testo, &d) ? d : QDate();
}

double ImportoRigaInEuro(dao::Recordset &rs)
{
    if (dao::nzString(rs.Fields(QStringLiteral("ValutaOriginaria"))) == QLatin1String("L"))
        return EuroDaLire(ValoreDouble(rs.Fields(QStringLiteral("Anticipo"))));
    return ValoreDouble(rs.Fields(QStringLiteral("AnticipoE")));
}

} // namespace calcolo
