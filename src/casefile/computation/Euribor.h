#pragma once

// The Euribor fixings of the case database (Tas_Euribor360, Tas_Euribor365):
// the one reader that both the statement builders and the computation use,
// so that a case whose statement could be built also computes. Its rule for
// a missing fixing (a sampling day without a row, an empty cell of the
// maturity, a month without fixings, a month after the latest fixing) is the
// latest earlier fixing of the maturity, with one warning naming the months
// and the day of the fixing used; only a date before every fixing of the
// maturity stops, with ErroreCalcolo.

#include "casefile/computation/ErroreCalcolo.h"
#include "casefile/record/RecordPratica.h"
#include "common/core/TestoTasso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString FrequenzaPrimoGiorno = QStringLiteral("1° giorno di ogni mese");
inline const QString FrequenzaUltimoGiorno = QStringLiteral("Ultimo giorno di ogni mese");
inline const QString FrequenzaMediaMensile = QStringLiteral("Media mensile mese per mese");
inline const QString FrequenzaTrimestrale = QStringLiteral("Trim. 1° gen/1° apr/1° lug/1° ott");

// The fifteen maturity columns of the Euribor tables.
const QStringList &ColonneEuribor();
// "6 mesi" -> "6mesi"; an unknown maturity raises error 3265 with an Italian message.
QString ColonnaEuribor(const QString &colonnaUtente);
// "360" / "365" (empty: "360") -> "Tas_Euribor360"; any other basis raises 3265.
QString TabellaEuriborGiorni(const QString &giorni);

// The latest date of Tas_Euribor360; empty when the table has no row.
std::optional<QDate> UltimaDataEuribor360();

// One maturity column of a Euribor table, read once.
class TabellaEuribor
{
  public:
    struct Riga {
        QDate data;
        std::optional<double> valore; // an empty cell: no fixing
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
    // True when the maturity has a fixing dated after d.
    bool fixingDopo(const QDate &d) const;
    // Mean of the month's quoted (not derived) values, the sum held in single
    // precision, rounded to three decimals with halves to even; empty when
    // the month has none.
    std::optional<double> mediaMese(int anno, int mese) const;

