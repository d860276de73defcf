#pragma once

// How screens and reports name the rate of the tax refunds (art. 44 D.P.R.
// 602/1973): a rate per half-year fixed by law, due for each whole
// half-year but the first. The half-years themselves are counted where the
// statement is built; these are only the words.

#include <QString>

namespace tabelle
{

// "(art. 44 D.P.R. 602/1973)"
QString RiferimentoArt44();

// What kind of rate it is, for the summary of the data entry and the reports:
// "Semestrale fissato per legge (art. 44 D.P.R. 602/1973)".
QString TipoTassoRimborsi();

// A rate of the family in a line that names it: "1,375% semestrale";
// `tasso` already written. The data entry's label of the family and its
// summary line say it so.
QString TassoRimborsiSemestrale(const QString &tasso);

// A rate of the family as the statements print it:
// "1,0000% semestrale (art. 44 D.P.R. 602/1973)"; `tasso` already written.
QString TassoSemestraleRimborsi(const QString &tasso);

// The one line that states the rule under a statement.
QString RegolaSemestriRimborsi();

// The note of the rows of the half-year the rule leaves out, in the words of
// that line: "Semestre senza interessi: è il primo dei semestri interi tra la
// data del versamento e quella del rimborso, escluso (art. 44 D.P.R. 602/1973)".
QString NotaSemestreEscluso();

// The note of the rows of a half-year left out for a later payment alone
// (the others earn in it): "La somma di €. 5.000,00 versata il 15-09-2004
// non matura interessi in questo semestre: è il primo dei semestri interi tra
// la data del suo versamento e quella del rimborso, escluso (art. 44 D.P.R.
// 602/1973)"; `importo` and `data` already written.
QString NotaVersamentoSemestreEscluso(const QString &importo, const QString &data);

} // namespace tabelle
