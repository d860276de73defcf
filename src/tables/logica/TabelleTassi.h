#pragma once

// The dated rate and yield tables as the reference-table windows show and
// change them. A row supplied with the data carries Chiave "VESTRO" and is
// never changed or deleted here: the rule lives in these functions, not only
// in the windows, so no caller can get round it.

#include "common/core/LimitiCampi.h"
#include "platform/dao/Database.h"
#include "startup/costanti/CatalogoTassi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tabelle
{

// Rate codes 2 and 3 are the yield tables (Data, Lordo, Imposta, Netto, Chiave).
bool CodiceRendimento(int codice);
// The code of the commercial late-payment table (Tas_Mora).
constexpr int CodiceTassoMora = Valore(CodiceTasso::Mora);
// Codes that have a dated table of their own: every rate of the catalogue
// but the Euribor.
bool CodiceTassoValido(int codice);
// The table of a code; std::invalid_argument outside CodiceTassoValido.
QString TabellaTasso(int codice);

// True for the key of a supplied row (exact, letter case included).
bool RigaFornita(const QString &chiave);

// A row of a rate or yield table with the values it holds. `id` tells the
// row apart from every other one of its table, two rows of one date included.
struct RigaTasso {
    qint64 id = 0;
    QDate data;
    double tasso = 0;                         // plain rates
    double lordo = 0, imposta = 0, netto = 0; // yields
    QString causale;
    QString chiave;
};

// Every row of the code's table, oldest first (rows of one date in the order
// they were written).
QList<RigaTasso> LeggiTassi(dao::Database &db, int codice);

// How the cells of a row are written. Every figure keeps the decimals it has
// (rates up to four), never fewer than the list's own.
enum class FormatoRighe {
    Manutenzione,   // rate "##0.00##", Causale as stored
    Visualizzazione // rate "##0.000#", Causale trimmed with three blanks after it
};
// Rates as the maintenance lists and entry boxes show them, and as the
// viewers and printouts show them.
extern const QString FormatoTasso;       // "##0.00##"
extern const QString FormatoTassoStampa; // "##0.000#"

// The cells of a row:
// plain rates  Data "dd-mm-yyyy", Tasso, Causale, Chiave;
// yields       Data "dd-mm-yyyy", Lordo "##0.000#", Imposta "##0.00##", Netto "##0.000000", Chiave.
QStringList CelleTasso(const RigaTasso &riga, int codice, FormatoRighe formato = FormatoRighe::Manutenzione);
// Every row of the code's table as its cells.
QList<QStringList> CaricaTassi(dao::Database &db, int codice,
                               FormatoRighe formato = FormatoRighe::Manutenzione);
// The column headings of the grid of a code (the key column last).
QStringList IntestazioniTassi(int codice);

// Outcome of a change or deletion.
enum class Esito {
    Ok,
    RigaFornita,    // the row is a supplied one: nothing done
    RigaNonTrovata, // no row of the user with that identity
    DataDuplicata,  // the table already holds a row of that date and takes one only
    AnnoNonModificabile,
};

// The question "La data indicata è anteriore a quella dell'ultimo tasso
// inserito" is due when the table has a newest date on or after the new one.
bool DataDaConfermare(const QDate &nuova, const QDate &ultima);
extern const QString MsgDataAnteriore;

// Range of the rate and yield boxes: 0 to 999, as limiti::TassoTabelle.
constexpr double TassoMassimo = limiti::TassoMassimoTabelle;

// The supplied row of that date, when the table holds one: a user row of the
// same date would take its place in every computation.
std::optional<RigaTasso> FornitaAllaData(dao::Database &db, int codice, const QDate &data);
// The question that names it.
QString DomandaSostituisceFornita(const RigaTasso &fornita, int codice);

// Plain rate tables. A new row is a user row: Chiave "UTENTE", Causale the
// user description of the code, TassoAuto True. A change rewrites Data and
// Tasso of the user row `id` only. Each write is one transaction. A value
// outside 0..999 or a date that is not valid raises std::invalid_argument.
Esito InserisciTasso(dao::Database &db, int codice, const QDate &data, double tasso);
Esito ModificaTasso(dao::Database &db, int codice, qint64 id, const QDate &data, double tasso);
// Deletes the user row `id` (plain and yield tables alike).
// A date that a change or a deletion leaves without any row takes back the
// supplied row of that date, when the data bring one (the user's row had
// replaced it, or kept it out): as the next start would bring it, at once.
Esito CancellaTasso(dao::Database &db, int codice, qint64 id);

// Yield tables. The rows the user types reach every table that reads them
// (TabelleScritteTasso): the BOT yields go also to the table the greater
// damage reads, where they take a date that table lacks, or the figures of
// the user's own row of that date, and never touch a supplied row. A change
// moves that copy with the row, a deletion takes it away; all in the row's
// one transaction.
// A yield table takes one row a date: a supplied row of the date gives
// DataDuplicata, unless `sostituisciFornita` (the user was asked, as for a
// plain rate): then the user's yield takes its place, in the copies too.
Esito InserisciRendimento(dao::Database &db, int codice, const QDate &data, double lordo, double imposta,
                          double netto, bool sostituisciFornita = false);
Esito ModificaRendimento(dao::Database &db, int codice, qint64 id, const QDate &data, double lordo,
                         double imposta, double netto, bool sostituisciFornita = false);

// A yield table holds one yield a month, and the greater damage stops on a
// month without one. The months a new yield of `nuova` (or the row
// `idCambiata` moved there; 0 for a new row) would leave without a yield
// between the table's first and last month, that it does not lack now: a
// yield typed after a gap, or a row moved away from its month. Empty for
// the plain rates.
QList<QDate> MesiLasciatiSenzaRendimento(dao::Database &db, int codice, const QDate &nuova,
                                         qint64 idCambiata = 0);
// The months deleting the row `id` would leave without a yield in the same
// way: a month whose only row goes, between the table's first and last.
// Empty for the plain rates and for a row the table lacks.
QList<QDate> MesiLasciatiDallaCancellazione(dao::Database &db, int codice, qint64 id);
// The question that names them (a new yield, a moved one or a deletion).
QString DomandaMesiSenzaRendimento(const QList<QDate> &mesi);

// The net yield: G and T as currency (four decimals), P = G x T and
// Q = P / 100 each rounded to four decimals, N = G - Q.
double NettoRendimento(double lordo, double imposta);

} // namespace tabelle
