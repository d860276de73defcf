/*
 * Turns the two catalogues into arrays indexed by stored code, sets the shared globals for
 * folders, dates and currency, and keeps the date the reference figures reach. The arrays fill
 * themselves while the program loads; InizializzaCostanti runs later and reads bRete, which must
 * already hold its value. The reference date goes from the cost-of-living table through
 * FineUltimoMeseCostoVita into a setting, comes back as text from DataAggiornamentoIndici, and is
 * judged by IndiciDaAggiornare against a threshold. Writer and judge are tied together by the text
 * form dd-MM-yyyy.
 */
#include "startup/costanti/Costanti.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"

#include "common/core/Programma.h"
#include "common/globals/Globals.h"
#include "platform/dao/Recordset.h"
#include "platform/sys/Cartelle.h"
#include "platform/sys/FilePrivati.h"
#include "platform/sys/Settings.h"

// Each name goes to the slot of its code, not of its place in the catalogue, which follows the
// menu: Scala mobile is the last record but fills slot 1. A code without a record would leave an
// empty name in its slot.
const std::array<QString, NumeroSerieIndici> arrTabelleIndici = [] {
    std::array<QString, NumeroSerieIndici> t;
    for (const SerieIndice &s : CatalogoIndici())
        t[size_t(Valore(s.codice))] = QString::fromUtf8(s.tabella);
    return t;
}();

const QStringList &TabelleIndiciArchivio()
{
    // Built at the first call and then kept, so that call must come after arrTabelleIndici has
    // been filled. The ten tables by code come first, so a position below NumeroSerieIndici is
    // still an index code.
    static const QStringList n = [] {
        QStringList t(arrTabelleIndici.begin(), arrTabelleIndici.end());
        return t << TabelleIndiciSenzaSerie();
    }();
    return n;
}

namespace
{

// One text of every rate's record, by code.
std::array<QString, NumeroTassi> perCodice(const char *TassoCatalogo::*campo)
{
    // The member pointer picks which text of the record to copy, so one loop serves the three
    // arrays below. Every code must lie between 0 and NumeroTassi - 1, as the slot is not checked.
    std::array<QString, NumeroTassi> t;
    for (const TassoCatalogo &r : CatalogoTassi())
        t[size_t(Valore(r.codice))] = QString::fromUtf8(r.*campo);
    return t;
}

} // namespace

const std::array<QString, NumeroTassi> arrTabelleTassi = perCodice(&TassoCatalogo::tabella);
const std::array<QString, NumeroTassi> arrDescrizioniTassi = perCodice(&TassoCatalogo::descrizione);
const std::array<QString, NumeroTassi> arrDescrizioniTassiUtente = perCodice(&TassoCatalogo::descrizioneUtente);

// Positions here are not CodiceTasso values and must not be used with the arrays above: the
// Euribor stands at 11 here, while its rate code is 8.
const std::array<QString, 18> arrDescrizioniTassiEstese = {
    QStringLiteral("Tasso di mora (ex art. 5 D.Lgs. n. 231/02) [aumentato di 7 punti]"),
    QStringLiteral("Tasso di mora (ex art. 4 D.Lgs. n. 231/02) [aumentato di 9 punti]"),
    QStringLiteral("Tasso di mora (ex art. 1 D.Lgs. n. 192/12) [aumentato di 8 punti]"),
    QStringLiteral("Tasso ufficiale di riferimento (Banca d'Italia - B. Europea)"),
    QStringLiteral("Tasso di rendimento dei BOT (al lordo)"),
    QStringLiteral("Tasso di rendimento dei BOT (al netto imposte)"),
    QStringLiteral("Tasso di rendimento dei titoli di Stato (al lordo)"),
    QStringLiteral("Tasso di rendimento dei titoli di Stato (al netto imposte)"),
    QStringLiteral("Tasso prime-rate interbancario (fonte A.B.I.)"),
    QStringLiteral("Tasso di differimento o mora previdenziale"),
    QStringLiteral("Tasso di opere pubbliche (mora nei pagamenti)"),
    QStringLiteral("Tasso Euribor"),
    QStringLiteral("Tasso di mora del Credito Fondiario"),
    QStringLiteral("Tasso per rimborsi degli Uffici ai contribuenti (art. 44 D.P.R. 602/73)"),
    QStringLiteral("Tasso per ritardata iscrizione a ruolo (art. 20 D.P.R. 602/73)"),
    QStringLiteral("Tasso per dilazione di pagamento (art. 21 D.P.R. 602/73)"),
    QStringLiteral("Tasso di mora su cartelle esattoriali (art. 30 D.P.R. 602/73)"),
    QStringLiteral("Tasso convenzionale libero, variabile dall'utente"),
};

