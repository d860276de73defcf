#pragma once

// The Euribor fixings as their viewer shows them, the Euribor options of a
// case side, and the choices of the chooser of tables to view.

#include "platform/dao/Database.h"
#include "tables/logica/PubblicazioneEuribor.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct RecordOpzioniEuribor;

namespace tabelle
{

// "Data", "1 settimana" ... "12 mesi".
QStringList IntestazioniEuribor();
// Years offered by the viewer: 1998 up to the year of `oggi`, ascending.
QStringList AnniEuribor(const QDate &oggi);
// The fixings of `anno` from Tas_Euribor360 (giorni 360) or Tas_Euribor365:
// the date "dd-mm-yyyy" then the fifteen maturities "##0.000" (empty when not published).
QList<QStringList> CaricaEuribor(dao::Database &db, int giorni, int anno);

// Euribor options of a case side.
QStringList ScadenzeEuribor();   // "1 settimana" ... "12 mesi"

// A maturity as the options offer it for a case starting at a date: offered
// only when Tas_Euribor360 has a fixing of it within the month before that
// date (before the latest fixing of the table, for a date after it). One no
// longer published says so with its last day, offered or not: a case that
// starts while it is still published runs past that day on its last fixing.
struct ScadenzaOfferta {
    QString scadenza; // "2 mesi"
    bool offerta = true;
    QString testo; // "2 mesi (non più pubblicato dopo il 30-11-2018)"
};
QList<ScadenzaOfferta> ScadenzeEuriborOfferte(dao::Database &db, const QDate &data);
QStringList RegoleDataEuribor(); // "1° giorno di ogni mese" ...
struct SelezioneEuribor {
    int scadenza = -1; // index in ScadenzeEuribor, -1 none
    int regola = -1;   // index in RegoleDataEuribor, -1 none
    bool giorni360 = true;
};
// What the dialog shows for a record: an empty text selects the first item
// (the first rule), otherwise the first item that begins with the stored text,
// letter case ignored (none: -1); Giorni "" or "360" selects 360, else 365.
SelezioneEuribor SelezioneDaOpzioni(const RecordOpzioniEuribor &r);
// Writes a confirmed choice into the record; a list without selection stores
// the empty text (the case window then stays on its question).
void ApplicaSelezione(const SelezioneEuribor &s, RecordOpzioniEuribor &r);

// The chooser of tables to view: what an option shows.
enum class Destinazione { Tasso, Euribor, Scaglioni };
struct SceltaTasso {
    Destinazione destinazione;
    CodiceTasso codice;   // Tasso and Euribor: the rate
    GiorniEuribor giorni; // Euribor: the day basis, which is its viewer's tab
    bool debitore;        // Scaglioni: debtor side
};
// The rate options, from the top: caption and what it shows.
struct OpzioneTasso {
    QString didascalia;
    SceltaTasso scelta;
};
const QList<OpzioneTasso> &OpzioniTassoDaVisualizzare();
// Every rate, the Euribor's second day basis, the two sides' bands.
constexpr int NumeroOpzioniTasso = NumeroTassi + 1 + 2;
// What the option at that place shows; std::invalid_argument out of the list.
SceltaTasso SceltaDaOpzioneTasso(int opzione);
// Index options, in the order they stand from top to bottom (the viewer's
// tabs): the option's place, its caption, the series it shows.
struct OpzioneIndice {
    int opzione;
    QString didascalia;
    CodiceSerie codice;
};
const QList<OpzioneIndice> &OpzioniIndiceDaVisualizzare();
// None for a place out of the list.
std::optional<CodiceSerie> CodiceDaOpzioneIndice(int opzione);

} // namespace tabelle
