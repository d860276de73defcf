/*
 * Turns a date and a sampling frequency into the Euribor rate that applies, and words the warnings
 * and notes that go with it. A TabellaEuribor loads one maturity column in date order.
 * QuotazioneAllaData then picks the month that counts for the date, and QuotazioneDelMese finds
 * that month's fixing or carries the latest earlier one, recording why. The rate functions raise
 * an error when there is no fixing to carry, while the note functions go through the same lookup
 * but return an empty text on any such failure. Warnings for several months are grouped by reason
 * and by the fixing used.
 */
#include "casefile/computation/Euribor.h"

#include "casefile/computation/Avvisi.h"
#include "casefile/computation/ContestoCalcolo.h"
#include "casefile/computation/Numeri.h"
#include "common/core/Format.h"
#include "common/core/TestoTasso.h"
#include "common/core/Valori.h"
#include "common/globals/Globals.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "tables/logica/PubblicazioneEuribor.h"
#include "tables/logica/TassoMinimo.h"

#include <algorithm>

namespace
{

// A blank basis reads as 360, the same default TabellaEuriborGiorni applies, so the messages name
// the basis of the table that was really read.
QString giorniOpzioni(const RecordOpzioniEuribor &o)
{
    const QString g = o.Giorni.trimmed();
    return g.isEmpty() ? QStringLiteral("360") : g;
}

// Raises a type mismatch for text that is not a date, so callers can take year and month from the
// result without testing it.
QDate dataValida(const QString &testo)
{
    const QDate d = calcolo::LeggiData(testo);
    if (!d.isValid())
        throw dao::DaoError(dao::err::TypeMismatch,
                            QStringLiteral("Tipo non corrispondente: \"%1\"").arg(testo));
    return d;
}

} // namespace

// The spellings are the column names themselves, because ColonnaEuribor returns them for use
// inside the SQL text. The list is built at the first call and shared by reference afterwards.
const QStringList &ColonneEuribor()
{
    static const QStringList colonne = {
        QStringLiteral("1settimana"), QStringLiteral("2settimane"), QStringLiteral("3settimane"),
        QStringLiteral("1mese"),      QStringLiteral("2mesi"),      QStringLiteral("3mesi"),
        QStringLiteral("4mesi"),      QStringLiteral("5mesi"),      QStringLiteral("6mesi"),
        QStringLiteral("7mesi"),      QStringLiteral("8mesi"),      QStringLiteral("9mesi"),
        QStringLiteral("10mesi"),     QStringLiteral("11mesi"),     QStringLiteral("12mesi"),
    };
    return colonne;
}

// Compares without spaces and without regard to case, so "6 Mesi" finds "6mesi". What comes back
// is the list's own spelling and not the user's text, which keeps free text out of the query.
QString ColonnaEuribor(const QString &colonnaUtente)
{
    QString senzaSpazi = colonnaUtente;
    senzaSpazi.remove(QLatin1Char(' '));
    for (const QString &c : ColonneEuribor())
        if (c.compare(senzaSpazi, Qt::CaseInsensitive) == 0)
            return c;
    // The message quotes the maturity as the user wrote it, spaces included.
    throw dao::DaoError(
        dao::err::ItemNotFound,
        QStringLiteral("La scadenza Euribor \"%1\" non esiste nelle tabelle Euribor.").arg(colonnaUtente));
}

// Maps the basis to one of two fixed table names, so the result can be put into SQL text. Spaces
// around the number are ignored.
QString TabellaEuriborGiorni(const QString &giorni)
{
    const QString g = giorni.trimmed();
    if (g.isEmpty() || g == QLatin1String("360"))
        return QStringLiteral("Tas_Euribor360");
    if (g == QLatin1String("365"))
        return QStringLiteral("Tas_Euribor365");
    throw dao::DaoError(
        dao::err::ItemNotFound,
        QStringLiteral("La base di calcolo Euribor \"%1\" non è valida (360 o 365 giorni).").arg(giorni));
}

std::optional<QDate> UltimaDataEuribor360()
{
    // Rows without a date are left out in the query, so the first row in descending order is the
    // latest dated one.
    auto rs = ArchivioCalcolo().OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data FROM Tas_Euribor360 WHERE Data Is Not Null ORDER BY Data DESC;"),
        dao::RecordsetType::Snapshot);
    if (rs->eof())
        return std::nullopt;
    const dao::Variant v = rs->Fields(0);
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

