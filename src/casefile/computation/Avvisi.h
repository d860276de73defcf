#pragma once

// The warnings of a computation: what its figures rest on that the user must
// know although nothing stopped it (a usury category missing from its table,
// quarters without a published threshold, Euribor fixings taken from an
// earlier month). The statement builders and the computation add them to
// the list of their context; the case window lists them in one message after
// the computation and on its results tab.

#include <QString>
#include <QStringList>

// Adds `testo` unless the list holds it already: a warning met at every row
// of a pass is said once.
void AggiungiAvviso(QStringList &avvisi, const QString &testo);
void AggiungiAvvisi(QStringList &avvisi, const QStringList &altri);

// The one message shown after a computation with warnings; carriage returns
// break its lines, as every message of the program. Empty without warnings.
QString MessaggioAvvisiCalcolo(const QStringList &avvisi);
