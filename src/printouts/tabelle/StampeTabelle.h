#pragma once
// The bodies of the reference tables' printouts: one rate or yield table,
// one ISTAT index with its correction coefficients, the usury thresholds of
// one quarter or of the whole archive, and the Euribor fixings of one year.
// Each body prints the rows that the calling window's grid holds, in the
// grid's order, so that paper and screen agree; the rows come in as the
// grid's cell texts, and the layout never reads the database.

#include "platform/dao/Database.h"
#include "platform/print/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace stampe
{

using RigheGriglia = QList<QStringList>; // rows of cell texts, columns in grid order

// Rate codes 2 and 3 print the yield layout (Data, Lordo, Imposta, Netto);
// the others the rate layout (Data, Tasso, gap, Causale). Rate rows: date,
// rate, description[, key]; yield rows: date, gross, tax, net[, key]. The
// key is never printed. `annotazione` is the rate's legal note, lines
// separated by CR LF.
void CorpoStampaTassi(print::Document &doc, int codice, const QString &descrizione,
                      const QString &annotazione, const RigheGriglia &righe);

// The monthly table (year and twelve months) and, from a new page, the
// correction coefficients (start range, end range, coefficient) drawn as
// boxes, 47 rows a page under a header repeated on every page.
void CorpoStampaIndici(print::Document &doc, const QString &nomeIndice, const RigheGriglia &indici,
                       const RigheGriglia &coefficienti);
constexpr int RigheCoefficientiPerPagina = 47;

// The usury grid's rows: column 1 first day, 2 last day, 3 category,
// 4 class of amount, 5 average rate, 6 threshold (column 0 and those after 6
// are not read). With `dal` and `al` (dd-mm-yyyy) only that quarter's rows
// are printed, in four columns; with both empty every row, in six.
void CorpoStampaUsura(print::Document &doc, const QString &dal, const QString &al, const RigheGriglia &righe);

// One year of Euribor fixings: the date and fifteen maturities.
void CorpoStampaEuribor(print::Document &doc, const QString &anno, const RigheGriglia &righe);

// The quarters of the usury options dialog, newest first, one entry per
// distinct period: "dd-mm-yyyy - dd-mm-yyyy".
QStringList TrimestriUsura(dao::Database &db);
// The two dates of a quarter entry: characters 1 to 10, and from 14 on.
void PeriodoTrimestre(const QString &voce, QString *dal, QString *al);

} // namespace stampe