// --- One maturity of one table ------------------------------------------------------

TabellaEuribor::TabellaEuribor(const QString &giorni, const QString &colonnaUtente)
{
    // Both names are resolved before the query runs, so an unknown basis or maturity stops the
    // construction with an error.
    const QString tabella = TabellaEuriborGiorni(giorni);
    const QString colonna = ColonnaEuribor(colonnaUtente);
    // Both names come from the fixed lists above, never from free text.
    auto rs = ArchivioCalcolo().OpenRecordset(
        QStringLiteral("SELECT Data, [%1] AS Valore, TassoRicavato FROM %2 ORDER BY Data;")
            .arg(colonna, tabella),
        dao::RecordsetType::Snapshot);
    // The rows arrive in ascending date order and are appended in that order. The binary search in
    // indiceFinoA depends on it.
    for (; !rs->eof(); rs->MoveNext()) {
        const dao::Variant d = rs->Fields(0);
        // A row without a date has no place in the ordered list.
        if (d.isNull())
            continue;
        Riga r;
        r.data = d.toDate();
        const dao::Variant v = rs->Fields(1);
        // A cell can be empty as Null, as Empty or as blank text. In each case the value stays
        // unset instead of becoming 0, because 0 is a possible fixing and would be used as one.
        if (!v.isNull() && !v.isEmpty() && !(v.isText() && v.toString().trimmed().isEmpty()))
            r.valore = v.toDouble();
        r.ricavato = dao::nzBool(rs->Fields(2));
        // With ascending dates the last assignment leaves the latest day that holds a value.
        // Derived rows count here too.
        if (r.valore)
            m_ultimoFixing = r.data;
        m_righe << r;
    }
}

bool TabellaEuribor::fixingDopo(const QDate &d) const
{
    // The date is invalid when the whole column is empty, and then no fixing can follow.
    return m_ultimoFixing.isValid() && m_ultimoFixing > d;
}

int TabellaEuribor::indiceFinoA(const QDate &d) const
{
    // Finds the first row dated after d and steps back one. With rows on the 1st, 4th and 5th, the
    // 4th gives position 2 and so index 1, while a date before the 1st gives position 0 and so -1.
    auto it = std::upper_bound(m_righe.cbegin(), m_righe.cend(), d,
                               [](const QDate &x, const Riga &r) { return x < r.data; });
    return int(it - m_righe.cbegin()) - 1;
}

const TabellaEuribor::Riga *TabellaEuribor::riga(const QDate &d) const
{
    // indiceFinoA gives the nearest row on or before d, so the date must still be compared for an
    // exact match. The pointer refers into m_righe and lasts as long as this table does.
    const int i = indiceFinoA(d);
    return i >= 0 && m_righe[i].data == d ? &m_righe[i] : nullptr;
}

const TabellaEuribor::Riga *TabellaEuribor::ultimaRigaFinoA(const QDate &d) const
{
    const int i = indiceFinoA(d);
    return i >= 0 ? &m_righe[i] : nullptr;
}

const TabellaEuribor::Riga *TabellaEuribor::fixingFinoA(const QDate &d) const
{
    // Steps back over rows whose cell is empty, across months or years if need be, until one holds
    // a value.
    for (int i = indiceFinoA(d); i >= 0; --i)
        if (m_righe[i].valore)
            return &m_righe[i];
    return nullptr;
}

std::optional<double> TabellaEuribor::mediaMese(int anno, int mese) const
{
    const QDate primo(anno, mese, 1);
    const QDate ultimo(anno, mese, primo.daysInMonth());
    // The sum is kept in single precision after each addition, as the
    // published monthly means are computed.
    float somma = 0.0f;
    int conta = 0;
    // Starts at the first row after the previous month's last day. When no earlier row exists the
    // search gives -1 and the loop starts at 0.
    for (int i = std::max(0, indiceFinoA(primo.addDays(-1)) + 1); i < m_righe.size(); ++i) {
        const Riga &r = m_righe[i];
        if (r.data > ultimo)
            break;
        // Derived rows and empty cells count neither in the sum nor in the divisor.
        if (r.ricavato || !r.valore)
            continue;
        somma = somma + float(*r.valore);
        ++conta;
    }
    // Avoids a division by zero and lets the caller choose between carrying an earlier fixing and
    // stopping.
    if (conta == 0)
        return std::nullopt;
    // The division is in single precision as well, and the result is widened just for the
    // rounding. Fixings of 1.234, 1.235 and 1.238 add up to 3.707 and give 1.236.
    return RoundHalfEven(double(somma / float(conta)), 3);
}

