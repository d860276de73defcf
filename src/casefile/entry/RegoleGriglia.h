#pragma once

// The rules of the movements grid while the user edits it, without the
// widget: the check of a movement date against the case period, the currency
// a date implies, the sign of an amount by its movement type, the mandatory
// cells, the rate-cell lock, the rate a dated row shows, the counts of the
// movements tab and the dated copy of the facilitated entry.

#include "casefile/entry/StatoInserimento.h"
#include "casefile/record/MovimentiScal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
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
// than the field. Rows with nothing typed are not listed.
QList<MovimentoNonValido> MovimentiNonValidi(const QList<RigaMovimento> &righe, const QString &inizio,
                                             const QString &fine);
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

// The one rule for the rates of a movement row, typed or stored, whichever
// road changed the answers. On a side whose rate the case decides
// (TassoBloccato) a dated row carries the case's rate at its date
// (statement::TassoDellaPraticaAllaData), never the one it was typed or
// stored with; on a free side the row's rate is the user's and stays.
// Without a debtor rate the debtor cell is empty. Reads the statement:
// it must be built from the current answers. A row without a date is left
// as it is.
void TassiDellaPratica(const Membri &m, const Controlli &c, const QString &strStato,
                       QList<RigaMovimento> &righe);
void TassiDellaPratica(const Membri &m, const Controlli &c, const QString &strStato, RigaMovimento &riga);

} // namespace entry
