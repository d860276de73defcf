#include "casefile/computation/Indici.h"

#include "casefile/computation/Numeri.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "startup/costanti/Costanti.h"

#include <algorithm>

using namespace calcolo;

namespace
{

const char *const mesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU",
                              "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};
const QDate dataCambioScalaMobile(1997, 12, 31);

QDate dataValida(const QString &testo)
{
    const QDate d = LeggiData(testo);
    if (!d.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("Tipo non corrispondente: \"%1\"").arg(testo));
    return d;
}

// Only the program's own index tables are read; the name goes into the SQL text.
QString tabellaIndici(const QString &nome)
{
    for (const QString &t : arrTabelleIndici)
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("Tabella degli indici \"%1\" sconosciuta").arg(nome));
}

QString tabellaPerCodice(int codice)
{
    if (codice < 0 || codice >= int(arrTabelleIndici.size()))
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Codice degli indici %1 sconosciuto").arg(codice));
    return arrTabelleIndici[size_t(codice)];
}

} // namespace

int UltimoAnnoIndici(const QString &strTabella)
{
    const QString t = tabellaIndici(strTabella);
    auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT Anno FROM [%1] ORDER BY Anno DESC;").arg(t),
                                        dao::RecordsetType::Snapshot);
    if (rs->eof())
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("La tabella degli indici %1 è vuota").arg(t));
    const int anno = int(rs->Fields(0).toLong());
    rs->Close();
    return anno;
}

IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella)
{
    const QString t = tabellaIndici(strTabella);
    const QDate data = dataValida(strData);
    IndiceIstat r;
    int anno = data.year();
    int mese = data.month();
    if (anno < 1957) {
        r.intAnno = anno;
        r.strMese = QString::fromLatin1(mesi[mese - 1]);
    } else {
        const int ultimo = UltimoAnnoIndici(t);
        if (ultimo < anno) {
            anno = ultimo;
            mese = 12;
        }
        r.intAnno = anno;
        r.strMese = QStringLiteral("DIC");
        bool trovato = false;
        for (int a = anno; a >= 1957 && !trovato; --a) {
            auto rs = dbArchivio->OpenRecordset(QStringLiteral("SELECT * FROM [%1] WHERE Anno = ?;").arg(t),
                                                dao::RecordsetType::Snapshot, {dao::Variant(a)});
            if (rs->eof())
                throw ErroreCalcolo(
                    ErrDatiMancanti,
                    QStringLiteral("Manca l'anno %1 nella tabella degli indici %2").arg(a).arg(t));
            for (int m = (a == anno ? mese : 12); m >= 1; --m) {
                const dao::Variant v = rs->Fields(QString::fromLatin1(mesi[m - 1]));
                if (v.isNull())
                    throw ErroreCalcolo(ErrDatiMancanti,
                                        QStringLiteral("Manca l'indice di %1 %2 nella tabella %3")
                                            .arg(QString::fromLatin1(mesi[m - 1]))
                                            .arg(a)
                                            .arg(t));
                const float valore = float(v.toDouble());
                if (valore > 0) {
                    r.dblValore = ArrotondaFormato(double(valore), 2);
                    r.intAnno = a;
                    r.strMese = QString::fromLatin1(mesi[m - 1]);
                    trovato = true;
                    break;
                }
            }
            rs->Close();
        }
    }
    // Recent enough: the date lies before the end of the month found plus two months.
    const int meseTrovato = int(std::find_if(std::begin(mesi), std::end(mesi),
                                             [&](const char *m) { return r.strMese == QLatin1String(m); }) -
                                std::begin(mesi)) +
                            1;
    const QDate inizioMese(r.intAnno, std::min(meseTrovato, 12), 1);
    const QDate limite = QDate(inizioMese.year(), inizioMese.month(), inizioMese.daysInMonth()).addMonths(2);
    r.bAggiornato = data < limite;
    return r;
}

double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice)
{
    const QDate inizio = dataValida(strDataInizio);
    const QDate fine = dataValida(strDataFine);
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral(
            "SELECT * FROM CoefficientiDiCorrezione WHERE ? >= DataInizioMin And ? <= DataInizioMax "
            "And ? >= DataFineMin And ? <= DataFineMax And Indice = ?;"),
        dao::RecordsetType::Snapshot,
        {dao::Variant(inizio), dao::Variant(inizio), dao::Variant(fine), dao::Variant(fine),
         dao::Variant(intIndice)});
    double coefficiente = 1.0;
    if (!rs->eof()) {
        const bool metodo2011 = bytArrotondamentoISTAT != 0;
        const dao::Variant v =
            rs->Fields(metodo2011 ? QStringLiteral("Coefficiente2011") : QStringLiteral("Coefficiente"));
        if (v.isNull())
            throw ErroreCalcolo(ErrDatiMancanti,
                                QStringLiteral("Coefficiente di correzione mancante dal %1 al %2 (indice %3)")
                                    .arg(strDataInizio, strDataFine)
                                    .arg(intIndice));
        coefficiente = ArrotondaFormato(v.toDouble(), metodo2011 ? 6 : 4);
    }
    rs->Close();
    return coefficiente;
}