// --- Quotations ------------------------------------------------------------------

QuotazioneEuribor QuotazioneDelMese(const TabellaEuribor &t, int anno, int mese, const QString &frequenza)
{
    QuotazioneEuribor q;
    const QDate primo(anno, mese, 1);
    const QDate ultimo(anno, mese, primo.daysInMonth());
    // Carries the latest fixing on or before `fino`. The quotation is marked as missing even when
    // nothing is found; in that case the value stays empty, so callers must test the value before
    // they trust the mark or the reason.
    auto precedente = [&](const QDate &fino) {
        q.mancante = true;
        if (const TabellaEuribor::Riga *f = t.fixingFinoA(fino)) {
            q.valore = f->valore;
            q.giornoFixing = f->data;
            // A later fixing of the maturity: only this day had none. None:
            // `f` is the maturity's last fixing, and the maturity is either no
            // longer published or the table ends with it.
            q.motivo = t.fixingDopo(f->data) ? QuotazioneSostituita::GiornoSenzaFixing
                       : tabelle::UltimaPubblicazioneEuribor(f->data, t.righe().last().data)
                           ? QuotazioneSostituita::ScadenzaNonPiuPubblicata
                           : QuotazioneSostituita::DopoUltimaRilevazione;
        }
    };
    if (frequenza == FrequenzaUltimoGiorno) {
        // Takes the month's last row whatever its cell holds. If the table's last row of a month
        // is the 29th, the 29th is the sampling day. If that cell is empty, an earlier fixing is
        // carried and marked, even one of the same month.
        const TabellaEuribor::Riga *r = t.ultimaRigaFinoA(ultimo);
        // The row found may belong to an earlier month when this one has no rows. It then does not
        // count as a sampling day, and the calendar's last day is named.
        const bool nelMese = r && r->data >= primo;
        q.giornoRilevazione = nelMese ? r->data : ultimo;
        if (nelMese && r->valore) {
            q.valore = r->valore;
            q.giornoFixing = r->data;
        } else {
            precedente(ultimo);
        }
        return q;
    }
    if (frequenza == FrequenzaMediaMensile) {
        q.giornoRilevazione = primo;
        // For a mean, the month's first day stands as both sampling and fixing day, since no
        // single day supplied the value. A month without quoted values falls back on a daily
        // fixing.
        q.valore = t.mediaMese(anno, mese);
        if (q.valore)
            q.giornoFixing = primo;
        else
            precedente(ultimo);
        return q;
    }
    // The first day of the month, and of the quarter.
    q.giornoRilevazione = primo;
    // The first day needs a row of exactly that date. 1 January without a row takes the latest
    // fixing before it, for example that of 31 December. The quarterly frequency also ends here,
    // with the quarter's first month already chosen by the caller.
    const TabellaEuribor::Riga *r = t.riga(primo);
    if (r && r->valore) {
        q.valore = r->valore;
        q.giornoFixing = r->data;
    } else {
        precedente(primo);
    }
    return q;
}

QuotazioneEuribor QuotazioneAllaData(const TabellaEuribor &t, const QDate &d, const QString &frequenza)
{
    int anno = d.year();
    int mese = d.month();
    if (frequenza == FrequenzaUltimoGiorno) {
        // The fixing of the last day of the month before applies.
        const QDate prima = QDate(anno, mese, 1).addDays(-1);
        // Year and month both come from the earlier day, because January goes back to the year
        // before: 15-01-2016 is read from December 2015.
        anno = prima.year();
        mese = prima.month();
    } else if (frequenza == FrequenzaTrimestrale) {
        // Integer division finds the quarter's first month: August gives (8 - 1) / 3 = 2, then 2 *
        // 3 + 1 = 7, which is July.
        mese = ((mese - 1) / 3) * 3 + 1;
    } else if (frequenza != FrequenzaPrimoGiorno && frequenza != FrequenzaMediaMensile) {
        // The empty quotation is not marked as missing, so it leads to no warning. tassoAllaData
        // rejects an unknown frequency before it gets here.
        return QuotazioneEuribor{};
    }
    return QuotazioneDelMese(t, anno, mese, frequenza);
}

