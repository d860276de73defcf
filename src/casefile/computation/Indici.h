#pragma once

// ISTAT price indexes and the revaluation coefficients built on them, read
// from the index tables of the case database (dbArchivio).

#include "casefile/computation/ContestoCalcolo.h"
#include "platform/dao/Variant.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>

// The rounding method of the coefficients is the program-wide preference
// bytArrotondamentoISTAT (not 0: the 2011 method, coefficients to 3 decimals
// from Coefficiente2011; 0: the former one), read at each call.
#include "common/globals/StatoProgramma.h"

// The latest index published at or before the month of `strData`
// ("dd-mm-yyyy") in the index table `strTabella` (one of arrTabelleIndici),
// among the months that have ended today (FineUltimoMeseFinito): a figure
// stored for a later month is not published yet and is never read.
// A year the search needs that the table lacks stops with ErroreCalcolo.
IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella);
// The latest year of an index table.
int UltimoAnnoIndici(const QString &strTabella);

// The correction coefficient of a revaluation on index `intIndice` between
// the two dates; 1 when no row of CoefficientiDiCorrezione applies.
double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice);
// The revaluation coefficient from the start to the end date. A span on the
// scala mobile that ends on the cost of living (SerieDelPeriodo) is joined at
// the scala mobile's last day when it starts before that day, and is revalued
// on the cost of living alone from the start date when it starts on it or later.
double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice);
// The same with the rounding method given (`bytArrotondamento` as the
// preference) instead of the program-wide preference.
double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                int bytArrotondamento);
double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                 int bytArrotondamento);

// The notice shown when a date lies before the first index date.
QString TestoAvvisoDateRivalutazione();

// The yields the greater damage is measured on, and the table it reads
// them from, come from the rate catalogue (startup/costanti/CatalogoTassi.h).
enum class RendimentoMaggiorDanno;
// Their name in messages: "dei rendimenti dei BOT".
QString NomeTabellaRendimenti(RendimentoMaggiorDanno r);

// Which months of a span a yield table covers. A month is covered by its own
// row; a month after the table's last row is not published yet (the last
// month's yield runs on, with a warning); any other month without its row is
// missing, and the computation cannot measure the greater damage there.
struct CoperturaRendimenti {
    QList<QDate> mancanti;      // first days of the months missing
    QList<QDate> nonPubblicati; // first days of the months after the last row
    QDate ultimoMese;           // the table's last month (invalid: empty table)
    double ultimoNetto = 0;     // its net yield
};
// The months from the start date's to the month of the last day that bears
// interest (the end date's month unless the end is the 1st).
CoperturaRendimenti CoperturaTabellaRendimenti(dao::Database &db, RendimentoMaggiorDanno r, const QDate &inizio,
                                               const QDate &fine);
// A yield table that lacks months of the case, with where the months are
// entered: told when the table is chosen (the case can still be saved) or
// when it stops the computation.
enum class MomentoRendimenti { Scelta, Calcolo };
QString MessaggioRendimentiMancanti(RendimentoMaggiorDanno r, const CoperturaRendimenti &c,
                                    MomentoRendimenti quando = MomentoRendimenti::Calcolo);
// The warning for the months after the table's last row, its yield said in
// the form `forma`.
QString AvvisoRendimentiNonPubblicati(RendimentoMaggiorDanno r, const CoperturaRendimenti &c,
                                      FormaTasso forma);
// Where the yields are entered: the menu item of the rate whose rows reach
// the table the greater damage reads.
QString DoveInserireRendimenti(RendimentoMaggiorDanno r);

// Interest on `dblCapitale` at the net monthly yields of Rendistato or
// Rendimento_BOT from the start to the end date ("dd-mm-yyyy"). Each month's
// yield runs from the first of its month (the start date for the first) to
// the first of the next month, the last month's to the end date; when the
// months at the end are not yet published, the latest published month's
// yield runs on to the end date. A table without a row on or before the
// start month stops with ErroreCalcolo naming the table and its first month.
double InteressiRendistato(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                           bool bPrimoGiornoProduttivo, int giorniInAnno);
double InteressiRendimentoBOT(const QString &strDataInizio, const QString &strDataFine, double dblCapitale,
                              bool bPrimoGiornoProduttivo, int giorniInAnno);
double InteressiRendimenti(RendimentoMaggiorDanno r, const QString &strDataInizio, const QString &strDataFine,
                           double dblCapitale, bool bPrimoGiornoProduttivo, int giorniInAnno);

// --- Index tables read once ----------------------------------------------------

// The index table of an index code 0..9; any other code stops with ErroreCalcolo.
QString TabellaIndici(int codiceIndice);

// One index table read whole: month values by year (NaN for an empty cell),
// and the searches already made, by the month they started from.
struct TabellaIndiciLetta {
    struct Trovato {
        int anno = 0;
        int mese = 12; // 1..12
        double valore = 0;
    };
    QString nome;
    QHash<int, std::array<double, 12>> anni;
    int ultimoAnno = 0;
    QHash<int, Trovato> trovati;
};

