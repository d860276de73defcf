#pragma once

// Program-wide state: the names fixed at start, the open databases, the
// current currency. Windows and logic read these rather than passing them
// around, as every routine of the program expects them to be there.

#include "platform/dao/Database.h"

#include <QDate>
#include <QString>

// Names fixed by Main and InizializzaCostanti.
extern QString strNomeProdotto;
extern QString strTitoloVersione;
extern QString strTitoloMessaggi;   // title of every message box
extern QString strNomeDatabase;     // "VestroRiv.mdb"
extern QString strEdizione;         // "interessi"
extern bool bRete;                  // network installation: Scal/Temp live in dbScal

// Folders. strCartellaProgramma overrides the folder the program writes into
// (CartellaProgramma(), by default the user's data folder); empty in the program.
extern QString strCartellaProgramma;
extern QString strCartellaDati;
extern QString strCartellaModelli;
extern QDate dtInizioIndici; // 01-01-1957, first date of the index tables

// The case database, open for the whole run, and the local work database of
// a network installation.
extern dao::DatabasePtr dbArchivio;
extern dao::DatabasePtr dbScal;

// The database that holds the work tables Scal and Temp.
dao::DatabasePtr dbLavoro();

// A transaction on the database of the work tables (dbLavoro()) alone. In a
// network installation the shared archive stays out of it: what the work
// reads of the archive ends its lock with the read, as outside a
// transaction, so that a colleague's save never waits for this
// workstation's statement or for a message it shows meanwhile.
class TransazioneLavoro : public dao::TransactionGuard
{
  public:
    TransazioneLavoro() : dao::TransactionGuard(dbLavoro().get(), dao::onlyThisFile) {}
};

// Current currency, set together by ImpostaEuro / ImpostaLire.
extern bool bEuro;
extern QString strFormatoValuta; // "#,##0.00" or "#,##0"
extern QString strNomeValuta;    // "Euro" or "Lire"

// Lire per euro.
constexpr double LIRE_PER_EURO = 1936.27;

// Desktop size in pixels stored in the preference Risoluzione (width x height),
// set at start; window geometry is rescaled from it when the desktop changes.
extern float sngLarghezzaSchermo;
extern float sngAltezzaSchermo;
// Preference MemorizzaFinestre: windows restore their saved geometry.
extern bool bMemorizzaFinestre;