MeseSenzaFixing MeseDellaQuotazione(const QuotazioneEuribor &q)
{
    // The month is that of the sampling day, not of the date asked for. With the last-day
    // frequency, a rate asked for in January 2016 is listed under December 2015.
    return {QDate(q.giornoRilevazione.year(), q.giornoRilevazione.month(), 1), q.giornoFixing, q.motivo};
}

QString AvvisoEuriborMancante(const RecordOpzioniEuribor &o, const QList<MeseSenzaFixing> &mesi,
                              bool debitore)
{
    // The months of one reason grouped by the fixing they took, in the
    // order they come.
    auto raggruppa = [&](QuotazioneSostituita motivo) {
        QList<QuotazioneApplicata> usate;
        for (const MeseSenzaFixing &m : mesi) {
            if (m.motivo != motivo)
                continue;
            // Months that took the same fixing join one group even when they are not adjacent.
            // June, July and August carrying 04-05-2026 become one entry with three months.
            auto it = std::find_if(usate.begin(), usate.end(),
                                   [&](const QuotazioneApplicata &q) { return q.fixing == m.fixing; });
            if (it == usate.end())
                usate.append({m.fixing, {m.mese}});
            else
                it->mesi << m.mese;
        }
        return usate;
    };
    const QString serie =
        QStringLiteral("Tasso Euribor%1 a %2 (%3 giorni)")
            .arg(debitore ? QStringLiteral(" debitore") : QString(), o.Colonna, giorniOpzioni(o));
    QStringList frasi;
    // The months the table does not reach yet come first: they are what the
    // user may want to update.
    const QList<QuotazioneApplicata> dopo = raggruppa(QuotazioneSostituita::DopoUltimaRilevazione);
    if (!dopo.isEmpty())
        frasi << AvvisoQuotazionePrecedente(serie, dopo);
    // Each fixing gets its own sentence here. The arguments are replaced in one pass, so the day
    // stands in both places marked %2.
    for (const QuotazioneApplicata &q : raggruppa(QuotazioneSostituita::ScadenzaNonPiuPubblicata))
        frasi << QStringLiteral(
                     "%1 non più pubblicato dopo il %2: per %3 è applicata l'ultima quotazione, del %2.")
                     .arg(serie, calcolo::TestoData(q.fixing), TestoPeriodoMesi(q.mesi));
    const QList<QuotazioneApplicata> festivi = raggruppa(QuotazioneSostituita::GiornoSenzaFixing);
    if (!festivi.isEmpty()) {
        QStringList parti;
        // The first part carries the verb in full and the following ones shorten it to "quella",
        // so all the groups read as one sentence.
        for (const QuotazioneApplicata &q : festivi)
            parti << QStringLiteral("per %1 %2 del %3")
                         .arg(TestoPeriodoMesi(q.mesi),
                              parti.isEmpty() ? QStringLiteral("è applicata la quotazione")
                                              : QStringLiteral("quella"),
                              calcolo::TestoData(q.fixing));
        frasi << serie + QStringLiteral(" non quotato nel giorno di rilevazione: ") +
                     parti.join(QStringLiteral(", ")) + QStringLiteral(".");
    }
    // Without months each group is empty and so is the text.
    return frasi.join(QStringLiteral(" "));
}

// --- The rate at a date ----------------------------------------------------------------

