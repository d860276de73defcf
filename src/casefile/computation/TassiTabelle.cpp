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

bool primoTasso(const QString &sql, const dao::Params &p, double &tasso)
{
    auto rs = dbArchivio->OpenRecordset(sql, dao::RecordsetType::Snapshot, p);
    if (rs->eof())
        return false;
    const dao::Variant v = rs->Fields(0);
    rs->Close();
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Uno scaglione della pratica non ha il tasso"));
    tasso = ValoreValuta(v.toDouble());
    return true;
}

} // namespace

double TassoScaglione(const QString &strChiave, const QDate &dtData, bool bImportoInEuro, double curImporto,
                      bool bTassoDebitorePratica)
{
    Q_UNUSED(bImportoInEuro); // every caller passes amounts in euro
    const bool debitore = curImporto < 0 && bTassoDebitorePratica;
    const dao::Variant chiave(strChiave), data(dtData),
        importo = dao::Variant::currency(std::fabs(curImporto)), lato(debitore);
    double tasso = 0;
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ?;"),
                   {chiave, data, data, importo, importo, lato}, tasso))
        return tasso;
    if (primoTasso(QStringLiteral(
                       "SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio <= ? And DataFine >= ? "
                       "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC;"),
                   {chiave, data, data, lato}, tasso))
        return tasso;
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral(
            "SELECT MAX(DataInizio) AS Dal, MAX(DataFine) AS Al FROM Scaglioni WHERE Chiave = ? And "
            "TassoDebitore = ?"),
        dao::RecordsetType::Snapshot, {chiave, lato});
    const dao::Variant dal = rs->eof() ? dao::Variant() : rs->Fields(0);
    const dao::Variant al = rs->eof() ? dao::Variant() : rs->Fields(1);
    rs->Close();
    const QString nomeLato = debitore ? QStringLiteral("debitore") : QStringLiteral("creditore");
    if (dal.isNull() || al.isNull())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Nessuno scaglione del tasso %1 per la pratica %2").arg(nomeLato, strChiave));
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And ImportoMinimoE <= ? And ImportoMassimoE >= ? And TassoDebitore = ? "
                           "ORDER BY ImportoMassimoE DESC;"),
            {chiave, dal, al, importo, importo, lato}, tasso))
        return tasso;
    if (primoTasso(
            QStringLiteral("SELECT Tasso FROM Scaglioni WHERE Chiave = ? And DataInizio = ? And DataFine = ? "
                           "And TassoDebitore = ? ORDER BY ImportoMassimoE DESC;"),
            {chiave, dal, al, lato}, tasso))
        return tasso;
    throw ErroreCalcolo(ErrDatiMancanti,
                        QStringLiteral("Nessuno scaglione del tasso %1 dal %2 al %3 per la pratica %4")
                            .arg(nomeLato, TestoData(dal.toDate()), TestoData(al.toDate()), strChiave));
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
        somma = somma + float(rs->Fields(0).toDouble());
        ++righe;
    }
    rs->Close();
    if (righe == 0)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Nessun tasso Euribor %1 rilevato nel mese %2")
                                                 .arg(strColonna, d.toString(QStringLiteral("MM-yyyy"))));
    return float(ArrotondaPari(double(somma / float(righe)), 3));
}

QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza)
{
    const QDate d = dataValida(strData);
    if (strFrequenza == QStringLiteral("1° giorno di ogni mese"))
        return QDate(d.year(), d.month(), 1);
    if (strFrequenza == QLatin1String("Ultimo giorno di ogni mese"))
        return QDate(d.year(), d.month(), d.daysInMonth());
    if (strFrequenza == QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott"))
        return d;
    throw dao::DaoError(dao::err::TypeMismatch,
                        QStringLiteral("Tipo non corrispondente: frequenza \"%1\"").arg(strFrequenza));
}

float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni)
{
    if (opzioni.Frequenza == QLatin1String("Media mensile mese per mese"))
        return float(ArrotondaFormato(TassoEuriborDelMese(strData, opzioni.Colonna, opzioni.Giorni), 3));
    const QDate d = dataValida(strData);
    QDate rilevazione;
    if (opzioni.Frequenza == QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott"))
        rilevazione = QDate(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
    else if (opzioni.Frequenza == QLatin1String("Ultimo giorno di ogni mese"))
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
    auto rs =
        dbArchivio->OpenRecordset(QStringLiteral("SELECT [%1] FROM %2 WHERE Data = ?;").arg(colonna, tabella),
                                  dao::RecordsetType::Snapshot, {dao::Variant(rilevazione)});
    if (rs->eof())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Manca il tasso Euribor %1 al %2 nella tabella %3")
                                .arg(opzioni.Colonna, TestoData(rilevazione), tabella));
    const dao::Variant v = rs->Fields(0);
    rs->Close();
    if (v.isNull())
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Manca il tasso Euribor %1 al %2 nella tabella %3")
                                .arg(opzioni.Colonna, TestoData(rilevazione), tabella));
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
