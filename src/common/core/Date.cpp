/*
 * Reads typed dates, explains refusals and does small month and year arithmetic. LeggiDataCampo is
 * the centre for date boxes: it sorts a text into an EsitoData and fills a DataLetta, from which
 * DataValida and NormalizzaData take their answer and MessaggioData its warning. The month
 * functions that accept text go through LeggiData instead and raise error 13 on a text it cannot
 * read, where LeggiDataCampo reports through its result.
 */
#include "common/core/Date.h"

#include "common/core/ErroriVB.h"
#include "common/core/Format.h"

#include <QRegularExpression>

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

// A Variant holding neither a date nor text raises 13. vb::errore does not return, so no value is
// needed after it.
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
    // Stepping one day on settles leap years too: 28-02-2023 leads to 1 March, 28-02-2024 to the
    // 29th.
    return d.addDays(1).day() == 1;
}

bool DataVuota(const QString &testo)
{
    // An empty text passes as well; a slash or a dot does not, so "  /  /    " is not an empty
    // date.
    for (QChar c : testo)
        if (c != QLatin1Char(' ') && c != QLatin1Char('-'))
            return false;
    return true;
}

DataLetta LeggiDataCampo(const QString &testo)
{
    DataLetta letta;
    letta.testoDigitato = testo;
    if (DataVuota(testo))
        return letta;
    // The \2 makes the second separator equal the first: "01-02-2020" and "01/02/2020" match,
    // "01-02/2020" does not.
    static const QRegularExpression forma(
        QStringLiteral("^([0-9]{2})([-/.])([0-9]{2})\\2([0-9]{4}|[0-9]{2})$"));
    const QRegularExpressionMatch m = forma.match(testo.trimmed());
    // From here on the outcome is an invalid format until a later step proves something better, so
    // the early returns carry it.
    letta.esito = EsitoData::FormatoNonValido;
    if (!m.hasMatch()) {
        // The mask's layout with some of its digits still blank, those typed
        // fitting a date so far: "01-01-", never "32-13-".
        static const QRegularExpression inCorso(
            QStringLiteral("^([0-9 ]{2})([-/.])([0-9 ]{2})\\2[0-9 ]{4}$"));
        // Matched against the untrimmed text, since the trailing blanks are part of the mask's
        // layout.
        const QRegularExpressionMatch c = inCorso.match(testo);
        // With both digits present the part must lie in 1..massimo. With one missing, a typed
        // first digit may not exceed the tens of massimo: "3 " can still become a day, "4 "
        // cannot.
        auto puo = [](const QString &parte, int massimo) {
            if (parte[0].isDigit() && parte[1].isDigit()) {
                const int n = parte.toInt();
                return n >= 1 && n <= massimo;
            }
            return !parte[0].isDigit() || parte[0].digitValue() <= massimo / 10;
        };
        if (c.hasMatch() && puo(c.captured(1), 31) && puo(c.captured(3), 12))
            letta.esito = EsitoData::Incompleta;
        return letta;
    }
    const int giorno = m.captured(1).toInt();
    const int mese = m.captured(3).toInt();
    int anno = m.captured(4).toInt();
    // The pivot is 57: "57" becomes 1957 and "56" becomes 2056.
    if (m.capturedLength(4) == 2)
        anno += anno >= 57 ? 1900 : 2000;
    // A four-digit year below 100, such as "0020", is refused here; a two-digit year is already
    // completed and passes.
    if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12 || anno < 100)
        return letta;
    // Filled before the calendar check, because MessaggioData cuts the month and year of a
    // nonexistent date out of this text by position.
    letta.testo = QStringLiteral("%1-%2-%3")
                      .arg(giorno, 2, 10, QLatin1Char('0'))
                      .arg(mese, 2, 10, QLatin1Char('0'))
                      .arg(anno, 4, 10, QLatin1Char('0'));
    const QDate d(anno, mese, giorno);
    if (!d.isValid()) {
        letta.esito = EsitoData::Inesistente;
        return letta;
    }
    letta.esito = EsitoData::Valida;
    letta.data = d;
    return letta;
}

QString MessaggioData(const DataLetta &data)
{
    switch (data.esito) {
    case EsitoData::Vuota:
    case EsitoData::Valida:
        return {};
    case EsitoData::FormatoNonValido:
        return QStringLiteral("La data è in un formato non valido");
    case EsitoData::Incompleta:
        return QStringLiteral("La data \"%1\" è incompleta: vanno scritti il giorno, il mese e l'anno, come in "
                              "31-12-2015.")
            .arg(data.testoDigitato.trimmed());
    case EsitoData::Inesistente: {
        const int mese = data.testo.mid(3, 2).toInt();
        const int anno = data.testo.mid(6, 4).toInt();
        // The first arg call fills %1 and %2 together; the next two then fill %3 and %4 in turn,
        // so their order matters. The first of the month is used because the refused day has no
        // QDate.
        return QStringLiteral("La data %1 è inesistente: %2 %3 ha %4 giorni")
            .arg(data.testo, NomeMese(mese).toLower())
            .arg(anno)
            .arg(QDate(anno, mese, 1).daysInMonth());
    }
    }
    return {};
}

QString MessaggioDataRimessa(const DataLetta &data, const QString &tenuta)
{
    return MessaggioData(data) + QLatin1Char(' ') +
           (DataVuota(tenuta) ? QStringLiteral("La casella torna vuota.")
                              : QStringLiteral("La casella torna a %1.").arg(tenuta.trimmed()));
}

bool DataValida(const QString &testo)
{
    return LeggiDataCampo(testo).valida();
}

QString NormalizzaData(const QString &testo)
{
    const DataLetta d = LeggiDataCampo(testo);
    return d.valida() ? d.testo : MascheraDataVuota;
}

QString CompletaAnno(const QString &testo, int annoCorrente)
{
    const int n = testo.size();
    // Tested before the digits are, so an empty text or one of four or more characters comes back
    // even when it is not a number.
    if (n < 1 || n > 3)
        return testo;
    // isDigit also accepts the digits of other scripts; the limit of 127 keeps ASCII ones only.
    for (QChar c : testo)
        if (!c.isDigit() || c.unicode() > 127)
            vb::errore(vb::TypeMismatch);
    const int anno = annoCorrente > 0 ? annoCorrente : QDate::currentDate().year();
    const QString y = QString::number(anno);
    // The typed digits replace the last ones of the current year, and a result in the future goes
    // back one step. With 2024, "24" gives 2024, "25" gives 2025 and then 1925, and "9" gives 2029
    // and then 2019.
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
