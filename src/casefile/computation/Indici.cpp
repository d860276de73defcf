/*
 * Finds the ISTAT index figures in force at given dates, derives revaluation coefficients and
 * percentages from them, and computes interest on monthly yields. The free index functions go
 * through conTabelle, which uses the tables of the innermost CacheIndiciIstat alive on the thread,
 * or reads tables for that one call. TabelleIstat loads a table when it is first needed and
 * remembers searched months, correction bands and coefficients until Svuota. A caller can read two
 * dates with LeggiIndice and hand both readings to PercentualeRivalutazione. The yield functions
 * query the database directly, without that cache: one checks which months are covered, another
 * adds up the interest.
 */
#include "casefile/computation/Indici.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/Costanti.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleIndici.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace calcolo;

namespace
{

// Column names by position, month number minus one, used for the SQL text and for the messages.
const std::array<QString, 12> &mesi = ColonneMesiIndice();
// Marks an empty cell. It must differ from a stored 0, since the index search passes over zeros
// but stops at an empty month. It has to be tested with isnan, because NaN is not equal even to
// itself.
constexpr double vuoto = std::numeric_limits<double>::quiet_NaN();

// Each thread has its own pointer, so a cache opened on one thread is not seen by another. It
// points to the innermost live cache and does not own it.
thread_local CacheIndiciIstat *cacheInUso = nullptr;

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
    // Returns the list's spelling, whatever the case of the name passed in. The same table
    // therefore gets one key in m_tabelle.
    for (const QString &t : TabelleIndiciArchivio())
        if (t.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    throw ErroreCalcolo(ErrDatiMancanti,
                        QStringLiteral("La tabella degli indici \"%1\" non esiste").arg(nome));
}

int primoAnnoIndici()
{
    // Without a valid start date the first index year is taken as 1957.
    return dtInizioIndici.isValid() ? dtInizioIndici.year() : 1957;
}

// For the coefficient of a span whose start has no figure: the ratio would divide by zero.
[[noreturn]] void indiceInizialeMancante(int codice, const QDate &data)
{
    throw ErroreCalcolo(
        ErrDatiMancanti,
        QStringLiteral("Manca l'indice ISTAT \"%1\" al %2: la rivalutazione dal %2 non si può calcolare. %3")
            .arg(tabelle::NomeIndice(TabellaIndici(codice)), TestoData(data),
                 tabelle::DoveInserireIndice(TabellaIndici(codice))));
}

// The lookups of the free functions: the tables of the computation in
// progress, or tables read for this call alone.
template <typename F> auto conTabelle(F &&f)
{
    // Outside a CacheIndiciIstat each call reads its tables afresh, so loops over many dates
    // should run inside one. The return type is a plain auto, so the result is copied out before
    // the temporary tables are destroyed; a pointer into them must not be returned.
    if (TabelleIstat *t = TabelleIstatInUso())
        return f(*t);
    TabelleIstat t;
    return f(t);
}

} // namespace

QString TabellaIndici(int codiceIndice)
{
    // Codes are positions in arrTabelleIndici. The lower bound is tested before the cast, which
    // would turn a negative code into a huge position.
    if (codiceIndice < 0 || codiceIndice >= int(arrTabelleIndici.size()))
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Il codice degli indici ISTAT %1 non corrisponde ad alcuna tabella")
                .arg(codiceIndice));
    return arrTabelleIndici[size_t(codiceIndice)];
}

// --- Scope of the cache ----------------------------------------------------------

CacheIndiciIstat::CacheIndiciIstat(const QDate &oggi) : tabelle(oggi), m_precedente(cacheInUso)
{
    // The previous cache was saved in the initializer list, so scopes can nest and the inner one
    // is used while it lives.
    cacheInUso = this;
}

CacheIndiciIstat::~CacheIndiciIstat()
{
    // This works as long as caches end in the reverse order of their creation, as local variables
    // do. Otherwise the pointer could be set back to a cache that is already gone.
    cacheInUso = m_precedente;
}

TabelleIstat *TabelleIstatInUso()
{
    // The tables belong to the cache, so the pointer must not be kept beyond its scope.
    return cacheInUso ? &cacheInUso->tabelle : nullptr;
}

// --- TabelleIstat ------------------------------------------------------------------

TabelleIstat::TabelleIstat(const QDate &oggi) : m_ultimoMeseFinito(FineUltimoMeseFinito(oggi)) {}

