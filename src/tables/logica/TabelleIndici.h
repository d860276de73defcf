#pragma once

// The monthly ISTAT index tables and their correction coefficients, as the
// index viewers show them and the index value entry window changes them.
// The supplied years up to 2000 are read-only, and a month is never written
// as 0 or empty before the last one published: the rules are enforced here.

#include "common/core/LimitiCampi.h"
#include "startup/costanti/SerieIndici.h"
#include "tables/logica/TabelleTassi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace tabelle
{

// One tab of the viewer of all index tables, one a series of the catalogue
// in the order of its tabs.
struct SchedaIndice {
    QString didascalia;        // tab caption: the series' name
    CodiceSerie codice;
    QString descrizione;       // printed with the table
    QString descrizioneStampa; // what the viewer hands to the print preview
};
const QList<SchedaIndice> &SchedeIndici();

// Description of an index table by its name; "?????" for a table on no tab.
QString DescrizioneIndice(const QString &tabella);
// Index code of a table name; -1 when it is none of arrTabelleIndici.
int CodiceIndice(const QString &tabella);

QStringList IntestazioniIndici();       // "Anno", "Gen" ... "Dic"
QStringList IntestazioniCoefficienti(); // "il", "e il", "il", "e il", "Coefficiente"

// Rows of an index table by year: the year, then GEN..DIC through "##0.00".
QList<QStringList> CaricaIndici(dao::Database &db, const QString &tabella);
// Coefficient rows of index `codice`, newest end dates first; the coefficient
// is Coefficiente2011 ("##0.000000") when `arrotondamento2011`, else
// Coefficiente ("##0.0000"); dates "dd-mm-yyyy".
QList<QStringList> CaricaCoefficienti(dao::Database &db, int codice, bool arrotondamento2011);

// The index value entry window.
QString DidascaliaAggiornamentoIndice(int codice);
// What the entry window says of a series no longer published (the years it
// takes, and for the scala mobile why it ended); empty for the others.
QString NotaSerieIndice(int codice);
// Years of the table, newest first.
QList<int> AnniIndice(dao::Database &db, int codice);
// The years the entry window offers, newest first: from the series' first
// published year (or the table's first year, when earlier) to the year of
// the latest month ended on `oggi`, or to the last year of a series no
// longer published. A year the table holds beyond them is offered too, so
// that a figure typed into the wrong year can be found and cleared.
QList<int> AnniDaOffrire(dao::Database &db, int codice, const QDate &oggi);
constexpr int PrimoAnnoModificabile = 2001;
// A year of the supplied data: its figures came with the program.
bool AnnoIndiceFornito(int codice, int anno);
// The months of a year that came with the program (a figure in the
// supplied row): they are never cleared.
std::array<bool, 12> MesiIndiceForniti(int codice, int anno);
// The supplied years up to 2000 stay as supplied; the user's own years, and
// the later supplied ones, can be corrected.
bool AnnoIndiceModificabile(int codice, int anno);
// The years a new row may take.
constexpr int PrimoAnnoIndice = 1900, UltimoAnnoIndice = limiti::UltimoAnnoUtilizzabile;
bool AnnoIndiceAmmesso(int anno);
bool AnnoIndicePresente(dao::Database &db, int codice, int anno);
// An index as the program takes it typed.
constexpr double IndiceMassimo = limiti::IndiceMassimo;
// The twelve months of a year; 0 for a month not yet published.
std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno);
// A month as the entry window shows it: two decimals ("103,90"), empty for
// a month not yet published.
QString TestoMeseIndice(double valore);

// What the archive holds of a year and around it, as the checks of the
// months typed for it need it.
struct AnnoInArchivio {
    bool presente = false;           // the table has the year's row
    std::array<double, 12> valori{}; // 0: not yet published
    std::array<bool, 12> forniti{};  // figures that came with the program
    bool anniSuccessivi = false;     // a later year of the table holds figures
};
AnnoInArchivio LeggiAnnoInArchivio(dao::Database &db, int codice, int anno);

// The months of a year as typed in the entry window (empty text: not yet
// published, or cleared) checked against what the archive holds:
//   - an index is never 0, and lies within 0..200;
//   - a month that has not ended on `oggi` has no index yet;
//   - a month may stay empty only after the last one typed; a figure the
//     archive holds may be cleared only with every month after it, in this
//     year and the later ones, and never when it came with the program;
//   - a year left wholly empty is cleared from the archive when it holds the
//     user's figures only.
struct ControlloMesi {
    QString errore;                  // the first fault, naming its month; empty: none
    int mese = -1;                   // the month of the fault (0..11), -1 for none
    std::array<double, 12> valori{}; // what is to be written, 0 for an empty month
    QList<int> cancellati;           // months whose figure the registration clears
    bool cancellaAnno = false;       // every month empty: the year's row goes
};
ControlloMesi ControllaMesiIndice(int anno, const std::array<QString, 12> &testi, const AnnoInArchivio &archivio,
                                  const QDate &oggi);
// The question asked before a registration clears figures: it names the
// months and their values, and the year when it goes as a whole.
QString DomandaCancellazioneIndici(int anno, const ControlloMesi &controllo, const AnnoInArchivio &archivio);

// Writes the twelve months of `anno` in one transaction, adding the year's
// row when the table lacks it and removing it when every month is cleared;
// 0 marks a month not yet published. A supplied year up to 2000 gives
// AnnoNonModificabile; months that break the rules of ControllaMesiIndice,
// a value outside 0..IndiceMassimo or a year outside PrimoAnnoIndice..UltimoAnnoIndice
// raise std::invalid_argument. Nothing is written then. Figures of the cost
// of living set the data date to their last month (RegistraDataIndiciDaArchivio).
Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori,
                       const QDate &oggi);

// A figure the table holds for a month that had not ended on `oggi`: a slip
// an earlier release let in (an index is published after its month). The
// supplied figures are never counted.
struct MeseNonFinito {
    QDate mese; // its first day
    double valore = 0;
};
QList<MeseNonFinito> MesiNonFiniti(dao::Database &db, int codice, const QDate &oggi);
// The question that offers to clear them, naming each with its figure.
QString DomandaMesiNonFiniti(const QList<MeseNonFinito> &mesi);
// Clears them, by the rules of ScriviAnnoIndice (a year left with no figure
// goes), in one transaction; the data date follows.
void CancellaMesiNonFiniti(dao::Database &db, int codice, const QDate &oggi);


// What a computation that meets a gap in an index tells the user: the index
// in words ("Prezzi al consumo, Provincia di Bolzano"; a table the program
// does not know by its name) and where its values are entered.
QString NomeIndice(const QString &tabella);
QString DoveInserireIndice(const QString &tabella);
// Where the indexes are entered by hand, as a sentence goes on after "si
// inseriscono ": the menu and its item.
QString MenuInserimentoIndici();

} // namespace tabelle
