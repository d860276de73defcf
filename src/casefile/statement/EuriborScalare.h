#pragma once

// One maturity column of a Euribor table, read once into memory, with the
// fallbacks the statement needs when a fixing is missing.

#include "casefile/statement/ContestoScalare.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace statement {

// The fifteen maturity columns of the Euribor tables.
const QStringList &colonneEuribor();

// "6 mesi" -> "6mesi"; an unknown maturity raises error 3265 with an Italian
// message.
QString colonnaEuribor(const QString &colonnaUtente);
// "360" / "365" (empty: "360") -> "Tas_Euribor360"; any other basis raises 3265.
QString tabellaEuribor(const QString &giorni);

// Latest Data of Tas_Euribor360; empty when the table has no row.
std::optional<QDate> UltimaDataEuribor360();

class TabellaEuribor
{
public:
    struct Riga {
        QDate data;
        std::optional<double> valore; // Null cell: no fixing
        bool ricavato = false;        // TassoRicavato
    };

    TabellaEuribor(const QString &giorni, const QString &colonnaUtente);

    bool vuota() const { return m_righe.isEmpty(); }
    const QList<Riga> &righe() const { return m_righe; }

    // The row of that day, or null.
    const Riga *riga(const QDate &d) const;
    // The latest row dated on or before d, whatever its value; or null.
    const Riga *ultimaRigaFinoA(const QDate &d) const;
    // The latest row dated on or before d that holds a value; or null.
    const Riga *fixingFinoA(const QDate &d) const;
    // Mean of the month's quoted (not derived) values, rounded to three
    // decimals, halves to the even digit; empty when the month has none.
    std::optional<double> mediaMese(int anno, int mese) const;

private:
    int indiceFinoA(const QDate &d) const; // last index with data <= d, -1 if none
    QList<Riga> m_righe;
};

// The Euribor quotation used for one month of one frequency.
struct QuotazioneEuribor {
    QDate giornoRilevazione; // sampling day written into the description
    std::optional<double> valore;
    bool mancante = false;   // the month's own fixing was missing: a fallback was used (or none found)
};

// The quotation for month (anno, mese) by the frequency; the sampling day
// follows the frequency (first day, last quoted day, first day of the
// quarter). A missing fixing falls back to the nearest earlier one.
QuotazioneEuribor quotazioneDelMese(const TabellaEuribor &t, int anno, int mese, const QString &frequenza);

// One warning text that names the months whose fixing was missing.
QString avvisoEuriborMancante(const OpzioniEuriborScalare &o, const QList<QDate> &mesi, bool debitore);

} // namespace statement
