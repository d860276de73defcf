#pragma once

// Whether closing the case window would lose anything, and what it asks.
//
// "Changed" compares the case as it stands with the case as it was last
// saved (or loaded): the answers of the guided entry as the step controls hold
// them (recorded with "Avanti" or not), the movements of the grid as a save
// would keep them, the notes and the Euribor options. No writer of a value has
// to say that it changed something. Movements compare by what they store, so
// that a row made with the Down arrow, a cell emptied with Delete, and where
// a rate came from (a figure the program offered typed over by the user, a
// typed rate deleted to take the one in force, both showing the same figure)
// count, while a rate shown with other zeros ("9,5", "9,500"), a blank row or
// the order of the rows do not. A case opened compares with its rows as the
// program rates them on opening (a row that did not record where its rate
// came from rated by its figure), so that only the user's doing counts.

#include "casefile/entry/StatoInserimento.h"
#include "casefile/record/MovimentiScal.h"
#include "casefile/record/RecordPratica.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace entry
{

struct PraticaRegistrata {
    // The answers of the step controls (RisposteDeiControlli).
    Controlli risposte;
    // One entry a movement row with something typed, in date order: what the
    // save stores of a complete row (where its rates came from included),
    // the texts of an incomplete one.
    QList<QStringList> movimenti;
    QString annotazioni;
    RecordOpzioniEuribor euribor;
    RecordOpzioniEuribor euriborDebitore;

    bool operator==(const PraticaRegistrata &) const = default;
};

// The case as it stands: the answers, the grid's rows 2 to the last, the
// notes and the Euribor options of both sides.
PraticaRegistrata FotografiaPratica(const Controlli &risposte, const QList<RigaMovimento> &righe,
                                    const QString &annotazioni, const RecordOpzioniEuribor &euribor,
                                    const RecordOpzioniEuribor &euriborDebitore);

bool PraticaCambiata(const PraticaRegistrata &registrata, const PraticaRegistrata &attuale);

enum class DomandaChiusura {
    Nessuna,
    DatiIncompleti,      // "L'inserimento dei dati giuridici non è completo. ..."
    NonRegistrata,       // "La pratica non è stata registrata. ..."
    SceltaNonConfermata, // "La scelta non confermata con "Avanti" non è stata registrata. ..."
};
// Closing asks about an entry that is incomplete, then about a case never
// saved or changed since it was; a complete case as it was saved closes at
// once. `cambiata` compares the case on screen with the case saved;
// `soloScelteNonConfermate` tells that the case as the entry has recorded it
// is the case saved, the difference being only choices on screen not
// confirmed with "Avanti" (made before the save or after it): closing then
// asks about those choices, not about the case, which is saved.
DomandaChiusura DomandaAllaChiusura(bool datiCompleti, bool registrata, bool cambiata,
                                    bool soloScelteNonConfermate);

} // namespace entry