namespace
{

double indice(int codice, const QString &data)
{
    return UltimoIndiceDisponibile(data, tabellaPerCodice(codice)).dblValore;
}

double rapporto(double fine, double inizio, int codice, const QString &dataInizio)
{
    if (inizio == 0)
        throw ErroreCalcolo(ErrDatiMancanti,
                            QStringLiteral("Nessun indice ISTAT disponibile al %1 nella tabella %2")
                                .arg(dataInizio, tabellaPerCodice(codice)));
    return fine / inizio;
}

} // namespace

double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice)
{
    const QDate fine = dataValida(strDataFine);
    dataValida(strDataInizio);
    const QString cambio = TestoData(dataCambioScalaMobile);
    double coefficiente = 0;
    if (intIndice == 1 && dataCambioScalaMobile < fine) {
        const double a =
            ArrotondaPari(rapporto(indice(1, cambio), indice(1, strDataInizio), 1, strDataInizio), 5) *
            CoefficienteDiCorrezione(strDataInizio, cambio, 1);
        const double b = ArrotondaPari(rapporto(indice(0, strDataFine), indice(0, cambio), 0, cambio), 5) *
                         CoefficienteDiCorrezione(cambio, strDataFine, 0);
        coefficiente = b * a;
    } else {
        coefficiente = ArrotondaFormato(rapporto(indice(intIndice, strDataFine),
                                                 indice(intIndice, strDataInizio), intIndice, strDataInizio) *
                                            CoefficienteDiCorrezione(strDataInizio, strDataFine, intIndice),
                                        6);
    }
    return ArrotondaPari(coefficiente, bytArrotondamentoISTAT != 0 ? 3 : 6);
}

QString TestoAvvisoDateRivalutazione()
{
    return QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal ") +
           TestoData(dtInizioIndici) + QStringLiteral(".");
}

namespace
{

double interessiRendimenti(const QString &tabella, const QString &strDataInizio, const QString &strDataFine,
                           double capitale, bool primoGiorno, int giorniInAnno)
{
    const QDate inizio = dataValida(strDataInizio);
    const QDate fine = dataValida(strDataFine);
    const QDate primo = QDate(inizio.year(), inizio.month(), 1);
    const QDate ultimo = fine.day() == 1 ? fine : QDate(fine.year(), fine.month(), 1).addMonths(1);
    auto rs = dbArchivio->OpenRecordset(
        QStringLiteral("SELECT Data, Netto FROM %1 WHERE Data >= ? And Data <= ? ORDER BY Data;")
            .arg(tabella),
        dao::RecordsetType::Snapshot, {dao::Variant(primo), dao::Variant(ultimo)});
    const long n = rs->eof() ? 0 : rs->RecordCount();
    double rendimento = 0;
    QDate da = inizio;
    double totale = 0;
    for (long k = 1; !rs->eof(); ++k, rs->MoveNext()) {
        const dao::Variant netto = rs->Fields(1);
        if (netto.isNull())
            throw ErroreCalcolo(ErrDatiMancanti,
                                QStringLiteral("Rendimento netto mancante al %1 nella tabella %2")
                                    .arg(TestoData(rs->Fields(0).toDate()), tabella));
        const QDate dataRiga = rs->Fields(0).toDate();
        if (k > 1) {
            const QDate a = k < n ? dataRiga : fine;
            qint64 giorni = da.daysTo(a);
            if (k == 2 && primoGiorno)
                giorni += 1;
            totale += ArrotondaPari(rendimento * capitale / 100.0 / giorniInAnno * double(giorni), 7);
        }
        rendimento = ValoreValuta(netto.toDouble());
        da = k == 1 ? inizio : dataRiga;
    }
    rs->Close();
    return ArrotondaPari(totale, 6);
}

} // namespace

double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno)
{
    return interessiRendimenti(QStringLiteral("Rendistato"), strDataInizio, strDataFine, dblCapitale,
                               bPrimoGiornoProduttivo, giorniInAnno);
}

double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno)
{
    return interessiRendimenti(QStringLiteral("Rendimento_BOT"), strDataInizio, strDataFine, dblCapitale,
                               bPrimoGiornoProduttivo, giorniInAnno);
}
