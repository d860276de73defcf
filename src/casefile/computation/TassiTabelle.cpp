#include "casefile/computation/TassiTabelle.h"

#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "casefile/record/RecordPratica.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"

#include <cmath>

using namespace calcolo;

// --- Tiered bands -------------------------------------------------------------

namespace
{

QString lato(bool debitore)
{
    return debitore ? QStringLiteral("debitore") : QStringLiteral("creditore");
}

bool primoTasso(const QString &sql, const dao::Params &p, bool debitore, double &tasso)
{
    auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
    if (rs->eof())
        return false;
    const dao::Variant v = rs->Fields(0);
    rs->Close();
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Uno scaglione del tasso %1 non ha il tasso").arg(lato(debitore)));
    tasso = ValoreValuta(v.toDouble());
    return true;
}

} // namespace

double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica)
{
    if (!dbArchivio)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    const bool debitore = curImporto < 0 && bTassoDebitorePratica;
    double ammontare = std::fabs(curImporto);
    if (!bImportoInEuro)
        ammontare /= LIRE_PER_EURO;
    const dao::Variant chiave(strChiave), data(dtData), importo = dao::Variant::currency(ammontare),
                                                        latoVariant(debitore);
    // Where the database leaves the order open, the band entered first.
    double tasso = 0;
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ? "
                       "ORDER BY IDScaglione;"),
                   {chiave, data, data, importo, importo, latoVariant}, debitore, tasso))
        return tasso;
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC, IDScaglione;"),
                   {chiave, data, data, latoVariant}, debitore, tasso))
        return tasso;
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral(
            "SELECT MAX(DataInizio) AS Dal, MAX(DataFine) AS Al FROM Scaglioni WHERE Chiave = ? And "
            "TassoDebitore = ?"),
        dao::RecordsetType::Snapshot, {chiave, latoVariant});
    const dao::Variant dal = rs->eof() ? dao::Variant() : rs->Fields(0);
    const dao::Variant al = rs->eof() ? dao::Variant() : rs->Fields(1);
    rs->Close();
    if (dal.isNull() || al.isNull())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("E' stato scelto di applicare il tasso %1 a scaglioni ma non è stato "
                           "indicato alcuno scaglione")
                .arg(lato(debitore)));
    const dao::Variant inizio(dal.toDate()), fine(al.toDate());
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ? "
                           "ORDER BY ImportoMassimoE DESC, IDScaglione;"),
            {chiave, inizio, fine, importo, importo, latoVariant}, debitore, tasso))
        return tasso;
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC, IDScaglione;"),
            {chiave, inizio, fine, latoVariant}, debitore, tasso))
        return tasso;
    throw ErroreCalcolo(
        ErrDatiMancanti,
        QStringLiteral(
            "Gli scaglioni del tasso %1 non hanno un periodo comune: nessuno scaglione va dal %2 al %3, "
            "l'ultima data di inizio e l'ultima data di fine degli scaglioni")
            .arg(lato(debitore), TestoData(dal.toDate()), TestoData(al.toDate())));
}

// --- Euribor ------------------------------------------------------------------

namespace
{

QDate dataValida(const QString &testo)
{
    const QDate d = LeggiData(testo);
    if (!d.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("Tipo non corrispondente: \"%1\"").arg(testo));
    return d;
}

// The table of a day basis and the column of a maturity: only the program's
// own names reach the SQL text.
QString tabellaEuribor(const QString &giorni)
{
    if (giorni != QLatin1String("360") && giorni != QLatin1String("365"))
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Base dei giorni Euribor \"%1\" sconosciuta").arg(giorni));
    return QStringLiteral("Tas_Euribor") + giorni;
}

QString colonnaEuribor(const QString &colonna)
{
    static const QStringList valide = {
        QStringLiteral("1settimana"), QStringLiteral("2settimane"), QStringLiteral("3settimane"),
        QStringLiteral("1mese"),      QStringLiteral("2mesi"),      QStringLiteral("3mesi"),
        QStringLiteral("4mesi"),      QStringLiteral("5mesi"),      QStringLiteral("6mesi"),
        QStringLiteral("7mesi"),      QStringLiteral("8mesi"),      QStringLiteral("9mesi"),
        QStringLiteral("10mesi"),     QStringLiteral("11mesi"),     QStringLiteral("12mesi")};
    QString c = colonna;
    c.remove(QLatin1Char(' '));
    for (const QString &v : valide)
        if (v.compare(c, Qt::CaseInsensitive) == 0)
            return v;
    throw dao::DaoError(dao::err::ItemNotFound,
                        QStringLiteral("Elemento non trovato in questo insieme: %1.").arg(colonna));
}

} // namespace