void TabelleIstat::Svuota()
{
    // All of this has to be emptied together: m_perCodice points into m_tabelle, and the
    // coefficients depend on the corrections. References from tabella() are invalid afterwards,
    // and a LetturaIndice read before carries band numbers of the old corrections.
    m_tabelle.clear();
    m_perCodice.fill(nullptr);
    m_correzioni.reset();
    m_confiniInizio.clear();
    m_confiniFine.clear();
    m_coefficienti.clear();
}

TabellaIndiciLetta &TabelleIstat::tabella(const QString &nomeDato)
{
    const QString nome = tabellaIndici(nomeDato);
    auto it = m_tabelle.find(nome);
    if (it != m_tabelle.end())
        return it->second;

    TabellaIndiciLetta t;
    t.nome = nome;
    // The year comes first and the twelve months follow in calendar order, which is why month m is
    // read from field m + 1 below.
    QString sql = QStringLiteral("SELECT [Anno]");
    for (const QString &m : mesi)
        sql += QStringLiteral(", [") + m + QLatin1Char(']');
    sql += QStringLiteral(" FROM [%1] ORDER BY [Anno];").arg(nome);
    auto rs = ArchivioCalcolo().OpenRecordset(sql, dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant anno = rs->Fields(0);
        // A row without a year cannot be looked up.
        if (anno.isNull())
            continue;
        std::array<double, 12> valori;
        for (int m = 0; m < 12; ++m) {
            // An empty cell is kept as NaN and does not raise an error here, so a gap matters just
            // to searches that reach it.
            const dao::Variant v = rs->Fields(m + 1);
            // The month values are single precision.
            valori[size_t(m)] = v.isNull() ? vuoto : double(float(v.toDouble()));
        }
        const int a = int(anno.toLong());
        t.ultimoAnno = t.anni.isEmpty() ? a : std::max(t.ultimoAnno, a);
        t.anni.insert(a, valori);
    }
    rs->Close();
    // The table is stored once it has been read completely, so a failed read leaves nothing
    // behind. m_perCodice keeps the address of the stored element, so the container must not move
    // its elements.
    return m_tabelle.emplace(nome, std::move(t)).first->second;
}

TabellaIndiciLetta &TabelleIstat::tabella(int codice)
{
    const QString nome = TabellaIndici(codice); // an unknown code stops here
    // A code beyond the shortcut array is still served, by a search on the name.
    if (size_t(codice) >= m_perCodice.size())
        return tabella(nome);
    // Remembers the table by code after the first request, which spares the comparison of names on
    // later ones.
    TabellaIndiciLetta *&t = m_perCodice[size_t(codice)];
    if (!t)
        t = &tabella(nome);
    return *t;
}

namespace
{

int ultimoAnno(const TabellaIndiciLetta &t)
{
    // The latest year has no meaning without rows, so an empty table stops here with the place
    // where the figures are entered.
    if (t.anni.isEmpty())
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Non è stato inserito alcun valore degli indici ISTAT \"%1\". %2")
                .arg(tabelle::NomeIndice(t.nome), tabelle::DoveInserireIndice(t.nome)));
    return t.ultimoAnno;
}

} // namespace

int TabelleIstat::UltimoAnnoIndici(const QString &strTabella)
{
    return ultimoAnno(tabella(strTabella));
}

