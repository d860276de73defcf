#pragma once

// Loading of a case file for the case window: the case's row of `Dati` into
// the answers of the data entry (the Euribor options among them) and a few
// fields of the current record; the case's stored movements from `ScalTot` into the
// working statement `Scal`.

#include "casefile/record/RisposteInserimento.h"

#include <QString>

// strStato "Nuovo": the answers of a new case (in euro), no database access.
// Any other state: the case that strChiavePratica names (the key made of its
// number: that number's row, whatever key the row carries; see
// PraticaDelRiferimento). Reads `Dati` and `ScalTot` (the movements of the
// key the row carries) on dbArchivio and rewrites `Scal` on dbLavoro(); sets
// PraticaCorrente.Chiave (the key the row carries), .TassoUsura, .Movimenti,
// .Annotazioni, .DatiCompleti (a stored case with its amount and dates was
// saved complete) and the current currency. Errors (dao::DaoError) go to the caller; a key without a row
// raises 3021 before anything is changed.
void CaricaPratica(const QString &strStato, const QString &strChiavePratica, RisposteInserimento &risposte);

// The currency switch of the loading: 1 euro, otherwise lire. Makes it the
// current currency (ImpostaEuro / ImpostaLire) and sets intValuta.
void ImpostaValutaRisposte(RisposteInserimento &risposte, int indiceValuta);

// The rows of `Dati` give numeric answers read as option indexes. A row
// written by the case header alone holds no value in them: such a value reads
// as the column's default, so that the case still opens.
