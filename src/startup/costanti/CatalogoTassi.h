#pragma once

// The catalogue of the rate tables: one record a rate, keyed by its code.
// Its table, its descriptions, the menu item that fills it and the option
// that shows it: the menus, the chooser of the table to view, the table
// windows and printouts, the schema's table list and the restore all take
// them from here, so that a new rate is one record plus its data.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A rate code: the number the rate windows, the printouts and the restore
// pass around (arrTabelleTassi). It is no position in any list: the menu
// and the chooser each have an order of their own.
enum class CodiceTasso : int {
    Legale = 0,
    Riferimento = 1,
    RendimentoBOT = 2,
    Rendistato = 3,
    PrimeRate = 4,
    Previdenziale = 5,
    OperePubbliche = 6,
    Mora = 7,
    Euribor = 8,
    Fondiario = 9,
    Rimborsi = 10,
    Ritardo = 11,
    Dilazioni = 12,
    MoraPagamento = 13,
};
constexpr int NumeroTassi = 14;
constexpr int Valore(CodiceTasso c)
{
    return int(c);
}
// The code a number stands for; none for a number no rate has.
std::optional<CodiceTasso> CodiceTassoDa(int valore);

// The layout of a rate's table: dated rates, monthly yields, or the
// Euribor's maturities.
enum class FormaTabellaTasso { Tassi, Rendimenti, Euribor };

struct TassoCatalogo {
    CodiceTasso codice;
    const char *tabella;                 // "Tas_Lega"; the Euribor's is completed with its day basis
    const char *descrizione;             // window titles and printouts: "Tasso di interesse legale"
    const char *descrizioneUtente;       // the cause of a row the user types in
    const char *voceMenu = nullptr;      // the item of "Aggiornamento manuale tassi legali e speciali"; none
    const char *testoMenu = nullptr;     // its caption, with the access key
    int ordineMenu = -1;                 // its place in that menu from the top; -1 none
    int gruppoMenu = -1;                 // items of one group stand together, a separator between groups
    const char *testoVisualizzazione;    // the chooser of the table to view
    FormaTabellaTasso forma = FormaTabellaTasso::Tassi;
    // A yield: the table the greater damage reads its net yields from (the
    // rate's own, or a table of its own that takes the user's rows too), and
    // what the messages of the greater damage call those yields.
    const char *tabellaMaggiorDanno = nullptr; // "Rendimento_BOT"
    const char *nomeRendimenti = nullptr;      // "dei BOT", after "dei rendimenti "
};

// Every rate, in the order of the codes (the chooser's order).
const QList<TassoCatalogo> &CatalogoTassi();
const TassoCatalogo &TassoDi(CodiceTasso codice);
// The rates in the order of the menu that fills them.
QList<const TassoCatalogo *> TassiPerMenu();

// The Euribor is kept in two tables, one a day basis, each with its tab in
// the Euribor viewer and its option in the chooser.
enum class GiorniEuribor : int { Giorni360 = 0, Giorni365 = 1 };
constexpr int SchedaEuribor(GiorniEuribor g)
{
    return int(g);
}
QString TabellaEuribor(GiorniEuribor giorni);
QString TestoGiorniEuribor(GiorniEuribor giorni); // "360"

// The rate tables of the archive: one a rate, the Euribor's two.
QStringList TabelleTassiArchivio();
// The tables of one layout, by code (the Euribor's two for its layout).
QStringList TabelleTassiDiForma(FormaTabellaTasso forma);
// The tables of the yield layout: the yields' own and the ones the greater
// damage reads.
QStringList TabelleRendimenti();
// A rate whose table the rate windows edit row by row (every rate but the
// Euribor, which has its own window).
bool TassoATabellaUnica(CodiceTasso codice);

// The yields the greater damage is measured on: the BOT's and the
// government bonds'.
enum class RendimentoMaggiorDanno { BOT, Rendistato };
const TassoCatalogo &TassoDi(RendimentoMaggiorDanno r);
// The table the greater damage reads (Rendimento_BOT, Rendistato).
QString TabellaMaggiorDanno(RendimentoMaggiorDanno r);
// The yields' name in the messages: "dei BOT", "dei titoli di Stato (Rendistato)".
QString NomeRendimenti(RendimentoMaggiorDanno r);
// The yields a case measures its greater damage on, by its choices (the
// Rendistato before the BOT, as the computation reads them); none for a
// greater damage by the revaluation, or no greater damage.
std::optional<RendimentoMaggiorDanno> RendimentoDelCaso(bool maggiorDanno, bool rendistato, bool bot);
// What such a case is measured by, where its summary and its reports name the
// series a case revalues by: "Rendimento netto dei BOT (durata annuale)".
QString SerieRendimenti(RendimentoMaggiorDanno r);
// The tables a row of a rate's goes to: its own and, for a yield that the
// greater damage reads from a table of its own, that one too.
QStringList TabelleScritteTasso(CodiceTasso codice);
// Where a rate's rows are typed in, as a sentence goes on after "si
// inseriscono ": the menu, its submenu and the rate's item.
QString MenuInserimentoTasso(CodiceTasso codice);
