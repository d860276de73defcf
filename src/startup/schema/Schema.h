#pragma once

// The layout of the case database and of the work database, their creation,
// the supplied reference rows, and the probes and field addition that the
// start-up upgrade uses on older files.

#include "platform/dao/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <QStringList>

// ---------------------------------------------------------------------------
// Table layouts (the current one).

// Every table of the case database, in creation order.
QStringList TabelleArchivio();
// The work tables of "Scal.mdb" (and of the case database outside network mode).
QStringList TabelleLavoro(); // Scal, Temp
// The reference tables that come with the data.
QStringList TabelleRiferimento();

// The definition of one table at the current layout: fields with their Jet
// types, sizes, defaults and display properties, and the index "PrimaryKey"
// where the table has one (Dati also its unique index on the key,
// kIndiceChiave; ScalTot, Scaglioni and RaccoltaInformazioni an index of that
// name on the key, not unique). Unknown name: error 3265.
dao::TableDef DefinizioneTabella(const QString &nome);

// The index on Chiave: of Dati unique (one case to a key), of the tables of
// a case's rows (ScalTot, Scaglioni, RaccoltaInformazioni) not.
inline constexpr char kIndiceChiave[] = "Chiave";

// Creates every table of the case database, empty (also Scal and Temp), in
// one transaction.
void CreaTabelleArchivio(dao::Database &db);
// Creates Scal and Temp for the network work database "Scal.mdb".
void CreaTabelleLavoro(dao::Database &db);

// ---------------------------------------------------------------------------
// Supplied rows.

// Writes every supplied reference row (the CSVs of data/reference, built into
// the program) into tables that CreaTabelleArchivio made. Runs in one
// transaction: on failure nothing is written.
void CaricaDatiRiferimento(dao::Database &db);
// Writes the supplied rows of one table; returns how many. Tables without
// supplied rows give 0.
int CaricaDatiTabella(dao::Database &db, const QString &tabella);

// The supplied rows of one table as the values its fields take (an empty
// cell is Null), with the names of their columns; no rows when the table has
// none. A cell that is no value of its field raises error 13.
struct RigheFornite {
    QStringList colonne;
    QList<QList<dao::Variant>> righe;
};
RigheFornite DatiFornitiTabella(const QString &tabella);
// Writes one row of DatiFornitiTabella into the table.
void InserisciRigaFornita(dao::Database &db, const QString &tabella, const QStringList &colonne,
                          const QList<dao::Variant> &valori);

// The date up to which the supplied reference data go (the file
// DataAggiornamento.txt recorded with them); invalid when none is recorded.
QDate DataDatiRiferimento();

// The supplied CSV text of a table (empty when it has none): comment lines
// start with '#'.
QByteArray DatiRiferimentoCsv(const QString &tabella);

// One CSV text as rows of cells: the first row is the header; comments and
// blank lines are left out. Double-quoted cells may hold commas, quotes ("")
// and line breaks.
QList<QStringList> LeggiCsv(const QByteArray &testo);

// The row of Preferenze that a new archive starts with.
void InserisciPreferenzeIniziali(dao::Database &db);

// Creates the encrypted case database at `path` with every table, the
// supplied reference rows and the default Preferenze row. The file is built
// beside its final name and renamed only when complete, so a failure leaves
// no half-built archive behind. An existing file is never replaced (3204-like
// engine error 3146). `mettiAlPosto`, when given, is asked once the file is
// complete, before it takes its name: false gives it up (the file goes, and
// the call fails as when the name is taken).
dao::DatabasePtr CreaArchivioIniziale(const QString &path, const QString &chiave,
                                      const std::function<bool()> &mettiAlPosto = {});

// ---------------------------------------------------------------------------
// Creation of the tables that older archives lack.

// Creates "Scaglioni", "Rendistato" or "Rendimento_BOT" (name compared
// exactly, letter case included; any other name does nothing) with its fields,
// properties and primary index; the two yield tables get their supplied rows.
// The whole creation is one transaction: a failure leaves no table behind, so
// the next start tries again. A table that exists already raises 3010.
void CreaTabella(dao::Database &db, const QString &nome);

// ---------------------------------------------------------------------------
// Schema probes and field addition. None of them raises an engine error.

bool EsisteTabella(dao::Database &db, const QString &tabella);
bool EsisteCampo(dao::Database &db, const QString &tabella, const QString &campo);
inline bool EsisteTabella(const dao::DatabasePtr &db, const QString &tabella)
{
    return db && EsisteTabella(*db, tabella);
}
inline bool EsisteCampo(const dao::DatabasePtr &db, const QString &tabella, const QString &campo)
{
    return db && EsisteCampo(*db, tabella, campo);
}

// Adds one field described by `definizione` when the table lacks it:
//   [0] name, [1] DAO type code, then by type
//   1 Boolean:               format, default, ordinal position
//   2..7 numeric:            decimal places, format, default, ordinal position
//   8 Date:                  format, default, ordinal position
//   10 Text:                 size, default, (not read), ordinal position
//   12 Memo:                 default, (not read), ordinal position
// Null leaves a setting alone; Empty is a value (an empty default). A field
// that exists is left as it is. Every failure after the definition has been
// read is passed over; a definition without a type raises error 9 and one
// with a type outside the list error 5, before anything is done.
void AggiungiCampi(dao::Database &db, const QString &tabella, const QList<dao::Variant> &definizione);
inline void AggiungiCampi(const dao::DatabasePtr &db, const QString &tabella,
                          const QList<dao::Variant> &definizione)
{
    if (db)
        AggiungiCampi(*db, tabella, definizione);
}
