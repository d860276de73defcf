#pragma once
// The synthetic statement: one table row for every computed row of the
// statement (period, capital, revaluation or greater damage, days, rate,
// interest, movement, description, balance), then a small totals table. The
// variant with the usury thresholds adds the threshold rate column and the
// outcome of the usury comparison under each rate.

#include "casefile/results/prospetti/DatiProspetto.h"
#include "platform/print/Document.h"

#include <QStringList>

namespace prospetti
{

// Table variant, chosen once per run.
enum class VarianteSintetica { Rivalutazione, MaggiorDanno, Capitale };
VarianteSintetica VarianteDi(const RecordPratica &pratica);

void PreparaSintetica(print::Document &doc, const DatiProspetto &dati);
void PreparaSinteticaConUsura(print::Document &doc, const DatiProspetto &dati);

// Column format and header of the movements table.
QString FormatoSintetico(VarianteSintetica variante, bool conUsura);
// The interest column is named by the case's rule (risultati::NomeInteressi).
QString IntestazioneSintetica(VarianteSintetica variante, bool conUsura, bool sanzioniCivili);

// The cells of every row of the movements table, in order (with the case's
// figures when the caller has them already).
QList<QStringList> RigheSintetiche(const DatiProspetto &dati, bool conUsura);
QList<QStringList> RigheSintetiche(const DatiProspetto &dati, bool conUsura, const risultati::CifreCaso &cifre);

} // namespace prospetti
