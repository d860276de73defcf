#pragma once

// Values fixed at every loading of the start window that do not come from the
// database: folders, name tables that turn the codes stored in a case into
// table names and descriptions, interface colours, the reference-data date.

#include "platform/dao/Database.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// Index tables by index code (Dati.IndiciDaUtilizzare), from the catalogue
// of the series (SerieIndici.h).
extern const std::array<QString, 10> arrTabelleIndici;
// Every index table of the archive: those above, by code, then the tables
// no series reads (TabelleIndiciSenzaSerie).
const QStringList &TabelleIndiciArchivio();
// Rate tables and descriptions by rate code, from the catalogue of the rates
// (CatalogoTassi.h); "Tas_Euribor" is completed with "360" or "365" by its readers.
extern const std::array<QString, 14> arrTabelleTassi;
extern const std::array<QString, 14> arrDescrizioniTassi;
extern const std::array<QString, 14> arrDescrizioniTassiUtente;
// Choices of the variable-rate family, in the order the case window lists them.
extern const std::array<QString, 18> arrDescrizioniTassiEstese;
// Capitalisation by code (Dati.Anatocismo): label and length in months.
extern const std::array<QString, 4> arrPeriodiCapitalizzazione;
extern const std::array<int, 4> arrMesiCapitalizzazione;

// Interface colours.
extern const QColor lngColoreEvidenziato;  // marks a field
extern const QColor lngColoreGrigioChiaro; // computed, read-only boxes
extern const QColor lngColoreGrigioScuro;  // summary labels of the case window
extern const QColor lngColoreGialloChiaro; // rate-table windows

// The data folder of a local installation (sys::archiveDataDir): the old
// C:\VestroDati\VestroInteressiDati, kept under the user's home.
QString CartellaDatiPredefinita();

// Fixes folders, dates and currency. The working folders under the program
// folder are made where they are first needed, not here: a home that cannot be
// written must not stop the start before the archive can be opened read-only.
void InizializzaCostanti();

// The date of the installed reference data, or the unknown-date placeholder.
QString DataAggiornamentoIndici();
// Records `data` as the date of the reference data, earlier or later than
// the one recorded: it says how far the archive's figures go as it stands, so
// a figure cleared takes the date back with it. An invalid date changes nothing.
void RegistraDataAggiornamentoIndici(const QDate &data);
// The last day of the latest month that has ended on `oggi`: no index of a
// later month can exist yet.
QDate FineUltimoMeseFinito(const QDate &oggi);
// The last day of the latest month the cost-of-living table has a figure
// for, among the months ended on `oggi`: a figure registered before its
// month ended (an earlier release let one in) is a slip, and never makes the
// data look newer than today. Invalid when there is none.
QDate FineUltimoMeseCostoVita(dao::Database &db, const QDate &oggi = QDate::currentDate());
// Sets the data date to FineUltimoMeseCostoVita, later or earlier than the
// recorded one: it tells how far the archive's figures go, as it stands.
// Nothing changes when the table holds no figure. The start, the index entry
// and a restore all set it so.
void RegistraDataIndiciDaArchivio(dao::Database &db, const QDate &oggi = QDate::currentDate());

// The reference data are stale when their date is strictly earlier than the
// last day of the current month minus 60 days.
QDate SogliaAggiornamentoIndici(const QDate &oggi);
bool IndiciDaAggiornare(const QString &dataAggiornamento, const QDate &oggi);