// The search for the month of `data` in `t`, which a date before the first
// index year does not need (nullptr then). Each month of a table is searched
// once.
IndiceIstat TabelleIstat::ultimoIndice(const QDate &data, TabellaIndiciLetta *t, int *meseTrovato)
{
    const int primo = primoAnnoIndici();
    IndiceIstat r;
    int anno = data.year();
    int mese = data.month();
    // The figure keeps its default here and the table is not touched, which is why `t` may be null
    // in this branch alone.
    if (anno < primo) {
        // Before the first index: no month is examined.
        r.intAnno = anno;
        r.strMese = mesi[size_t(mese - 1)];
        *meseTrovato = mese;
    } else {
        // A month that has not ended holds no figure yet, whatever was stored.
        if (QDate(anno, mese, 1) > m_ultimoMeseFinito) {
            // With m_ultimoMeseFinito at 30-04-2026, a date of 20-05-2026 is looked up as April
            // 2026, because 01-05-2026 lies after it.
            anno = m_ultimoMeseFinito.year();
            mese = m_ultimoMeseFinito.month();
        }
        const int ultimo = ultimoAnno(*t);
        // A date beyond the last stored year starts from December of that year.
        if (ultimo < anno) {
            anno = ultimo;
            mese = 12;
        }
        // One number for each month, counted from year 0: March 2024 gives 2024 * 12 + 2 = 24290.
        // It is built after the date has been moved back, so different dates that lead to the same
        // month share one search.
        const int chiave = anno * 12 + mese - 1;
        auto cercato = t->trovati.constFind(chiave);
        if (cercato == t->trovati.constEnd()) {
            // If every month back to the first index year holds zero, this stays as it is, with
            // the default figure and December of the year searched.
            TabellaIndiciLetta::Trovato f;
            f.anno = anno;
            f.mese = 12;
            bool trovato = false;
            // Goes back month by month to the latest positive figure. Zeros are passed over, but a
            // missing year or an empty month stops with an error, so a hole in the table is not
            // silently bridged by an older figure.
            for (int a = anno; a >= primo && !trovato; --a) {
                auto riga = t->anni.constFind(a);
                if (riga == t->anni.constEnd())
                    throw ErroreCalcolo(
                        ErrDatiMancanti,
                        QStringLiteral("Manca l'anno %1 degli indici ISTAT \"%2\". %3")
                            .arg(a)
                            .arg(tabelle::NomeIndice(t->nome), tabelle::DoveInserireIndice(t->nome)));
                // The first year examined starts at the month asked for, the earlier ones at
                // December.
                for (int m = (a == anno ? mese : 12); m >= 1; --m) {
                    const double v = (*riga)[size_t(m - 1)];
                    if (std::isnan(v))
                        throw ErroreCalcolo(
                            ErrDatiMancanti,
                            QStringLiteral("Negli indici ISTAT \"%1\" manca il valore del mese %2 %3. %4")
                                .arg(tabelle::NomeIndice(t->nome), mesi[size_t(m - 1)])
                                .arg(a)
                                .arg(tabelle::DoveInserireIndice(t->nome)));
                    if (v > 0) {
                        // Rounding removes the tail left by single precision: 118.7 is held as
                        // about 118.699997 and becomes 118.7 again.
                        f.valore = RoundHalfAwayFromZero(v, 2);
                        f.anno = a;
                        f.mese = m;
                        trovato = true;
                        break;
                    }
                }
            }
            // A search that raised an error does not get here, so it is repeated at the next
            // request.
            cercato = t->trovati.insert(chiave, f);
        }
        r.dblValore = cercato->valore;
        r.intAnno = cercato->anno;
        r.strMese = mesi[size_t(cercato->mese - 1)];
        *meseTrovato = cercato->mese;
    }
    // Recent enough: the date lies before the end of the month found plus
    // two months (the day clamped to the shorter month).
    const QDate inizioMese(r.intAnno, *meseTrovato, 1);
    // For a figure of December 2023 the limit is 31-12-2023 plus two months, clamped to
    // 29-02-2024. A date of 28-02-2024 counts as up to date, and 29-02-2024 no longer does.
    const QDate limite = QDate(inizioMese.year(), inizioMese.month(), inizioMese.daysInMonth()).addMonths(2);
    r.bAggiornato = data < limite;
    return r;
}

// The same on the table of index code `codice`; an unknown code stops here,
// whatever the date.
IndiceIstat TabelleIstat::ultimoIndice(const QDate &data, int codice, int *meseTrovato)
{
    // Called for its check alone; the name is not needed here.
    TabellaIndici(codice);
    // For a date before the first index year no table is read.
    return ultimoIndice(data, data.year() < primoAnnoIndici() ? nullptr : &tabella(codice), meseTrovato);
}

IndiceIstat TabelleIstat::UltimoIndiceDisponibile(const QString &strData, const QString &strTabella)
{
    // The name is checked first, so an unknown table raises an error even for a date that needs no
    // table.
    const QString nome = tabellaIndici(strTabella);
    const QDate data = dataValida(strData);
    int mese = 0;
    return ultimoIndice(data, data.year() < primoAnnoIndici() ? nullptr : &tabella(nome), &mese);
}

