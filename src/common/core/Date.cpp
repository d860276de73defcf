#include "common/core/Date.h"

#include "common/core/ErroriVB.h"
#include "common/core/Format.h"

int GiorniNelMese(const QDate &data)
{
    if (!data.isValid())
        vb::errore(vb::TypeMismatch);
    return data.daysInMonth();
}

int GiorniNelMese(const QString &data)
{
    QDate d;
    if (!LeggiData(data, &d))
        vb::errore(vb::TypeMismatch);
    return d.daysInMonth();
}

int GiorniNelMese(const dao::Variant &data)
{
    if (data.isDate())
        return GiorniNelMese(data.toDate());
    if (data.isText())
        return GiorniNelMese(data.toString());
    vb::errore(vb::TypeMismatch);
}

bool UltimoGiornoDelMese(const QString &data)
{
    QDate d;
    if (!LeggiData(data, &d))
        vb::errore(vb::TypeMismatch);
    return d.addDays(1).day() == 1;
}

bool DataValida(const QString &testo)
{
    QDate d;
    if (!LeggiData(testo, &d))
        return false;
    const int giorni = d.daysInMonth();
    const double giorno = Val(testo.left(2));
    const double mese = Val(testo.mid(3, 2));
    return giorno >= 1 && giorno <= giorni && mese >= 1 && mese <= 12;
}

QString NormalizzaData(const QString &testo)
{
    if (!LeggiData(testo, nullptr))
        return MascheraDataVuota;
    QString t = testo.trimmed();
    if (t.size() == 8) {
        const double anno = Val(t.right(2));
        t = t.left(6) + (anno >= 57 ? QStringLiteral("19") : QStringLiteral("20")) + t.right(2);
    } else if (t.size() == 7 || t.size() == 9) {
        return MascheraDataVuota;
    }
    if (!DataValida(t))
        return MascheraDataVuota;
    QDate d;
    LeggiData(t, &d);
    return Format(d, QStringLiteral("dd-mm-yyyy"));
}

QString CompletaAnno(const QString &testo, int annoCorrente)
{
    const int n = testo.size();
    if (n < 1 || n > 3)
        return testo;
    for (QChar c : testo)
        if (!c.isDigit() || c.unicode() > 127)
            vb::errore(vb::TypeMismatch);
    const int anno = annoCorrente > 0 ? annoCorrente : QDate::currentDate().year();
    const QString y = QString::number(anno);
    const int passo = n == 1 ? 10 : n == 2 ? 100 : 1000;
    int c = (y.left(y.size() - n) + testo).toInt();
    if (c > anno)
        c -= passo;
    return QString::number(c);
}

QDate AggiungiMesi(const QDate &data, int mesi)
{
    return data.addMonths(mesi); // QDate clamps the day to the new month's end
}
