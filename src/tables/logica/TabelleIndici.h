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
constexpr int PrimoAnnoModificabile = 2001;
bool AnnoIndiceModificabile(int anno);
constexpr double IndiceMassimo = 200.0;
std::array<double, 12> LeggiAnnoIndice(dao::Database &db, int codice, int anno);
// Writes the twelve months of `anno` in one transaction. Years before 2001
// give AnnoNonModificabile, a year the table lacks RigaNonTrovata; a value
// outside 0..200 raises std::invalid_argument. Nothing is written then.
Esito ScriviAnnoIndice(dao::Database &db, int codice, int anno, const std::array<double, 12> &valori);

} // namespace tabelle