// One row of CoefficientiDiCorrezione, with the bands of dates (below) its
// bounds cover: start dates in bands [fasciaInizioDa, fasciaInizioA), end
// dates in [fasciaFineDa, fasciaFineA).
struct RigaCorrezione {
    int indice = 0;
    QDate inizioMin, inizioMax, fineMin, fineMax;
    dao::Variant coefficiente;     // former method, 4 decimals
    dao::Variant coefficiente2011; // 2011 method, 6 decimals
    int fasciaInizioDa = 0, fasciaInizioA = 0, fasciaFineDa = 0, fasciaFineA = 0;
};

// How a date reads on an index series for a revaluation: the index found for
// its month, and its band among the bounds of the correction coefficients
// (the dates between two bounds, as start or as end). Two dates that read
// alike revalue alike whatever their days, so a revaluation keys on the
// reading and each month of a table is searched once.
struct LetturaIndice {
    IndiceIstat indice; // as UltimoIndiceDisponibile gives it for the date
    int mese = 0;       // the month the search stopped at, year x 12 + month - 1
    int fasciaInizio = 0;
    int fasciaFine = 0;
    // What a sum revalued from this date and what one revalued to it are keyed by.
    qint64 ChiaveInizio() const { return qint64(mese) << 20 | fasciaInizio; }
    qint64 ChiaveFine() const { return qint64(mese) << 20 | fasciaFine; }
};

// The index tables and CoefficientiDiCorrezione of dbArchivio, each read at
// its first use and kept until Svuota(). The free functions above read the
// database at each call, except while a CacheIndiciIstat lives: then they go
// through its tables.
class TabelleIstat
{
  public:
    // `oggi`: the day the figures are read on; no month after the last one
    // ended then is read.
    explicit TabelleIstat(const QDate &oggi = QDate::currentDate());

    IndiceIstat UltimoIndiceDisponibile(const QString &strData, const QString &strTabella);
    int UltimoAnnoIndici(const QString &strTabella);
    // `arrotondamento` as the preference ArrotondamentoISTAT: not 0 the 2011
    // method, 0 the former one.
    double CoefficienteDiCorrezione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                    int arrotondamento);
    double CoefficienteRivalutazione(const QString &strDataInizio, const QString &strDataFine, int intIndice,
                                     int arrotondamento);
    // The reading of `data` on the table of index code `codice`.
    LetturaIndice Leggi(const QDate &data, int codice);
    // The correction coefficient from a date read `da` to one read `a`.
    double CoefficienteDiCorrezione(const LetturaIndice &da, const LetturaIndice &a, int codice,
                                    int arrotondamento);

    // Forgets what was read, so that the next call reads the tables again.
    void Svuota();

  private:
    TabellaIndiciLetta &tabella(const QString &nome);
    TabellaIndiciLetta &tabella(int codice);
    const QList<RigaCorrezione> &correzioni();
    int fascia(const QList<qint64> &confini, const QDate &data);
    IndiceIstat ultimoIndice(const QDate &data, TabellaIndiciLetta *t, int *meseTrovato);
    IndiceIstat ultimoIndice(const QDate &data, int codice, int *meseTrovato);
    double indice(int codice, const QDate &data);

    // Node-based: a table stays where it is while others are read.
    std::map<QString, TabellaIndiciLetta> m_tabelle;
    std::array<TabellaIndiciLetta *, 10> m_perCodice{};
    std::optional<QList<RigaCorrezione>> m_correzioni;
    QList<qint64> m_confiniInizio, m_confiniFine; // the bounds as serial days, ascending
    QHash<qint64, double> m_coefficienti;         // by index, bands and method
    QDate m_ultimoMeseFinito;                     // the last day of the last month ended
};

// While an object of this class lives, the index lookups of this thread read
// each table once (the computation holds one for its two passes, which ask at
// every statement row). Scopes nest: the innermost one serves. `oggi` is the
// day the figures are read on (TabelleIstat).
class CacheIndiciIstat
{
  public:
    explicit CacheIndiciIstat(const QDate &oggi = QDate::currentDate());
    ~CacheIndiciIstat();
    CacheIndiciIstat(const CacheIndiciIstat &) = delete;
    CacheIndiciIstat &operator=(const CacheIndiciIstat &) = delete;

    TabelleIstat tabelle;

  private:
    CacheIndiciIstat *m_precedente;
};

// The tables of the innermost living CacheIndiciIstat, or nullptr.
TabelleIstat *TabelleIstatInUso();

// The reading of `data` on index code `codice`, and the revaluation from a
// date read `da` to one read `a` in percent to four decimals (negative for a
// fall; its correction coefficient, by the preference ArrotondamentoISTAT,
// to `correzione` when given); `da` must have an index. Through the
// computation's tables, or tables read for the call.
LetturaIndice LeggiIndice(const QDate &data, int codice);
double PercentualeRivalutazione(const LetturaIndice &da, const LetturaIndice &a, int codice,
                                double *correzione = nullptr);
// Stops the revaluation of the period from `da` to `a` on index code
// `codice`, which has no index at `da`, naming the series and where it is filled.
[[noreturn]] void IndiceInizialeMancante(int codice, const QDate &da, const QDate &a);
