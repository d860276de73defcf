#pragma once

// Small database routines that nearly every window calls: the one-row
// preferences table, counts, single-value look-ups, next keys and case
// numbers, and the transaction calls. They keep no state; each releases its
// recordsets before it returns. Without a database argument they work on
// dbArchivio. Engine errors reach the caller as dao::DaoError unless a
// routine says otherwise.

#include "platform/dao/Database.h"

#include <QString>

// True for a name that can stand in SQL text as a table or field name: letters
// (accented ones too), digits and '_' only. Table and field names come from
// the program's own name tables; anything else is refused before it reaches
// a statement.
bool NomeSqlValido(const QString &nome);

// The named field of the (first) row of Preferenze: the default when the
// table has no row, the stored value (Null included) otherwise. Unknown
// field: 3265.
dao::Variant LeggiPreferenza(const QString &campo, const dao::Variant &predefinito = dao::Variant());
dao::Variant LeggiPreferenza(dao::Database &db, const QString &campo,
                             const dao::Variant &predefinito = dao::Variant());

// A Yes/No preference read with default True (Null counts as True too).
bool PreferenzaAttiva(const QString &campo);

// Writes one field of the row of Preferenze. No row: 3021, nothing written.
void ScriviPreferenza(const QString &campo, const dao::Variant &valore);
void ScriviPreferenza(dao::Database &db, const QString &campo, const dao::Variant &valore);

// Rows of `tabella`, or of those rows that meet `condizione` (SQL written by
// the program; its values go in as '?' placeholders bound from `parametri`).
// An empty condition counts every row. A table name that is not a plain name
// raises 3075.
long ContaRecord(dao::Database &db, const QString &tabella, const QString &condizione = QString(),
                 const dao::Params &parametri = {});
inline long ContaRecord(const dao::DatabasePtr &db, const QString &tabella,
                        const QString &condizione = QString(), const dao::Params &parametri = {})
{
    return ContaRecord(*db, tabella, condizione, parametri);
}

// The value of `campo` in the row of `tabella` whose `campoChiave` equals
// `valoreChiave`, converted to the field's type; Empty for a stored Null; the
// text "#ERR#" when no row matches or the look-up cannot run (unknown or
// unsafe names, a key value that does not fit the key's type). Several keys:
// names and values each separated by ";". Never raises.
dao::Variant CercaValore(dao::Database &db, const QString &tabella, const QString &campo,
                         const QString &campoChiave, const dao::Variant &valoreChiave);
inline dao::Variant CercaValore(const dao::DatabasePtr &db, const QString &tabella, const QString &campo,
                                const QString &campoChiave, const dao::Variant &valoreChiave)
{
    return CercaValore(*db, tabella, campo, campoChiave, valoreChiave);
}
// True when a CercaValore result is its "#ERR#" marker.
bool ErroreRicerca(const dao::Variant &risultato);

// The greatest value of the table's primary key `campo` plus 1; 1 for an
// empty table.
long ProssimoID(dao::Database &db, const QString &tabella, const QString &campo);
inline long ProssimoID(const dao::DatabasePtr &db, const QString &tabella, const QString &campo)
{
    return ProssimoID(*db, tabella, campo);
}

// Transactions on the workspace: they span every open database.
void IniziaTransazione();
void ConfermaTransazione();
void AnnullaTransazione();

// "Numero/Anno" of the next case: the newest case's number + 1 and its year,
// or "1/" and the current year when there is none.
QString ProssimoNumeroPratica();

// "12/2009", or "12/2009-2" for a progressive other than 1: the one way a case number is written.
QString NumeroPraticaVisualizzato(qint32 numero, qint16 anno, qint16 progressivo);

// The progressive number that the next copy of case `numero`/`anno` takes:
// the highest one in use plus 1 (1 when there is none), so that a number
// freed by a deletion is never handed out twice.
int ContaPraticheNumero(long numero, int anno);

// Stored creditor movements of the case with key `chiave` (debtor rows left out).
int ContaMovimentiPratica(const QString &chiave);

// Case files in another case database (a backup): a Long, or Empty when the
// file cannot be opened or read. Without a password the file is opened as it
// is, and with the archive key (ChiaveDatabase) when it needs one. The file
// is only read: counting never writes into a backup.
dao::Variant ContaPraticheArchivio(const QString &percorso, const QString &password = QString());

// The key of the case database: the setting "ChiaveArchivio" of section
// "Preferenze" of the program's settings store, by default the key that
// archives of earlier releases were written with.
QString ChiaveDatabase();

// Opens a case database (the archive, the work database, a backup) with the
// database key. A file written without a key opens as well.
dao::DatabasePtr ApriArchivio(const QString &path, bool readOnly = false);
