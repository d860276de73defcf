#pragma once
// Inside the reader process (LetturaMdb.cpp): the column types of a Jet
// table's definition checked against the types the layouts give its fields
// and against the column's own place in the row, before libmdb reads a row
// by them. A Jet file carries no check of its pages: a type byte a disk
// changed would make libmdb read every value of the column as another type.

#include "platform/jet/FormatoJet.h"

#include <mdbtools.h>

#include <QList>
#include <QString>
#include <vector>

namespace jet::lettura
{

// The engine's column types as libmdb numbers them.
enum : int {
    kSiNo = 0x01,
    kByte = 0x02,
    kIntero = 0x03,
    kLungo = 0x04,
    kValuta = 0x05,
    kSingolo = 0x06,
    kDoppio = 0x07,
    kData = 0x08,
    kTesto = 0x0A,
    kMemo = 0x0C,
    kNumerico = 0x10,
};

// Bytes a fixed column of the type takes in a row; 0 for a variable one
// (and for Yes/No, which lives in the row's mask of nulls: see nelBitDeiNulli).
int larghezza(int tipo);
// Text and memo: the variable columns of a row.
bool tipoVariabile(int tipo);
// The types that hold the same kind of figure, which an older layout may
// give a field in place of its current one: whole numbers of any length,
// numbers with a fraction in single or double precision. An amount in
// Currency, a date, a Yes/No and a text are of no kind but their own.
int specie(int tipo);

// The types the layouts give column `nome` of `tabella`, or null when they
// give it none.
const TipiDelCampo *campoAtteso(const QList<TipiDelCampo> &attesi, const QString &tabella, const QString &nome);

// Whether column `c`'s entry is a Yes/No's as the engine writes it: a
// fixed column at offset 0, no longer than a byte (the engine gives a
// Yes/No no byte of the row: its value is its bit of the row's mask of
// nulls, and the next fixed column begins where the one before it ends).
bool voceDiSiNo(const MdbColumn *c);

// Whether column `c` is read by its bit of the row's mask of nulls: a
// Yes/No, whatever its flags, its length or its place say (one bit of any
// of them changes none of its values). The checks of places and types pass
// such a column over. Asked after tipiDelBit, which set in libmdb's
// definition the columns whose type byte a disk turned to or from Yes/No.
bool nelBitDeiNulli(const MdbColumn *c);
// Sets column `c`, one nelBitDeiNulli tells, in libmdb's definition as a
// Yes/No is read: a fixed column of no bytes at the row's first byte
// (libmdb reads a variable one past a row's variable columns as empty).
void leggiDalBit(MdbColumn *c);

// Before any place is weighed, the columns whose type byte turned to or
// from Yes/No, told by the engine's layout, where a Yes/No owns no byte:
// - a column typed Yes/No whose place claims bytes of the fixed part that
//   no other column claims, exactly as many as a fixed type its layouts
//   give it takes, up to the next fixed column that owns bytes (or to the
//   end of the rows' fixed bytes, `fissi`, -1 when unknown), is of that
//   type (Dati.TassoFisso, a Byte whose 2 turned 1, would otherwise come in
//   as -1 for every case);
// - a column typed otherwise, none of its layouts' types, that its layouts
//   keep as a Yes/No alone, whose entry is a Yes/No's (voceDiSiNo), is a
//   Yes/No;
// - a column typed Yes/No, its layouts' too, that claims bytes no type of
//   its layouts tells: its place alone was changed, and it is read by its
//   bit.
// Each is set in libmdb's definition as what it is and goes to `trovati`.
void tipiDelBit(MdbTableDef *t, const QString &tabella, const QList<TipiDelCampo> &attesi, int fissi,
                QList<TipoDanneggiato> &trovati);

// Checks the columns of `t` that `attesi` names against the types their
// layouts give them (see CopiaTabelle). A column that agrees with neither
// its layouts nor its place is given, in libmdb's definition, the first of
// its layout's types that its place in the row tells: a fixed column whose
// length, whose own type byte or whose bytes up to the next fixed column
// (`estensioni`, by column, -1 when unknown; see controllaPosti) are that
// type's, on bytes no other fixed column holds; a variable one for a text. A column nothing tells is marked
// in `escluse` (and moved among the variable ones, where libmdb's walk of
// the row stays within it). Every such column goes to `trovati`.
void controllaTipi(MdbTableDef *t, const QString &tabella, bool jet3, const QList<TipiDelCampo> &attesi,
                   const std::vector<int> &estensioni, QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse);

} // namespace jet::lettura
