/*
 * Reads Euribor rates from Tas_Euribor360 or Tas_Euribor365, either as the mean of a month or as
 * the fixing of a sampling date. TassoEuriborCreditore chooses between the two by the frequency in
 * the options, and the debtor side goes through it as well. Table and column names can't be bound
 * as query parameters, so TabellaEuribor and ColonnaEuribor check them against fixed values before
 * they enter the SQL text. Each lookup works on the database passed in, or on dbArchivio when that
 * is null.
 */
#include "casefile/computation/rivalutazione/Euribor.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/computation/rivalutazione/IndiciIstat.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"

namespace rivalutazione
{

// These texts are compared exactly, case and spaces included. A frequency that matches none of
// them makes DataRilevazioneEuribor throw, whereas TassoEuriborCreditore treats it as the first
// day of the month.
const QString FrequenzaPrimoGiorno = QStringLiteral("1° giorno di ogni mese");
const QString FrequenzaUltimoGiorno = QStringLiteral("Ultimo giorno di ogni mese");
const QString FrequenzaMediaMensile = QStringLiteral("Media mensile mese per mese");
const QString FrequenzaTrimestrale = QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott");

namespace
{

dao::Database &archivio(dao::Database *db)
{
    if (db)
        return *db;
    if (!dbArchivio)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    return *dbArchivio;
}

QString meseAnno(const QDate &d)
{
    return d.toString(QStringLiteral("MM/yyyy"));
}

} // namespace

// Surrounding spaces are dropped, so " 365 " gives Tas_Euribor365; any other base throws.
QString TabellaEuribor(const QString &strGiorni)
{
    const QString g = strGiorni.trimmed();
    if (g != QLatin1String("360") && g != QLatin1String("365"))
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("La base \"%1\" dei tassi Euribor non esiste (360 o 365 giorni)").arg(strGiorni));
    return QStringLiteral("Tas_Euribor") + g;
}

// Spaces and case are ignored, but the spelling of the list is what is returned: "3 Mesi" gives
// "3mesi". The queries put the name in brackets because it starts with a digit.
QString ColonnaEuribor(const QString &strColonna)
{
    static const QStringList colonne = {
        QStringLiteral("1settimana"), QStringLiteral("2settimane"), QStringLiteral("3settimane"),
        QStringLiteral("1mese"),      QStringLiteral("2mesi"),      QStringLiteral("3mesi"),
        QStringLiteral("4mesi"),      QStringLiteral("5mesi"),      QStringLiteral("6mesi"),
        QStringLiteral("7mesi"),      QStringLiteral("8mesi"),      QStringLiteral("9mesi"),
        QStringLiteral("10mesi"),     QStringLiteral("11mesi"),     QStringLiteral("12mesi"),
    };
    QString c = strColonna;
    c.remove(QLatin1Char(' '));
    for (const QString &n : colonne)
        if (n.compare(c, Qt::CaseInsensitive) == 0)
            return n;
    throw ErroreCalcolo(ErrDatiMancanti,
                        QStringLiteral("La scadenza Euribor \"%1\" non esiste").arg(strColonna));
}

// Plain mean of the fixings in the calendar month of `strData`, whose day plays no part. The range
// stops before the first of the next month, which also carries December into the new year. Rows
// with TassoRicavato set are left out.
float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni,
                          dao::Database *db)
{
    const QDate d = DataDaTesto(strData);
    const QString tabella = TabellaEuribor(strGiorni);
    const QString colonna = ColonnaEuribor(strColonna);
    const QDate primo(d.year(), d.month(), 1);
    auto rs = archivio(db).OpenRecordset(
        QStringLiteral(
            "SELECT [%1] FROM %2 WHERE Data >= ? And Data < ? And TassoRicavato = False ORDER BY Data;")
            .arg(colonna, tabella),
        dao::RecordsetType::ForwardOnly, {dao::Variant(primo), dao::Variant(primo.addMonths(1))});
    // The sum is kept in single precision and each figure is narrowed before it is added. Moving
    // to double could change the third decimal of a mean.
    float somma = 0;
    int conta = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant v = rs->Fields(0);
        if (v.isNull())
            continue; // no figure that day: not a fixing
        somma = somma + float(v.toDouble());
        ++conta;
    }
    rs->Close();
    // A month whose rows are all Null ends here just like a month without rows, which also keeps
    // the division below from having a zero divisor.
    if (conta == 0)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Nel mese %1 non ci sono rilevazioni del tasso Euribor a %2 (base %3 giorni): "
                           "la media mensile non si può calcolare")
                .arg(meseAnno(d), strColonna, strGiorni.trimmed()));
    const float media = somma / float(conta);
    // Fixings of 3.1, 3.2 and 3.25 add up to 9.55, and the mean 3.18333 is returned as 3.183.
    return float(calcolo::ArrotondaPari(double(media), 3));
}