const QList<RigaCorrezione> &TabelleIstat::correzioni()
{
    // The corrections are read once. An empty list is remembered too, because the test is on the
    // optional and not on the number of rows.
    if (m_correzioni)
        return *m_correzioni;
    QList<RigaCorrezione> righe;
    // The table's own order: the first row that applies wins.
    auto rs = ArchivioCalcolo().OpenRecordset(QStringLiteral("CoefficientiDiCorrezione"), dao::RecordsetType::Table);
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
        r.indice = int(indice.toLong());
        r.inizioMin = a.toDate();
        r.inizioMax = b.toDate();
        r.fineMin = c.toDate();
        r.fineMax = d.toDate();
        // Both coefficients are kept as read, Null included. An empty one raises an error when its
        // row is applied, not while the table is loaded.
        r.coefficiente = rs->Fields(QStringLiteral("Coefficiente"));
        r.coefficiente2011 = rs->Fields(QStringLiteral("Coefficiente2011"));
        righe.append(r);
    }
    rs->Close();
    // The bands: the dates between two consecutive bounds (a row's first day,
    // the day after its last) fall inside the same rows, as start or as end.
    for (const RigaCorrezione &r : righe) {
        // The upper bound is the day after the last valid one, so that each band is closed at its
        // start and open at its end. A row valid for starts from 01-01-2000 to 31-12-2000 gives
        // the bounds 01-01-2000 and 01-01-2001.
        m_confiniInizio << r.inizioMin.toJulianDay() << r.inizioMax.addDays(1).toJulianDay();
        m_confiniFine << r.fineMin.toJulianDay() << r.fineMax.addDays(1).toJulianDay();
    }
    for (QList<qint64> *c : {&m_confiniInizio, &m_confiniFine}) {
        // fascia searches by halves and needs the bounds sorted. Repeated ones are dropped so that
        // the band numbers follow each other without gaps.
        std::sort(c->begin(), c->end());
        c->erase(std::unique(c->begin(), c->end()), c->end());
    }
    m_correzioni = righe;
    // The bands can be numbered just now, with all bounds in place, since a number is a position
    // among them. With the single row of the year 2000 above, the row covers bands from 1 up to
    // but not including 2: 15-06-2000 falls in band 1 and applies, 01-01-2001 falls in band 2 and
    // does not.
    for (RigaCorrezione &r : *m_correzioni) {
        r.fasciaInizioDa = fascia(m_confiniInizio, r.inizioMin);
        r.fasciaInizioA = fascia(m_confiniInizio, r.inizioMax.addDays(1));
        r.fasciaFineDa = fascia(m_confiniFine, r.fineMin);
        r.fasciaFineA = fascia(m_confiniFine, r.fineMax.addDays(1));
    }
    return *m_correzioni;
}

// The band of a date: how many bounds lie on or before it.
int TabelleIstat::fascia(const QList<qint64> &confini, const QDate &data)
{
    return int(std::upper_bound(confini.begin(), confini.end(), data.toJulianDay()) - confini.begin());
}

LetturaIndice TabelleIstat::Leggi(const QDate &data, int codice)
{
    LetturaIndice l;
    int mese = 0;
    l.indice = ultimoIndice(data, codice, &mese);
    // Months counted from year 0, as in the key of ultimoIndice, so two readings can be compared
    // by month.
    l.mese = l.indice.intAnno * 12 + mese - 1;
    // Called to fill the bounds. Without it they could still be empty and every date would fall in
    // band 0.
    correzioni();
    // Both bands are worked out because the same reading may serve as the start of one period and
    // the end of another.
    l.fasciaInizio = fascia(m_confiniInizio, data);
    l.fasciaFine = fascia(m_confiniFine, data);
    return l;
}

double TabelleIstat::CoefficienteDiCorrezione(const LetturaIndice &da, const LetturaIndice &a, int codice,
                                              int arrotondamento)
{
    // Packs the arguments into one number: the rounding in bit 0, the end band from bit 2, the
    // start band from bit 22 and the code from bit 42. Each band has 20 bits, so its number must
    // stay below 1,048,576. The dates themselves are not needed, because dates in the same bands
    // meet the same rows.
    const qint64 chiave = (qint64(codice) << 42) | (qint64(da.fasciaInizio) << 22) |
                          (qint64(a.fasciaFine) << 2) | (arrotondamento != 0 ? 1 : 0);
    auto trovato = m_coefficienti.constFind(chiave);
    if (trovato != m_coefficienti.constEnd())
        return *trovato;
    // Stays 1 when no row applies, which leaves the index ratio unchanged.
    double k = 1.0;
    for (const RigaCorrezione &r : correzioni()) {
        // A row applies when the code matches and both dates lie in its bands, lower limit
        // included and upper limit excluded.
        if (r.indice != codice || da.fasciaInizio < r.fasciaInizioDa || da.fasciaInizio >= r.fasciaInizioA ||
            a.fasciaFine < r.fasciaFineDa || a.fasciaFine >= r.fasciaFineA)
            continue;
        // The rounding mode also chooses the column: Coefficiente2011 with six decimals when it is
        // not zero, otherwise Coefficiente with four, taken through single precision first.
        const dao::Variant &v = arrotondamento != 0 ? r.coefficiente2011 : r.coefficiente;
        if (v.isNull() || v.isEmpty())
            throw ErroreCalcolo(
                ErrDatiMancanti,
                QStringLiteral("Il coefficiente di correzione degli indici ISTAT dal %1 al %2 è vuoto")
                    .arg(TestoData(r.inizioMin), TestoData(r.fineMax)));
        k = arrotondamento != 0 ? RoundHalfAwayFromZero(v.toDouble(), 6)
                                : RoundHalfAwayFromZero(double(float(v.toDouble())), 4);
        // Stops at the first row that applies, so the order of the table decides between
        // overlapping rows.
        break;
    }
    m_coefficienti.insert(chiave, k);
    return k;
}

