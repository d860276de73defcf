#pragma once

// Whether the rows of a database agree with its indexes. Every page of a file
// may pass its check and the file still be damaged: a page of rows written
// again without the pages of its indexes (a write cut short, a sector put
// back from an older state) holds rows that its indexes name under other
// values, or do not name at all. A read that goes through such an index
// takes one row for another, or finds none, with no word of why.

#include <QStringList>

namespace dao
{

class Database;

// The tables of `db` whose rows disagree with one of their indexes, by the
// engine's own check of every row against every index; empty when they all
// agree (or the engine cannot make the check: the file is then read as
// before).
QStringList tablesOutOfStepWithIndexes(Database &db);

} // namespace dao
