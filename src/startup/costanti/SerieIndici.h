#pragma once

// The ISTAT index series by index code (arrTabelleIndici): the base and the
// years every window names a series by, the first date a revaluation may
// start from, and the years whose values exist. The menus, the guided entry,
// the quick calculators, the viewers and the entry window all take them from
// here, so that a series is called one way and accepted over one span.

#include <QDate>
#include <QString>

// The base and years of a series that ISTAT published on more than one base,
// as the captions show them: "vecchie basi - da 1989 a 2008". Empty for the
// series named without (cost of living, scala mobile, consumer prices).
QString BaseSerieIndice(int codice);
// The caption text with its parentheses: " (vecchie basi - da 1989 a 2008)",
// or empty; ready to follow the name of the index.
QString TestoBaseSerieIndice(int codice);

// The name of a series as the menus, windows and reports write it in full:
// "Prezzi alla produzione di prodotti industriali (vecchie basi - da 1989 a
// 2008)", "Costo della vita (famiglie operai ed impiegati: FOI)".
QString NomeSerieIndice(int codice);

// The first date both dates of a revaluation must reach for the series to be
// offered; invalid for the series offered whatever the dates (cost of living,
// scala mobile).
QDate InizioSerieIndice(int codice);

// The first year with values of the series, and the last one of a series no
// longer published (0 while ISTAT still publishes it).
int PrimoAnnoSerieIndice(int codice);
int UltimoAnnoSerieIndice(int codice);

// The last day the trade-union series ("Scala mobile") revalues: from
// 01-01-1998 the cost of living (FOI) takes its place (L. 449/97).
QDate FineScalaMobile();

// The indices a case that chose series `codice` was revalued by from
// `inizio` to `fine`, as its summary and its reports name them: the
// trade-union series hands over to the cost of living (FOI) after
// 31-12-1997, so a span across that day names both ("Scala mobile fino al
// 31-12-1997, poi Costo della vita (FOI, L. 449/97)") and one that starts
// after it the cost of living alone ("Costo della vita (FOI)"). Any other
// series is `nome`, the short name the summary gives it.
QString IndiciUsati(int codice, const QString &nome, const QDate &inizio, const QDate &fine);
