#pragma once

// Removing case files from the archive: deleting them with all their rows,
// and closing them into the table of closed cases. Each call works on all the
// given cases in one transaction, so a failure half-way leaves every table as
// it was.

#include "platform/dao/Database.h"

#include <QList>
#include <QString>

namespace gestione
{

struct ParteChiave {
    qint32 Numero = 0;
    qint16 Anno = 0;
    qint16 ProgressivoPratica = 1;
    QString Chiave() const; // number padded to 7, year, progressive padded to 4
};

// "Si conferma la cancellazione della pratica selezionata?" for one case,
// "Si conferma la cancellazione delle n pratiche selezionate?" for more.
QString DomandaCancellazione(int n);

// Deletes each case's row of `Dati` and the rows of ScalTot,
// RaccoltaInformazioni and Scaglioni under the key that row carries (kept
// when a closed case carries the same key). Refused whole (ScritturaRifiutata,
// naming the cases) when another case of `Dati` carries a case's key.
void CancellaPratiche(dao::Database &db, const QList<ParteChiave> &pratiche);

// Copies each case's `Dati` row into PraticheEsaurite, column by column by
// name, and deletes it from `Dati`. Its rows in the other tables stay. A
// column of `Dati` that PraticheEsaurite lacks stops the whole operation
// (error 3265) before anything is written: nothing of a case is dropped. A
// case whose key another case of `Dati` carries stops it too, before
// anything is written (ScritturaRifiutata, naming the cases).
void ChiudiPratiche(dao::Database &db, const QList<ParteChiave> &pratiche);

} // namespace gestione
