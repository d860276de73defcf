#pragma once

// The count of a case's movements (Movimenti of Dati and PraticheEsaurite)
// is 32-bit. Earlier layouts kept it 16-bit, and the release that wrote them
// stored the count of a case past 32.767 movements wrapped (33.000 stored as
// -32.536). The start widens the column of such a file in place and gives
// back to each case the count a 16-bit field made of its movements; the
// restore gives it back to the cases it brings in from such a copy.

#include "platform/dao/Database.h"

#include <QString>

// The chain's step: on each of the two tables whose count is still 16-bit,
// the column widened and the wrapped counts given back, in one transaction.
// A table already 32-bit is only probed.
void AllargaContoMovimenti(dao::Database &db);

// Gives back their count to the cases of `tabella` ("Dati" or
// "PraticheEsaurite") whose stored count is what a 16-bit field made of the
// movements their key holds in ScalTot (StrutturaPrecedente's rule). A key
// held by more than one case, whose movements cannot be told apart, is left
// as it is. Returns how many counts it wrote. Runs inside the caller's
// transaction, if any.
int RiparaContiMovimenti(dao::Database &db, const QString &tabella);
