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

// Where the `n` bytes of a text at `p` hold zeros no writer writes there, as
// a run of zeros a disk left over a row leaves them: how many bytes come
// before them, or -1. A text of Jet 3 is one byte a character, none of them
// 0. One of Jet 4 is two bytes a character, none of them U+0000, an even
// number of bytes that does not begin 00 FE (the mark of a compressed text
// whose first byte a zero took); or, behind
// the bytes FF FE, one byte a character, where a 0 where a character begins
// switches between one and two bytes: two in a row, or one at the end,
// switch for nothing. Such a
// text is read up to its zeros and marked (dao::kTestoGuasto).
int PrimoZeroGuasto(const unsigned char *p, int n, bool jet3);

// The value of column `c` of the row libmdb cracked into `f`, in the page
// in libmdb's buffer. A memo whose pages lie past the end of the file, or
// whose head is damaged, raises ErroreLettura naming `tabella`.
dao::Variant valore(FileMdb &file, const MdbColumn *c, const MdbField &f, const QString &tabella);

} // namespace jet::lettura