const std::array<QString, 4> arrPeriodiCapitalizzazione = {
    QStringLiteral("Nessuna"),
    QStringLiteral("Trim. (31.3/30.6/30.9/31.12)"),
    QStringLiteral("Semestrale (30 giu/31 dic)"),
    QStringLiteral("Annuale (31 dic)"),
};
// Runs parallel to the labels above, so both must change together: code 2 is half-yearly and gives
// 6. The 0 of "Nessuna" means no period and cannot serve as a divisor or a loop step.
const std::array<int, 4> arrMesiCapitalizzazione = {0, 3, 6, 12};

const QColor lngColoreEvidenziato(255, 192, 192);
const QColor lngColoreGrigioChiaro(224, 224, 224);
const QColor lngColoreGrigioScuro(128, 128, 128);
const QColor lngColoreGialloChiaro(255, 255, 128);

QString CartellaDatiPredefinita()
{
    return sys::archiveDataDir();
}

void InizializzaCostanti()
{
    // The local folder is set first and stays in force unless bRete is set, in which case the
    // server's folder replaces it.
    strCartellaDati = CartellaDatiPredefinita();
    if (bRete)
        strCartellaDati = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Server"));
    // The setting "Database" is written once the archive has been opened
    // there (ApriArchivi): it then also tells a later start that an archive
    // existed.
    strCartellaModelli = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Modelli"));
    if (bRete)
        strCartellaModelli = GetSetting(QStringLiteral("Preferenze"), QStringLiteral("Server")) + QStringLiteral("/Modelli");
    dtInizioIndici = QDate(1957, 1, 1);

    bEuro = true;
    strFormatoValuta = QStringLiteral("#,##0.00");
    strNomeValuta = QStringLiteral("Euro");

    // The program folder holds the user's exports, working copies and
    // default backups: the user's alone (also when an earlier version made it).
    // One that cannot be made or changed (a read-only home) stops nothing here:
    // what needs it says so when it is used.
    sys::creaCartellaPrivata(CartellaProgramma());
    if (strCartellaProgramma.isEmpty())
        sys::rendiPrivato(CartellaProgramma());
}

QString DataAggiornamentoIndici()
{
    const QString data = GetSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"));
    return data.isEmpty() ? QStringLiteral("?\?-?\?-?\?\?\?") : data;
}

void RegistraDataAggiornamentoIndici(const QDate &data)
{
    // The format must stay the one IndiciDaAggiornare parses, or no date would ever be found
    // stale.
    if (data.isValid())
        SaveSetting(QStringLiteral("Aggiornamento"), QStringLiteral("Indici"), data.toString(QStringLiteral("dd-MM-yyyy")));
}

QDate SogliaAggiornamentoIndici(const QDate &oggi)
{
    // Counting from the month's end gives one threshold for the whole month: any day of March 2024
    // gives 31-03-2024 less 60 days, that is 31-01-2024.
    const QDate fineMese(oggi.year(), oggi.month(), oggi.daysInMonth());
    return fineMese.addDays(-60);
}

QDate FineUltimoMeseFinito(const QDate &oggi)
{
    // The day before the first of the month, which also crosses the year: 10-01-2024 gives
    // 31-12-2023. On the last day of a month that month does not yet count as ended.
    return QDate(oggi.year(), oggi.month(), 1).addDays(-1);
}

QDate FineUltimoMeseCostoVita(dao::Database &db, const QDate &oggi)
{
    const std::array<QString, 12> &mesi = ColonneMesiIndice();
    const QDate finito = FineUltimoMeseFinito(oggi);
    // The limit is the year of the last ended month, not of today, so in January the new year's
    // row is not read at all.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM IndiciCostoVita WHERE Anno <= ? ORDER BY Anno DESC;"),
                               dao::RecordsetType::Snapshot, {dao::Variant::integer(finito.year())});
    // Walks back from the newest year and from December to January, and the first month that
    // qualifies is the answer. On 10-03-2024 the months from March on are passed over by date;
    // February gives 29-02-2024 if it has a figure, otherwise January is tried, then the row of
    // 2023. A figure of zero counts as missing.
    for (; !rs->eof(); rs->MoveNext()) {
        const int anno = int(dao::nzLong(rs->Fields(QStringLiteral("Anno"))));
        for (int m = 11; m >= 0; --m) {
            const QDate fine(anno, m + 1, QDate(anno, m + 1, 1).daysInMonth());
            if (fine <= finito && dao::nzDouble(rs->Fields(mesi[size_t(m)])) > 0)
                return fine;
        }
    }
    return QDate();
}

void RegistraDataIndiciDaArchivio(dao::Database &db, const QDate &oggi)
{
    // With no figure in the table the date passed on is invalid, and the recorded one stays.
    RegistraDataAggiornamentoIndici(FineUltimoMeseCostoVita(db, oggi));
}

bool IndiciDaAggiornare(const QString &dataAggiornamento, const QDate &oggi)
{
    const QDate data = QDate::fromString(dataAggiornamento, QStringLiteral("dd-MM-yyyy"));
    // The comparison is strict: in March 2024 data of 31-01-2024 are still current, those of
    // 31-12-2023 are stale.
    return data.isValid() && data < SogliaAggiornamentoIndici(oggi);
}