double TabelleIstat::CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine,
                                              int intIndice, int arrotondamento)
{
    const QDate inizio = dataValida(strDataInizio);
    const QDate fine = dataValida(strDataFine);
    // Must come before the bands are computed, since it fills the bounds they are counted on.
    correzioni();
    // Just the bands are set. The other overload does not look at the index part of a reading, so
    // no index table is read.
    LetturaIndice da, a;
    da.fasciaInizio = fascia(m_confiniInizio, inizio);
    a.fasciaFine = fascia(m_confiniFine, fine);
    return CoefficienteDiCorrezione(da, a, intIndice, arrotondamento);
}

double TabelleIstat::indice(int codice, const QDate &data)
{
    int mese = 0;
    return ultimoIndice(data, codice, &mese).dblValore;
}

double TabelleIstat::CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine,
                                               int intIndice, int arrotondamento)
{
    const QDate inizio = dataValida(strDataInizio);
    const QDate fine = dataValida(strDataFine);
    TabellaIndici(intIndice); // an unknown code stops here
    const QDate cambio = FineScalaMobile();
    const QString testoCambio = TestoData(cambio);

    // The coefficient within one series: end figure over start figure, times the correction.
    // Figures of 100 and 104 with a correction of 1 give 1.04.
    auto semplice = [&](int codice) {
        const double i0 = indice(codice, inizio);
        // A start figure of 0 means none was found, and it must not become the divisor.
        if (i0 == 0)
            indiceInizialeMancante(codice, inizio);
        const double i1 = indice(codice, fine);
        return RoundHalfAwayFromZero(
            i1 / i0 * CoefficienteDiCorrezione(strDataInizio, strDataFine, codice, arrotondamento), 6);
    };

    double coefficiente;
    // Asks which series holds for the end of the span. If it is another one than the code passed
    // in, the span reaches past the change of series.
    const int serieFine = SerieDelPeriodo(intIndice, inizio, fine);
    if (serieFine != intIndice) {
        // Passing the start as both ends tells whether the start itself already lies after the
        // change.
        if (SerieDelPeriodo(intIndice, inizio, inizio) != intIndice) {
            // The whole span lies after the change: the series in force alone,
            // from the start date (a join at the change would revalue months
            // before the start).
            coefficiente = semplice(serieFine);
        } else {
            // The span crosses the change, so two legs are chained: the old series up to the
            // change date and the new one from there. Figures of different series are not divided
            // by each other, as each leg takes its ratio within its own series.
            const double s0 = indice(intIndice, inizio);
            if (s0 == 0)
                indiceInizialeMancante(intIndice, inizio);
            // The new series needs a figure at the change date, because its leg is divided by it.
            const double c0 = indice(serieFine, cambio);
            if (c0 == 0)
                indiceInizialeMancante(serieFine, cambio);
            // Each ratio is rounded to five decimals before its correction is applied, so the
            // order of these steps affects the last digits. An old series going from 100 to 110
            // and a new one from 120 to 126 give 1.1 and 1.05, and with corrections of 1 the
            // result is 1.155.
            const double a = RoundHalfEven(indice(intIndice, cambio) / s0, 5) *
                             CoefficienteDiCorrezione(strDataInizio, testoCambio, intIndice, arrotondamento);
            const double b = RoundHalfEven(indice(serieFine, fine) / c0, 5) *
                             CoefficienteDiCorrezione(testoCambio, strDataFine, serieFine, arrotondamento);
            coefficiente = b * a;
        }
    } else {
        coefficiente = semplice(intIndice);
    }
    // The rounding mode decides the final decimals as well: 1.155492 becomes 1.155 when it is set
    // and stays as it is when it is 0.
    return RoundHalfEven(coefficiente, arrotondamento != 0 ? 3 : 6);
}

// --- Free functions ------------------------------------------------------------------

int UltimoAnnoIndici(const QString &strTabella)
{
    return conTabelle([&](TabelleIstat &t) { return t.UltimoAnnoIndici(strTabella); });
}

IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella)
{
    return conTabelle([&](TabelleIstat &t) { return t.UltimoIndiceDisponibile(strData, strTabella); });
}

