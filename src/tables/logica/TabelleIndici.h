#pragma once

// The monthly ISTAT index tables and their correction coefficients, as the
// index viewers show them and the index value entry window changes them.
// Years up to 2000 are read-only: the rule is enforced here.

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
// Years of the table, newest first.
QList<int> AnniIndice(dao::Database &db, int codice);
// The years the entry window offers: the year after the newest one, then
// every year of the table, newest first; nothing for an empty table, where
// the user types the year.
QList<int> AnniDaOffrire(dao::Database &db, int codice);
constexpr int PrimoAnnoModificabile = 2001;
// Years up to 2000 that the table holds stay as supplied.
bool AnnoIndiceModificabile(int anno);
// The years a new row may take.
constexpr int PrimoAnnoIndice = 1900, UltimoAnnoIndice = 2100;
bool AnnoIndiceAmmesso(int anno);
bool AnnoIndicePresente(dao::Database &db, int codice, int anno);
constexpr double IndiceMassimo = 200.0;
std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno);
// Writes the twelve months of `anno` in one transaction, adding the year's
// row when the table lacks it. A year up to 2000 that the table holds gives
// AnnoNonModificabile; a value outside 0..200 or a year outside
// PrimoAnnoIndice..UltimoAnnoIndice raises std::invalid_argument. Nothing
// is written then.
Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori);

// What a computation that meets a gap in an index tells the user: the index
// in words ("Prezzi al consumo, Provincia di Bolzano"; a table the program
// does not know by its name) and where its values are entered.
QString NomeIndice(const QString &tabella);
QString DoveInserireIndice(const QString &tabella);

} // namespace tabelle
