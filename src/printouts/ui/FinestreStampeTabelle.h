#pragma once
// The reference tables' report windows, opened from the table windows' print
// buttons: the rate or yield table, the ISTAT index, the usury thresholds
// (after their options dialog) and the Euribor year. With the preference
// UtilizzaWord the word-processor report runs when one is registered;
// otherwise (and without one) the print preview.

#include "printouts/tabelle/StampeTabelle.h"
#include "tables/ui/SupportoTabelle.h"

#include <functional>

class QTableWidget;

namespace stampe
{

// Every row of a grid, every column, as the cells' texts.
RigheGriglia LeggiGriglia(const QTableWidget *griglia);

// The preview of one request; the report reads the window's grids again at
// every layout (loading and export). The usury request asks first for the
// quarter; `dal` and `al` are then the quarter chosen (both empty for the
// whole archive).
int MostraStampaTabella(const tabelle::RichiestaStampa &richiesta, const QString &dal = {},
                        const QString &al = {});

// The word-processor reports of the tables, registered by their module; the
// usury report gets the quarter chosen in the options dialog.
using StampaWordTabelle =
    std::function<void(const tabelle::RichiestaStampa &richiesta, const QString &dal, const QString &al)>;
void RegistraStampaWordTabelle(StampaWordTabelle stampa);

// Handles one print request of a table window (what the hook runs).
void EseguiStampaTabella(const tabelle::RichiestaStampa &richiesta);

// Start-up: the table windows' print buttons open these printouts.
void RegistraStampeTabelle();

} // namespace stampe