double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                int bytArrotondamento)
{
    return conTabelle([&](TabelleIstat &t) {
        return t.CoefficienteDiCorrezione(strDataInizio, strDataFine, intIndice, bytArrotondamento);
    });
}

double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice)
{
    // Without an explicit mode the program-wide setting bytArrotondamentoISTAT applies, read at
    // the moment of the call.
    return CoefficienteDiCorrezione(strDataInizio, strDataFine, intIndice, bytArrotondamentoISTAT);
}

double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                 int bytArrotondamento)
{
    return conTabelle([&](TabelleIstat &t) {
        return t.CoefficienteRivalutazione(strDataInizio, strDataFine, intIndice, bytArrotondamento);
    });
}

double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice)
{
    return CoefficienteRivalutazione(strDataInizio, strDataFine, intIndice, bytArrotondamentoISTAT);
}

void IndiceInizialeMancante(int codice, const QDate &da, const QDate &a)
{
    // Unlike indiceInizialeMancante, this names both ends of the period. It ends in a throw on
    // every path, so code after a call to it is not reached.
    const QString tabella = TabellaIndici(codice);
    throw ErroreCalcolo(ErrDatiMancanti,
                        QStringLiteral("Manca l'indice ISTAT \"%1\" al %2: la rivalutazione del periodo dal %2 al %3 "
                                       "non si può calcolare. %4")
                            .arg(tabelle::NomeIndice(tabella), TestoData(da), TestoData(a),
                                 tabelle::DoveInserireIndice(tabella)));
}

LetturaIndice LeggiIndice(const QDate &data, int codice)
{
    // The reading is a copy and outlives the tables, but its band numbers make sense just against
    // the same correction rows. Read both ends of a period from the same state of the data.
    return conTabelle([&](TabelleIstat &t) { return t.Leggi(data, codice); });
}

double PercentualeRivalutazione(const LetturaIndice &da, const LetturaIndice &a, int codice,
                                double *correzione)
{
    // The correction is looked up by the start band of the first reading and the end band of the
    // second, so swapping them changes the result.
    const double k = conTabelle(
        [&](TabelleIstat &t) { return t.CoefficienteDiCorrezione(da, a, codice, bytArrotondamentoISTAT); });
    if (correzione)
        *correzione = k;
    // The start figure must not be zero when this is called; IndiceInizialeMancante words the
    // error for that case. Figures of 100 and 110.5 with a correction of 1 give 10.5 percent.
    return RoundHalfAwayFromZero(a.indice.dblValore / da.indice.dblValore * k * 100 - 100, 4);
}

QString TestoAvvisoDateRivalutazione()
{
    return QStringLiteral("Date utilizzabili per la rivalutazione\rmonetaria: dal ") +
           TestoData(dtInizioIndici) + QStringLiteral(".");
}

QString NomeTabellaRendimenti(RendimentoMaggiorDanno r)
{
    return QStringLiteral("dei rendimenti ") + NomeRendimenti(r);
}

CoperturaRendimenti CoperturaTabellaRendimenti(dao::Database &db, RendimentoMaggiorDanno r, const QDate &inizio,
                                               const QDate &fine)
{
    CoperturaRendimenti c;
    // Without two valid dates nothing is reported as missing.
    if (!inizio.isValid() || !fine.isValid())
        return c;
    const QDate primo(inizio.year(), inizio.month(), 1);
    // The end date itself is not counted: a span that ends on 01-04 needs no yield for April. When
    // the end is not after the start, the start month alone is checked.
    const QDate ultimoGiorno = fine > inizio ? fine.addDays(-1) : inizio;
    const QDate ultimo(ultimoGiorno.year(), ultimoGiorno.month(), 1);
    QSet<qint64> presenti;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Data, Netto FROM %1 ORDER BY Data;").arg(TabellaMaggiorDanno(r)),
                               dao::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant data = rs->Fields(0);
        if (data.isNull())
            continue;
        const QDate d = data.toDate();
        const QDate mese(d.year(), d.month(), 1);
        // Rows are reduced to the first day of their month, so the day on which a yield is dated
        // does not matter for the coverage.
        presenti.insert(mese.toJulianDay());
        // With equal months the later row wins, so ultimoNetto belongs to the last row read for
        // the latest month.
        if (!c.ultimoMese.isValid() || mese >= c.ultimoMese) {
            c.ultimoMese = mese;
            c.ultimoNetto = ValoreCurrency(dao::nzDouble(rs->Fields(1)));
        }
    }
    rs->Close();
    for (QDate m = primo; m <= ultimo; m = m.addMonths(1)) {
        if (presenti.contains(m.toJulianDay()))
            continue;
        // A month after the latest row is not published yet, and any other absent month is a gap.
        // If the table runs to March 2026 without January, a span from January to May reports
        // January as missing and April and May as unpublished. With an empty table every month is
        // missing.
        if (c.ultimoMese.isValid() && m > c.ultimoMese)
            c.nonPubblicati << m;
        else
            c.mancanti << m;
    }
    return c;
}