  private:
    int indiceFinoA(const QDate &d) const; // last index with data <= d, -1 if none
    QList<Riga> m_righe;
    QDate m_ultimoFixing; // the latest day with a value
};

// Why a month took the latest earlier fixing instead of its own, which the
// texts must tell apart: a sampling day without a fixing (a holiday) of a
// maturity still published, a maturity no longer published (the table goes
// on without it), and a month after the latest day of the table.
enum class QuotazioneSostituita {
    GiornoSenzaFixing,
    ScadenzaNonPiuPubblicata,
    DopoUltimaRilevazione,
};

// The quotation used for one month of one frequency.
struct QuotazioneEuribor {
    QDate giornoRilevazione;      // the sampling day the descriptions name
    std::optional<double> valore; // empty: no fixing on or before it
    bool mancante = false;        // the month's own fixing was missing: the latest earlier one was used
    QDate giornoFixing;           // the day of the fixing used (the month's first day for a mean)
    QuotazioneSostituita motivo = QuotazioneSostituita::GiornoSenzaFixing; // when mancante
};

// The quotation of month (anno, mese) by the frequency: the first day of the
// month (of the quarter: the caller passes its first month), the last quoted
// day of the month, or the month's mean.
QuotazioneEuribor QuotazioneDelMese(const TabellaEuribor &t, int anno, int mese, const QString &frequenza);

// The quotation in force at the date d by the frequency: the first day of d's
// month, the last day of the month before, the first day of d's quarter, or
// the mean of d's month. An unknown frequency gives no quotation.
QuotazioneEuribor QuotazioneAllaData(const TabellaEuribor &t, const QDate &d, const QString &frequenza);

// A month whose own fixing was missing, and the day of the fixing used instead.
struct MeseSenzaFixing {
    QDate mese;   // its first day
    QDate fixing; // the day of the earlier fixing used
    QuotazioneSostituita motivo = QuotazioneSostituita::GiornoSenzaFixing;
};
// One warning naming the months whose own fixing was missing and the day of
// the fixing each of them took, a sentence for each reason: first the months
// after the latest day of the table ("Tasso Euribor a 1 mese (360 giorni)
// disponibile fino al 04-05-2026: per giugno-dicembre 2026 è applicata la
// quotazione di maggio."), then those of a maturity no longer published ("…
// non più pubblicato dopo il 30-11-2018: per dicembre 2018 è applicata
// l'ultima quotazione, del 30-11-2018."), last the sampling days without a
// fixing ("… non quotato nel giorno di rilevazione: per gennaio 2016 è
// applicata la quotazione del 31-12-2015, per maggio 2016 quella del
// 29-04-2016.").
QString AvvisoEuriborMancante(const RecordOpzioniEuribor &o, const QList<MeseSenzaFixing> &mesi, bool debitore);
// The same month as a QuotazioneEuribor reports it.
MeseSenzaFixing MeseDellaQuotazione(const QuotazioneEuribor &q);

// The Euribor rate in force at a date ("dd-mm-yyyy") by the options of a
// side; the monthly mean kept to three decimals. 0 when the table is empty.
// A missing fixing takes the latest earlier one and adds the warning to
// `avvisi` (once); no fixing on or before the sampling day stops with
// ErroreCalcolo naming maturity, basis and day.
float TassoEuriborCreditore(const QString &strData, const RecordOpzioniEuribor &opzioni,
                            QStringList *avvisi = nullptr);
float TassoEuriborDebitore(const QString &strData, const RecordOpzioniEuribor &opzioni,
                           QStringList *avvisi = nullptr);
// What the rate in force at `strData` by the options rests on, when the
// sampling day has no fixing of its own and an earlier one was carried, to
// stand beside the rate wherever it is shown: " (quotazione del 31-12-2015)"
// for a day without a fixing, " (ultima quotazione del 30-11-2018, scadenza
// non più pubblicata)" for a maturity no longer published, " (quotazione del
// 04-05-2026, la più recente disponibile)" after the latest day of the
// table; empty when the rate is the sampling day's own or cannot be read.
QString NotaQuotazioneEuribor(const QString &strData, const RecordOpzioniEuribor &opzioni);
// The same for the rate a side applies at `strData` with its points and its
// floor (0: none). Where the quotation is below zero or the floor replaced
// it, the quotation is named with the fixing it rests on and what ran in its
// place: " (quotazione del 31-12-2015: -0,133%, sostituita dal tasso zero)",
// " (media di giugno 2017: -0,342%)" when the points lift it above zero;
// otherwise as NotaQuotazioneEuribor. The quotation is said in the form
// `forma`: the window's summary and a report's heading say it each their way.
QString NotaTassoEuribor(const QString &strData, const RecordOpzioniEuribor &opzioni, double punti,
                         double minimo, FormaTasso forma);
// One warning for every month that ran at the floor (0 without one): those
// whose quotation was below zero, "Tasso Euribor a 3 mesi (365 giorni)
// inferiore a zero per gennaio 2016-dicembre 2019: in quei mesi si applica il
// tasso zero (0,000%) in luogo della quotazione.", then `mesiConPunti`, whose
// quotation was not below zero but with the side's `punti` fell to the
// floor: "Tasso Euribor a 12 mesi (360 giorni) diminuito di 0,2 punti
// inferiore a zero per aprile 2015-maggio 2015: in quei mesi si applica il
// tasso zero (0,000%)." The floor is said in the form `forma` (a report
// prints "(0,0000%)").
QString AvvisoEuriborSottoZero(const RecordOpzioniEuribor &o, const QList<QDate> &mesi,
                               const QList<QDate> &mesiConPunti, bool debitore, double minimo, double punti,
                               FormaTasso forma);
// The bare mean of the month's fixings (derived rows and empty cells left
// out), to 3 decimals; a month without fixings stops with ErroreCalcolo.
float TassoEuriborDelMese(const QString &strData, const QString &strColonna, const QString &strGiorni);
// The sampling date of the month of `strData` for a frequency (the monthly
// mean has none: error 13).
QDate DataRilevazioneEuribor(const QString &strData, const QString &strFrequenza);
