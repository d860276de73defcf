#pragma once
// Inside the reader process (LetturaMdb.cpp): where each column of a Jet
// table's definition says its values lie in a row, checked against the
// other columns and against the rows themselves before libmdb reads a row
// by it. A file carries no check of its pages: one bit a disk changed in a
// column's fixed offset, its number among the variable columns or its bit
// in the mask of nulls makes libmdb read its every value from another
// column's bytes (a rate of 4,25 read as 18.253.611.008, a movement's cause
// read as its case's key), and nothing in the value tells.
//
// The columns of a row tell each other's places. Fixed columns follow each
// other, in the order of their numbers, by their lengths, from the row's
// first byte to where its variable columns begin; the variable columns are
// numbered in that order from 0, each number once; every column has its
// own bit of the mask of nulls. A file may have gaps (a column deleted
// keeps its bytes in the rows), never an overlap or a number used twice.

#include "platform/jet/TabelleMdb.h"

#include <QList>
#include <QString>
#include <vector>

namespace jet::lettura
{

// What the rows of a table say of its columns' places: the most columns a
// row holds (the bits of its mask of nulls), the most variable columns a
// row lists, and the most bytes of fixed columns a row holds (-1 when no
// row of the table could be weighed: then there is nothing to read by them).
struct FormaRighe {
    int colonne = 0;
    int variabili = 0;
    int fissi = -1;
};
FormaRighe formaRighe(FileMdb &f, MdbTableDef *t);

// The table's count of variable columns, against its columns (texts and
// memos among the variable ones) and its rows (the most variable columns a
// row lists): where the count disagrees with both, and the two agree, the
// count is theirs in libmdb's definition (a count of 0 would make libmdb
// read no text of any row); true when so.
bool contoVariabiliDalleColonne(FileMdb &f, MdbTableDef *t);

// Checks the places of every column of `t` (`tabella`, rows shaped as
// `forma`), in libmdb's definition, before its rows are read; `attesi`
// gives the types the layouts give the fields, which tell a field's length
// and whether it is a fixed or a variable one where its own type byte is
// damaged. A column whose place contradicts the others' (two columns on
// the same bytes, the same number or the same bit, a place past what the
// rows hold) and whose own place their places tell is moved there; one
// whose place nothing tells is marked in `escluse`. Each goes to `trovati`
// (TipoDanneggiato::posto). The columns are in the order of their numbers
// after the check; `escluse` is sized to them. `estensioni` gets, of each
// fixed column, the bytes from its place to the next fixed column's or to
// the end of the fixed columns (-1 when unknown), for the check of types.
void controllaPosti(MdbTableDef *t, const QString &tabella, const FormaRighe &forma,
                    const QList<TipiDelCampo> &attesi, QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse,
                    std::vector<int> &estensioni);

// Whether the bytes [inizio, inizio + lunghezza) of the page in libmdb's
// buffer are a row of `t` as its definition, once checked, says: its count
// of columns no more than the table numbers, its variable columns' offsets
// in order, after the fixed columns it holds and before the end of its data.
// A row whose place in its page's list a bit moved begins with another
// row's bytes or ends with them: read, it would give values read from other
// columns' bytes, or stop the restore on an engine error.
// `colonneMassime`: the most columns a row of the table may hold
// (colonneDellaDefinizione, worked out before the walk: it reads a page).
bool rigaDellaTabella(MdbHandle *mdb, MdbTableDef *t, int colonneMassime, int inizio, size_t lunghezza);
// A row that is no row of the table by rigaDellaTabella, whose count of
// variable columns alone a bit changed: with the count the table's
// definition gives, its offsets are in order and within the row. The count
// is put back in libmdb's buffer, and the row read by it; true when so.
bool rimettiContoVariabili(MdbHandle *mdb, MdbTableDef *t, int colonneMassime, int inizio, size_t lunghezza);
int colonneDellaDefinizione(FileMdb &f, MdbTableDef *t);

} // namespace jet::lettura