QString DoveInserireRendimenti(RendimentoMaggiorDanno r)
{
    return QStringLiteral("I rendimenti si inseriscono ") + MenuInserimentoTasso(TassoDi(r).codice) +
           QLatin1Char('.');
}

QString MessaggioRendimentiMancanti(RendimentoMaggiorDanno r, const CoperturaRendimenti &c,
                                    MomentoRendimenti quando)
{
    // The article is part of this text because both sentences below place it directly after
    // "rendimento". The list is expected to hold at least one month.
    const QString mesi = (c.mancanti.size() == 1 ? QStringLiteral("del mese ") : QStringLiteral("dei mesi ")) +
                         TestoMesi(c.mancanti);
    // The same gap is worded as a forecast while the user is choosing the yields, and as a fact
    // once the computation needs them.
    const QString testo = quando == MomentoRendimenti::Scelta
                              ? QStringLiteral("La tabella %1 non copre il periodo della pratica: manca il "
                                               "rendimento %2, e il maggior danno sui rendimenti non si potrà "
                                               "calcolare.")
                                    .arg(NomeTabellaRendimenti(r), mesi)
                              : QStringLiteral("La tabella %1 non ha il rendimento %2: il maggior danno sui "
                                               "rendimenti non si può calcolare.")
                                    .arg(NomeTabellaRendimenti(r), mesi);
    return testo + QLatin1Char(' ') + DoveInserireRendimenti(r);
}

QString AvvisoRendimentiNonPubblicati(RendimentoMaggiorDanno r, const CoperturaRendimenti &c,
                                      FormaTasso forma)
{
    if (c.nonPubblicati.isEmpty())
        return QString();
    const QString periodo = c.nonPubblicati.size() == 1
                                ? QStringLiteral("mese di ") + TestoMesi(c.nonPubblicati)
                                : QStringLiteral("periodo ") + TestoMesi(c.nonPubblicati);
    // Names the last published month with its net yield, since InteressiRendimenti runs that yield
    // on to the end date.
    return AvvisoTassoNonPubblicato(QStringLiteral("di rendimento netto ") + NomeRendimenti(r), periodo,
                                    QStringLiteral("mese di ") + TestoMeseAnno(c.ultimoMese), c.ultimoNetto,
                                    forma);
}

