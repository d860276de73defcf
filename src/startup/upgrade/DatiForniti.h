#pragma once

// The reference rows that come with the program reach archives made by an
// earlier release: at every start the rows the archive lacks are added, and
// no figure the archive holds is changed, and nothing of the user's own rows;
// only a supplied figure that an earlier release shipped wrong, still as it
// was shipped, takes the corrected figure, and the program's own
// rows take the supplied description as it now reads.

#include "platform/dao/Database.h"

#include <QMap>
#include <QString>

// Adds, table by table (each its own unit of work), the supplied rows whose
// key the archive does not hold:
//   - rate, yield and Euribor tables: a row for the same date (whoever wrote
//     it) keeps the supplied one out;
//   - index tables: a missing year comes in whole; in a year that is there,
//     a month that reads 0 or nothing (not yet published) takes the supplied
//     figure, and a month with a figure is left alone;
//   - correction coefficients: by index, start of the start period and start
//     of the end period;
//   - usury categories: by id;
//   - usury thresholds: by period start, category and amount band; a
//     supplied row keeps its id when the archive has it free, else takes the
//     next one.
//   - the program's own rows (rate rows keyed "VESTRO", usury thresholds
//     with TassoAuto) take the supplied description (Causale) where it
//     changed; their figures, and the user's rows, stay as they are;
//   - supplied figures known to have been shipped wrong (the tax-refund
//     rates given as yearly equivalents, two Euribor fixings without their
//     minus sign) are corrected when they still hold the old figure (a rate
//     row also the supplied key).
// Returns the rows added, corrected or given their new description (for
// index tables, rows added or filled) by table.
QMap<QString, int> AggiungiDatiFornitiMancanti(dao::Database &db);

// The BOT yields the user typed reach the table the greater damage reads
// (Rendimento_BOT): a user row of the rate's own table whose date that table
// lacks is copied there, as the rate window now writes both. Archives of
// earlier releases, whose window wrote the rate's table alone, and the rows
// a restore brings in are aligned so. Returns the rows copied.
int AllineaRendimentiMaggiorDanno(dao::Database &db);