const QString FrequenzaPrimoGiorno = QStringLiteral("1° giorno di ogni mese");
const QString FrequenzaUltimoGiorno = QStringLiteral("Ultimo giorno di ogni mese");
const QString FrequenzaMediaMensile = QStringLiteral("Media mensile mese per mese");
const QString FrequenzaTrimestrale = QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott");

float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni)
{
    const QDate d = dataValida(strData);
    const QString tabella = tabellaEuribor(strGiorni);
    const QString colonna = colonnaEuribor(strColonna);
    const QDate primo(d.year(), d.month(), 1);
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral(
            "SELECT [%1] FROM %2 WHERE Data >= ? And Data < ? And TassoRicavato = False ORDER BY Data;")
            .arg(colonna, tabella),
        dao::RecordsetType::Snapshot, {dao::Variant(primo), dao::Variant(primo.addMonths(1))});
    float somma = 0;
    int righe = 0;
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant v = rs->Fields(0);
        if (v.isNull())
            continue; // no figure that day: not a fixing
        somma = somma + float(v.toDouble());
        ++righe;
    }
    rs->Close();
    if (righe == 0)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Nel mese %1 non ci sono rilevazioni del tasso Euribor a %2 (base %3 giorni): "
                           "la media mensile non si può calcolare")
                .arg(d.toString(QStringLiteral("MM/yyyy")), strColonna, strGiorni.trimmed()));
    return float(ArrotondaPari(double(somma / float(righe)), 3));
}

QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza)
{
    const QDate d = dataValida(strData);
    if (strFrequenza == FrequenzaPrimoGiorno)
        return QDate(d.year(), d.month(), 1);
    if (strFrequenza == FrequenzaUltimoGiorno)
        return QDate(d.year(), d.month(), d.daysInMonth());
    if (strFrequenza == FrequenzaTrimestrale)
        return d;
    throw dao::DaoError(dao::err::TypeMismatch,
                        QStringLiteral("Tipo non corrispondente: frequenza \"%1\"").arg(strFrequenza));
}

float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni)
{
    if (opzioni.Frequenza == FrequenzaMediaMensile)
        return float(ArrotondaFormato(TassoEuriborDelMese(strData, opzioni.Colonna, opzioni.Giorni), 3));
    const QDate d = dataValida(strData);
    QDate rilevazione;
    if (opzioni.Frequenza == FrequenzaTrimestrale)
        rilevazione = QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
    else if (opzioni.Frequenza == FrequenzaUltimoGiorno)
        rilevazione = QDate(d.year(), d.month(), 1).addDays(-1);
    else
        rilevazione = QDate(d.year(), d.month(), 1);
    const QString tabella = tabellaEuribor(opzioni.Giorni);
    const QString colonna = colonnaEuribor(opzioni.Colonna);
    {
        auto tutte = dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1;").arg(tabella),
                                               dao::RecordsetType::Snapshot);
        if (tutte->Fields(0).toLong() == 0)
            return 0.0f;
    }
    // The row of the sampling date; on a day without a row (a holiday) inside
    // the table's dates, the fixing in force, the latest before it. Past the
    // last row the rate is not published yet.
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data, [%1] FROM %2 WHERE Data <= ? ORDER BY Data DESC;")
            .arg(colonna, tabella),
        dao::RecordsetType::Snapshot, {dao::Variant(rilevazione)});
    bool trovata = !rs->eof();
    const QDate data = trovata ? rs->Fields(0).toDate() : QDate();
    const dao::Variant v = trovata ? rs->Fields(1) : dao::Variant();
    rs->Close();
    if (trovata && data != rilevazione) {
        auto dopo =
            dbArchivio->OpenRecordset(QStringLiteral("SELECT Count(*) FROM %1 WHERE Data > ?;").arg(tabella),
                                      dao::RecordsetType::Snapshot, {dao::Variant(rilevazione)});
        trovata = dopo->Fields(0).toLong() > 0;
        dopo->Close();
    }
    if (!trovata)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Non c'è alcun tasso Euribor (%1) al %2").arg(tabella, TestoData(rilevazione)));
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Manca il tasso Euribor a %1 (base %2 giorni) del %3")
                                .arg(opzioni.Colonna, opzioni.Giorni.trimmed(), TestoData(data)));
    return float(v.toDouble());
}

float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni)
{
    return TassoEuriborCreditore(strData, opzioni);
}

QDate UltimaDataEuribor360()
{
    auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Data FROM Tas_Euribor360 ORDER BY Data DESC;"),
                                        dao::RecordsetType::Snapshot);
    if (rs->eof())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("La tabella Tas_Euribor360 è vuota"));
    return rs->Fields(0).toDate();
}