double InteressiRendimenti(RendimentoMaggiorDanno r, const QString &strDataInizio, const QString &strDataFine,
                           double capitale, bool primoGiorno, int giorniInAnno)
{
    const QString tabella = TabellaMaggiorDanno(r);
    const QDate inizio = dataValida(strDataInizio);
    const QDate fine = dataValida(strDataFine);
    const QDate primo = QDate(inizio.year(), inizio.month(), 1);
    // The first of a month on or after the end: 15-03 gives 01-04, while 01-03 stays 01-03. It is
    // the date of the row that can close the last period.
    const QDate ultimo = fine.day() == 1 ? fine : QDate(fine.year(), fine.month(), 1).addMonths(1);
    // Guards the division below: a year length of zero or less is replaced by 365.
    if (giorniInAnno <= 0)
        giorniInAnno = 365;
    struct Rendimento {
        QDate data;
        double netto = 0;
    };
    QList<Rendimento> righe;
    auto leggi = [&](dao::Recordset &rs) {
        for (; !rs.eof(); rs.MoveNext()) {
            const dao::Variant netto = rs.Fields(1);
            const QDate data = rs.Fields(0).toDate();
            // An empty yield stops the computation, because counting it as 0 would lower the
            // interest without notice.
            if (netto.isNull())
                throw ErroreCalcolo(ErrDatiMancanti,
                                    QStringLiteral("Rendimento netto mancante al %1 nella tabella %2. %3")
                                        .arg(TestoData(data), NomeTabellaRendimenti(r), DoveInserireRendimenti(r)));
            righe.append({data, ValoreCurrency(netto.toDouble())});
        }
        rs.Close();
    };
    // The yield in force in the start month: that month's row, or the latest
    // one before it when the month is not published yet. A table that starts
    // after the start month cannot give it: an earlier yield borrowed from a
    // later year, or none at all, would be a wrong figure nobody sees.
    {
        // Descending order with one row gives the latest yield dated on or before the first of the
        // start month.
        auto rs = ArchivioCalcolo().OpenRecordset(
            QStringLiteral("SELECT TOP 1 Data, Netto FROM %1 WHERE Data <= ? ORDER BY Data DESC;").arg(tabella),
            dao::RecordsetType::Snapshot, {dao::Variant(primo)});
        leggi(*rs);
    }
    // Nothing on or before the start month: the earliest date tells an empty table, where Min
    // gives Null, from one that begins too late, and each gets its own message.
    if (righe.isEmpty()) {
        auto rs = ArchivioCalcolo().OpenRecordset(QStringLiteral("SELECT Min(Data) FROM %1;").arg(tabella),
                                           dao::RecordsetType::Snapshot);
        const dao::Variant primaData = rs->eof() ? dao::Variant() : rs->Fields(0);
        rs->Close();
        const QString nome = NomeTabellaRendimenti(r);
        if (primaData.isNull())
            throw ErroreCalcolo(ErrDatiMancanti,
                                QStringLiteral("La tabella %1 non contiene rendimenti: il maggior danno sui "
                                               "rendimenti del periodo dal %2 al %3 non si può calcolare. %4")
                                    .arg(nome, strDataInizio, strDataFine, DoveInserireRendimenti(r)));
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("La tabella %1 comincia da %2: manca il rendimento di %3, e il maggior danno sui "
                           "rendimenti del periodo dal %4 al %5 non si può calcolare. %6")
                .arg(nome, TestoMeseAnno(primaData.toDate()), TestoMeseAnno(primo), strDataInizio, strDataFine,
                     DoveInserireRendimenti(r)));
    }
    {
        // The strict lower limit keeps the start row from being read twice. The upper limit is
        // included, so that the closing row comes along when it exists.
        auto rs = ArchivioCalcolo().OpenRecordset(
            QStringLiteral("SELECT Data, Netto FROM %1 WHERE Data > ? And Data <= ? ORDER BY Data;")
                .arg(tabella),
            dao::RecordsetType::Snapshot, {dao::Variant(primo), dao::Variant(ultimo)});
        leggi(*rs);
    }

    // A row on the first of the month after the end closes the last period
    // at the end date. Without it (the latest months not yet published) every
    // row closes the period before it and the latest published month's yield
    // runs on to the end date: a span inside that month bears its yield too.
    const bool chiusa = righe.size() > 1 && righe.last().data == ultimo;
    double totale = 0;
    // The first yield may be dated before the span, so the days are counted from the real start
    // date and not from the row.
    double rendimento = righe.first().netto;
    QDate da = inizio;
    bool primoPeriodo = true;
    // Adds simple interest from `da` to `a`, with the end day left out. Counting the first day
    // adds one day to the first period alone. A capital of 10000 at 3 percent for 31 days of a
    // 365-day year gives 25.4794521.
    auto periodo = [&](const QDate &a) {
        qint64 giorni = da.daysTo(a);
        if (primoPeriodo && primoGiorno)
            giorni += 1;
        primoPeriodo = false;
        totale += RoundHalfEven(rendimento * capitale / 100.0 / giorniInAnno * double(giorni), 7);
    };
    // Each row ends the period of the yield before it and then starts its own. For 10-01 to 20-03
    // with rows on the first of January to April, the periods end on 01-02, 01-03 and 20-03, and
    // the April row serves just to close the last one.
    for (int k = 1; k < righe.size(); ++k) {
        const bool ultimaRiga = k == righe.size() - 1;
        periodo(ultimaRiga && chiusa ? fine : righe.at(k).data);
        rendimento = righe.at(k).netto;
        da = righe.at(k).data;
    }
    // Without the closing row the last yield is still running here. In the same example without
    // April, the March yield covers 01-03 to 20-03. A single row bears the whole span in this way.
    if (!chiusa)
        periodo(fine);
    // The periods were rounded to seven decimals one by one and the total is rounded to six, so
    // the sum can differ slightly from one rounding at the end.
    return RoundHalfEven(totale, 6);
}

double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno)
{
    return InteressiRendimenti(RendimentoMaggiorDanno::Rendistato, strDataInizio, strDataFine, dblCapitale,
                               bPrimoGiornoProduttivo, giorniInAnno);
}

double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno)
{
    return InteressiRendimenti(RendimentoMaggiorDanno::BOT, strDataInizio, strDataFine, dblCapitale,
                               bPrimoGiornoProduttivo, giorniInAnno);
}