// For 15/02/2024 the last-day frequency gives 29/02/2024. The quarterly one returns the date
// unchanged, since TassoEuriborCreditore works out the start of the quarter itself. A monthly mean
// has no single sampling date and throws.
QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza)
{
    const QDate d = DataDaTesto(strData);
    if (strFrequenza == FrequenzaPrimoGiorno)
        return QDate(d.year(), d.month(), 1);
    if (strFrequenza == FrequenzaUltimoGiorno)
        return QDate(d.year(), d.month(), d.daysInMonth());
    if (strFrequenza == FrequenzaTrimestrale)
        return d;
    throw ErroreCalcolo(
        13, QStringLiteral("La frequenza Euribor \"%1\" non ha una data di rilevazione").arg(strFrequenza));
}

float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni, dao::Database *db)
{
    // The mean covers the whole month of `strData`, including fixings later than that day.
    if (opzioni.Frequenza == FrequenzaMediaMensile)
        return float(calcolo::ArrotondaFormato(
            double(TassoEuriborDelMese(strData, opzioni.Colonna, opzioni.Giorni, db)), 3));

    const QDate d = DataDaTesto(strData);
    QDate rilevazione;
    // Integer division finds the quarter: August gives (7 / 3) * 3 + 1 = 7, so 1 July. The
    // last-day frequency looks at the month before, so 15/03/2024 samples 29/02/2024.
    if (opzioni.Frequenza == FrequenzaTrimestrale)
        rilevazione = QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
    else if (opzioni.Frequenza == FrequenzaUltimoGiorno)
        rilevazione = DataRilevazioneEuribor(calcolo::TestoData(QDate(d.year(), d.month(), 1).addDays(-1)),
                                             FrequenzaUltimoGiorno);
    else
        rilevazione = QDate(d.year(), d.month(), 1);

    const QString tabella = TabellaEuribor(opzioni.Giorni);
    const QString colonna = ColonnaEuribor(opzioni.Colonna);
    dao::Database &base = archivio(db);
    // The row of the sampling date, or the latest before it.
    auto rs = base.OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data, [%1] FROM %2 WHERE Data <= ? ORDER BY Data DESC;")
            .arg(colonna, tabella),
        dao::RecordsetType::Snapshot, {dao::Variant(rilevazione)});
    // No row this early has two meanings: a table with no rows at all gives a rate of 0, while one
    // whose first fixing comes later than the sampling date is an error.
    if (rs->eof()) {
        rs->Close();
        auto conta =
            base.OpenRecordset(QStringLiteral("SELECT Count(*) AS NumeroRecord FROM %1;").arg(tabella),
                               dao::RecordsetType::Snapshot);
        const qint64 n = conta->eof() ? 0 : dao::nzLong(conta->Fields(0));
        conta->Close();
        if (n == 0)
            return 0.0f;
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Non c'è alcun tasso Euribor (%1) al %2")
                                                 .arg(tabella, calcolo::TestoData(rilevazione)));
    }
    // The row found may be older than the sampling date, so the error names its own date. A Null
    // figure stops the calculation rather than falling back to an earlier row. Unlike the monthly
    // mean, this lookup doesn't filter on TassoRicavato.
    const QDate trovata = rs->Fields(0).toDate();
    const dao::Variant v = rs->Fields(1);
    rs->Close();
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Manca il tasso Euribor a %1 (base %2 giorni) del %3")
                                .arg(opzioni.Colonna, opzioni.Giorni.trimmed(), calcolo::TestoData(trovata)));
    return float(v.toDouble());
}

// Both sides share one calculation; they differ only through the options the caller passes.
float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni, dao::Database *db)
{
    return TassoEuriborCreditore(strData, opzioni, db);
}

// Looks at the 360 table alone, so it says nothing about how far the 365 one reaches. An empty
// table throws here, where TassoEuriborCreditore would return 0.
QDate UltimaDataEuribor360(dao::Database *db)
{
    auto rs = archivio(db).OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data FROM Tas_Euribor360 ORDER BY Data DESC;"),
        dao::RecordsetType::Snapshot);
    if (rs->eof())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("La tabella dei tassi Euribor Tas_Euribor360 è vuota"));
    const QDate d = rs->Fields(0).toDate();
    rs->Close();
    return d;
}

} // namespace rivalutazione
