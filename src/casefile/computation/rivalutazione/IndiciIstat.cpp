/*
 * Turns monthly price indexes into the coefficient that revalues a sum between two dates. An index
 * table is read whole and kept in m_tabelle; the search then walks back from the month of a date
 * to a positive value, and the coefficient is the end index over the start index, times a
 * correction taken from CoefficientiDiCorrezione. Spans on index 1 that pass the change date are
 * computed in two parts and multiplied. The free functions build a temporary TabelleIstat, so
 * their cache lasts for one call, while a long-lived object keeps its tables until Svuota.
 */
#include "casefile/computation/rivalutazione/IndiciIstat.h"

#include "casefile/computation/Numeri.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "startup/costanti/Costanti.h"

#include <cmath>
#include <limits>

using calcolo::ArrotondaFormato;
using calcolo::ArrotondaPari;

namespace rivalutazione
{

const QDate dataCambioScalaMobile(1997, 12, 31);

const std::array<QString, 12> mesiIndici = {
    QStringLiteral("GEN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
    QStringLiteral("MAG"), QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO"),
    QStringLiteral("SET"), QStringLiteral("OTT"), QStringLiteral("NOV"), QStringLiteral("DIC"),
};

namespace
{

// Marks an empty cell apart from a stored 0: the search steps over a 0 but stops with an error on
// this value. NaN compares unequal even to itself, so test it with std::isnan.
constexpr double vuoto = std::numeric_limits<double>::quiet_NaN();

// The earliest year the search may reach. 1957 stands in while dtInizioIndici is not set, the same
// fallback that TestoAvvisoDateRivalutazione uses.
int primoAnnoIndici()
{
    return dtInizioIndici.isValid() ? dtInizioIndici.year() : 1957;
}

// The table name goes into the SQL text, so only the program's own index
// tables are accepted.
QString nomeTabellaIndici(const QString &nome)
{
    // Case is ignored, but the program's own spelling is returned, so two spellings of one name
    // share a single entry in m_tabelle.
    for (const QString &t : arrTabelleIndici)
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    if (nome.compare(QLatin1String("IndiciCostoCostruzioniBolzano"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("IndiciCostoCostruzioniBolzano");
    throw ErroreCalcolo(ErrDatiMancanti,
                        QStringLiteral("La tabella degli indici \"%1\" non esiste").arg(nome));
}

QString testoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

QDate DataDaTesto(const QString &testo)
{
    // Blanks around the text are dropped before parsing; the error message shows the text as it
    // was given.
    const QDate d = calcolo::LeggiData(testo.trimmed());
    if (!d.isValid())
        throw ErroreCalcolo(13, QStringLiteral("La data \"%1\" non è valida").arg(testo));
    return d;
}

QString TabellaIndici(int codiceIndice)
{
    // The range is checked on the signed value, because a negative code cast to size_t would
    // become a huge subscript.
    if (codiceIndice < 0 || codiceIndice >= int(arrTabelleIndici.size()))
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Il codice degli indici ISTAT %1 non corrisponde ad alcuna tabella")
                .arg(codiceIndice));
    return arrTabelleIndici[size_t(codiceIndice)];
}

// --- TabelleIstat --------------------------------------------------------------

TabelleIstat::TabelleIstat(dao::DatabasePtr db) : m_db(std::move(db)) {}

// References obtained earlier from tabella() or correzioni() dangle after this call. m_db is kept,
// so the next read goes to the same database.
void TabelleIstat::Svuota()
{
    m_tabelle.clear();
    m_correzioni.reset();
}

// Without a database of its own the object adopts dbArchivio at the first read and holds on to it;
// a later change of dbArchivio does not reach this object.
dao::Database &TabelleIstat::database()
{
    if (!m_db)
        m_db = dbArchivio;
    if (!m_db)
        throw ErroreCalcolo(ErrDatiMancanti, QStringLiteral("L'archivio delle pratiche non è aperto"));
    return *m_db;
}

// Returns a reference into m_tabelle. Reading another table inserts into that hash and may move
// its entries, so don't hold the reference across such a read.
const TabellaIndiciLetta &TabelleIstat::tabella(const QString &nomeDato)
{
    const QString nome = nomeTabellaIndici(nomeDato);
    auto it = m_tabelle.constFind(nome);
    if (it != m_tabelle.constEnd())
        return *it;

    TabellaIndiciLetta t;
    t.nome = nome;
    // The columns follow mesiIndici after the year, so field 0 is the year and field m + 1 is the
    // month at position m of the array.
    QString sql = QStringLiteral("SELECT [Anno]");
    for (const QString &m : mesiIndici)
        sql += QStringLiteral(", [") + m + QLatin1Char(']');
    sql += QStringLiteral(" FROM [%1] ORDER BY [Anno];").arg(nome);
    auto rs = database().OpenRecordset(sql, dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant anno = rs->Fields(0);
        if (anno.isNull())
            continue;
        std::array<double, 12> valori;
        for (int m = 0; m < 12; ++m) {
            const dao::Variant v = rs->Fields(m + 1);
            // The month values are single precision.
            valori[size_t(m)] = v.isNull() ? vuoto : double(float(v.toDouble()));
        }
        const int a = anno.toInt();
        // Should a year occur twice, the row read later replaces the earlier one.
        t.anni.insert(a, valori);
        t.ultimoAnno = t.anni.size() == 1 ? a : std::max(t.ultimoAnno, a);
    }
    rs->Close();
    // The table enters the cache only after all its rows are read, so an error halfway leaves
    // nothing partial behind.
    return *m_tabelle.insert(nome, t);
}

int TabelleIstat::UltimoAnnoIndici(const QString &strTabella)
{
    const TabellaIndiciLetta &t = tabella(strTabella);
    if (t.anni.isEmpty())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("La tabella degli indici ISTAT %1 non contiene alcun anno").arg(t.nome));
    return t.ultimoAnno;
}

// Looks for a value greater than 0, starting at the month of the date and going back month by
// month. For 15-03-2020 with MAR at 0 and FEB at 102.5, the result is 102.5, FEB, 2020.
IndiceIstat TabelleIstat::UltimoIndiceDisponibile(const QString &strData, const QString &strTabella)
{
    const QDate data = DataDaTesto(strData);
    const TabellaIndiciLetta &t = tabella(strTabella);
    const int primo = primoAnnoIndici();

    IndiceIstat r;
    int anno = data.year();
    int mese = data.month();
    r.intAnno = anno;
    r.strMese = mesiIndici[size_t(mese - 1)];
    if (anno < primo)
        return r; // before the first index: nothing examined

    // The reference t stays valid here, because the same table is already cached and nothing is
    // inserted. An empty table stops at this call.
    const int ultimo = UltimoAnnoIndici(strTabella);
    // A date beyond the table starts from December of its last year: with 2023 as the last year,
    // 10-05-2024 is searched from December 2023 backwards.
    if (ultimo < anno) {
        anno = ultimo;
        mese = 12;
    }
    // These values stand if no positive index turns up: the year the search started from, and
    // December.
    r.intAnno = anno;
    r.strMese = mesiIndici[11];

    // A missing year is an error only when the search gets to it; gaps in years older than the
    // index found go unnoticed.
    for (int a = anno; a >= primo; --a) {
        auto riga = t.anni.constFind(a);
        if (riga == t.anni.constEnd())
            throw ErroreCalcolo(
                ErrDatiMancanti,
                QStringLiteral("Nella tabella degli indici ISTAT %1 manca l'anno %2").arg(t.nome).arg(a));
        // Only the starting year begins at the month asked for; earlier years are scanned from
        // December.
        for (int m = (a == anno ? mese : 12); m >= 1; --m) {
            const double v = (*riga)[size_t(m - 1)];
            if (std::isnan(v))
                throw ErroreCalcolo(
                    ErrDatiMancanti,
                    QStringLiteral("Nella tabella degli indici ISTAT %1 manca il valore del mese %2 %3")
                        .arg(t.nome, mesiIndici[size_t(m - 1)])
                        .arg(a));
            if (v > 0) {
                r.dblValore = ArrotondaFormato(v, 2);
                r.intAnno = a;
                r.strMese = mesiIndici[size_t(m - 1)];
                // Recent enough: the date comes before the end of the month
                // found plus two months (the day clamped to the month's length).
                const QDate fineMese(a, m, QDate(a, m, 1).daysInMonth());
                // The date compared is the one asked for, not today. With December 2023 found, the
                // limit is 29-02-2024: 28-02-2024 counts as up to date, 29-02-2024 does not.
                r.bAggiornato = data < fineMese.addMonths(2);
                return r;
            }
        }
    }
    return r;
}

// The optional tells a table read and found empty from one not read yet, so an empty table isn't
// queried again.
const QList<RigaCorrezione> &TabelleIstat::correzioni()
{
    if (m_correzioni)
        return *m_correzioni;
    QList<RigaCorrezione> righe;
    // The table's own order: the first row that applies wins.
    auto rs = database().OpenRecordset(QStringLiteral("CoefficientiDiCorrezione"), dao::RecordsetType::Table);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant indice = rs->Fields(QStringLiteral("Indice"));
        const dao::Variant a = rs->Fields(QStringLiteral("DataInizioMin"));
        const dao::Variant b = rs->Fields(QStringLiteral("DataInizioMax"));
        const dao::Variant c = rs->Fields(QStringLiteral("DataFineMin"));
        const dao::Variant d = rs->Fields(QStringLiteral("DataFineMax"));
        // A row with an empty bound applies to no revaluation.
        if (indice.isNull() || a.isNull() || b.isNull() || c.isNull() || d.isNull())
            continue;
        RigaCorrezione r;
        r.indice = indice.toInt();
        r.inizioMin = a.toDate();
        r.inizioMax = b.toDate();
        r.fineMin = c.toDate();
        r.fineMax = d.toDate();
        // The coefficients are kept as variants, possibly null. An empty one is an error only if
        // its row is the one chosen, and only for the method in use.
        r.coefficiente = rs->Fields(QStringLiteral("Coefficiente"));
        r.coefficiente2011 = rs->Fields(QStringLiteral("Coefficiente2011"));
        righe.append(r);
    }
    rs->Close();
    m_correzioni = righe;
    return *m_correzioni;
}

double TabelleIstat::CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine,
                                              int intIndice, int arrotondamento)
{
    const QDate inizio = DataDaTesto(strDataInizio);
    const QDate fine = DataDaTesto(strDataFine);
    // All four bounds are inclusive, and both dates must fall in their own range of the same row.
    for (const RigaCorrezione &r : correzioni()) {
        if (r.indice != intIndice || inizio < r.inizioMin || inizio > r.inizioMax || fine < r.fineMin ||
            fine > r.fineMax)
            continue;
        const dao::Variant &v = arrotondamento != 0 ? r.coefficiente2011 : r.coefficiente;
        if (v.isNull() || v.isEmpty())
            throw ErroreCalcolo(
                ErrDatiMancanti,
                QStringLiteral("Il coefficiente di correzione degli indici ISTAT dal %1 al %2 è vuoto")
                    .arg(testoData(r.inizioMin), testoData(r.fineMax)));
        if (arrotondamento != 0)
            return ArrotondaFormato(v.toDouble(), 6);
        // The former method goes through single precision before rounding to 4 decimals, so
        // 0.97536 gives 0.9754; the 2011 method skips that step and keeps 6.
        return ArrotondaFormato(double(float(v.toDouble())), 4);
    }
    return 1.0;
}

double TabelleIstat::indice(int codice, const QDate &data)
{
    return UltimoIndiceDisponibile(testoData(data), TabellaIndici(codice)).dblValore;
}

namespace
{

// Called before a start index is used as a divisor: dividing doubles by 0 would raise no error and
// would carry infinity or NaN into the coefficient.
[[noreturn]] void indiceInizialeMancante(int codice, const QDate &data)
{
    throw ErroreCalcolo(
        ErrDatiMancanti,
        QStringLiteral("Manca l'indice ISTAT (%1) al %2: la rivalutazione dal %2 non si può calcolare")
            .arg(TabellaIndici(codice), testoData(data)));
}

} // namespace

double TabelleIstat::CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine,
                                               int intIndice, int arrotondamento)
{
    const QDate inizio = DataDaTesto(strDataInizio);
    const QDate fine = DataDaTesto(strDataFine);
    TabellaIndici(intIndice); // an unknown code stops here
    const QString cambio = testoData(dataCambioScalaMobile);

    // One series over the whole span. The quotient is corrected first and then rounded to 6
    // decimals, ahead of the final rounding at the end of the method.
    auto semplice = [&](int codice) {
        const double i0 = indice(codice, inizio);
        if (i0 == 0)
            indiceInizialeMancante(codice, inizio);
        const double i1 = indice(codice, fine);
        return ArrotondaFormato(
            i1 / i0 * CoefficienteDiCorrezione(strDataInizio, strDataFine, codice, arrotondamento), 6);
    };

    double coefficiente;
    // An end date on 31-12-1997 itself still uses index 1 alone. A start date on that day takes
    // the two-part branch, where the first quotient is 1.
    if (intIndice == 1 && dataCambioScalaMobile < fine) {
        if (dataCambioScalaMobile < inizio) {
            // The whole span lies after the change: the cost-of-living series
            // alone, from the start date.
            coefficiente = semplice(0);
        } else {
            const double s0 = indice(1, inizio);
            if (s0 == 0)
                indiceInizialeMancante(1, inizio);
            const double c0 = indice(0, dataCambioScalaMobile);
            if (c0 == 0)
                indiceInizialeMancante(0, dataCambioScalaMobile);
            // Each quotient is rounded to 5 decimals before its own correction, and the product is
            // rounded only on return. With index 1 going from 100 to 110 and index 0 from 105 to
            // 126, the parts are 1.1 and 1.2, and without corrections the coefficient is 1.32.
            const double a = ArrotondaPari(indice(1, dataCambioScalaMobile) / s0, 5) *
                             CoefficienteDiCorrezione(strDataInizio, cambio, 1, arrotondamento);
            const double b = ArrotondaPari(indice(0, fine) / c0, 5) *
                             CoefficienteDiCorrezione(cambio, strDataFine, 0, arrotondamento);
            coefficiente = b * a;
        }
    } else {
        coefficiente = semplice(intIndice);
    }
    return ArrotondaPari(coefficiente, arrotondamento != 0 ? 3 : 6);
}

// --- Free functions ------------------------------------------------------------

IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella)
{
    TabelleIstat t;
    return t.UltimoIndiceDisponibile(strData, strTabella);
}

int UltimoAnnoIndici(const QString &strTabella)
{
    TabelleIstat t;
    return t.UltimoAnnoIndici(strTabella);
}

double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                int bytArrotondamentoISTAT)
{
    TabelleIstat t;
    return t.CoefficienteDiCorrezione(strDataInizio, strDataFine, intIndice, bytArrotondamentoISTAT);
}

double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                 int bytArrotondamentoISTAT)
{
    // Even a two-part span reads each table once here, since its four index lookups share this
    // object's cache.
    TabelleIstat t;
    return t.CoefficienteRivalutazione(strDataInizio, strDataFine, intIndice, bytArrotondamentoISTAT);
}

QString TestoAvvisoDateRivalutazione()
{
    const QDate inizio = dtInizioIndici.isValid() ? dtInizioIndici : QDate(1957, 1, 1);
    return QStringLiteral("Date utilizzabili per la rivalutazione") + QLatin1Char('\r') +
           QStringLiteral("monetaria: dal ") + testoData(inizio) + QLatin1Char('.');
}

} // namespace rivalutazione
