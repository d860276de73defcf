/*
 * Reads one maturity of a Euribor table into memory and answers which quotation holds for a month
 * under the chosen sampling frequency. The constructor of TabellaEuribor turns the user's texts
 * into a table and a column and loads the rows in date order; its lookups all start from one
 * binary search on that order. quotazioneDelMese combines them and, when the month lacks its own
 * fixing, falls back on the nearest earlier one and sets mancante. avvisoEuriborMancante words the
 * warning for a list of such months.
 */
#include "casefile/statement/EuriborScalare.h"

#include "casefile/statement/ScalareInterno.h"
#include "platform/dao/DaoError.h"

#include <algorithm>

namespace statement {

using detail::dbRiferimento;

// These are the literal column names of the tables, placed in the SQL text as they stand.
const QStringList &colonneEuribor()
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

// Spaces and case are ignored, so "6 Mesi" finds "6mesi". What is returned is the spelling of the
// list, not the user's text, which keeps typed text out of the query.
QString colonnaEuribor(const QString &colonnaUtente)
{
    QString senzaSpazi = colonnaUtente;
    senzaSpazi.remove(QLatin1Char(' '));
    for (const QString &c : colonneEuribor()) {
        if (c.compare(senzaSpazi, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw dao::DaoError(dao::err::ItemNotFound,
                        QStringLiteral("La scadenza Euribor \"%1\" non esiste nelle tabelle Euribor.").arg(colonnaUtente));
}

QString tabellaEuribor(const QString &giorni)
{
    const QString g = giorni.trimmed();
    // An empty basis counts as 360; avvisoEuriborMancante applies the same default when it names
    // the basis.
    if (g.isEmpty() || g == QLatin1String("360"))
        return QStringLiteral("Tas_Euribor360");
    if (g == QLatin1String("365"))
        return QStringLiteral("Tas_Euribor365");
    throw dao::DaoError(dao::err::ItemNotFound,
                        QStringLiteral("La base di calcolo Euribor \"%1\" non è valida (360 o 365 giorni).").arg(giorni));
}

std::optional<QDate> UltimaDataEuribor360()
{
    auto rs = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT TOP 1 Data FROM Tas_Euribor360 WHERE Data Is Not Null ORDER BY Data DESC;"),
        dao::RecordsetType::Snapshot);
    if (rs->eof())
        return std::nullopt;
    const dao::Variant v = rs->Fields(0);
    if (v.isNull())
        return std::nullopt;
    return v.toDate();
}

// Rows without a date are dropped, as they cannot be ordered. Rows without a fixing stay, with an
// empty valore, so each lookup must decide how to treat them.
TabellaEuribor::TabellaEuribor(const QString &giorni, const QString &colonnaUtente)
{
    const QString tabella = tabellaEuribor(giorni);
    const QString colonna = colonnaEuribor(colonnaUtente);
    // Both names come from the fixed lists above, never from free text.
    auto rs = dbRiferimento()->OpenRecordset(
        QStringLiteral("SELECT Data, [%1] AS Valore, TassoRicavato FROM %2 ORDER BY Data;").arg(colonna, tabella),
        dao::RecordsetType::Snapshot);
    while (!rs->eof()) {
        Riga r;
        const dao::Variant d = rs->Fields(0);
        if (!d.isNull()) {
            r.data = d.toDate();
            r.valore = detail::tassoDi(rs->Fields(1));
            r.ricavato = dao::nzBool(rs->Fields(2));
            m_righe << r;
        }
        rs->MoveNext();
    }
}

// Index of the last row dated on or before d, or -1 when d precedes them all. With rows on 2, 3
// and 5 January, asking for the 4th stops at the row of the 5th (index 2) and gives 1. Relies on
// the ORDER BY Data of the load.
int TabellaEuribor::indiceFinoA(const QDate &d) const
{
    auto it = std::upper_bound(m_righe.cbegin(), m_righe.cend(), d,
                               [](const QDate &x, const Riga &r) { return x < r.data; });
    return int(it - m_righe.cbegin()) - 1;
}

const TabellaEuribor::Riga *TabellaEuribor::riga(const QDate &d) const
{
    const int i = indiceFinoA(d);
    if (i >= 0 && m_righe[i].data == d)
        return &m_righe[i];
    return nullptr;
}

// The row found may have no fixing; fixingFinoA is the lookup that walks back past such rows. The
// pointers returned refer into m_righe and last no longer than this object.
const TabellaEuribor::Riga *TabellaEuribor::ultimaRigaFinoA(const QDate &d) const
{
    const int i = indiceFinoA(d);
    return i >= 0 ? &m_righe[i] : nullptr;
}

const TabellaEuribor::Riga *TabellaEuribor::fixingFinoA(const QDate &d) const
{
    for (int i = indiceFinoA(d); i >= 0; --i) {
        if (m_righe[i].valore)
            return &m_righe[i];
    }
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
    // Starts at the first row on or after the 1st of the month; when nothing precedes the month,
    // the index -1 becomes 0.
    for (int i = std::max(0, indiceFinoA(primo.addDays(-1)) + 1); i < m_righe.size(); ++i) {
        const Riga &r = m_righe[i];
        if (r.data > ultimo)
            break;
        // Rows marked ricavato and rows without a fixing count neither in the sum nor in the
        // divisor: 2.100, 2.200 and a ricavato 2.900 give 4.300 / 2 = 2.150.
        if (r.ricavato || !r.valore)
            continue;
        somma = somma + float(*r.valore);
        ++conta;
    }
    if (conta == 0)
        return std::nullopt;
    const float media = somma / float(conta);
    return detail::arrotondaPari(double(media), 3);
}

// When mancante is set, valore holds an earlier fixing, or stays empty if the table has none up to
// that point. A frequency text that is neither last day nor monthly mean is handled as first day.
QuotazioneEuribor quotazioneDelMese(const TabellaEuribor &t, int anno, int mese, const QString &frequenza)
{
    QuotazioneEuribor q;
    const QDate primo(anno, mese, 1);
    const QDate ultimo(anno, mese, primo.daysInMonth());
    if (frequenza == FREQ_ULTIMO_GIORNO) {
        const TabellaEuribor::Riga *r = t.ultimaRigaFinoA(ultimo);
        if (r && r->data >= primo && r->valore) {
            q.giornoRilevazione = r->data;
            q.valore = r->valore;
            return q;
        }
        q.mancante = true;
        // The day stays that of the month's last row even if that row has no fixing. With a fixing
        // on 27 June and an empty row on the 30th, the day is the 30th, the value that of the
        // 27th, and mancante is true; with no row in June the day is also the 30th, by the
        // calendar.
        q.giornoRilevazione = (r && r->data >= primo) ? r->data : ultimo;
        if (const TabellaEuribor::Riga *f = t.fixingFinoA(ultimo))
            q.valore = f->valore;
        return q;
    }
    if (frequenza == FREQ_MEDIA_MENSILE) {
        q.giornoRilevazione = primo;
        q.valore = t.mediaMese(anno, mese);
        if (!q.valore) {
            q.mancante = true;
            // The mean is empty when the month has no fixing outside the ricavato rows, yet this
            // search accepts those, so the value may still come from within the month.
            if (const TabellaEuribor::Riga *f = t.fixingFinoA(ultimo))
                q.valore = f->valore;
        }
        return q;
    }
    // First day of the month, and first day of the quarter (the caller
    // passes the quarter's first month).
    q.giornoRilevazione = primo;
    // The row must be dated exactly the 1st; a later fixing in the same month is not used, and the
    // fallback looks backwards.
    const TabellaEuribor::Riga *r = t.riga(primo);
    if (r && r->valore) {
        q.valore = r->valore;
        return q;
    }
    q.mancante = true;
    if (const TabellaEuribor::Riga *f = t.fixingFinoA(primo))
        q.valore = f->valore;
    return q;
}

QString avvisoEuriborMancante(const OpzioniEuriborScalare &o, const QList<QDate> &mesi, bool debitore)
{
    QStringList nomi;
    for (const QDate &m : mesi)
        nomi << QStringLiteral("%1 %2").arg(detail::nomeMese(m.month())).arg(m.year());
    // The four texts go in with a single arg call, so a percent sign inside one of them is not
    // taken for a placeholder.
    return QStringLiteral("Tasso Euribor%1 a %2 (%3 giorni): manca la quotazione dei mesi %4. "
                          "Per questi mesi è stata usata la quotazione precedente più vicina.")
        .arg(debitore ? QStringLiteral(" debitore") : QString(), o.Colonna,
             o.Giorni.trimmed().isEmpty() ? QStringLiteral("360") : o.Giorni.trimmed(),
             nomi.join(QStringLiteral(", ")));
}

} // namespace statement
