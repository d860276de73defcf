#pragma once

// The rules of the movements grid while the user edits it, without the
// widget: the check of a movement date against the case period, the currency
// a date implies, the sign of an amount by its movement type, the mandatory
// cells, the rate-cell lock, the rate a dated row shows, the counts of the
// movements tab and the dated copy of the facilitated entry.

#include "casefile/entry/StatoInserimento.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/statement/CostruisciScalare.h"
#include "common/core/TestoTasso.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace entry
{

// Months of the six periodicity options ("Un mese" .. "Un anno").
constexpr std::array<int, 6> arrMesiIncremento{1, 2, 3, 4, 6, 12};

inline const QString MsgCelleObbligatorie =
    QStringLiteral("Le colonne \"Data\", \"Tipo movimento\", \"Valuta\", \"Importo\" e \"Tasso cred.\" non "
                   "possono essere vuote");

enum class EsitoDataMovimento { Valida, FormatoNonValido, Inesistente, PrimaDellInizio, DopoLaFine };

// The check of a typed movement date; `inizio` and `fine` are the texts of
// the case's date boxes. A date refused as no date says why with
// `MessaggioData` (common/core/Date.h).
EsitoDataMovimento ControllaDataMovimento(const QString &data, const QString &inizio, const QString &fine);
QString MessaggioDataAnteriore(const QString &inizio);
// The question whether the case end date should move forward.
QString DomandaDataFinale(const QString &data, const QString &fine);

// "Lire" before 01-01-2002, "Euro" from then on.
QString ValutaPerData(const QDate &data);
bool RigaInEuro(const QString &valuta);

// The amount text with the sign of its type: a payment negative, the other
// types positive. A text that is no number comes back unchanged.
QString ImportoConSegno(const QString &tipo, const QString &importo, bool euro);

// Which movement warnings a row shows (employment, social security).
struct AvvisiMovimento {
    bool lavoro = false;
    bool previdenziale = false;
};
AvvisiMovimento AvvisiPerMovimento(const QString &tipo, const QDate &data, int tipoCredito, const Membri &m);
QString TestoAvvisoMovimentoLavoro();
QString TestoAvvisoMovimentoPrevidenziale();

// The one rule for the rate cells of a side, whatever lays them out: locked
// for a fixed rate, tiered bands (the rate comes from the bands, a typed one
// would be ignored), the legal rate and the families whose rates come from a
// table; free otherwise.
bool TassoBloccato(const LatoRisposte &l);

// What the movements tab says of a side's rate ("Tasso creditore:"): the
// legal rate, the late-payment rate by its name, "Fisso", "Variabile a
// scaglioni" only for tiered bands, and for any other variable rate its
// family (the summary values of the rate-kind step and of the family step).
// `rispostaTipo` is the answer of the rate-kind step (2: late payment).
QString TassoApplicato(const QString &riepilogoTipo, const QVariant &rispostaTipo, const LatoRisposte &l,
                       const QString &riepilogoFamiglia);

// A typed movement row that would not reach the computation, and why. `riga`
// is the grid row (the capital row is 1); `descrizione` names the row as the
// user sees it.
struct MovimentoNonValido {
    int riga = 0;
    QString descrizione;
    QString motivo;
};
// The rows 2 to the last (`righe`, as the grid holds them) that hold
// something typed but could not be computed: a mandatory cell empty, a date
// that is no date or falls outside the case period (`inizio`, `fine` as the
// case's boxes hold them), a number that is no number, a causale longer
// than the field. Rows with nothing typed are not listed. `importoMostrato`
// gives the amount of a grid row as its cell shows it (the currency's
// symbol before it), which the description names; without it, as the row
// holds it.
QList<MovimentoNonValido> MovimentiNonValidi(const QList<RigaMovimento> &righe, const QString &inizio,
                                             const QString &fine,
                                             const std::function<QString(int riga)> &importoMostrato = {});
// The warning that names them.
QString MessaggioMovimentiNonValidi(const QList<MovimentoNonValido> &movimenti);

// The counts of the movements tab, over rows 2 to the last.
int ContaNuoviCapitali(const QList<RigaMovimento> &righe);
int ContaPagamenti(const QList<RigaMovimento> &righe);

// The date of the next copy of the facilitated entry: `mesi` later, a month
// end staying a month end.
QDate DataPeriodica(const QDate &data, int mesi);
// The copy of a row at a new date (rates left to the caller).
RigaMovimento CopiaPeriodica(const RigaMovimento &riga, const QDate &nuovaData,
                             const QString &imputazioneProposta = testi_griglia::AdInteressi);

// The imputation the grid proposes for a payment: "al Capitale" for the
// tax-refund family (a refund repays the tax, and the interest of art. 44
// runs on what is still to be refunded), "ad Interessi" (art. 1194 c.c.)
// for every other case.
QString ImputazioneProposta(const Membri &m);

// Whether the user may type in a rate cell of a movement: a side whose rate
// the case decides is locked (TassoBloccato), and so is the debtor cell of a
// case without debtor interest, which holds no rate.
bool TassoCellaBloccata(const Membri &m, bool debitore);

// The rates the case gives the movement rows, side by side: read from the
// statement as the construction leaves it (CostruisciScalarePratica keeps
// them), before a computation trims it. Nothing before the first rating, or
// when the statement could not be built.
struct TassiDecisi {
    std::optional<statement::CalendarioTassi> creditore, debitore;
    // The kind of rate and its family, side by side: a change of family is a
    // change of the case's rate even where the rates stay the same.
    QString famiglia, famigliaDeb;
};
// The rates the statement as it stands gives, side by side: it must be built
// from the current answers and not yet computed.
TassiDecisi TassiDecisiDellaPratica(const Membri &m, const Controlli &c, const QString &strStato);

// A movement rate the rule brought to the case's rate, or a typed one it kept.
struct TassoDiRiga {
    int riga = 0; // grid row (the capital row is 1; `righe` start at row 2)
    QString data;
    bool debitore = false;
    QString prima, dopo;
};
struct EsitoTassi {
    // The case's rate or family is not the one it last gave the rows: an
    // answer changed.
    bool cambiati = false;
    QList<TassoDiRiga> tenuti;  // typed on an open side, kept
    QList<TassoDiRiga> portati; // brought to the case's rate
};

// The rate a movement of `data` is offered on a side, typed, copied or
// periodic: the rate in force at its date as the computation applies it
// (statement::CalendarioTassi::inVigore), the latest rate row on or before
// it, the case's or a movement's own rate typed in `righe` (the grid's rows
// 2 on; the row offered, `esclusa`, left out). On a side whose rate the case
// decides, the case's rate. Empty for the debtor side of a case without
// debtor interest.
QString TassoOfferto(const Membri &m, const TassiDecisi &ora, bool debitore, const QDate &data,
                     const QList<RigaMovimento> &righe = {}, qsizetype esclusa = -1);

// The rule for the rates of every movement row whenever the case's rates
// may have changed (the end of the entry, the movements tab laid out, a
// computation, a save), `ora` being what the case's statement gives now and
// `decisi` what it gave when the rows were last rated; on return `decisi` is
// `ora`. A rate the case decided was never typed by the user: on a side
// whose rate the case decides every dated row bears the case's rate at its
// date. On an open side a rate the user typed (OrigineTasso::Digitata)
// stays and runs on; a rate the program offered follows its source, the
// rate in force now at the row's date, the typed rows before it included.
// A row that did not record where its rate came from is rated once by its
// figure: a rate that is the one it was offered then (or, without `decisi`,
// the one in force now) was offered, any other typed; it then keeps that.
// An empty rate on an open side stays empty (the grid offers the rate in
// force when the cursor reaches it; a debtor rate may stay empty). Without
// a debtor rate the debtor cell is empty. `righe` are the grid's rows 2 on.
EsitoTassi TassiDellaPratica(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe,
                             TassiDecisi &decisi);
// Where the rates of `righe` came from as the rating above, with `ora` and
// `decisi`, tells it (a row that did not record it rated once by its
// figure), and nothing else: no figure changes, `decisi` stays. A case opened
// is rated so before anything else is done in it, so that what the user does
// afterwards is told from what the program did.
void OrigineTassiValutata(const Membri &m, const TassiDecisi &ora, const TassiDecisi &decisi,
                          QList<RigaMovimento> &righe);
// After any change of the rows (a rate typed, corrected or deleted, a date
// moved, a row added or deleted): every rate the program offered on an open
// side follows its source, as the rating above does, and nothing is told.
void SeguiTassiOfferti(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe);
// Row `indice` of `righe` just moved from `dataPrecedente` (invalid: it had
// none) to its date: a rate it bore as the rate in force at its old date
// follows to the rate in force at the new one; a rate typed on an open side
// stays; an empty cell stays empty (it is offered its rate when the cursor
// reaches it).
void TassiDellaRigaSpostata(const Membri &m, const TassiDecisi &ora, QList<RigaMovimento> &righe,
                            qsizetype indice, const QDate &dataPrecedente);
// What the user is told after a rating: the rows that kept a typed rate
// when the case's rates changed; the rows whose stored rate was not the
// case's (a case saved by an earlier release) and was brought to it, with
// the request to save. Empty: nothing to say. Of each list it names the
// first RIGHE_NOMINATE_TASSI rows and counts the others. The rates read as
// the grid shows them; with FormaTasso::Stampata as a report prints them,
// for the computation's warnings that every report ends with.
inline constexpr qsizetype RIGHE_NOMINATE_TASSI = 10;
QString MessaggioTassiDellaPratica(const EsitoTassi &esito, FormaTasso forma = FormaTasso::Pratica);
// What a rate cell says of a rate that runs from the day after the row
// ("dal 01-01-2023"), empty when it runs on the row's own day.
QString DecorrenzaTasso(const statement::CalendarioTassi &calendario, const QDate &data);

} // namespace entry
