#pragma once

// The one order of the working statement's rows: the order in which the
// computation walks them, so that the rate of the last row of a day is the
// rate of the period after that day. Every reader that asks which row of a
// day sets the next period (the computation, its rate lookups, the calendar
// of the case's rates, the rate the grid offers a movement) and every walk
// that gives a row the rate of the row before it (the carry of empty rates
// before a computation, the completion of the statement's rates, a family's
// rates given to the statement's rows) asks it here: an empty rate then
// runs on from the row the computation takes before it, the one whose rate
// the grid offers to the rows after it.
//
// By date; of one date the automatic rows before the movements (the engine
// stores a Yes as -1, so "TassoAuto" ascending puts them first), then the
// larger amount in euro first (a new sum before a payment of the same day),
// then the description as the engine compares texts; rows equal in all of
// these in the order they were written, the grid's.

#include <QDate>
#include <QString>

// The columns of the order, as a statement on Scal writes them after ORDER BY.
inline const QString OrdineRigheScal = QStringLiteral("Data, TassoAuto, AnticipoE DESC, Causale ASC");

// The statement that reads `colonne` of the rows of Scal that meet `dove`
// (a condition of a WHERE, every row when empty) in the order above: every
// walk that gives a row the rate of the row before it, or reads which row
// of a day sets the rate, opens its rows with it.
QString ScalNellOrdine(const QString &colonne = QStringLiteral("*"), const QString &dove = QString());

// Where a row stands among the rows of its date.
struct PostoNelGiorno {
    bool automatica = false;
    double anticipoE = 0; // signed, in euro
    QString causale;
};

// Whether `a` comes before `b` among the rows of one date; false when
// neither does (the earlier written then comes first).
bool PrimaNelGiorno(const PostoNelGiorno &a, const PostoNelGiorno &b);

// Whether a row of the case's own (an automatic row) dated `dataCaso` comes
// after a movement dated `dataMovimento` in the walk, so that it, and not the
// movement, sets the rate of the period after it.
bool RigaDelCasoDopoIlMovimento(const QDate &dataCaso, const QDate &dataMovimento);