namespace
{

// The quotation as a rate at a date reads it: a month's mean to three
// decimals.
float valoreLetto(const QuotazioneEuribor &q, const QString &frequenza)
{
    // The value must be present: both callers leave earlier when it is empty. A daily fixing
    // carried in place of a mean is rounded to three decimals as well.
    if (frequenza == FrequenzaMediaMensile)
        return float(RoundHalfAwayFromZero(*q.valore, 3));
    return float(*q.valore);
}

float tassoAllaData(const QString &strData, const RecordOpzioniEuribor &opzioni, QStringList *avvisi,
                    bool debitore)
{
    const QDate d = dataValida(strData);
    const TabellaEuribor tabella(opzioni.Giorni, opzioni.Colonna);
    // This tests for rows, not for values. A table that has rows but an empty column goes on and
    // ends in the missing rate error below.
    if (tabella.vuota())
        return 0.0f;
    const QString &freq = opzioni.Frequenza;
    // QuotazioneAllaData answers an unknown frequency with an empty quotation, which would be
    // reported below as a missing fixing. The check here gives it its own error.
    if (freq != FrequenzaPrimoGiorno && freq != FrequenzaUltimoGiorno && freq != FrequenzaMediaMensile &&
        freq != FrequenzaTrimestrale)
        throw dao::DaoError(
            dao::err::TypeMismatch,
            QStringLiteral("Frequenza di rilevazione del tasso Euribor \"%1\" sconosciuta").arg(freq));
    const QuotazioneEuribor q = QuotazioneAllaData(tabella, d, freq);
    if (!q.valore)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Manca il tasso Euribor a %1 (base %2 giorni) del %3")
                .arg(opzioni.Colonna, giorniOpzioni(opzioni), calcolo::TestoData(q.giornoRilevazione)));
    // Passing no list means the caller wants the rate without the warning. The rate is the same
    // either way.
    if (q.mancante && avvisi) {
        const QString avviso = AvvisoEuriborMancante(opzioni, {MeseDellaQuotazione(q)}, debitore);
        AggiungiAvviso(*avvisi, avviso);
    }
    return valoreLetto(q, freq);
}

} // namespace

// The two sides differ just in the word "debitore" of the warning; the rate is found in the same
// way.
float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni, QStringList *avvisi)
{
    return tassoAllaData(strData, opzioni, avvisi, false);
}

float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni, QStringList *avvisi)
{
    return tassoAllaData(strData, opzioni, avvisi, true);
}

namespace
{

// The fixing a quotation carried from an earlier day rests on, as the notes
// name it; empty for the sampling day's own.
QString fonteSostituita(const QuotazioneEuribor &q)
{
    // Empty when there is no value, when the sampling day had its own fixing, or when the day used
    // is unknown.
    if (!q.valore || !q.mancante || !q.giornoFixing.isValid())
        return QString();
    const QString giorno = calcolo::TestoData(q.giornoFixing);
    switch (q.motivo) {
    case QuotazioneSostituita::GiornoSenzaFixing:
        return QStringLiteral("quotazione del %1").arg(giorno);
    case QuotazioneSostituita::ScadenzaNonPiuPubblicata:
        return QStringLiteral("ultima quotazione del %1, scadenza non più pubblicata").arg(giorno);
    case QuotazioneSostituita::DopoUltimaRilevazione:
        return QStringLiteral("quotazione del %1, la più recente disponibile").arg(giorno);
    }
    return QString();
}

} // namespace

QString NotaQuotazioneEuribor(const QString &strData, const RecordOpzioniEuribor &opzioni)
{
    // Reads the date without raising, unlike the rate functions: a note stands beside a rate, and
    // an unreadable date leaves it blank.
    const QDate d = calcolo::LeggiData(strData);
    if (!d.isValid())
        return QString();
    try {
        const TabellaEuribor tabella(opzioni.Giorni, opzioni.Colonna);
        const QString fonte = fonteSostituita(QuotazioneAllaData(tabella, d, opzioni.Frequenza));
        return fonte.isEmpty() ? QString() : QStringLiteral(" (") + fonte + QLatin1Char(')');
    } catch (const ErroreCalcolo &) {
    } catch (const dao::DaoError &) {
    }
    return QString();
}

