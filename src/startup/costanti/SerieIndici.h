#pragma once

// The catalogue of the ISTAT index series: one record a series, keyed by its
// code. Its table, the one name every window, printout and message calls it
// by, the menu item that fills it, the place of its option in the
// calculators and of its tab in the viewer, the years it covers: the menus,
// the calculators, the guided entry, the viewers, the entry window, the
// schema's table list and the computation's messages all take them from
// here, so that a series is called one way everywhere and a new one is one
// record plus its data.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// An index code: the number a case stores in Dati.IndiciDaUtilizzare and the
// coefficients in CoefficientiDiCorrezione.Indice. It is no position in any
// list: the menu, the calculators' options and the viewer's tabs each have
// an order of their own, kept in the record.
enum class CodiceSerie : int {
    CostoVita = 0,
    ScalaMobile = 1,
    PrezziConsumo = 2,
    PrezziProduzione = 3,
    CostoCostruzioni = 4,
    CostoVitaBolzano = 5,
    PrezziConsumoBolzano = 6,
    PrezziProduzioneInternoEstero = 7,
    PrezziProduzioneBase2010 = 8,
    CostoCostruzioniBase2015 = 9,
};
constexpr int NumeroSerieIndici = 10;
constexpr int Valore(CodiceSerie c)
{
    return int(c);
}
// The code a stored number stands for; none for a number no series has.
std::optional<CodiceSerie> CodiceSerieDa(int valore);

struct SerieIndice {
    CodiceSerie codice;
    const char *tabella;
    const char *nome;                // the name, without the base
    const char *base = nullptr;      // "vecchie basi - da 1989 a 2008"; none for a series on one base
    const char *nomeBreve = nullptr; // summaries, window captions, printed titles; none: the full name
    const char *voceMenu;            // the item of "Aggiornamento manuale indici ISTAT" that fills it
    int gruppoMenu;                  // items of one group stand together, a separator between groups
    int tastoMenu = -1;              // position in the name of the menu item's access key; -1 none
    int tastoOpzione = -1;           // the same for the calculators' option
    int primoAnno;                   // first year with values; the first month is January
    bool conLimite;                  // a revaluation may use it only from January of primoAnno
    int ultimoAnno = 0;              // 0: still published
    int scheda;        // its tab in the viewer of all index tables (and its place in the chooser)
    int opzione;       // its option's number in the quick revaluation (7 is "no revaluation")
    int ordineOpzione; // where that option stands in the calculators, from the top
};

// Every series, in the order of the menu.
const QList<SerieIndice> &CatalogoIndici();
const SerieIndice &SerieIndiceDi(CodiceSerie codice);
// The record of a stored number; nullptr for a number that is no code.
const SerieIndice *SerieIndiceDi(int codice);
// The code of an index table's name (letter case ignored); none for a table
// that is no series.
std::optional<CodiceSerie> CodiceSerieDaTabella(const QString &tabella);
QString TabellaSerie(CodiceSerie codice);
// The tables supplied with the archive that no series reads (the Bolzano
// construction costs, which ISTAT publishes for the province alone).
QStringList TabelleIndiciSenzaSerie();

// The columns of the twelve months in every index table: "GEN" .. "DIC".
const std::array<QString, 12> &ColonneMesiIndice();

// The base and years of a series that ISTAT published on more than one base,
// as the captions show them: "vecchie basi - da 1989 a 2008". Empty for the
// series named without.
QString BaseSerieIndice(int codice);
// The caption text with its parentheses: " (vecchie basi - da 1989 a 2008)",
// or empty; ready to follow the name of the index.
QString TestoBaseSerieIndice(int codice);

// The one name of a series, as the menus, the calculators' options, the
// guided entry, the viewers, the reports and the messages write it:
// "Prezzi alla produzione di prodotti industriali (vecchie basi - da 1989 a
// 2008)", "Costo della vita (famiglie operai ed impiegati: FOI)". Empty for
// a number that is no code.
QString NomeSerieIndice(int codice);
QString NomeSerieIndice(CodiceSerie codice);
// Its short form, where the line is short (the summary of the answers,
// window captions, printed titles): "Costo della vita"; the name itself for
// the series named with their base.
QString NomeBreveSerieIndice(int codice);
QString NomeBreveSerieIndice(CodiceSerie codice);
// The names and the short names by code, for the lists a stored code picks from.
QStringList NomiSerieIndici();
QStringList NomiBreviSerieIndici();
// The name with "&" before the letter at `tasto` (unchanged for -1).
QString ConAcceleratore(const QString &nome, int tasto);
// The name as the menu item and the calculators' option show it, with
// their access keys.
QString VoceMenuSerieIndice(CodiceSerie codice);
QString OpzioneSerieIndice(CodiceSerie codice);

// The first date both dates of a revaluation must reach for the series to be
// offered; invalid for the series offered whatever the dates (cost of living,
// scala mobile).
QDate InizioSerieIndice(int codice);

// The first year with values of the series, and the last one of a series no
// longer published (0 while ISTAT still publishes it).
int PrimoAnnoSerieIndice(int codice);
int UltimoAnnoSerieIndice(int codice);

// --- The end of the scala mobile (L. 449/97) -------------------------------
//
// The trade-union series ("Scala mobile") revalues up to 31-12-1997; from
// 01-01-1998 the cost of living (FOI) takes its place. Every user asks here:
// the case computation (the series of each period, the sums that carry months
// of the scala mobile), the statement (its row of the change), step 10 and
// the summary (what the choice and the case's dates make the case use), the
// reports' heading (the last index of the series in force at the end date),
// the results' note and the quick calculators.

// The last day the scala mobile revalues.
QDate FineScalaMobile();
// The series that revalues at `data` what chose `codice`: the cost of living
// after FineScalaMobile() for the scala mobile (on that day still the scala
// mobile), the series itself otherwise.
CodiceSerie SerieInVigore(CodiceSerie codice, const QDate &data);
// The same for a stored number; a number that is no code comes back as it is.
int SerieInVigore(int codice, const QDate &data);
// The series that revalues the span from `da` to `a` (the months after `da`):
// the series in force at `a`, and at the day after `da` when that is later. So
// a span that starts on the scala mobile's last day has no month left on it and
// reads the cost of living, even when it ends that same day.
CodiceSerie SerieDelPeriodo(CodiceSerie codice, const QDate &da, const QDate &a);
int SerieDelPeriodo(int codice, const QDate &da, const QDate &a);
// Whether a revaluation on `codice` from `inizio` to `fine` passes from the
// scala mobile to the cost of living: it starts with months on the scala
// mobile (before its last day) and ends after it.
bool PassaAlCostoVita(int codice, const QDate &inizio, const QDate &fine);
// The notice of a revaluation that passes to the cost of living, with the
// series' first day: "dal 01-01-1998 si utilizzano gli indici del c.d. "Costo
// Vita"", after `attenzione` ("Attenzione" or "ATTENZIONE").
QString AvvisoPassaggioCostoVita(const QString &attenzione);
// What follows the scala mobile where a text names the handover: "poi Costo
// della vita (FOI, L. 449/97)".
QString SeguitoScalaMobile();

// The indices a case that chose series `codice` was revalued by from
// `inizio` to `fine`, as its summary and its reports name them: a span across
// the end of the scala mobile names both ("Scala mobile fino al 31-12-1997,
// poi Costo della vita (FOI, L. 449/97)") and one that starts after it the
// cost of living alone ("Costo della vita (FOI)"). Any other series is
// `nome`, the short name the summary gives it.
QString IndiciUsati(int codice, const QString &nome, const QDate &inizio, const QDate &fine);
