#pragma once

// The monthly ISTAT index tables and their correction coefficients, as the
// index viewers show them and the index value entry window changes them.
// The supplied years up to 2000 are read-only, and a month is never written
// as 0 or empty before the last one published: the rules are enforced here.

#include "tables/logica/TabelleTassi.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace tabelle
{

// One tab of the viewer of all index tables.
struct SchedaIndice {
    QString didascalia;        // tab caption
    int codice;                // index code (arrTabelleIndici, CoefficientiDiCorrezione.Indice)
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
// published year (or the table's first year, when earlier) to the year after
// the newest one the table holds; a series no longer published ends with its
// last year, and an open series the table holds nothing of ends with
// `annoCorrente`.
QList<int> AnniDaOffrire(dao::Database &db, int codice, int annoCorrente);
constexpr int PrimoAnnoModificabile = 2001;
// A year of the supplied data: its figures came with the program.
bool AnnoIndiceFornito(int codice, int anno);
// The supplied years up to 2000 stay as supplied; the user's own years, and
// the later supplied ones, can be corrected.
bool AnnoIndiceModificabile(int codice, int anno);
// The years a new row may take.
constexpr int PrimoAnnoIndice = 1900, UltimoAnnoIndice = 2100;
bool AnnoIndiceAmmesso(int anno);
bool AnnoIndicePresente(dao::Database &db, int codice, int anno);
constexpr double IndiceMassimo = 200.0;
// The twelve months of a year; 0 for a month not yet published.
std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno);
// A month as the entry window shows it: two decimals ("103,90"), empty for
// a month not yet published.
QString TestoMeseIndice(double valore);

// The months of a year as typed in the entry window (empty text: not yet
// published) checked against what the archive holds for them. An index is
// never 0, and a month may stay empty only after the last one published,
// never when the archive holds a figure for it. Returns the message of the
// first fault, naming its month (and `*mese` 0..11), or the empty text with
// the values read into `valori` (0 for the months left empty).
QString ControllaMesiIndice(int anno, const std::array<QString, 12> &testi,
                            const std::array<double, 12> &inArchivio, std::array<double, 12> *valori,
                            int *mese = nullptr);

// Writes the twelve months of `anno` in one transaction, adding the year's
// row when the table lacks it; 0 marks a month not yet published. A
// supplied year up to 2000 gives AnnoNonModificabile; months that break the
// rules of ControllaMesiIndice, a value outside 0..200 or a year outside
// PrimoAnnoIndice..UltimoAnnoIndice raise std::invalid_argument. Nothing is
// written then. Figures of the cost of living move the data date on to
// their last month (AvanzaDataAggiornamentoIndici).
Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori);

// The last day of the latest month the cost-of-living table has a figure
// for; invalid when it has none.
QDate FineUltimoMeseCostoVita(dao::Database &db);
// Moves the data date on to FineUltimoMeseCostoVita.
void AvanzaDataIndiciDaArchivio(dao::Database &db);

// What a computation that meets a gap in an index tells the user: the index
// in words ("Prezzi al consumo, Provincia di Bolzano"; a table the program
// does not know by its name) and where its values are entered.
QString NomeIndice(const QString &tabella);
QString DoveInserireIndice(const QString &tabella);
// Where the indexes are entered by hand, as a sentence goes on after "si
// inseriscono ": the menu and its item.
QString MenuInserimentoIndici();

} // namespace tabelle
