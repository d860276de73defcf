#pragma once

// The one owner of a band's currency (Scaglioni.Valuta: "E" or "L") where the
// row may not say it: a copy whose definition or page a disk damaged, or an
// archive the start recovered, can bring in a band whose Valuta is empty or
// no currency. Its bounds are then read in no currency until something
// tells which: the row's own bounds beside its euro bounds (the same figures:
// euro; the euro bounds times the lire per euro: lire), and failing them
// the currency of the band's case (Dati.Euro). Nothing else is guessed: a
// bound is never converted on a currency nothing tells.

#include "platform/dao/Variant.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// The figures of one band that tell its currency.
struct LimitiScaglione {
    dao::Variant valuta;
    dao::Variant minimo, massimo;   // ImportoMinimo, ImportoMassimo
    dao::Variant minimoE, massimoE; // ImportoMinimoE, ImportoMassimoE
};

// "E" or "L" as the band's Valuta writes it (letter case aside).
QString ValutaScritta(const dao::Variant &valuta);

// "E" or "L": the band's own Valuta where it is one; otherwise what its
// bounds tell beside its euro bounds, where every bound that is not 0 tells
// the same; otherwise the case's currency `euroPratica` (Dati.Euro) where
// it is a Yes/No. Empty where nothing tells.
QString ValutaScaglione(const LimitiScaglione &banda, const dao::Variant &euroPratica = dao::Variant());


namespace dao
{
class Database;
}

// Writes into every band whose Valuta is empty or no currency (of the cases
// whose keys, case folded, `chiavi` holds; of every case without it) the one
// ValutaScaglione tells, with its case's currency (Dati.Euro under its key).
// Only the Valuta: a computation reads a band by its euro bounds alone, so
// no figure changes. Returns, by key as the bands carry it, how many bands
// nothing told the currency of: left as they were, to be named. Inside the
// caller's transaction. The restore and the start's upgrade both run it,
// so that a copy restored and the same file brought up agree.
QHash<QString, int> SistemaValuteScaglioni(dao::Database &db,
                                           const std::optional<QSet<QString>> &chiavi = std::nullopt);

// "2 scaglioni non indicano la valuta dei loro importi, lasciata vuota
// (tabella Scaglioni, campo Valuta)": how the restore names them.
QString TestoValutaIgnota(int scaglioni);
