#pragma once

// From answers to results: the end of the data entry (the band check, the
// replay of every step so that the members and PraticaCorrente hold exactly
// the answers that apply, the automatic rows of Scal) and the compute (the
// grid rows into Scal, the rates of the statement completed, the final row,
// the computation).

#include "casefile/computation/Calcolo.h"
#include "casefile/entry/GuidaInserimento.h"
#include "casefile/record/MovimentiScal.h"

#include <functional>

namespace entry
{

// How the end of the data entry ended.
enum class EsitoFine {
    Completata,       // the answers replayed, the statement built
    MancanoScaglioni, // a tiered rate without bands: warned, nothing changed
    PassoRifiutato,   // a step's check refused during the replay: that step is on screen
};

// The end of the data entry, after the answer of the step on screen is
// taken (PrendiRisposta; refused: PassoRifiutato). `progresso` receives the
// step being replayed (0..34) and, at the end, 34.
EsitoFine FineInserimento(GuidaInserimento &guida, const std::function<void(int)> &progresso = {});

// The automatic rows of Scal built from the entry's answers as they stand.
// The statement has no other source: the end of the entry builds it, every
// computation builds it again before it runs (a computation rewrites it), and
// the case window builds it again when an answer changes outside the guided
// steps (the end date moved from the grid or the band editor, the bands).
// Returns the construction's warnings (with their printed twins), which go
// with the computation's; errors go to the caller.
ElencoAvvisi CostruisciScalarePratica(GuidaInserimento &guida);
// The rates of the case's statement as its last construction left it (kept
// in guida.tassiCostruiti); read from the statement as it stands when this
// window never built it.
TassiDecisi TassiDellaPraticaCostruita(const GuidaInserimento &guida);

// The computation's context filled from the entry's answers, its one source
// (the case record is written from the same answers and is not read here).
void ImpostaContestoCalcolo(ContestoCalcolo &ctx, const GuidaInserimento &guida);

// The compute: the statement built from the answers, then the compute
// command over it. `righe` are the grid's movement rows (rows 2 on); on
// return they are sorted by date and cleaned as the grid must show them. The
// computation's own errors come back in the result; an error of the steps
// before it (the statement, the rates) comes back the same way, with the
// case left open. The construction's warnings join ctx.avvisi. All of it is
// one transaction, committed once at the end, whatever the rows.
EsitoCalcolo Calcola(GuidaInserimento &guida, QList<RigaMovimento> &righe, ContestoCalcolo &ctx);

// The text that an error of a step before the computation gives.
EsitoCalcolo EsitoDaErrore(int numero, const QString &descrizione);

} // namespace entry
