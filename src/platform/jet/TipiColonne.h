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

// Whether column `c` (`campo`: the types the layouts give it, or null) is a
// Yes/No: its own type and its layout's, or its type alone where no layout
// knows it (where an older layout kept the field as a number, a length of
// that number's says the type byte is damaged instead). A Yes/No keeps its value in its bit of the row's mask
// of nulls and nothing in the row's bytes, so it is read by that bit whatever its flags, its length or its
// place among the fixed columns say: one bit of any of them changes none of its values. The one place that
// says so; the checks of places and types pass such a column over.
bool nelBitDeiNulli(const MdbColumn *c, const TipiDelCampo *campo);
// Sets column `c`, one nelBitDeiNulli tells, in libmdb's definition as a
// Yes/No is read: a fixed column of no bytes (libmdb reads a variable one
// past a row's variable columns as empty).
void leggiDalBit(MdbColumn *c);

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