QString NotaTassoEuribor(const QString &strData, const RecordOpzioniEuribor &opzioni, double punti,
                         double minimo, FormaTasso forma)
{
    const QDate d = calcolo::LeggiData(strData);
    if (!d.isValid())
        return QString();
    try {
        const TabellaEuribor tabella(opzioni.Giorni, opzioni.Colonna);
        const QuotazioneEuribor q = QuotazioneAllaData(tabella, d, opzioni.Frequenza);
        if (!q.valore)
            return QString();
        // Goes through valoreLetto so that the note shows the same figure the rate is based on.
        const double quotazione = double(valoreLetto(q, opzioni.Frequenza));
        const tabelle::TassoConMinimo applicato = tabelle::TassoConPuntiEMinimo(quotazione, punti, minimo);
        QString fonte = fonteSostituita(q);
        // The plain case: the quotation is not negative and the floor did not replace it, so just
        // a carried fixing is worth naming. A negative quotation goes on below even when the
        // points lift the rate above zero.
        if (quotazione >= 0 && !applicato.minimo)
            return fonte.isEmpty() ? QString() : QStringLiteral(" (") + fonte + QLatin1Char(')');
        // The sampling day's own fixing, or the month's mean, is named too.
        if (fonte.isEmpty())
            fonte = opzioni.Frequenza == FrequenzaMediaMensile
                        ? QStringLiteral("media di ") + TestoMeseAnno(QDate(d.year(), d.month(), 1))
                        : QStringLiteral("quotazione del ") + calcolo::TestoData(q.giornoFixing);
        QString testo = QStringLiteral(" (") + fonte + QStringLiteral(": ") +
                        TestoTassoNellaForma(quotazione, forma) + QLatin1Char('%');
        // The points are named when the floor came in, because a quotation above zero may have
        // dropped below the floor through them alone.
        if (applicato.minimo)
            testo += tabelle::TestoPuntiTasso(punti, forma) + QStringLiteral(", sostituita dal tasso ") +
                     tabelle::NomeTassoMinimo(minimo);
        return testo + QLatin1Char(')');
    } catch (const ErroreCalcolo &) {
    } catch (const dao::DaoError &) {
    }
    return QString();
}

QString AvvisoEuriborSottoZero(const RecordOpzioniEuribor &o, const QList<QDate> &mesi,
                               const QList<QDate> &mesiConPunti, bool debitore, double minimo, double punti,
                               FormaTasso forma)
{
    const QString serie = QStringLiteral("Tasso Euribor%1 a %2 (%3 giorni)")
                              .arg(debitore ? QStringLiteral(" debitore") : QString(), o.Colonna, giorniOpzioni(o));
    // The floor passes through ValoreCurrency here and in the comparison with zero below, so the
    // figure and the wording agree.
    const QString tasso =
        QStringLiteral("tasso %1 (%2%)")
            .arg(tabelle::NomeTassoMinimo(minimo), TestoTassoNellaForma(ValoreCurrency(minimo), forma));
    QStringList frasi;
    if (!mesi.isEmpty())
        frasi << serie +
                     QStringLiteral(" inferiore a zero per %1: in quei mesi si applica il %2 in luogo della "
                                    "quotazione.")
                         .arg(TestoPeriodoMesi(mesi), tasso);
    // These months are kept apart because their quotation alone was not negative. The sentence has
    // to name the points, or the reader could not see why the floor applied.
    if (!mesiConPunti.isEmpty()) {
        const QString sotto = ValoreCurrency(minimo) == 0 ? QStringLiteral("a zero")
                                                          : QStringLiteral("al tasso minimo");
        frasi << serie + tabelle::TestoPuntiTasso(punti, forma) +
                     QStringLiteral(" inferiore %1 per %2: in quei mesi si applica il %3.")
                         .arg(sotto, TestoPeriodoMesi(mesiConPunti), tasso);
    }
    return frasi.join(QLatin1Char(' '));
}

float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni)
{
    const QDate d = dataValida(strData);
    const TabellaEuribor tabella(strGiorni, strColonna);
    // No earlier fixing is carried here: a month with only derived rows or empty cells stops with
    // the error.
    const std::optional<double> media = tabella.mediaMese(d.year(), d.month());
    if (!media)
        throw ErroreCalcolo(
            ErrDatiMancanti,
            QStringLiteral("Nel mese %1 non ci sono rilevazioni del tasso Euribor a %2 (base %3 giorni): "
                           "la media mensile non si può calcolare")
                .arg(d.toString(QStringLiteral("MM/yyyy")), strColonna,
                     strGiorni.trimmed().isEmpty() ? QStringLiteral("360") : strGiorni.trimmed()));
    return float(*media);
}

QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza)
{
    const QDate d = dataValida(strData);
    if (strFrequenza == FrequenzaPrimoGiorno)
        return QDate(d.year(), d.month(), 1);
    // This is the calendar's last day and the table is not consulted. QuotazioneDelMese instead
    // names the month's last row, which can be an earlier day.
    if (strFrequenza == FrequenzaUltimoGiorno)
        return QDate(d.year(), d.month(), d.daysInMonth());
    if (strFrequenza == FrequenzaTrimestrale)
        return d;
    throw dao::DaoError(dao::err::TypeMismatch,
                        QStringLiteral("Tipo non corrispondente: frequenza \"%1\"").arg(strFrequenza));
}
