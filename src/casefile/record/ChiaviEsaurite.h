#pragma once
// The keys of closed cases. Closing a case moves its `Dati` row into
// PraticheEsaurite under its key and leaves its movements, bands and texts
// under the same key, while the next number for a new case is read from
// `Dati` alone: a key can be given out again. Every road that gives a key out
// (a new case, a duplicate, a case restored from a backup, a case restored
// under a new number) first calls LiberaChiave, so that the rows already
// under the key are never taken over by the case that takes it.

#include "platform/dao/Database.h"

#include <QString>

// The first letter of the key a closed case takes when its own is given out
// again: case keys are digits only, so no case can meet it.
inline const QString PrefissoChiaveEsaurita = QStringLiteral("E");

// Before `chiave` is given to a case: a closed case holding it moves, with
// its movements, bands and texts, to a key of the closed cases' own (the
// letter, then a counter), so nothing of it is lost; rows that no case owns,
// left by an interrupted write, go. Runs in the caller's transaction.
void LiberaChiave(dao::Database &db, const QString &chiave);
