#pragma once
// Inside the reader process: the fields of our format that hold a Jet
// table's columns, and a row's values read from libmdb's buffer, memos whole.

#include "platform/dao/TableDef.h"
#include "platform/dao/Variant.h"
#include "platform/jet/TabelleMdb.h"

namespace jet::lettura
{

// The field of our format that holds a column, or false for a column that is
// left out.
bool campo(const MdbColumn *c, bool jet3, dao::FieldDef &f);

// The value of column `c` of the row libmdb cracked into `f`, in the page
// in libmdb's buffer. A memo whose pages lie past the end of the file, or
// whose head is damaged, raises ErroreLettura naming `tabella`.
dao::Variant valore(FileMdb &file, const MdbColumn *c, const MdbField &f, const QString &tabella);

} // namespace jet::lettura
