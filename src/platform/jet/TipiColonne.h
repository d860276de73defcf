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

// Checks the columns of `t` that `attesi` names against the types their
// layouts give them (see CopiaTabelle). A column that agrees with neither
// its layouts nor its place is given, in libmdb's definition, the first of
// its layout's types that its place in the row tells: a fixed column whose
// length, or whose own type byte, is that type's, on bytes no other fixed
// column holds; a variable one for a text. A column nothing tells is marked
// in `escluse` (and moved among the variable ones, where libmdb's walk of
// the row stays within it). Every such column goes to `trovati`.
void controllaTipi(MdbTableDef *t, const QString &tabella, bool jet3, const QList<TipiDelCampo> &attesi,
                   QList<TipoDanneggiato> &trovati, std::vector<bool> &escluse);

} // namespace jet::lettura
